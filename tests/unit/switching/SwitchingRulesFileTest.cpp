/*
 * Pins down the text format of the switching rules and what loading and saving do with a file in
 * each condition. ParseSwitchingRules turns text into rules, or into an error with its line.
 * LoadSwitchingRules adds a state to that, Read, Missing, Newer, Damaged or Unreadable, and a
 * message that stays empty when there is nothing to tell. A damaged file is renamed by the load,
 * so the path is free for the next SaveSwitchingRules, while an unreadable one stays in place. The
 * round trips compare whole SwitchingRules values, so a field lost on the way shows up.
 */
#include "switching/SwitchingRulesFile.h"

#include "TestFiles.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace torvik;
using testing::HasSubstr;
using testing::StartsWith;
namespace fs = std::filesystem;
using test::ReadText;
using test::WriteText;

namespace {

SwitchingRules Sample() {
    // The values differ from the defaults, which are enabled and without a fallback, so a field
    // that is not written or not read back cannot pass unnoticed. The names hold '=', blanks, a
    // tab and letters outside ASCII, the characters most likely to upset a KEY=VALUE line.
    SwitchingRules rules;
    rules.enabled = false;
    rules.fallback = 3;
    rules.rules = {{"firefox", 2}, {"Steam Game = Deluxe", 5}, {"Ünïcode\tapp", 1}};
    return rules;
}

TEST(SwitchingRulesFile, PathFollowsXdgConfigHome) {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SwitchingRulesPath(), "/cfg/Velmor/TORVIK/switching.conf");
}

TEST(SwitchingRulesFile, SavedRulesLoadBackAndReadAsText) {
    test::TempFolder folder;
    // Two levels of folders are missing here, and the save has to make both.
    const std::string path = folder / "new/folder/switching.conf";
    ASSERT_TRUE(SaveSwitchingRules(path, Sample()));

    const std::string text = ReadText(path);
    // The profile stands before the name, so all that follows the first blank belongs to the name:
    // "rule=5 Steam Game = Deluxe" is profile 5 for "Steam Game = Deluxe".
    EXPECT_THAT(text, HasSubstr("\nversion=1\nenabled=false\nfallback=3\n"
                                "rule=2 firefox\nrule=5 Steam Game = Deluxe\n"
                                "rule=1 Ünïcode\tapp\n"));
    const SwitchingRulesLoad load = LoadSwitchingRules(path);
    EXPECT_EQ(load.state, SwitchingFileState::Read);
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(load.rules, Sample());
    EXPECT_EQ(fs::directory_iterator(folder / "new/folder")->path().filename(), "switching.conf")
        << "no temporary file is left";
}

TEST(SwitchingRulesFile, HandWrittenFileWithCommentsBlanksAndCrLf) {
    // There is no "enabled" line, so the default of true stays. "fallback=none" is the written
    // form of an empty optional. Blanks around a name are dropped while those inside stay, and
    // "dup" and "DUP" count as one application, which leaves a single rule with the later spelling
    // and profile.
    const SwitchingRulesParse parse = ParseSwitchingRules("# mine\r\n\r\n  version = 1 \r\n"
                                                          "\tfallback=none\r\n"
                                                          "rule=4   spaced name  \r\n"
                                                          "rule=2 dup\nrule=3 DUP\n");
    ASSERT_EQ(parse.error, "");
    EXPECT_TRUE(parse.rules.enabled);
    EXPECT_EQ(parse.rules.fallback, std::nullopt);
    EXPECT_EQ(parse.rules.rules, (std::vector<SwitchingRule>{{"spaced name", 4}, {"DUP", 3}}))
        << "a later rule for the same application replaces the earlier";
}

TEST(SwitchingRulesFile, MissingFileGivesTheDefaultsQuietly) {
    test::TempFolder folder;
    const SwitchingRulesLoad load = LoadSwitchingRules(folder / "switching.conf");
    EXPECT_EQ(load.state, SwitchingFileState::Missing);
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(load.rules, SwitchingRules());
    EXPECT_TRUE(load.rules.enabled);
    EXPECT_FALSE(load.rules.fallback);
}

TEST(SwitchingRulesFile, UnknownKeysAreKeptInOrder) {
    test::TempFolder folder;
    const std::string path = folder / "switching.conf";
    WriteText(path, "version=1\nsound=click\nrule=1 a\ncolour = red=ish\n");
    SwitchingRulesLoad load = LoadSwitchingRules(path);
    ASSERT_EQ(load.state, SwitchingFileState::Read) << load.message;
    // Unknown lines keep the blanks around '=', although known keys are written without them. They
    // hold no place among the rules: "rule=1 a" stood between these two and is not part of the
    // list.
    EXPECT_EQ(load.rules.keptLines, (std::vector<std::string>{"sound=click", "colour = red=ish"}));

    load.rules.Add({"b", 2});
    ASSERT_TRUE(SaveSwitchingRules(path, load.rules));
    EXPECT_THAT(ReadText(path), HasSubstr("sound=click\ncolour = red=ish\n"));
    EXPECT_EQ(LoadSwitchingRules(path).rules, load.rules);
}

