/*
 * Checks adding, deleting and clearing a macro's events, along with the row rectangles, the
 * selection and the requests sent to the macro's owner. The fixture connects a RecordingOwner to a
 * CMacro whose view holds exactly three rows, so a fourth brings an overflow request. Fill builds
 * the starting rows through AddEvent and then drops the recorded requests, leaving a test just
 * those its own calls cause. Fill appends, so loops over cases empty the macro first.
 */
#include "RecordingOwner.h"
#include "macros/Macro.h"

#include <gtest/gtest.h>

using namespace torvik;
using test::RecordingOwner;

namespace {

using Requests = std::vector<RecordingOwner::Request>;

// Row i laid out against a view 200 wide: left 4, top 5 + 18 i, right 198, bottom 23 + 18 i.
Rect32 Row(int i) {
    return {4, 5 + 18 * i, 198, 23 + 18 * i};
}

class MacroEvents : public ::testing::Test {
protected:
    MacroEvents() {
        macro.owner = &owner;
        // Row 2 ends at 23 + 18 * 2 = 59, right on the view's bottom; row 3 would end at 77.
        macro.viewRect = {0, 0, 200, 59}; // exactly three rows fit
    }

    // Events with codes 1..count, laid out, the given row selected (-1: none).
    void Fill(int count, int selected) {
        for (int i = 0; i < count; ++i)
            AddEvent(macro, 1, std::uint16_t(i + 1), 0, 0, InsertMode::Append);
        // AddEvent leaves just the newest event selected, so the selection is set once all rows
        // exist.
        for (int i = 0; i < count; ++i)
            macro.events[std::size_t(i)].selected = i == selected;
        owner.requests.clear();
    }

    std::vector<std::uint16_t> Codes() const {
        std::vector<std::uint16_t> codes;
        for (const auto& e : macro.events)
            codes.push_back(e.code);
        return codes;
    }

    // Returns every selected row, not just the first, so that a leftover selection fails the
    // comparison.
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (std::size_t i = 0; i < macro.events.size(); ++i)
            if (macro.events[i].selected)
                rows.push_back(int(i));
        return rows;
    }

    // Declared before macro, which points to it, so it is destroyed after it.
    RecordingOwner owner;
    CMacro macro;
};

TEST_F(MacroEvents, AppendAddsSelectedEventsAtTheEndWithRisingSerials) {
    EXPECT_EQ(AddEvent(macro, 1, 65, 0, 120, InsertMode::Append), 0);
    EXPECT_EQ(AddEvent(macro, 16, 2, 1, 0, InsertMode::Append), 1);
    macro.events[0].selected = 1; // an older selection is cleared by the next add
    EXPECT_EQ(AddEvent(macro, 17, 151, 0, -7, InsertMode::Append), 2);

    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{65, 2, 151}));
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    const CEventItem& last = macro.events[2];
    EXPECT_EQ(last.serial, 3u);
    EXPECT_EQ(last.kind, 17);
    EXPECT_EQ(last.state, 0);
    EXPECT_EQ(last.delay, -7);
    EXPECT_EQ(owner.requests,
              (Requests{{kShowRowCommand, 0}, {kShowRowCommand, 1}, {kShowRowCommand, 2}}));
}

