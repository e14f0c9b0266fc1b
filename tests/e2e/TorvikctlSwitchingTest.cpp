/*
 * Runs the real torvikctl switching command and checks its output, its exit codes and the
 * switching.conf it leaves behind. Each call is a process of its own, so the file is all that
 * carries state from one command to the next. Tests read it back through LoadSwitchingRules or as
 * raw bytes, apart from what the list action prints. Exit code 2 stands for wrong usage and 1 for
 * a request that could not be carried out.
 */
#include "JsonShape.h"
#include "Process.h"
#include "TestFiles.h"
#include "switching/SwitchingRulesFile.h"

#include <QJsonArray>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace torvik;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Each test has its own config folder, which torvikctl inherits.
class TorvikctlSwitching : public testing::Test {
protected:
    // Takes the arguments by value, because the subcommand is put in front of them.
    test::ProcessResult Switching(std::vector<std::string> args) {
        args.insert(args.begin(), "switching");
        return test::RunProcess(TORVIKCTL, args);
    }

    // Declared first: the environment variable and the file's path are both made from it.
    test::TempFolder config_;
    test::ScopedEnv env_{"XDG_CONFIG_HOME", config_.str().c_str()};
    const std::string file_ = config_ / "Velmor/TORVIK/switching.conf";
};

