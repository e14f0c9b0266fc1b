// Profile files that cannot be written or read: every writer of the window tells which file and
// why, the old file stays whole, the record keeps the edit and the mouse still gets what was
// applied; an import that cannot be read says why and leaves the profile and the pages alone.
#include "MainWindowFixture.h"
#include "app/ApplyRunner.h"
#include "app/ProfileMenuActions.h"
#include "device/ConfigImage.h"
#include "pages/CMacroSettingsDlg.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "profiles/json/ProfileJson.h"
#include "skin/buttons/CVixButton.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace torvik::test {
namespace {

// Smaller than any profile or macro file.
constexpr rlim_t kTinyFileLimit = 64;
constexpr std::uint16_t k125Hz = 8; // report interval in ms

// The ways a case makes the window write. MenuSave and Export touch files only, while the others
// also send the settings to the mouse. OkEndingTheProgram differs from Ok in that the window is
// destroyed while its Apply is still running.
enum class Writer { Apply, Ok, OkEndingTheProgram, Reset, MenuSave, Export };

// One way of writing and the exact warnings it must give. The warnings hold tokens because the
// real folders and the macro page's texts are known only once a window is open.
struct SaveFailureCase {
    const char* name;
    Writer writer;
    // True unplugs the mouse before the window opens, so the mouse's memory must stay as it was.
    bool mouseAbsent = false;
    // The warnings in order; "@P" stands for the profile folder, "@E" for the exported file's
    // folder, "@MACROS" and "@MACROS_LOST" for the macro page's own texts while the program runs
    // and as it ends.
    std::vector<std::string> warnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const SaveFailureCase& c, std::ostream* os) {
    *os << c.name;
}

// The search goes on behind the inserted text, so a replacement that itself contains the searched
// text is not expanded again and the loop ends. The searched text must not be empty, since an
// empty string is found at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The Apply's line for each of the five files, its names as given; its closing sentence follows.
std::string AllFivePrefix(const char* namePrefix) {
    // With "Old" and i = 1 the line reads "Old1" could not be saved to @P/Default1.profile: File
    // too large. Each of the five lines ends with a line break, so the closing sentence stands on
    // a line of its own.
    std::string text;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        text += "\"" + std::string(namePrefix) + n + "\" could not be saved to @P/Default" + n +
                ".profile: File too large.\n";
    }
    return text;
}

// The end of the warning while the window stays open. A program that is ending has no next Apply,
// so its case spells out another sentence.
const std::string kInWindow = "they stay in the window and are saved at the next Apply.";
// An Apply that reached the mouse but could write neither the profiles nor the macros.
const std::vector<std::string> kOnlyTheMouseWritten = {
    AllFivePrefix("Old") + "The mouse has the new settings; " + kInWindow, "@MACROS"};

// Each case gets its own fixture, so the files, the mouse and the recorded warnings of one writer
// do not reach the next.
class SaveFailure : public ProfileMenuTest, public testing::WithParamInterface<SaveFailureCase> {
protected:
    // Fills in the tokens of an expected warning. It asks the open window for the macro page's
    // texts, so it must be called after Open and before the window is destroyed.
    std::string Expand(std::string text) {
        // The longer token has to go first. "@MACROS" is the beginning of "@MACROS_LOST", so the
        // other order would leave the ordinary text followed by "_LOST".
        ReplaceAll(text, "@MACROS_LOST",
                   window->Pages().MacroPageDialog()->SaveFailureText(true).toStdString());
        ReplaceAll(text, "@MACROS",
                   window->Pages().MacroPageDialog()->SaveFailureText(false).toStdString());
        ReplaceAll(text, "@P", ProfileFolder());
        ReplaceAll(text, "@E", data.str());
        return text;
    }
};