TEST(SwitchingRulesFile, NewerVersionKeepsWhatItDoesNotUnderstand) {
    test::TempFolder folder;
    const std::string path = folder / "switching.conf";
    // With version=1, three of these lines would make the file damaged: an "enabled" that is
    // neither true nor false, a profile above 5, and a line without '='. From a newer version they
    // may have a meaning, so they are kept word for word while the lines that can be understood
    // take effect.
    WriteText(path, "version=3\nenabled=sometimes\nrule=2 firefox\nrule=7 nine-button mouse\n"
                    "profile-names\nfallback=4\n");
    const SwitchingRulesLoad load = LoadSwitchingRules(path);
    EXPECT_EQ(load.state, SwitchingFileState::Newer);
    EXPECT_THAT(load.message, StartsWith(path + " was written by a newer version"));
    EXPECT_THAT(load.message, HasSubstr("file version 3"));
    EXPECT_EQ(load.rules.rules, (std::vector<SwitchingRule>{{"firefox", 2}}));
    EXPECT_EQ(load.rules.fallback, 4);
    EXPECT_EQ(load.rules.keptLines,
              (std::vector<std::string>{"enabled=sometimes", "rule=7 nine-button mouse",
                                        "profile-names"}));
    ASSERT_TRUE(SaveSwitchingRules(path, load.rules));
    // The version number is written back as 3, not lowered to 1. Otherwise the next load would
    // judge the kept lines by the rules of version 1 and call the file damaged.
    EXPECT_THAT(ReadText(path), HasSubstr("version=3\n"));
    EXPECT_EQ(LoadSwitchingRules(path).rules, load.rules);
}

