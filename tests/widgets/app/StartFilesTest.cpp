// What a start does with data files that are not what they should be: pipes, devices and
// oversized files are refused without waiting or reading them whole, told once, and lose nothing;
// what killed writes left is removed.
#include "MainWindowFixture.h"
#include "app/StartupFiles.h"
#include "macros/MacroFile.h"
#include "profiles/DataFile.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "switching/SwitchingRulesFile.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvik::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Makes a named pipe with no writer at its other end, so a plain blocking open for reading would
// hang the test. A failed assertion returns from this helper alone and the calling test goes on,
// so the path is printed with it.
void MakePipe(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

bool AnyWarningHas(const std::vector<std::string>& warnings, const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& warning) {
        return warning.find(text) != warning.npos;
    });
}

TEST_F(MainWindowTest, AStartRefusesPipesDevicesAndHugeFilesAndTellsEachOnce) {
    const std::string profiles = ProfileFolder();
    fs::create_directories(profiles);
    MakePipe(profiles + "/Default1.profile");
    // The link leads to a device that yields zero bytes without end, so reading it until its end
    // would never finish. The refusal has to come from the kind of file the link leads to.
    fs::create_symlink("/dev/zero", profiles + "/Default2.profile");
    test::WriteBytes(profiles + "/Default3.profile", {0x12});
    // Stretches the one-byte file to 2^40 = 1099511627776 bytes, the number expected in the
    // warning below. The file is sparse and takes up hardly any disk space. The shift is done in
    // off_t because it would overflow an int.
    ASSERT_EQ(::truncate((profiles + "/Default3.profile").c_str(), off_t(1) << 40), 0);
    // Slots count from 0, so slot 3 is the fourth profile. It is the one good file among the bad
    // ones and must come through the start with its name.
    Profile kept = CreateProfileRecord(3, profiles);
    kept.name = u"Aim";
    ASSERT_TRUE(SaveProfile(kept, kept.filePath));
    MakePipe(MacroFolder() + "/" + kMacroListFileName);
    MakePipe(SwitchingRulesPath());

    window = std::make_unique<TestMainWindow>(link, pointerSettings);
    window->Initialise(nullptr);
    window->show();
    window->FinishStart();
    const std::string unread = "These files could not be read:";
    // The unread files and the switching rules are told in separate warnings, so the wait ends
    // only when both have come.
    ASSERT_TRUE(WaitFor([&] {
        return AnyWarningHas(warnings, unread) && AnyWarningHas(warnings, SwitchingRulesPath());
    }));
    const auto told = std::find_if(warnings.begin(), warnings.end(), [&](const std::string& text) {
        return text.find(unread) != text.npos;
    });
    EXPECT_THAT(*told, HasSubstr(profiles + "/Default1.profile: not a regular file"));
    EXPECT_THAT(*told, HasSubstr(profiles + "/Default2.profile: not a regular file"));
    EXPECT_THAT(*told, HasSubstr(profiles + "/Default3.profile: damaged: 1099511627776 bytes"));
    EXPECT_THAT(*told, HasSubstr(MacroFolder() + "/macroList.dat: not a regular file"));
    EXPECT_THAT(*told, HasSubstr("The macro folder was kept as " + MacroFolder() + ".damaged"));
    EXPECT_THAT(*told, Not(HasSubstr("Default4"))) << "a good file is not told";
    EXPECT_TRUE(AnyWarningHas(warnings, SwitchingRulesPath() + ": not a regular file"));
    // Each text must occur in exactly one warning; a second warning about the same files would
    // make the count 2.
    for (const std::string& text : {unread, SwitchingRulesPath()}) {
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& warning) {
                                    return warning.find(text) != warning.npos;
                                }),
                  1)
            << testing::PrintToString(warnings);
    }

    EXPECT_EQ(window->ProfileAt(0).name, u"Profile1") << "the defaults";
    EXPECT_EQ(window->ProfileAt(3).name, u"Aim");
    // The pipe itself is still there under the new folder name, which shows that the macro folder
    // was moved and not emptied.
    EXPECT_TRUE(fs::is_fifo(MacroFolder() + ".damaged/macroList.dat"));

    // Apply puts profile files in place of the pipe, the link and the damaged file.
    window->Apply();
    FinishDeviceJobs();
    for (int slot = 0; slot < 3; ++slot) {
        Profile loaded;
        EXPECT_TRUE(LoadProfile(window->ProfileAt(slot).filePath, loaded)) << slot;
    }
}

// The leftover carries the temporary prefix before a profile name and a random-looking ending,
// while notes.txt has no prefix. Both lie in both folders before Open, so a clean-up that went by
// folder alone would be caught.
TEST_F(MainWindowTest, AStartRemovesWhatKilledWritesLeftAndNothingElse) {
    const std::string leftover = std::string(kTemporaryPrefix) + "Default1.profile.a1B2c3";
    for (const std::string& folder : {ProfileFolder(), SettingsFolder()}) {
        fs::create_directories(folder);
        test::WriteBytes(folder + "/" + leftover, {1, 2});
        test::WriteBytes(folder + "/notes.txt", {3});
    }
    Open();
    for (const std::string& folder : {ProfileFolder(), SettingsFolder()}) {
        EXPECT_FALSE(fs::exists(folder + "/" + leftover)) << folder;
        EXPECT_TRUE(fs::exists(folder + "/notes.txt")) << folder;
    }
}

// With nothing unread the text is empty. With only a macro message it must not mention profiles,
// since none failed.
TEST(UnreadFilesText, SaysWhatBecameOfTheMacrosWhenTheFolderCouldNotBeMoved) {
    EXPECT_EQ(UnreadFilesText({}, {}), "");
    const QString text = UnreadFilesText({}, {{"/m/macroList.dat: Permission denied"}, ""});
    EXPECT_THAT(text.toStdString(), HasSubstr("/m/macroList.dat: Permission denied"));
    EXPECT_THAT(text.toStdString(), HasSubstr("the others are left out of the next save"));
    EXPECT_THAT(text.toStdString(), Not(HasSubstr("profiles")));
}

} // namespace
} // namespace torvik::test
