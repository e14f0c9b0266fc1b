#include "Process.h"
#include "TestFiles.h"
#include "device/ConfigImage.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProgramVersion.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace torvik;
using testing::HasSubstr;

namespace {

test::ProcessResult Ctl(const std::vector<std::string>& args) {
    return test::RunProcess(TORVIKCTL, args);
}

std::vector<std::uint8_t> ParseHexDump(const std::string& dump) {
    std::vector<std::uint8_t> bytes;
    std::istringstream lines(dump);
    std::string line;
    for (std::size_t expectedOffset = 0; std::getline(lines, line); expectedOffset += 16) {
        std::istringstream fields(line);
        std::string offset;
        fields >> offset;
        EXPECT_EQ(offset, [&] {
            char text[8];
            std::snprintf(text, sizeof text, "%04zx:", expectedOffset);
            return std::string(text);
        }());
        int count = 0;
        for (std::string byte; fields >> byte; ++count) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
        }
        EXPECT_EQ(count, 16) << line;
    }
    return bytes;
}

TEST(Torvikctl, NewProfileWritesTheDefaultFileOfItsSlot) {
    test::TempFolder folder;
    ASSERT_EQ(Ctl({"new-profile", folder / "p1.profile"}).exitCode, 0);
    EXPECT_EQ(test::ReadBytes(folder / "p1.profile"),
              test::ReadBytes(test::DataFile("profiles/default1.profile")));

    ASSERT_EQ(Ctl({"new-profile", folder / "p4.profile", "--slot", "3"}).exitCode, 0);
    Profile loaded;
    ASSERT_TRUE(LoadProfile(folder / "p4.profile", loaded));
    EXPECT_EQ(loaded.name, u"Profile4");
}

TEST(Torvikctl, ImagePrintsTheImageOfTheChosenSlot) {
    test::TempFolder folder;
    Profile profile;
    profile.name = u"Sniper";
    profile.buttons[2] = {2, ButtonFunction::SingleKey, 0x74, ButtonFunction::ScrollClick};
    ASSERT_TRUE(SaveProfile(profile, folder / "s.profile"));

    const test::ProcessResult result = Ctl({"image", folder / "s.profile", "--slot", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::uint8_t> bytes = ParseHexDump(result.out);
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(bytes[0], 2) << "slot byte";
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 8), std::string("Sniper\0", 7));
    EXPECT_EQ(bytes[0x65 + 14], 0x02);
    EXPECT_EQ(bytes[0x65 + 15], 0x3E) << "F5";
    profile.slot = 2;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), BuildConfigImage(profile).begin()));
}

