#pragma once

#include "skin/ControlMessages.h"
#include "skin/accessibility/AccessibleRows.h"

#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace torvik {

class CVixScrollCtrl;

// One rule as the list shows it.
struct RuleRow {
    QString application; // the name the rule keeps
    QString name;        // the application's own name where known, else the rule's
    QIcon icon;          // null when unknown: the name's initial stands in
    QString profile;     // "Profile 2 — FPS"
    bool profileDisabled = false;
};

// The switching dialog's rules: a row per rule with the application's icon and name on the left
// and its profile on the right (greyed when that profile is disabled), at most one selected, and
// the skin's scroll bar once the rows run below the list. Takes the keyboard focus: the arrows,
// Home and End move the selection, Delete asks for the selected rule to go.
class SwitchingRuleList : public QWidget, public MessageReceiver, public AccessibleRows {
public:
    explicit SwitchingRuleList(int rowHeight, QWidget* parent = nullptr);

    // Keeps the selection on the row of the same application, else on the same index, clamped.
    void SetRows(std::vector<RuleRow> rows);
    const std::vector<RuleRow>& Rows() const { return rows_; }
    // -1 when no row is selected.
    int Selected() const { return selected_; }
    // Selects the row (-1: none), scrolls it into view and tells onSelectionChanged.
    void Select(int row);
    // The first row shown.
    int FirstShown() const { return first_; }
    CVixScrollCtrl* ScrollBar() const { return scrollBar_; }

    void SetSelectionChanged(std::function<void()> handler) {
        onSelectionChanged_ = std::move(handler);
    }
    void SetDeletePressed(std::function<void()> handler) { onDeletePressed_ = std::move(handler); }

    bool OnSysCommand(int wParam, qintptr lParam) override;

    int AccessibleRowCount() const override { return static_cast<int>(rows_.size()); }
    QString AccessibleRowText(int row) const override;
    bool AccessibleRowSelected(int row) const override { return row == selected_; }
    QRect AccessibleRowRect(int row) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int VisibleRows() const;
    int RowsWidth() const;
    void ScrollTo(int first);
    void UpdateScrollBar();
    void PaintRow(QPainter& painter, const RuleRow& row, const QRect& rect, bool selected) const;

    const int rowHeight_;
    std::vector<RuleRow> rows_;
    int selected_ = -1;
    int first_ = 0;
    CVixScrollCtrl* scrollBar_ = nullptr;
    QFont font_;
    std::function<void()> onSelectionChanged_;
    std::function<void()> onDeletePressed_;
};

} // namespace torvik