// Writes good files first, opens the window on them, edits one record, and then lets the chosen
// writer run while files can hardly grow. Afterwards it compares the warnings, the bytes on disk,
// the records and the mouse's memory.
TEST_P(SaveFailure, TellsTheFileAndWhyKeepsTheOldFileAndTheEdit) {
    const SaveFailureCase& c = GetParam();
    // These files are written before the window opens, so the window loads them, and before the
    // size limit holds, so they are complete. Slot 0 becomes "Old1" and slot 4 "Old5", names that
    // differ from the default "Profile1" to "Profile5".
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Profile old = CreateProfileRecord(slot, ProfileFolder());
        old.name = u"Old" + std::u16string(1, char16_t(u'1' + slot));
        ASSERT_TRUE(SaveProfile(old, old.filePath));
    }
    // The export later goes to this existing file, so a failed export also has an earlier content
    // to keep.
    const std::string exported = data / "exported.profile";
    ASSERT_TRUE(SaveProfile(CreateProfileRecord(1, ""), exported));
    std::array<std::vector<std::uint8_t>, kSlotCount> oldFiles;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The raw bytes are kept rather than a loaded profile, so that even a cut or partly
        // rewritten file shows up as a difference.
        oldFiles[slot] = ReadBytes(CreateProfileRecord(slot, ProfileFolder()).filePath);
    }
    const std::vector<std::uint8_t> oldExport = ReadBytes(exported);
    if (c.mouseAbsent) {
        mouse.Unplug();
    }
    TestMainWindow& main = Open();
    // The expected warnings name the profiles "Old1" to "Old5", so the test has a point only if
    // the window really read the files.
    ASSERT_EQ(main.ProfileAt(0).name, u"Old1");
    // A macro to save: its file cannot be written either.
    main.Pages().MacroPageDialog()->Macros().SelectMacro(u"Burst", 16);
    // Taken after the window is open, so anything opening it may do to the mouse is not counted as
    // the writer's work.
    const VirtualMouse::Memory mouseBefore = mouse.GetMemory();
    // The edit goes straight into the record, past the pages. 8 ms between reports makes 1000 / 8
    // = 125 reports a second.
    main.ProfileAt(0).reportInterval = k125Hz;
    std::vector<std::string> expected;
    // Expanded now because the window, which supplies the macro texts, no longer exists at the
    // comparison when the program ends.
    for (const std::string& warning : c.warnings) {
        expected.push_back(Expand(warning));
    }

    // Copies that outlive the window, since one case destroys it before the checks.
    std::array<Profile, kSlotCount> records;
    {
        // The limit holds until the end of this block, so it has to enclose every write, including
        // those made while the window is destroyed. The checks after the block only read.
        const FileSizeLimit limit(kTinyFileLimit);
        switch (c.writer) {
        case Writer::Apply:
            SendCommand(&main, CRavoDlg::kApplyButtonId);
            break;
        case Writer::Ok:
            SendCommand(&main, CRavoDlg::kOkButtonId);
            break;
        case Writer::OkEndingTheProgram: {
            // The window goes while its Apply runs: the Apply reports on its own.
            main.trayAvailable = false;
            // Taken before OK is pressed and kept until the Apply shows as busy, so the Apply
            // cannot be over before the window goes. Leaving this case releases the lock.
            std::unique_lock holdApplies(ApplyLock());
            SendCommand(&main, CRavoDlg::kOkButtonId);
            ASSERT_TRUE(WaitFor([&] { return main.Applies().Busy(); }));
            break;
        }
        case Writer::Reset:
            // The answer is prepared before the command, because the reset asks in a pop-up before
            // it does anything.
            AnswerNextPopup(1);
            SendCommand(&main, CRavoDlg::kResetButtonId);
            break;
        case Writer::MenuSave:
            SendSysCommand(&main, CRavoDlg::kProfile1MenuButtonId, ProfileMenuActions::Save);
            break;
        case Writer::Export:
            // The file dialog's answer must be in place before the command that opens the dialog.
            dialogs.answer = QString::fromStdString(exported);
            SendSysCommand(&main, CRavoDlg::kProfile1MenuButtonId, ProfileMenuActions::Export);
            break;
        }
        // Here the Apply is run to its end so that its warnings are in. In the ending case that
        // would defeat the purpose, as the window must go while the Apply is still under way.
        if (c.writer != Writer::OkEndingTheProgram) {
            FinishDeviceJobs();
        }
        // Read before the reset below, while the window still owns its profiles.
        for (int slot = 0; slot < kSlotCount; ++slot) {
            records[slot] = main.ProfileAt(slot);
        }
        // Destroyed while the limit still holds, so the window's last save of the macros fails too
        // and gives the "@MACROS_LOST" text.
        if (c.writer == Writer::OkEndingTheProgram) {
            window.reset();
        }
    }

    // Compares whole lists, so a missing, extra or reordered warning fails as well.
    EXPECT_EQ(warnings, expected);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(ReadBytes(records[slot].filePath), oldFiles[slot])
            << "profile " << slot + 1 << "'s file";
    }
    EXPECT_EQ(ReadBytes(exported), oldExport);
    // A reset replaces the records, as its warnings with "Profile1" to "Profile5" show, so the
    // edit is not expected to last there.
    if (c.writer != Writer::Reset) {
        EXPECT_EQ(records[0].reportInterval, k125Hz) << "the record keeps the edit";
    }
    // A failed file must not keep the settings from the mouse. After an Apply, OK or reset with a
    // mouse present, each slot holds the image built from the record, although the file still
    // holds the old values. In the other cases the memory must equal the earlier copy.
    const bool applied = c.writer != Writer::MenuSave && c.writer != Writer::Export;
    const VirtualMouse::Memory mouseAfter = mouse.GetMemory();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(mouseAfter.images[slot], applied && !c.mouseAbsent
                                               ? BuildConfigImage(records[slot])
                                               : mouseBefore.images[slot])
            << "the mouse's slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SaveFailure,
    testing::Values(
        SaveFailureCase{.name = "Apply", .writer = Writer::Apply, .warnings = kOnlyTheMouseWritten},
        SaveFailureCase{.name = "ApplyWithoutAMouse",
                        .writer = Writer::Apply,
                        .mouseAbsent = true,
                        .warnings = {AllFivePrefix("Old") +
                                         "The mouse did not get the new settings either; " +
                                         kInWindow,
                                     "@MACROS", "TORVIK mouse not found !"}},
        SaveFailureCase{.name = "Ok", .writer = Writer::Ok, .warnings = kOnlyTheMouseWritten},
        // The window's own last save of the macros tells about them.
        SaveFailureCase{.name = "OkEndingTheProgram",
                        .writer = Writer::OkEndingTheProgram,
                        .warnings = {AllFivePrefix("Old") +
                                         "The mouse has the new settings; the files keep the "
                                         "earlier ones, which the next start shows.",
                                     "@MACROS_LOST"}},
        SaveFailureCase{
            .name = "Reset",
            .writer = Writer::Reset,
            .warnings = {AllFivePrefix("Profile") + "The mouse has the new settings; " + kInWindow,
                         "@MACROS"}},
        SaveFailureCase{.name = "MenuSave",
                        .writer = Writer::MenuSave,
                        .warnings = {"\"Old1\" could not be saved to @P/Default1.profile: File "
                                     "too large. The file keeps its earlier settings; the profile "
                                     "stays as it is in the window and is saved at the next "
                                     "Apply."}},
        SaveFailureCase{.name = "Export",
                        .writer = Writer::Export,
                        .warnings = {"\"Old1\" could not be exported to @E/exported.profile: File "
                                     "too large."}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file an import cannot take, and why.
struct ImportFailureCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Name inside the test's data folder. Both .profile and .json names are used, and the reasons
    // expected for them differ.
    const char* file;
    // Puts the unreadable file at the given path. For "Missing" it does nothing, so the path does
    // not exist.
    std::function<void(const std::string& path)> make;
    // The part of the warning between the path and the closing sentence, without its full stop,
    // which the test adds.
    std::string reason;
};

void PrintTo(const ImportFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportFailure : public ProfileMenuTest,
                      public testing::WithParamInterface<ImportFailureCase> {};

// The failed import must leave even an edit that is not applied yet, which is why the copy to
// compare with is taken after the edit.
TEST_P(ImportFailure, SaysWhyAndLeavesTheProfileAndThePagesAlone) {
    const ImportFailureCase& c = GetParam();
    const std::string path = data / c.file;
    c.make(path);
    TestMainWindow& main = Open();
    main.ProfileAt(0).dpi1X = 1200; // an edit not yet applied
    const Profile before = main.ProfileAt(0);
    // A wrong caption is set on purpose. If it reads "Profile1" afterwards, the caption was
    // renewed although the import failed.
    main.ProfileButton(0)->SetCaption("stale");
    dialogs.answer = QString::fromStdString(path);

    SendSysCommand(&main, CRavoDlg::kProfile1MenuButtonId, ProfileMenuActions::Import);

    // The list has one entry, so the failure must be told once and by nothing else.
    EXPECT_EQ(warnings, std::vector<std::string>{"Nothing was imported from " + path + ": " +
                                                 c.reason + ". \"Profile1\" is unchanged."});
    EXPECT_EQ(main.ProfileAt(0), before);
    EXPECT_TRUE(main.log.empty()) << "the pages keep what they show";
    EXPECT_EQ(main.ProfileButton(0)->Caption(), "Profile1") << "the caption is refreshed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFailure,
    testing::Values(ImportFailureCase{"Missing", "gone.profile", [](const std::string&) {},
                                      "No such file or directory"},
                    ImportFailureCase{
                        "Folder", "folder.profile",
                        [](const std::string& path) { std::filesystem::create_directory(path); },
                        "not a regular file"},
                    ImportFailureCase{"ForeignHeader", "foreign.profile",
                                      [](const std::string& path) {
                                          WriteBytes(path, {0x12, 0x06, 0x33, 0x02, 0, 0, 0, 0});
                                      },
                                      "not a profile file"},
                    ImportFailureCase{"TooLarge", "large.profile",
                                      [](const std::string& path) {
                                          // One byte more than allowed, the smallest size that
                                          // must be refused.
                                          std::vector<std::uint8_t> bytes(kMaxProfileFileBytes + 1);
                                          // With a proper header in front, the file can be refused
                                          // for its size only and not as a foreign file.
                                          std::copy(kProfileFileHeader.begin(),
                                                    kProfileFileHeader.end(), bytes.begin());
                                          WriteBytes(path, bytes);
                                      },
                                      "damaged: " + std::to_string(kMaxProfileFileBytes + 1) +
                                          " bytes, larger than such a file can be (" +
                                          std::to_string(kMaxProfileFileBytes) + " bytes)"},
                    ImportFailureCase{"BadDocumentField", "shared.json",
                                      [](const std::string& path) {
                                          // The document has nine button entries, and only the
                                          // third names an unknown function. The reason counts
                                          // from zero, so that entry is .buttons[2], and the two
                                          // empty entries before it raise no complaint.
                                          std::ofstream(path) << R"({"format": 1, "buttons": [{},
                                              {}, {"functionName": "Bak"}, {}, {}, {}, {}, {}, {}]})";
                                      },
                                      ".buttons[2].functionName: unknown function name \"Bak\""},
                    ImportFailureCase{"NotADocument", "shared.json",
                                      [](const std::string& path) {
                                          // The first byte cannot begin a JSON value, so the
                                          // parser stops there. Its positions count from one,
                                          // hence "byte 1".
                                          WriteBytes(path, {0x12, 0x06, 0x33, 0x01, 0, 0, 0, 0});
                                      },
                                      "not a JSON document (illegal value at byte 1)"},
                    ImportFailureCase{"DocumentTooLarge", "large.json",
                                      [](const std::string& path) {
                                          WriteBytes(path, {'{'});
                                          // Growing the file fills it with zero bytes behind the
                                          // brace, which is no valid JSON. The expected reason
                                          // speaks of the size, so the size has to be judged
                                          // before the content is parsed.
                                          std::filesystem::resize_file(path,
                                                                       kMaxProfileJsonBytes + 1);
                                      },
                                      "damaged: " + std::to_string(kMaxProfileJsonBytes + 1) +
                                          " bytes, larger than such a file can be (" +
                                          std::to_string(kMaxProfileJsonBytes) + " bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the Apply's warning says the mouse has of the unsaved profiles, and where they are kept.
struct UnsavedTextCase {
    // One entry for each unsaved profile, telling whether the mouse got it. All true, all false
    // and mixed each lead to a different sentence.
    std::vector<bool> inMouse;
    // Chooses the second half of the sentence: the settings stay in the window, or the files keep
    // the earlier ones when the program is ending.
    bool ending;
    // The text expected after the lines that name the files.
    const char* ends;
};

// Checks the wording directly, without a window or real files, and so covers the mixed case in
// which only some profiles reached the mouse.
TEST(UnsavedProfilesText, SaysWhatTheMouseGotAndWhereTheSettingsAreKept) {
    const UnsavedTextCase cases[] = {
        {{true},
         false,
         "The mouse has the new settings; they stay in the window and are saved at the next "
         "Apply."},
        {{false, false},
         false,
         "The mouse did not get the new settings either; they stay in the window and are saved "
         "at the next Apply."},
        {{true, false},
         false,
         "The mouse has only some of the new settings, as told next; they stay in the window and "
         "are saved at the next Apply."},
        {{false},
         true,
         "The mouse did not get the new settings either; the files keep the earlier ones, which "
         "the next start shows."},
    };
    for (const UnsavedTextCase& c : cases) {
        std::vector<UnsavedProfile> profiles;
        std::string lines;
        for (std::size_t i = 0; i < c.inMouse.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            // Entry 0 becomes profile "P1" in slot 0 with the path /f/1. The reason has no full
            // stop, and the text must add it.
            profiles.push_back({u"P" + std::u16string(1, char16_t(u'1' + i)),
                                static_cast<std::uint8_t>(i), "/f/" + n,
                                FileResult::Error(FileResult::Status::Failed, "No space"),
                                c.inMouse[i]});
            lines += "\"P" + n + "\" could not be saved to /f/" + n + ": No space.";
            // A single profile is followed by the closing sentence on the same line. With two, as
            // in {true, false}, each profile's line ends with a line break and the closing
            // sentence starts a new one.
            lines += c.inMouse.size() == 1 ? " " : "\n";
        }
        EXPECT_EQ(UnsavedProfilesText(profiles, c.ending).toStdString(), lines + c.ends);
    }
}

} // namespace
} // namespace torvik::test