// Names are matched without regard to case or a .desktop ending, but as a whole. "FIREFOX.desktop"
// takes over the firefox rule with its new spelling and profile 3 and keeps its first place;
// removing "Steam" drops "steam" and leaves "Steam Game". Four adds and one remove thus end in two
// rules.
TEST_F(TorvikctlSwitching, ChangesAreSavedAtOnceAndListed) {
    const std::vector<std::vector<std::string>> changes = {
        {"add", "firefox", "2"},
        {"add", "Steam Game", "5"},
        {"add", "steam", "1"},
        {"add", "FIREFOX.desktop", "3"},
        {"remove", "Steam"},
        {"fallback", "4"},
        {"off"},
    };
    for (const std::vector<std::string>& change : changes) {
        const test::ProcessResult result = Switching(change);
        EXPECT_EQ(result.exitCode, 0) << change[0] << ": " << result.err;
        // A change that worked prints nothing on either stream.
        EXPECT_EQ(result.out + result.err, "") << change[0];
    }
    // Read through the library, so that saving is checked apart from what list prints.
    const SwitchingRulesLoad load = LoadSwitchingRules(file_);
    ASSERT_EQ(load.state, SwitchingFileState::Read) << load.message;
    EXPECT_FALSE(load.rules.enabled);
    EXPECT_EQ(load.rules.fallback, 4);
    EXPECT_EQ(load.rules.rules,
              (std::vector<SwitchingRule>{{"FIREFOX.desktop", 3}, {"Steam Game", 5}}));

    // Rules and fallback are still listed while switching is off; off does not discard them.
    const test::ProcessResult list = Switching({"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "switching: off\nfallback: profile 4\nrules:\n"
                        "  profile 3  FIREFOX.desktop\n  profile 5  Steam Game\n");

    ASSERT_EQ(Switching({"on"}).exitCode, 0);
    ASSERT_EQ(Switching({"fallback", "none"}).exitCode, 0);
    EXPECT_THAT(Switching({"list"}).out,
                HasSubstr("switching: on\nfallback: none (other applications keep the profile)\n"));
}

// The same keys must be there with and without rules; only the type of fallback changes, from null
// to a number.
TEST_F(TorvikctlSwitching, ListPrintsOneJsonObject) {
    const auto list = [&] {
        const test::ProcessResult result = Switching({"list", "--json"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    // No file exists yet, so these are the defaults: switching on, no fallback, no rules.
    const QJsonObject empty = test::ExpectJsonObject(list(), {{"enabled", QJsonValue::Bool},
                                                              {"fallback", QJsonValue::Null},
                                                              {"rules", QJsonValue::Array}});
    EXPECT_EQ(empty.value("enabled"), QJsonValue(true));
    EXPECT_TRUE(empty.value("rules").toArray().isEmpty());

    // The quotes inside the name show that the output is escaped as JSON requires.
    for (const std::vector<std::string>& change : std::vector<std::vector<std::string>>{
             {"add", "firefox", "2"}, {"add", "Steam \"Game\"", "5"}, {"fallback", "4"}, {"off"}}) {
        ASSERT_EQ(Switching(change).exitCode, 0) << change[0];
    }
    // Double is Qt's one type for JSON numbers, so the whole number 4 is reported as that too.
    const QJsonObject rules = test::ExpectJsonObject(list(), {{"enabled", QJsonValue::Bool},
                                                              {"fallback", QJsonValue::Double},
                                                              {"rules", QJsonValue::Array}});
    EXPECT_EQ(rules.value("enabled"), QJsonValue(false));
    EXPECT_EQ(rules.value("fallback"), QJsonValue(4));
    EXPECT_EQ(rules.value("rules").toArray(),
              (QJsonArray{QJsonObject{{"application", "firefox"}, {"profile", 2}},
                          QJsonObject{{"application", "Steam \"Game\""}, {"profile", 5}}}));
}

// Two threads start 30 add commands each, so two processes may read, change and save the file at
// the same time. If one saved over what the other had just added, fewer than 60 rules would be
// left although all the commands reported success.
TEST_F(TorvikctlSwitching, ParallelWritersKeepEachOthersRules) {
    constexpr int kPerWriter = 30;
    const auto writer = [this](const std::string& prefix, std::vector<int>& exitCodes) {
        for (int i = 0; i < kPerWriter; ++i) {
            exitCodes.push_back(Switching({"add", prefix + std::to_string(i), "2"}).exitCode);
        }
    };
    std::vector<int> firstCodes;
    std::vector<int> secondCodes;
    {
        // A thread copies its arguments, so std::ref is needed to reach the vectors outside. Each
        // vector belongs to one thread, and the end of this block joins both, so reading the codes
        // afterwards needs no lock.
        std::jthread first(writer, "first", std::ref(firstCodes));
        std::jthread second(writer, "second", std::ref(secondCodes));
    }
    EXPECT_THAT(firstCodes, testing::Each(0));
    EXPECT_THAT(secondCodes, testing::Each(0));
    const SwitchingRulesLoad load = LoadSwitchingRules(file_);
    ASSERT_EQ(load.state, SwitchingFileState::Read) << load.message;
    std::vector<std::string> applications;
    for (const SwitchingRule& rule : load.rules.rules) {
        applications.push_back(rule.application);
    }
    std::vector<std::string> expected;
    for (const char* prefix : {"first", "second"}) {
        for (int i = 0; i < kPerWriter; ++i) {
            expected.push_back(prefix + std::to_string(i));
        }
    }
    // The order depends on how the writers took turns, so only the set is compared; a lost or
    // doubled rule still fails.
    EXPECT_THAT(applications, testing::UnorderedElementsAreArray(expected));
}

TEST_F(TorvikctlSwitching, WrongArgumentsChangeNothing) {
    ASSERT_EQ(Switching({"add", "firefox", "2"}).exitCode, 0);
    // The file with one rule, byte for byte. None of the cases below may alter it, not even by
    // writing the same rules in another form.
    const std::vector<std::uint8_t> saved = test::ReadBytes(file_);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // All rows but one are usage errors with exit code 2. Removing "chrome" is well formed but
    // finds no rule, so it gives 1. Profile numbers are tried on both sides of the range, 0 and 6,
    // and as a word.
    const Case cases[] = {
        {{}, 2, "missing argument"},
        {{"frobnicate"}, 2, "unknown action 'frobnicate'"},
        {{"add", "firefox"}, 2, "missing argument"},
        {{"add", "firefox", "0"}, 2, "PROFILE takes a profile number from 1 to 5"},
        {{"add", "firefox", "6"}, 2, "PROFILE takes a profile number from 1 to 5"},
        {{"add", "firefox", "two"}, 2, "PROFILE takes a profile number from 1 to 5"},
        {{"add", "  ", "2"}, 2, "APPLICATION must not be empty"},
        {{"add", "two\nlines", "2"}, 2, "APPLICATION must be text without control characters"},
        {{"fallback", "9"}, 2, "PROFILE takes a profile number from 1 to 5"},
        {{"list", "extra"}, 2, "unexpected argument extra"},
        {{"remove", "chrome"}, 1, "no rule for 'chrome' in " + file_},
        {{"gnome-extension"}, 2, "missing argument"},
        {{"gnome-extension", "enable"}, 2, "gnome-extension takes install or status"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = Switching(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(result.out, "") << c.message;
    }
    EXPECT_EQ(test::ReadBytes(file_), saved);
}

// With no daemon at the bus address there is no GNOME Shell to ask. Asking for the status is still
// answered, with exit code 0 and "no-shell", while install has to fail with 1.
TEST_F(TorvikctlSwitching, GnomeExtensionOutsideGnomeIsToldAndNotInstalled) {
    const test::TempFolder data;
    const test::ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS",
                                ("unix:path=" + (data / "no-bus")).c_str()};
    // An install would put its files under this folder, so the check at the end can tell that
    // nothing was written.
    const test::ScopedEnv dataHome{"XDG_DATA_HOME", data.str().c_str()};
    const test::ProcessResult status = Switching({"gnome-extension", "status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_THAT(status.out, HasSubstr("state: no-shell\nGNOME Shell is not running"));
    const test::ProcessResult json = Switching({"gnome-extension", "status", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject state = test::ExpectJsonObject(json.out, {{"state", QJsonValue::String},
                                                                {"text", QJsonValue::String},
                                                                {"folder", QJsonValue::Null}});
    EXPECT_EQ(state.value("state"), QJsonValue("no-shell"));
    EXPECT_THAT(state.value("text").toString().toStdString(),
                HasSubstr("GNOME Shell is not running"));
    const test::ProcessResult install = Switching({"gnome-extension", "install"});
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_THAT(install.err, HasSubstr("GNOME Shell is not running in this session"));
    EXPECT_FALSE(fs::exists(data / "gnome-shell"));
}

// The first command meets the damage, reports it with exit code 1, moves the file aside and does
// not carry out the add. The second finds no file and works from the defaults without complaint.
TEST_F(TorvikctlSwitching, DamagedFileIsToldOnceAndKeptAside) {
    fs::create_directories(config_ / "Velmor/TORVIK");
    // The test makes the folder itself, as no command has saved anything yet. "version=1" and its
    // newline are 10 bytes, 0xFF and a newline 2 more: the 12 bytes looked for in the kept copy.
    test::WriteBytes(file_, {'v', 'e', 'r', 's', 'i', 'o', 'n', '=', '1', '\n', 0xFF, '\n'});

    const test::ProcessResult damaged = Switching({"add", "firefox", "2"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_THAT(damaged.err, HasSubstr(file_ + ", line 2: the line holds binary data"));
    EXPECT_THAT(damaged.err, HasSubstr("kept as " + file_ + ".damaged"));
    EXPECT_FALSE(fs::exists(file_)) << "nothing saved over the damage";

    const test::ProcessResult list = Switching({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("rules: none"));
    EXPECT_EQ(test::ReadBytes(file_ + ".damaged").size(), 12u);
}

// The file claims version 2 and holds a profile number above 5 and an unknown key. An add must
// succeed with a warning, keep those lines and the version as they are, and put its own rule
// beside them.
TEST_F(TorvikctlSwitching, NewerFileIsChangedWithoutLosingWhatItHolds) {
    fs::create_directories(config_ / "Velmor/TORVIK");
    const std::string newer = "version=2\nrule=2 firefox\nrule=8 other\nbeep=yes\n";
    test::WriteBytes(file_, {newer.begin(), newer.end()});

    const test::ProcessResult add = Switching({"add", "steam", "4"});
    EXPECT_EQ(add.exitCode, 0);
    EXPECT_THAT(add.err, HasSubstr("written by a newer version"));
    const std::vector<std::uint8_t> bytes = test::ReadBytes(file_);
    const std::string text(bytes.begin(), bytes.end());
    // Looks for whole lines wherever they stand, so the place of the new rule is left open.
    for (const char* line :
         {"version=2\n", "rule=2 firefox\n", "rule=8 other\n", "beep=yes\n", "rule=4 steam\n"}) {
        EXPECT_THAT(text, HasSubstr(line));
    }
}

} // namespace