TEST(SwitchingRulesFile, DamagedContentsNameTheLineAndGiveNoRules) {
    // longLine is 7 bytes over the limit for a line, the length of "rule=1 ". longName is just one
    // byte over the limit for a name, and its line of 520 bytes stays below 1024, so the two
    // limits are hit separately.
    const std::string longLine = "rule=1 " + std::string(kMaxSwitchingLineBytes, 'a');
    const std::string longName = "rule=1 " + std::string(kMaxApplicationNameBytes + 1, 'a');
    std::string tooManyRules = "version=1\n";
    for (std::size_t i = 0; i <= kMaxSwitchingRules; ++i) {
        tooManyRules += "rule=1 app" + std::to_string(i) + "\n";
    }
    std::string tooManyUnknown = "version=1\n";
    for (std::size_t i = 0; i <= kMaxKeptLines; ++i) {
        tooManyUnknown += "key" + std::to_string(i) + "=1\n";
    }
    struct Case {
        std::string text;
        std::size_t line;
        std::string error;
    };
    // The literal with \x01 is split in two because "b" is a hex digit and would be taken into the
    // escape. The one with a zero byte is given its length, as it would end at that byte
    // otherwise. \xe9 is an accented letter in Latin-1, but alone it is not valid UTF-8, so it
    // counts as binary. 99999999999 does not fit into 32 bits and must be refused, not cut down.
    const Case cases[] = {
        {"", 0, "the file holds no version line"},
        {"# only a comment\n\n", 0, "the file holds no version line"},
        {"enabled=true\nversion=1\n", 1, "the file must start with version=1"},
        {"version\n", 1, "the file must start with version=1"},
        {"version=0\n", 1, "the version must be a whole number from 1"},
        {"version=-1\n", 1, "the version must be a whole number from 1"},
        {"version=1x\n", 1, "the version must be a whole number from 1"},
        {"version=99999999999\n", 1, "the version must be a whole number from 1"},
        {"version=1\nversion=1\n", 2, "the version is given a second time"},
        {"version=1\nenabled=yes\n", 2, "enabled must be true or false"},
        {"version=1\nfallback=0\n", 2, "fallback must be none or a profile from 1 to 5"},
        {"version=1\nfallback=6\n", 2, "fallback must be none or a profile from 1 to 5"},
        {"version=1\n\nrule=6 firefox\n", 3, "a rule is PROFILE APPLICATION"},
        {"version=1\nrule=0 firefox\n", 2, "a rule is PROFILE APPLICATION"},
        {"version=1\nrule=firefox\n", 2, "a rule is PROFILE APPLICATION"},
        {"version=1\nrule=2\n", 2, "a rule is PROFILE APPLICATION"},
        {"version=1\nrule=2   \n", 2, "a rule is PROFILE APPLICATION"},
        {"version=1\nrule=+2 firefox\n", 2, "a rule is PROFILE APPLICATION"},
        {"version=1\njust words\n", 2, "the line is not KEY=VALUE"},
        {"version=1\n" + longLine + "\n", 2, "the line is longer than 1024 bytes"},
        {"version=1\n" + longName + "\n", 2, "the application's name is longer than 512 bytes"},
        {"version=1\nrule=1 a\x01"
         "b\n",
         2, "the line holds binary data, not text"},
        {std::string("version=1\nrule=1 a\0b\n", 20), 2, "the line holds binary data, not text"},
        {"version=1\nrule=1 caf\xe9\n", 2, "the line holds binary data, not text"},
        {"\x89PNG\r\n\x1a\n", 1, "the line holds binary data, not text"},
        {tooManyRules, kMaxSwitchingRules + 2, "more than 1000 rules"},
        {tooManyUnknown, kMaxKeptLines + 2, "more than 100 unknown lines"},
        {"version=1\n" + std::string(kMaxSwitchingFileBytes, '\n'), 0,
         "the file is longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        const SwitchingRulesParse parse = ParseSwitchingRules(c.text);
        // Only the beginning is compared, since a message may go on with details. The text is cut
        // to 40 bytes because some cases run to a megabyte.
        EXPECT_THAT(parse.error, StartsWith(c.error)) << c.text.substr(0, 40);
        EXPECT_EQ(parse.errorLine, c.line) << c.error;
        // Rules read before the bad line are dropped as well: the text with 1001 rules gives none,
        // not the first 1000.
        EXPECT_EQ(parse.rules, SwitchingRules()) << c.error;
    }
}

TEST(SwitchingRulesFile, DamagedFileIsKeptAsideWithoutReplacingAnything) {
    test::TempFolder folder;
    const std::string path = folder / "switching.conf";
    // An earlier copy already has the first name, so this load must move the file to ".damaged.2"
    // and leave the older copy as it is.
    WriteText(path + ".damaged", "first");
    WriteText(path, "version=1\nrule=9 firefox\n");

    const SwitchingRulesLoad load = LoadSwitchingRules(path);
    EXPECT_EQ(load.state, SwitchingFileState::Damaged);
    EXPECT_EQ(load.rules, SwitchingRules());
    EXPECT_EQ(load.message, path +
                                ", line 2: a rule is PROFILE APPLICATION, with a profile from 1 "
                                "to 5. No rules are in use; the file was kept as " +
                                path + ".damaged.2");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadText(path + ".damaged"), "first");
    EXPECT_EQ(ReadText(path + ".damaged.2"), "version=1\nrule=9 firefox\n");

    // Saving the empty rules that the load gave makes a new file at the free path; the copy kept
    // aside is not touched by it.
    ASSERT_TRUE(SaveSwitchingRules(path, load.rules));
    EXPECT_EQ(LoadSwitchingRules(path).state, SwitchingFileState::Read);
    EXPECT_EQ(ReadText(path + ".damaged.2"), "version=1\nrule=9 firefox\n");
}

TEST(SwitchingRulesFile, HugeFileIsDamagedWithoutBeingReadWhole) {
    test::TempFolder folder;
    const std::string path = folder / "switching.conf";
    {
        // The stream is closed at the end of this block, so the version line is in the file before
        // its size is changed.
        std::ofstream file(path);
        file << "version=1\n";
    }
    fs::resize_file(path, std::uintmax_t(1) << 40); // sparse: a terabyte of nothing
    const SwitchingRulesLoad load = LoadSwitchingRules(path);
    EXPECT_EQ(load.state, SwitchingFileState::Damaged);
    EXPECT_THAT(load.message, StartsWith(path + ": the file is longer than"));
    EXPECT_TRUE(fs::exists(path + ".damaged"));
}

TEST(SwitchingRulesFile, UnreadablePathSaysSoAndStaysWhereItIs) {
    test::TempFolder folder;
    const std::string path = folder / "switching.conf";
    // A folder cannot be read as a file, yet nothing shows that its contents are damaged, so it
    // must be neither renamed nor replaced.
    fs::create_directory(path);
    const SwitchingRulesLoad load = LoadSwitchingRules(path);
    EXPECT_EQ(load.state, SwitchingFileState::Unreadable);
    EXPECT_THAT(load.message, StartsWith("cannot read " + path + ": "));
    EXPECT_EQ(load.rules, SwitchingRules());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(SaveSwitchingRules(path, Sample())) << "a folder is not replaced by a file";
    EXPECT_TRUE(fs::is_directory(path));
}

} // namespace
