#pragma once

#include "macros/MacroSet.h"
#include "skin/ControlMessages.h"
#include "skin/FocusRing.h"
#include "skin/accessibility/AccessibleRows.h"
#include "skin/lists/CVixScrollCtrl.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace torvik {

class CVixEdit;
class CVixMenu;

// What the editor asks of its page (system command 116): record, with lParam 1 when started
// before the selected event, 2 after it.
inline constexpr int kStartRecordingCommand = 116;

// The "Events" box of the macro page: the events of the current macro as 18 px rows, a row
// selection, a scroll bar, a context menu that records into the macro, inserts mouse events,
// edits delays and deletes events, and the delay entry. It owns the user's macro set. Up and Down
// move the selection; the Menu key or Shift+F10 opens the context menu at the selected row.
class CVixMacroCtrl : public QWidget,
                      public MessageReceiver,
                      public MacroOwner,
                      public AccessibleRows {
public:
    // Context menu items.
    enum MenuItemId {
        RecordBefore = 1,
        RecordAfter = 2,
        InsertMouseEvent = 3,
        InsertDelay = 4,
        EditDelay = 5,
        DeleteEvent = 6,
    };
    static constexpr int kMenuWidth = 170;
    static constexpr int kMouseEventMenuWidth = 120;
    // The right edge belongs to the scroll bar; the rows are never painted there.
    static constexpr int kScrollBarWidth = 24;

    explicit CVixMacroCtrl(QWidget* parent = nullptr);

    // What to tell when an event would go past the most a macro holds.
    static QString MacroFullText();

    MacroSet& Macros() { return macros_; }
    const MacroSet& Macros() const { return macros_; }
    CMacro* CurrentMacro() const { return macros_.CurrentMacro(); }

    void SetBackgroundImage(std::optional<QImage> picture);
    // Makes the scroll bar (control id 100) when missing, at the right edge, as wide as its
    // background; its range starts at the number of rows the control shows.
    void SetScrollImages(ScrollImages images);
    // The context menu: built when the control is first right-clicked, since measuring its texts
    // loads the desktop's "Arial", which nothing else on the page needs. Null until then.
    CVixMenu* Menu() const { return menu_; }
    CVixScrollCtrl* ScrollBar() const { return scrollBar_; }
    CVixEdit* DelayEdit() const { return delayEdit_; }

    // Makes the macro current (creating it when the id is new) and scrolls to its top. An open
    // delay entry is finished first, into the row it was opened on.
    void SelectMacro(const QString& name, std::int32_t id);
    // Finishes an open delay entry, then deletes the macro.
    void DeleteMacro(std::int32_t id);

    InsertMode CurrentInsertMode() const { return insertMode_; }
    bool Recording() const { return recording_; }
    // While recording the context menu stays shut.
    void SetRecording(bool recording) { recording_ = recording; }

    // When the delay entry is open: a typed number becomes the selected event's delay, and the
    // entry closes. False when it was not open. The entry is finished before anything can move the
    // selection (a menu command, another macro, a recording), so the selected row is still the one
    // it was opened on.
    bool CommitDelayEdit();
    // Runs a context menu command as if it had been chosen, after finishing an open delay entry.
    void RunCommand(int item);

    // MacroOwner
    void RowsOverflow(int lastIndex) override;
    void ShowRow(int index) override;
    void Repaint() override { update(); }
    Rect32 ClientRect() const override;

    bool OnSysCommand(int wParam, qintptr lParam) override;

    // The current macro's events: "A Down, 20 ms", as the rows show them.
    int AccessibleRowCount() const override;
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
    void BuildMenu();
    // The context menu at the point (client coordinates); for the keyboard with its first row
    // highlighted. Nothing while recording.
    void OpenMenuAt(QPoint point, bool forKeyboard);
    void MoveSelection(int by);
    void PaintRows(QPainter& painter) const;
    void ScrollTo(int position);
    // The scroll position that ends row index at the bottom of the view, or shows the first rows
    // when it is one of them.
    static int PositionShowing(int index) { return index + 1; }
    void SelectRowAt(QPoint point);
    void OpenDelayEdit();
    void Insert(std::uint8_t kind, std::uint16_t code, std::uint8_t state);

    std::optional<QImage> background_;
    MacroSet macros_;
    CVixMenu* menu_ = nullptr;
    CVixEdit* delayEdit_ = nullptr;
    CVixScrollCtrl* scrollBar_ = nullptr;
    InsertMode insertMode_ = InsertMode::Append;
    bool recording_ = false;
    FocusRing focusRing_;
};

// The name a macro row shows: the mouse texts for the mouse codes, else the key's name.
QString MacroEventName(std::uint16_t code, std::uint8_t state);

} // namespace torvik