TEST_F(MacroEvents, AfterSelectionInsertsBehindTheFirstSelectedRowOrFirst) {
    struct Case {
        const char* what;
        int count;
        int selected;
        int expectedIndex;
    };
    // The new event takes the index after the selected row; without a selection it goes to 0,
    // ahead of the existing rows.
    const Case cases[] = {
        {"empty macro", 0, -1, 0},
        {"nothing selected goes first", 3, -1, 0},
        {"after the first row", 3, 0, 1},
        {"after a middle row", 3, 1, 2},
        {"last row selected appends", 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        macro.events.clear();
        Fill(c.count, c.selected);
        std::vector<std::uint16_t> expected = Codes();
        expected.insert(expected.begin() + c.expectedIndex, 99);

        EXPECT_EQ(AddEvent(macro, 16, 99, 0, 0, InsertMode::AfterSelection), c.expectedIndex);
        EXPECT_EQ(Codes(), expected);
        EXPECT_EQ(SelectedRows(), std::vector<int>{c.expectedIndex});
        ASSERT_FALSE(owner.requests.empty());
        // In the cases that start with three rows the fourth no longer fits and an overflow
        // request comes first, so only the last request is checked.
        EXPECT_EQ(owner.requests.back(), RecordingOwner::Request(kShowRowCommand, c.expectedIndex));
    }
}

TEST_F(MacroEvents, SerialIsOneMoreThanTheLargestComparedUnsigned) {
    struct Case {
        std::vector<std::uint32_t> serials;
        std::uint32_t expected;
    };
    // The serial depends on neither the number of events nor the last one: {7} gives 8, and {3, 0,
    // 1} gives 4.
    const Case cases[] = {
        {{}, 1},
        {{7}, 8},
        {{5, 0x80000000u, 2}, 0x80000001u}, // a signed comparison would pick 5
        {{3, 0, 1}, 4},
    };
    for (const Case& c : cases) {
        macro.events.clear();
        for (std::uint32_t serial : c.serials) {
            CEventItem item;
            item.serial = serial;
            macro.events.push_back(item);
        }
        const int index = AddEvent(macro, 1, 65, 0, 0, InsertMode::Append);
        EXPECT_EQ(macro.events[std::size_t(index)].serial, c.expected);
    }
}

TEST_F(MacroEvents, LayoutReportsRowsBelowTheViewBeforeShowingTheNewRow) {
    Fill(3, 2);
    AddEvent(macro, 1, 65, 0, 0, InsertMode::Append);
    EXPECT_EQ(owner.requests, (Requests{{kRowsOverflowCommand, 3}, {kShowRowCommand, 3}}));

    // Inserting in front lays every row out again from the top.
    macro.events[3].rect = {1, 2, 3, 4};
    // With nothing selected, the first insert lands at 0 and becomes the selection, so the second
    // lands at 1. The row with the made-up rectangle ends up at index 5 and must get a proper one
    // again.
    macro.events[3].selected = 0;
    AddEvent(macro, 1, 66, 0, 0, InsertMode::AfterSelection);
    AddEvent(macro, 1, 67, 0, 0, InsertMode::AfterSelection);
    for (std::size_t i = 0; i < macro.events.size(); ++i)
        EXPECT_EQ(macro.events[i].rect, Row(int(i))) << "row " << i;
}

TEST_F(MacroEvents, RowsThatFitSendNoOverflow) {
    Fill(2, -1);
    AddEvent(macro, 1, 65, 0, 0, InsertMode::Append); // bottom 59 is the view's bottom
    EXPECT_EQ(owner.requests, (Requests{{kShowRowCommand, 2}}));
}

TEST_F(MacroEvents, WithoutOwnerRowsAreStillLaidOut) {
    macro.owner = nullptr;
    // Each added event is selected, so the next goes behind it; the delete then removes the last
    // one, row 4.
    for (int i = 0; i < 5; ++i)
        AddEvent(macro, 1, 65, 0, 0, InsertMode::AfterSelection);
    DeleteSelectedEvent(macro);
    EXPECT_EQ(macro.events.size(), 4u);
    EXPECT_EQ(macro.events[3].rect, Row(3));
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(MacroEvents, DeleteSelectedClosesTheGapAndMovesTheSelection) {
    struct Case {
        const char* what;
        int count;
        int selected;
        std::vector<std::uint16_t> codes;
        std::vector<int> selectedAfter;
        Requests requests;
    };
    // The row that moves into the gap becomes the selected one, without a request. Behind the last
    // row nothing moves up, so the selection jumps to row 0, which the owner is asked to show.
    const Case cases[] = {
        {"last of three", 3, 2, {1, 2}, {0}, {{kShowRowCommand, 0}}},
        {"first of three", 3, 0, {2, 3}, {0}, {}},
        {"middle of three", 3, 1, {1, 3}, {1}, {}},
        {"the only one", 1, 0, {}, {}, {}},
        {"nothing selected", 3, -1, {1, 2, 3}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        macro.events.clear();
        Fill(c.count, c.selected);
        for (auto& e : macro.events) { // scrolled: rows are not at their laid-out places
            e.rect.top -= 40;
            e.rect.bottom -= 40;
        }
        const std::vector<CEventItem> before = macro.events;

        DeleteSelectedEvent(macro);

        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(SelectedRows(), c.selectedAfter);
        EXPECT_EQ(owner.requests, c.requests);
        // Without a selection the gap lies past the end, so no row is expected to move.
        const int gap = c.selected < 0 ? c.count : c.selected;
        for (int i = 0; i < int(macro.events.size()); ++i) {
            // Row i from the gap on is the former row i + 1, moved up from where it was and not
            // laid out again, which keeps the scroll offset. When the middle of three goes, old
            // row 2 moves from top 41 - 40 = 1 to -17.
            Rect32 expected = before[std::size_t(i < gap ? i : i + 1)].rect;
            if (i >= gap) {
                expected.top -= 18;
                expected.bottom -= 18;
            }
            EXPECT_EQ(macro.events[std::size_t(i)].rect, expected) << "row " << i;
        }
    }
}

TEST_F(MacroEvents, ClearEventsEmptiesAndSerialsStartAgain) {
    Fill(3, 0);
    ClearEvents(macro);
    EXPECT_TRUE(macro.events.empty());
    // Fill gave out serials 1 to 3; with no events left to take the largest from, the next is 1
    // again.
    AddEvent(macro, 1, 65, 0, 0, InsertMode::Append);
    EXPECT_EQ(macro.events[0].serial, 1u);
}

} // namespace
