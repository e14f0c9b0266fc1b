/*
 * Tells screen readers what the window's labels, pictures and skinned dialogs are called and what
 * role they have. Roles and names are worked out at each query, so a later DescribeControl, title
 * or text counts without a new interface.
 */
#include "skin/accessibility/WindowAccessible.h"

#include "skin/CVixImageDialog.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/lists/CVixStatic.h"

namespace torvik {

StaticAccessible::StaticAccessible(CVixStatic* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QAccessible::Role StaticAccessible::role() const {
    return RoleOf(widget()) == ControlRole::Graphic ? QAccessible::Graphic
                                                    : QAccessible::StaticText;
}

QString StaticAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    // With just one of name and shown text set, that one is used alone; with neither, the name is
    // empty.
    const QString shown = static_cast<const CVixStatic*>(widget())->GetText();
    const QString name = widget()->accessibleName();
    if (name.isEmpty() || shown.isEmpty()) {
        return name.isEmpty() ? shown : name;
    }
    // A value beside its label ("Firmware version" "1.02").
    return name + " " + shown;
}

DialogAccessible::DialogAccessible(CVixImageDialog* dialog) : QAccessibleWidget(dialog) {}

QAccessible::Role DialogAccessible::role() const {
    // The same class serves as a top-level dialog and as a page inside another window, and
    // isWindow tells them apart.
    return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Pane;
}

QString DialogAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return widget()->windowTitle();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State DialogAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // cursor() falls back to the parent's cursor when the widget has none of its own. The
    // attribute test keeps a page from reporting busy for its parent.
    state.busy =
        widget()->testAttribute(Qt::WA_SetCursor) && widget()->cursor().shape() == Qt::BusyCursor;
    return state;
}

} // namespace torvik
