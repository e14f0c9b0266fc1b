#pragma once

#include "profiles/DataStream.h"
#include "profiles/Profile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvik {

// System-command codes that the macro model sends to the editor control.
inline constexpr int kRowsOverflowCommand = 110; // lParam: event count - 1
inline constexpr int kShowRowCommand = 115;      // lParam: row index

// Row geometry of the editor, in client pixels, before scrolling.
inline constexpr std::int32_t kRowHeight = 18;
inline constexpr std::int32_t kRowLeft = 4;
inline constexpr std::int32_t kRowTopMargin = 5;
inline constexpr std::int32_t kRowRightMargin = 2; // from viewRect.right

// The editor control as the macro model sees it. The control implements it; tests record it.
class MacroOwner {
public:
    virtual ~MacroOwner() = default;

    // kRowsOverflowCommand: the laid-out rows run below the view; lastIndex = count - 1.
    virtual void RowsOverflow(int lastIndex) = 0;
    // kShowRowCommand: scroll so that row index is visible.
    virtual void ShowRow(int index) = 0;
    // A macro's name changed while saving.
    virtual void Repaint() = 0;
    // The control's client rectangle (left 0, top 0, right = width, bottom = height).
    virtual Rect32 ClientRect() const = 0;
};

// One row of a macro in the editor. Kind and state stay raw bytes, as in CMacroEvent, so that
// any file content round-trips.
struct CEventItem {
    Rect32 rect;
    std::int32_t selected = 0; // 0 or 1; the operations below keep at most one row selected
    std::uint32_t serial = 0;  // unique within the macro; stored, never looked up
    std::uint8_t kind = 0;
    std::uint16_t code = 0;
    std::uint8_t state = 0;
    std::int32_t delay = 0; // milliseconds

    bool operator==(const CEventItem&) const = default;
};

// One macro of the user's set.
struct CMacro {
    MacroOwner* owner = nullptr; // receives the row requests; may be null
    Rect32 viewRect;             // the editor's client rectangle when the macro was made
    std::int32_t id = 0;
    std::u16string name;
    std::vector<CEventItem> events; // playback order

    // Index of the first selected row, or -1.
    int FirstSelected() const;
};

enum class InsertMode : std::int32_t { Append = 0, AfterSelection = 1 };

// Makes a selected event with the next serial and inserts it: Append puts it last;
// AfterSelection puts it after the first selected row, or first when no row is selected.
// Then lays the rows out and asks the owner to show the new row. Returns its index, or -1 with
// nothing changed when the macro holds kMaxMacroEvents already.
int AddEvent(CMacro& macro, std::uint8_t kind, std::uint16_t code, std::uint8_t state,
             std::int32_t delay, InsertMode mode);

// Removes the first selected row; the rows after it move up one row height. The row that took
// its place becomes selected, or the first row when the last one went.
void DeleteSelectedEvent(CMacro& macro);

void ClearEvents(CMacro& macro);

// Gives every row its unscrolled rectangle; when the last row ends below viewRect.bottom the
// owner is told the rows overflow.
void LayoutRows(CMacro& macro);

// The unscrolled rectangle of row index against viewRect.
Rect32 RowRect(const Rect32& viewRect, int index);

} // namespace torvik
