/*
 * Checks the macro set in memory, without touching the disk: selecting, deleting, detecting hold
 * macros, copying one macro for a profile and taking a snapshot. Most tests share a set tied to a
 * RecordingOwner, whose client area and recorded requests show what the set takes from its owner
 * and what it sends back. Macros are found by id, and selecting one also makes it current, which
 * the later checks of CurrentMacro rely on.
 */
#include "macros/MacroSet.h"

#include "RecordingOwner.h"

#include <gtest/gtest.h>

using namespace torvik;
using test::RecordingOwner;

namespace {

class MacroSetModel : public ::testing::Test {
protected:
    std::vector<std::int32_t> Ids() const {
        std::vector<std::int32_t> ids;
        for (const auto& macro : set.Macros())
            ids.push_back(macro->id);
        return ids;
    }

    // The size differs from RecordingOwner's default, so a view rectangle of 250 by 180 can only
    // have come from this owner.
    RecordingOwner owner{{0, 0, 250, 180}};
    MacroSet set{&owner};
};

TEST_F(MacroSetModel, SelectMacroCreatesOnceAndKeepsTheName) {
    CMacro& first = set.SelectMacro(u"Fire", 16);
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.viewRect, (Rect32{0, 0, 250, 180}));
    EXPECT_TRUE(first.events.empty());
    set.SelectMacro(u"Jump", 17);
    EXPECT_EQ(set.CurrentMacro()->id, 17);

    CMacro& again = set.SelectMacro(u"Renamed", 16);
    // The same object, even though Jump was added in between: references to a macro stay valid
    // while the set grows.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(set.CurrentMacro(), &first);
    EXPECT_EQ(first.name, u"Fire");
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{16, 17}));
}

TEST_F(MacroSetModel, DeleteMacroDropsTheCurrentOnlyWhenItWasThatOne) {
    set.SelectMacro(u"A", 16);
    set.SelectMacro(u"B", 17);
    set.SelectMacro(u"C", 18);

    EXPECT_TRUE(set.DeleteMacro(16));
    EXPECT_EQ(set.CurrentMacro()->id, 18);
    EXPECT_FALSE(set.DeleteMacro(99));
    EXPECT_TRUE(set.DeleteMacro(18));
    // With the current macro deleted, no other takes its place, although 17 is still in the set.
    EXPECT_EQ(set.CurrentMacro(), nullptr);
    EXPECT_EQ(Ids(), std::vector<std::int32_t>{17});
}

TEST_F(MacroSetModel, IsHoldMacroNeedsEventsWithoutARelease) {
    struct Case {
        const char* what;
        bool current;
        std::vector<std::uint8_t> states;
        bool hold;
    };
    const Case cases[] = {
        {"no current macro", false, {}, false},
        {"no events", true, {}, false},
        {"all presses", true, {0, 0, 0}, true},
        {"one release", true, {0, 1, 0}, false},
        {"a state that is no release", true, {0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacroSet fresh;
        // Without a call to SelectMacro the set has no current macro, which is the first case.
        if (c.current) {
            CMacro& macro = fresh.SelectMacro(u"M", 16);
            for (std::uint8_t state : c.states)
                AddEvent(macro, 1, 65, state, 0, InsertMode::Append);
        }
        EXPECT_EQ(fresh.IsHoldMacro(), c.hold);
    }
}

TEST_F(MacroSetModel, CopyMacroForProfileCopiesEveryEventInOrder) {
    set.SelectMacro(u"Other", 16);
    CMacro& macro = set.SelectMacro(u"Fire", 17);
    AddEvent(macro, 1, 65, 0, 30, InsertMode::Append);
    AddEvent(macro, 16, 2, 1, 0, InsertMode::Append);
    AddEvent(macro, 17, 152, 0, -1, InsertMode::Append);

    // An unknown id gives no value, not an empty macro.
    EXPECT_FALSE(set.CopyMacroForProfile(99).has_value());
    const std::optional<ProfileMacro> copy = set.CopyMacroForProfile(17);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->name, u"Fire");
    EXPECT_EQ(copy->id, 17);
    EXPECT_EQ(copy->events,
              (std::vector<CMacroEvent>{{1, 65, 0, 30}, {16, 2, 1, 0}, {17, 152, 0, -1}}));
}

TEST_F(MacroSetModel, SnapshotIsADeepCopyThatReachesNoOwner) {
    set.SetFolder("/tmp/x/Macros");
    set.SelectMacro(u"A", 16);
    AddEvent(set.SelectMacro(u"B", 17), 1, 65, 0, 0, InsertMode::Append);

    MacroSet copy = set.Snapshot();
    ASSERT_EQ(copy.Macros().size(), 2u);
    ASSERT_NE(copy.CurrentMacro(), nullptr);
    // The current macro of the copy must be the copy's own object with the same id. A pointer into
    // the original would let edits of the copy change the live set.
    EXPECT_NE(copy.CurrentMacro(), set.CurrentMacro());
    EXPECT_EQ(copy.CurrentMacro()->id, 17);
    EXPECT_EQ(copy.Folder(), "/tmp/x/Macros");
    for (const auto& macro : copy.Macros())
        EXPECT_EQ(macro->owner, nullptr);

    // The original still has one event and its owner one request afterwards, so the copy shares
    // neither events nor owner.
    AddEvent(*copy.CurrentMacro(), 1, 66, 0, 0, InsertMode::Append);
    EXPECT_EQ(set.CurrentMacro()->events.size(), 1u);
    EXPECT_EQ(owner.requests.size(), 1u) << "only the original's add reached the owner";
}

} // namespace
