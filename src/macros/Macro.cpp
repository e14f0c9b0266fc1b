/*
 * Edits a macro's event list around its first selected row and keeps each row's rectangle in step
 * with its index. Insertion lays out every row again, while deletion only shifts the rows behind
 * the gap. The owner, when there is one, is called after the list has changed, so it sees the new
 * rows.
 */
#include "macros/Macro.h"

#include <algorithm>

namespace torvik {

namespace {

// index must name an existing row; it is not checked here.
void SelectOnly(CMacro& macro, int index) {
    for (auto& event : macro.events)
        event.selected = 0;
    macro.events[std::size_t(index)].selected = 1;
}

} // namespace

int CMacro::FirstSelected() const {
    auto it = std::find_if(events.begin(), events.end(),
                           [](const CEventItem& e) { return e.selected != 0; });
    return it == events.end() ? -1 : int(it - events.begin());
}

Rect32 RowRect(const Rect32& viewRect, int index) {
    // Row 2 has top 5 + 18 * 2 = 41 and bottom 59, where row 3 starts.
    const std::int32_t top = kRowTopMargin + kRowHeight * index;
    return {kRowLeft, top, viewRect.right - kRowRightMargin, top + kRowHeight};
}

int AddEvent(CMacro& macro, std::uint8_t kind, std::uint16_t code, std::uint8_t state,
             std::int32_t delay, InsertMode mode) {
    if (macro.events.size() >= std::size_t(kMaxMacroEvents))
        return -1;
    // Serials are unsigned in the file; the largest one wins as an unsigned number.
    std::uint32_t largest = 0;
    for (const auto& event : macro.events)
        largest = std::max(largest, event.serial);

    CEventItem item;
    // Serials 3 and 7 give 8, so a gap is not filled; an empty macro starts at 1.
    item.serial = largest + 1;
    item.kind = kind;
    item.code = code;
    item.state = state;
    item.delay = delay;
    item.selected = 1;

    const int count = int(macro.events.size());
    int index = count;
    if (mode == InsertMode::AfterSelection) {
        const int selected = macro.FirstSelected();
        if (selected < 0)
            index = 0; // nothing selected: the new event goes first
        else
            index = selected + 1;
    }
    // Only now may the old selection go: the insert position above was derived from it.
    for (auto& event : macro.events)
        event.selected = 0;
    macro.events.insert(macro.events.begin() + index, item);

    LayoutRows(macro);
    if (macro.owner)
        macro.owner->ShowRow(index);
    return index;
}

void DeleteSelectedEvent(CMacro& macro) {
    const int index = macro.FirstSelected();
    if (index < 0)
        return;
    // Taken before the erase, which changes the size it compares with.
    const bool wasLast = index == int(macro.events.size()) - 1;
    macro.events.erase(macro.events.begin() + index);
    for (auto it = macro.events.begin() + index; it != macro.events.end(); ++it) {
        it->rect.top -= kRowHeight;
        it->rect.bottom -= kRowHeight;
    }
    if (macro.events.empty())
        return;
    if (wasLast) {
        SelectOnly(macro, 0);
        if (macro.owner)
            macro.owner->ShowRow(0);
    } else {
        // The same index now names the row that followed the erased one.
        SelectOnly(macro, index);
    }
}

void ClearEvents(CMacro& macro) {
    macro.events.clear();
}

void LayoutRows(CMacro& macro) {
    for (std::size_t i = 0; i < macro.events.size(); ++i)
        macro.events[i].rect = RowRect(macro.viewRect, int(i));
    if (macro.events.empty() || !macro.owner)
        return;
    // Rows run downwards, so the last one decides. With a view bottom of 95, five rows end exactly
    // at 95 and fit; a sixth ends at 113 and overflows.
    if (macro.events.back().rect.bottom > macro.viewRect.bottom)
        macro.owner->RowsOverflow(int(macro.events.size()) - 1);
}

} // namespace torvik
