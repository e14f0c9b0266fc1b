/*
 * Exercises the two on/off program settings and the text file that holds them, from parsing to
 * disk and back. ParseProgramSettings works on text alone and gives settings, or an error with a
 * line number; LoadProgramSettings does the same for a path and puts what went wrong into one
 * message for the user. SaveProgramSettings writes settings that a later load must return
 * unchanged, unknown keys included. Tests that touch the disk work in a TempFolder of their own,
 * and a damaged file is moved aside by the load itself, so the order of load and save matters in
 * them.
 */
#include "switching/ProgramSettings.h"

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

TEST(ProgramSettings, LiveBesideTheSwitchingRules) {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(ProgramSettingsPath(), "/cfg/Velmor/TORVIK/settings.conf");
}

TEST(ProgramSettings, BothAreOffWithoutAFileAndNothingIsTold) {
    test::TempFolder folder;
    const ProgramSettingsLoad load = LoadProgramSettings(folder / "settings.conf");
    EXPECT_FALSE(load.settings.followInBackground);
    EXPECT_FALSE(load.settings.notifyProfileChanges);
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(ProgramSettings(), load.settings);
}

TEST(ProgramSettings, SavedSettingsLoadBackWithTheUnknownKeysInOrder) {
    test::TempFolder folder;
    const std::string path = folder / "new/settings.conf";
    // The text mixes line ends, blanks around the key and the value, a comment and an empty line,
    // all of which parse. Only the first '=' splits a line, so "other=y = z" is the key "other"
    // with the value "y = z", and as an unknown key it is kept exactly as typed.
    const ProgramSettingsParse parsed = ParseProgramSettings(
        "# mine\r\n  version = 1 \r\nlater-key=x\nfollow-in-background = true\n\n"
        "notify-profile-changes=false\nother=y = z\n");
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings.followInBackground);
    EXPECT_FALSE(parsed.settings.notifyProfileChanges);
    EXPECT_THAT(parsed.settings.keptLines, testing::ElementsAre("later-key=x", "other=y = z"));

    ProgramSettings settings = parsed.settings;
    settings.notifyProfileChanges = true;
    ASSERT_TRUE(SaveProgramSettings(path, settings));
    // Known keys come first in a fixed order, without the blanks typed by hand; the kept lines
    // follow in the order they were read.
    EXPECT_THAT(ReadText(path),
                HasSubstr("\nversion=1\nfollow-in-background=true\n"
                          "notify-profile-changes=true\nlater-key=x\nother=y = z\n"));
    const ProgramSettingsLoad load = LoadProgramSettings(path);
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(load.settings, settings);
    EXPECT_EQ(fs::directory_iterator(folder / "new")->path().filename(), "settings.conf")
        << "no temporary file is left";
}

TEST(ProgramSettings, DamagedTextsNameTheLineAndGiveTheDefaults) {
    struct Case {
        std::string text;
        std::string error;
        // Counted from 1, with blank and comment lines included; 0 means that the fault belongs to
        // the file as a whole.
        std::size_t line;
    };
    // The text with a zero byte needs its length of 37 spelled out, since a plain literal would
    // end at that byte. The last text is 10 bytes over the limit: "version=1" and its newline,
    // then as many '#' as the limit allows for the whole file.
    const Case cases[] = {
        {"", "the file holds no version line", 0},
        {"# only a comment\n", "the file holds no version line", 0},
        {"follow-in-background=true\nversion=1\n", "the file must start with version=1", 1},
        {"version=0\n", "the file must start with version=1", 1},
        {"version=one\n", "the file must start with version=1", 1},
        {"version=1\nversion=1\n", "the version is given a second time", 2},
        {"version=1\nfollow-in-background=yes\n", "follow-in-background must be true or false", 2},
        {"version=1\n\nnotify-profile-changes=\n", "notify-profile-changes must be true or false",
         3},
        {"version=1\njust words\n", "the line is not KEY=VALUE", 2},
        {std::string("version=1\nfollow-in-background=tr\0ue\n", 37),
         "the line holds binary data, not text", 2},
        {"version=1\n" + std::string(kMaxProgramSettingsBytes, '#'), "the file is longer than", 0},
    };
    for (const Case& c : cases) {
        const ProgramSettingsParse parse = ParseProgramSettings(c.text);
        EXPECT_THAT(parse.error, StartsWith(c.error)) << c.text.substr(0, 40);
        EXPECT_EQ(parse.errorLine, c.line) << c.error;
        // Holds even where valid lines came before the bad one: a damaged text never gives half of
        // its settings.
        EXPECT_EQ(parse.settings, ProgramSettings()) << c.error;
    }
    std::string manyUnknown = "version=1\n";
    for (int i = 0; i < 101; ++i) {
        manyUnknown += "key" + std::to_string(i) + "=1\n";
    }
    EXPECT_EQ(ParseProgramSettings(manyUnknown).errorLine, 102u);
}

TEST(ProgramSettings, DamagedFileIsKeptAsideAndTheNextSaveLeavesItThere) {
    test::TempFolder folder;
    const std::string path = folder / "settings.conf";
    // With this name taken, the load has to pick the next free one, ".damaged.2", instead of
    // overwriting an earlier copy.
    WriteText(path + ".damaged", "first");
    WriteText(path, "version=1\nfollow-in-background=maybe\n");

    const ProgramSettingsLoad load = LoadProgramSettings(path);
    EXPECT_EQ(load.settings, ProgramSettings());
    EXPECT_EQ(load.message, path +
                                ", line 2: follow-in-background must be true or false. The "
                                "settings' defaults are in use; the file was kept as " +
                                path + ".damaged.2");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadText(path + ".damaged"), "first");

    ASSERT_TRUE(SaveProgramSettings(path, load.settings));
    EXPECT_EQ(LoadProgramSettings(path).message, "");
    EXPECT_EQ(ReadText(path + ".damaged.2"), "version=1\nfollow-in-background=maybe\n");
}

TEST(ProgramSettings, HugeFileIsDamagedWithoutBeingReadWhole) {
    test::TempFolder folder;
    const std::string path = folder / "settings.conf";
    WriteText(path, "version=1\n");
    fs::resize_file(path, std::uintmax_t(1) << 40); // sparse: a terabyte of nothing
    const ProgramSettingsLoad load = LoadProgramSettings(path);
    EXPECT_THAT(load.message, StartsWith(path + ": the file is longer than"));
    EXPECT_TRUE(fs::exists(path + ".damaged"));
}

TEST(ProgramSettings, UnreadablePathSaysSoAndAFailedSaveKeepsTheOldFile) {
    test::TempFolder folder;
    const std::string path = folder / "settings.conf";
    // A folder at the path exists but cannot be read as a file. That is told as unreadable, not as
    // damaged, so nothing is moved aside.
    fs::create_directory(path);
    const ProgramSettingsLoad load = LoadProgramSettings(path);
    EXPECT_THAT(load.message, StartsWith("cannot read " + path + ": "));
    EXPECT_TRUE(fs::is_directory(path));

    const std::string file = folder / "kept.conf";
    ProgramSettings on;
    on.followInBackground = true;
    ASSERT_TRUE(SaveProgramSettings(file, on));
    {
        // Even the version line takes 10 bytes with its newline, so a limit of 8 makes the save
        // fail partway. The limit lasts for this block only; the load after it must still find the
        // settings saved before.
        test::FileSizeLimit full(8);
        EXPECT_FALSE(SaveProgramSettings(file, ProgramSettings()));
    }
    EXPECT_EQ(LoadProgramSettings(file).settings, on);
}

} // namespace
