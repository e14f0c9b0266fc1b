#pragma once

#include "profiles/DataStream.h"
#include "skin/ControlMessages.h"
#include "skin/FocusRing.h"
#include "skin/accessibility/AccessibleRows.h"
#include "skin/lists/CVixScrollCtrl.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace torvik {

class CVixEdit;

// System commands the list sends its parent, with the macro id as lParam.
inline constexpr int kListRowSelected = 103; // a row became selected; 0 when the list emptied
inline constexpr int kListRowDeleting = 104; // the row is about to go

// One row of the macro list: a macro's name and id.
struct CBoxItem {
    Rect32 rect;  // client coordinates, scrolled
    QString text; // as shown; painting shortens a name too wide for the row
    bool selected = false;
    std::int32_t id = 0;
    QColor normalColor{190, 190, 190};
    QColor selectedColor{221, 255, 0};
};

// The macro list of the macro page: one 18 px row per macro, at most one selected, an in-place
// entry that names a new macro, and a scroll bar (control id 100) that appears when the rows run
// below the control. The list hands out macro ids (NewMacroId) and keeps names unique. Up and
// Down select the row above or below, reported as a click on it is.
class CVixListBox : public QWidget, public MessageReceiver, public AccessibleRows {
public:
    static constexpr int kRowHeight = 18;

    explicit CVixListBox(QWidget* parent = nullptr);

    void SetBackgroundImage(std::optional<QImage> picture);
    // Makes the scroll bar when missing (hidden until the rows overflow), puts it at the right
    // edge as wide as its background and as high as the list, and starts its range at the number
    // of rows the list shows.
    void SetScrollImages(ScrollImages images);

    // Appends a selected row for an existing macro, as is (no new id, no renaming), and reports
    // it selected.
    void AddRow(const QString& name, std::int32_t id);
    // Opens the name entry below the last row; when it is already open, finishes it instead.
    void BeginNameEntry();
    // When the name entry is open: a non-empty name becomes a new macro's row (new id, unique
    // name, selected and reported); the entry closes either way. False when it was not open.
    bool FinishNameEntry();
    // Reports the selected row deleting, removes it, selects its neighbour (the next, else the
    // previous) and reports that one selected, or 0 when none is left. Nothing without a
    // selection.
    void DeleteSelectedRow();

    // Ids outside the list that a new macro must not take: those the profiles still refer to.
    void SetIdsHeldElsewhere(std::function<std::vector<std::int32_t>()> ids) {
        idsHeldElsewhere_ = std::move(ids);
    }

    // Shows a new name on the macro's row; nothing when no row has the id.
    void SetRowText(std::int32_t id, const QString& text);
    // The first selected row, or null.
    const CBoxItem* SelectedRow() const;
    const std::vector<CBoxItem>& Rows() const { return rows_; }
    // Null until first made.
    CVixScrollCtrl* ScrollBar() const { return scrollBar_; }
    CVixEdit* NameEdit() const { return nameEdit_; }

    bool OnSysCommand(int wParam, qintptr lParam) override;

    int AccessibleRowCount() const override { return static_cast<int>(rows_.size()); }
    QString AccessibleRowText(int row) const override;
    bool AccessibleRowSelected(int row) const override;
    QRect AccessibleRowRect(int row) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Selects the row by rows below (negative: above) the selected one, scrolled into view.
    void MoveSelection(int by);
    // Where a row after the last one goes; when it would run below the control, the rows move up
    // first to make room.
    Rect32 NextRowRect();
    // Nothing when every id is taken.
    std::optional<std::int32_t> NewRowId() const;
    void AppendSelected(CBoxItem row);
    void MakeUnique(CBoxItem& row) const;
    void LayOutRows();
    void ScrollTo(int position);
    void MoveRows(int dy);
    void SelectOnly(int index);
    // The row under the point, or -1.
    int RowAt(QPoint point) const;
    void NotifySelected(std::int32_t id);

    std::optional<QImage> background_;
    CVixEdit* nameEdit_ = nullptr;
    CVixScrollCtrl* scrollBar_ = nullptr;
    std::vector<CBoxItem> rows_;
    std::function<std::vector<std::int32_t>()> idsHeldElsewhere_;
    FocusRing focusRing_;
};

} // namespace torvik
