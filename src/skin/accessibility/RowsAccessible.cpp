/*
 * Lets screen readers walk a control's text rows as list items, followed by its real child
 * widgets. Both share one index range: rows take the first AccessibleRowCount() places and widgets
 * the places after them, so a widget's index shifts when rows come or go. Row interfaces are kept
 * in parts_ and read the control through AccessibleRows.
 */
#include "skin/accessibility/RowsAccessible.h"

#include "skin/accessibility/AccessibleRows.h"

namespace torvik {

namespace {

class RowAccessible : public PartAccessible {
public:
    RowAccessible(QWidget* control, const AccessibleRows& rows, int index)
        : PartAccessible(control, index), rows_(rows) {}

    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? rows_.AccessibleRowText(Index()) : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.selectable = true;
        state.selected = isValid() && rows_.AccessibleRowSelected(Index());
        state.focused = state.selected && Control()->hasFocus();
        // A row scrolled wholly out of the control's area stays valid and is only marked
        // invisible.
        state.invisible = isValid() && !Control()->rect().intersects(PartRect());
        return state;
    }

protected:
    int PartCount() const override { return rows_.AccessibleRowCount(); }
    QRect PartRect() const override { return rows_.AccessibleRowRect(Index()); }

private:
    const AccessibleRows& rows_;
};

} // namespace

RowsAccessible::RowsAccessible(QWidget* control, const AccessibleRows& rows)
    : QAccessibleWidget(control), rows_(rows) {}

int RowsAccessible::childCount() const {
    // The rows first; a child widget (the scroll bar, a name entry) after them.
    return rows_.AccessibleRowCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* RowsAccessible::child(int index) const {
    const int rows = rows_.AccessibleRowCount();
    if (index < 0) {
        return nullptr;
    }
    if (index >= rows) {
        // With 5 rows, index 6 is the base class's child 1.
        return QAccessibleWidget::child(index - rows);
    }
    return parts_.Get(index, [this, index] { return new RowAccessible(widget(), rows_, index); });
}

int RowsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int row = parts_.IndexOf(child);
    if (row >= 0) {
        // parts_ keeps interfaces made while the list was longer; a row past the present count is
        // no longer a child.
        return row < rows_.AccessibleRowCount() ? row : -1;
    }
    const int widgetChild = QAccessibleWidget::indexOfChild(child);
    // The reverse of child(): with 5 rows, widget child 1 is reported as 6.
    return widgetChild < 0 ? -1 : rows_.AccessibleRowCount() + widgetChild;
}

QAccessibleInterface* RowsAccessible::focusChild() const {
    // The first selected row is taken as the focus; with none selected the base class decides.
    for (int row = 0; row < rows_.AccessibleRowCount(); ++row) {
        if (rows_.AccessibleRowSelected(row)) {
            return child(row);
        }
    }
    return QAccessibleWidget::focusChild();
}

} // namespace torvik
