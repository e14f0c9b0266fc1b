/*
 * Checks how a new macro id is picked and which ids a profile refers to. The first test feeds
 * NewMacroId lists of ids in use, partly built with Range and With, and compares the id it
 * returns. The second fills a Profile by hand and compares the ids collected from its bindings and
 * its macro copies.
 */
#include "macros/MacroIds.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace torvik;

namespace {

struct NewIdCase {
    const char* what;
    std::vector<std::int32_t> inUse;
    std::optional<std::int32_t> expected;
};

// Both ends are included, so Range(16, 254) gives 239 ids. last must not lie below first, as a
// negative count would turn into a huge size.
std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> ids(static_cast<std::size_t>(last - first + 1));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

std::vector<std::int32_t> With(std::vector<std::int32_t> ids, std::int32_t more) {
    ids.push_back(more);
    return ids;
}

TEST(NewMacroId, OneMoreThanTheLargestUsableIdInUse) {
    const std::vector<std::int32_t> all = Range(kFirstMacroId, kLastMacroId);
    std::vector<std::int32_t> allBut300 = all;
    std::erase(allBut300, 300);
    const NewIdCase cases[] = {
        {"the first macro", {}, 16},
        {"after the largest, gaps left alone", {16, 20, 18}, 21},
        {"ids of the button functions are never given", {3}, 16},
        {"the \"Default Commands\" menu id is skipped", {254}, 256},
        {"past the binding's 16 bits: the smallest free", {16, 17, kLastMacroId}, 18},
        {"a negative id counts as too large", {16, -2}, 17},
        {"255 is skipped when filling gaps", With(Range(16, 254), kLastMacroId), 256},
        {"the last gap", With(allBut300, kDefaultCommandsMenuId), 300},
        {"every id taken", all, std::nullopt},
    };
    for (const NewIdCase& c : cases) {
        EXPECT_EQ(NewMacroId(c.inUse), c.expected) << c.what;
    }
}

TEST(MacroIdsReferredTo, MacroBindingsAndEveryMacroCopy) {
    Profile profile;
    profile.buttons[1] = {1, ButtonFunction::Macro, 30, ButtonFunction::RightClick};
    // A key binding's parameter is a key code, not a macro id.
    profile.buttons[2] = {2, ButtonFunction::SingleKey, 0x41, ButtonFunction::ScrollClick};
    // Moved to another function, the binding keeps its copy of macro 31.
    profile.buttons[3] = {3, ButtonFunction::Forward, 31, ButtonFunction::Forward};
    profile.macros[1] = {u"Fire", 30, {}};
    profile.macros[3] = {u"Old", 31, {}};
    std::vector<std::int32_t> ids = MacroIdsReferredTo(profile);
    // The order of the result is left open, but repeats count: 30 comes from the first binding and
    // again from the macro copy, 31 from its copy alone, and the key code 0x41 must not appear.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{30, 30, 31}));
}

} // namespace
