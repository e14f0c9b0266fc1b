/*
 * Covers changing the rules file while other programs may be changing it too. UpdateSwitchingRules
 * takes a lock file beside the rules, loads the rules as they are at that moment, hands them to
 * the caller's change and saves them if the change returns true. Every way out is told by a
 * status, and by a message where the user should know more. The tests look at the files as well as
 * the result, since a change that is not made must leave the rules as they were or, if damaged,
 * kept aside.
 */
#include "switching/SwitchingRulesUpdate.h"

#include "TestFiles.h"
#include "switching/SwitchingRulesFile.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvik;
using testing::HasSubstr;
namespace fs = std::filesystem;
using test::ReadText;
using test::WriteText;

namespace {

// A short wait: the tests that find the lock held need not sit out the 5 s.
constexpr std::chrono::milliseconds kShortWait{50};

SwitchingRulesChange AddRule(const std::string& application, int profile) {
    // Copies the name and the profile, so the function stays valid after the arguments are gone.
    // The result of Add decides whether the file is written: a refused rule leaves it alone.
    return [=](SwitchingRules& rules) {
        return rules.Add({application, profile});
    };
}

class SwitchingRulesUpdating : public testing::Test {
protected:
    // Must stay before path_, because members are initialised in the order they are declared and
    // path_ is built from the folder. GoogleTest makes a new fixture for each test, so none sees
    // the files of another.
    test::TempFolder folder_;
    const std::string path_ = folder_ / "switching.conf";
};

TEST_F(SwitchingRulesUpdating, EachChangeIsMadeToTheFileAsItIsNow) {
    // Into a folder not made yet, with the lock file beside the rules, for the user only.
    const std::string nested = folder_ / "new/switching.conf";
    const SwitchingRulesUpdate first = UpdateSwitchingRules(nested, AddRule("firefox", 2));
    ASSERT_EQ(first.status, SwitchingUpdateStatus::Saved) << first.message;
    EXPECT_EQ(first.message, "");
    struct stat info {};
    ASSERT_EQ(::stat(SwitchingRulesLockPath(nested).c_str(), &info), 0);
    // The mask leaves the permission bits alone, without the file type that st_mode also holds.
    // The lock file is still there after the update.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A hand edit between two changes is kept by the second.
    WriteText(nested, ReadText(nested) + "rule=3 editor\nfallback=4\n");
    const SwitchingRulesUpdate second = UpdateSwitchingRules(nested, AddRule("steam", 5));
    ASSERT_EQ(second.status, SwitchingUpdateStatus::Saved) << second.message;
    // "editor" stands before "steam" because it was in the file when the second change began. Had
    // the update worked from first.rules, the hand edit would be gone.
    const std::vector<SwitchingRule> all = {{"firefox", 2}, {"editor", 3}, {"steam", 5}};
    EXPECT_EQ(second.rules.rules, all);
    EXPECT_EQ(second.rules.fallback, 4);
    EXPECT_EQ(LoadSwitchingRules(nested).rules, second.rules) << "the result is what was saved";
}

TEST_F(SwitchingRulesUpdating, ANewerFileIsChangedAndToldAbout) {
    WriteText(path_, "version=2\nrule=2 firefox\nbeep=yes\n");
    const SwitchingRulesUpdate update = UpdateSwitchingRules(path_, AddRule("steam", 4));
    // Saved with a message that is not empty: a caller has to show the message even when all went
    // well.
    EXPECT_EQ(update.status, SwitchingUpdateStatus::Saved);
    EXPECT_THAT(update.message, HasSubstr("written by a newer version"));
    EXPECT_THAT(ReadText(path_), HasSubstr("beep=yes\n"));
    EXPECT_THAT(ReadText(path_), HasSubstr("rule=4 steam\n"));
}

TEST_F(SwitchingRulesUpdating, AChangeThatIsNotMadeLeavesTheFileAsItWas) {
    // Compared byte for byte afterwards. The saver puts text of its own before the version line,
    // so even a rewrite with the same rules would be noticed.
    const std::string good = "version=1\n# the user's note\nrule=1 alpha\n";
    struct Case {
        const char* name;
        // Runs inside the loop, after the files of the case before have been cleared away.
        std::function<void()> prepare; // the file and whatever holds it
        SwitchingUpdateStatus status;
        std::string message;    // part of the message; "" when there is none
        bool changeIsAsked;     // whether the change saw the rules
        std::string fileAfter;  // the rules file afterwards; "" when it is not there
        std::string asideAfter; // the damaged file moved aside; "" when none
    };
    const std::string damaged = "version=1\nrule=9 broken\n";
    // Only the first case gets as far as the change. A damaged file is gone from its path because
    // the load moves it aside, also when an update asked for it; without a lock the rules are not
    // even read, so the good file stays.
    const Case cases[] = {
        {"nothing to change", [&] { WriteText(path_, good); }, SwitchingUpdateStatus::Unchanged, "",
         true, good, ""},
        {"damaged", [&] { WriteText(path_, damaged); }, SwitchingUpdateStatus::NotRead,
         path_ + ", line 2: a rule is PROFILE APPLICATION", false, "", damaged},
        {"unreadable", [&] { fs::create_directory(path_); }, SwitchingUpdateStatus::NotRead,
         "cannot read " + path_, false, "", ""},
        {"no lock file to be had",
         [&] {
             WriteText(path_, good);
             // A folder in the lock file's place makes opening it fail, which is told as Failed
             // and not as Busy.
             fs::create_directory(SwitchingRulesLockPath(path_));
         },
         SwitchingUpdateStatus::Failed, "cannot open " + path_ + ".lock", false, good, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path. remove_all is needed because some of them leave a folder
        // there, not a file.
        for (const std::string& left : {path_, path_ + ".damaged", SwitchingRulesLockPath(path_)}) {
            fs::remove_all(left);
        }
        c.prepare();
        bool asked = false;
        const SwitchingRulesUpdate update = UpdateSwitchingRules(path_, [&](SwitchingRules&) {
            asked = true;
            return false;
        });
        EXPECT_EQ(update.status, c.status);
        EXPECT_EQ(asked, c.changeIsAsked);
        if (c.message.empty()) {
            EXPECT_EQ(update.message, "");
        } else {
            EXPECT_THAT(update.message, HasSubstr(c.message));
        }
        // Asks for a regular file because the unreadable case leaves a folder at the path, which
        // counts as no file here.
        EXPECT_EQ(fs::is_regular_file(path_) ? ReadText(path_) : "", c.fileAfter);
        EXPECT_EQ(fs::exists(path_ + ".damaged") ? ReadText(path_ + ".damaged") : "", c.asideAfter);
    }
}

TEST_F(SwitchingRulesUpdating, ALockHeldElsewhereIsWaitedForBoundedlyThenTold) {
    const std::string before = "version=1\nrule=1 alpha\n";
    WriteText(path_, before);
    {
        // Held until the end of the block, so the second update below finds the lock free.
        const test::HeldFileLock other(SwitchingRulesLockPath(path_));
        bool asked = false;
        const SwitchingRulesUpdate busy = UpdateSwitchingRules(
            path_,
            [&](SwitchingRules& rules) {
                asked = true;
                return rules.Add({"beta", 2});
            },
            kShortWait);
        EXPECT_EQ(busy.status, SwitchingUpdateStatus::Busy);
        // The 50 ms in the text is the wait that was passed in, not the usual 5 s.
        EXPECT_EQ(busy.message, "another program is changing the rules in " + path_ +
                                    " (it has held " + path_ + ".lock for more than 50 ms); " +
                                    "nothing was changed");
        EXPECT_FALSE(asked) << "nothing is read while another program changes the file";
        EXPECT_EQ(ReadText(path_), before);
    }
    const SwitchingRulesUpdate free = UpdateSwitchingRules(path_, AddRule("beta", 2), kShortWait);
    EXPECT_EQ(free.status, SwitchingUpdateStatus::Saved) << "the lock is free once let go";
}

TEST_F(SwitchingRulesUpdating, AChangeThatThrowsWritesNothingAndLetsTheLockGo) {
    const std::string before = "version=1\nrule=1 alpha\n";
    WriteText(path_, before);
    // The new rule is already in the rules in memory when the exception comes, so the file stays
    // the same only because saving waits for the change to return. The lambda names its bool
    // result because it has no return statement to take the type from.
    EXPECT_THROW(UpdateSwitchingRules(path_,
                                      [](SwitchingRules& rules) -> bool {
                                          rules.Add({"beta", 2});
                                          throw std::runtime_error("refused");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(ReadText(path_), before);
    // With a wait of 0 ms there is no time for a lock to be let go later: Saved means that the
    // exception had already released it.
    EXPECT_EQ(UpdateSwitchingRules(path_, AddRule("beta", 2), std::chrono::milliseconds(0)).status,
              SwitchingUpdateStatus::Saved);
}

} // namespace