TEST(Torvikctl, ShowPrintsTheFieldsAsJson) {
    test::TempFolder folder;
    Profile profile;
    profile.name = u"Say \"hi\"\\";
    profile.definedModeValue = -5;
    profile.color4 = 0x00FF8000; // blue 0xFF, green 0x80, red 0
    profile.macros[3] = {u"Fire", 16, {{1, 0x41, 0, 100}}};
    ASSERT_TRUE(SaveProfile(profile, folder / "s.profile"));

    const test::ProcessResult result = Ctl({"show", folder / "s.profile"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(R"("name": "Say \"hi\"\\")"));
    EXPECT_THAT(result.out, HasSubstr(R"("definedModeValue": -5)"));
    EXPECT_THAT(result.out, HasSubstr(R"("color4": "#0080ff")"));
    EXPECT_THAT(result.out, HasSubstr(R"("dpi3X": 7000)"));
    EXPECT_THAT(result.out,
                HasSubstr(R"({"index": 5, "function": 7, "functionName": "DpiRoll", "param": 0})"));
    EXPECT_THAT(result.out, HasSubstr(R"({"kind": 1, "code": 65, "state": 0, "delay": 100})"));
}

TEST(Torvikctl, ErrorsGiveOneLineAndTheirExitCode) {
    test::TempFolder folder;
    test::WriteBytes(folder / "file", {1});
    ASSERT_EQ(::mkfifo((folder / "pipe.profile").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.profile");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{}, 2, "usage: torvikctl [--device hidraw[:NODE]|sim:PATH] COMMAND"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"image"}, 2, "missing argument"},
        {{"image", "a", "b"}, 2, "unexpected argument b"},
        {{"image", "a", "--slot", "5"}, 2, "--slot takes a slot number from 0 to 4"},
        {{"show", "a", "--slot"}, 2, "unknown option --slot"},
        {{"new-profile", "a", "--slot"}, 2, "--slot needs a value"},
        {{"show", folder / "missing.profile"}, 1, "cannot read"},
        {{"show", test::DataFile("profiles/foreign-header.profile")},
         1,
         "is not a TORVIK profile file"},
        {{"image", folder.str()}, 1, "cannot read " + folder.str() + ": not a regular file"},
        {{"show", folder / "pipe.profile"}, 1, "pipe.profile: not a regular file"},
        {{"image", folder / "zero.profile"}, 1, "zero.profile: not a regular file"},
        {{"new-profile", folder / "file/x.profile"},
         1,
         "cannot write " + folder / "file/x.profile" + ": Not a directory"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = Ctl(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_TRUE(result.out.empty()) << c.message;
    }
}

TEST(Torvikctl, SwitchingRulesThatAreAPipeAreRefusedAtOnce) {
    test::TempFolder config;
    const test::ScopedEnv env("XDG_CONFIG_HOME", config.str().c_str());
    std::filesystem::create_directories(config / "Velmor/TORVIK");
    ASSERT_EQ(::mkfifo((config / "Velmor/TORVIK/switching.conf").c_str(), 0600), 0);
    const test::ProcessResult result = Ctl({"switching", "list"});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("switching.conf: not a regular file"));
}

// Each command that writes a file, into a place that cannot take it: exit 1, the file and the
// reason on stderr, nothing on stdout, and a file already there left as it was.
TEST(Torvikctl, EveryFailedWriteExitsWithTheFileAndTheReason) {
    test::TempFolder folder;
    test::WriteBytes(folder / "file", {1});
    std::filesystem::create_directory(folder / "folder.profile");
    const test::ScopedEnv config("XDG_CONFIG_HOME", folder.str().c_str());
    const std::string rules = folder / "Velmor/TORVIK/switching.conf";
    ASSERT_EQ(Ctl({"switching", "add", "firefox", "2"}).exitCode, 0);
    ASSERT_EQ(Ctl({"new-profile", folder / "old.profile"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        bool smallFiles; // every file the command writes is cut at a few bytes
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {{"new-profile", folder / "file/x.profile"},
         false,
         folder / "file/x.profile",
         "Not a directory"},
        {{"new-profile", folder / "folder.profile"},
         false,
         folder / "folder.profile",
         "Is a directory"},
        {{"new-profile", folder / "old.profile", "--slot", "2"},
         true,
         folder / "old.profile",
         "File too large"},
        {{"switching", "add", "steam", "3"}, true, rules, "File too large"},
        {{"switching", "remove", "firefox"}, true, rules, "File too large"},
        {{"switching", "fallback", "4"}, true, rules, "File too large"},
        {{"switching", "off"}, true, rules, "File too large"},
    };
    for (const Case& c : cases) {
        const bool existed = std::filesystem::is_regular_file(c.path);
        const std::vector<std::uint8_t> before =
            existed ? test::ReadBytes(c.path) : std::vector<std::uint8_t>();
        test::ProcessResult result;
        if (c.smallFiles) {
            const test::FileSizeLimit limit(16);
            result = Ctl(c.args);
        } else {
            result = Ctl(c.args);
        }
        EXPECT_EQ(result.exitCode, 1) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(result.err, "torvikctl: cannot write " + c.path + ": " + c.reason + "\n");
        EXPECT_TRUE(result.out.empty());
        if (existed) {
            EXPECT_EQ(test::ReadBytes(c.path), before) << c.path;
        }
    }
}

TEST(Torvikctl, EveryCommandHasHelp) {
    for (const char* command : {"image", "show", "new-profile", "info", "active", "select", "write",
                                "apply", "surface", "switching"}) {
        const test::ProcessResult result = Ctl({command, "--help"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_THAT(result.out, HasSubstr(std::string("usage: torvikctl ") + command));
    }
    EXPECT_THAT(Ctl({"--help"}).out, HasSubstr("new-profile"));
}

TEST(Torvikctl, ProgramsPrintTheirVersion) {
    const std::pair<const char*, std::string> programs[] = {{TORVIKCTL, "torvikctl"},
                                                            {TORVIK, "torvik"}};
    for (const auto& [program, name] : programs) {
        const test::ProcessResult result = test::RunProcess(program, {"--version"});
        EXPECT_EQ(result.exitCode, 0) << name;
        EXPECT_EQ(result.out, name + " " + kProgramVersion + "\n");
    }
}

} // namespace
