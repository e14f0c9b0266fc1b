/*
 * Saves macro sets to a real folder below a temporary root and loads them back. The fixture's set
 * is filled through Add, SaveMacros writes one file per macro plus macroList.dat, and a separate
 * MacroSet pointed at the same folder reads them. The disk is compared by entry names or by whole
 * content, often including the parent folder, where a leftover staging or backup folder would
 * show. Failures come from a replaced file writer, from files put in the way and from edited
 * files. The last test calls SwapInFolder directly, without a MacroSet.
 */
#include "RecordingOwner.h"
#include "TestFiles.h"
#include "macros/FolderSwap.h"
#include "macros/MacroFile.h"
#include "macros/MacroSet.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

using namespace torvik;
using test::RecordingOwner;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using FolderContent = std::map<std::string, Bytes>;

Bytes ToBytes(const DataStream& stream) {
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// Every entry below folder, by relative path; folders map to no bytes.
FolderContent Content(const std::string& folder) {
    FolderContent content;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        content[name] = entry.is_regular_file() ? test::ReadBytes(entry.path()) : Bytes{};
    }
    return content;
}

// Direct entries only, folders included, so a stray folder next to the macro folder shows up under
// its own name.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The macro folder lies two levels below the root, which leaves room to see a file that lands
// outside it. The fixture creates no folder itself; a first save has to make the whole path.
class MacroSave : public ::testing::Test {
protected:
    MacroSave() { set.SetFolder(folder); }

    // Needs an id that is not in the set yet, because SelectMacro returns the existing macro for a
    // known id and ignores the name. Events differ from each other so that a lost or swapped one
    // is noticed: three events get keys 65, 66, 67, states 0, 1, 0 and last values 0, 10, 20.
    CMacro& Add(const std::u16string& name, std::int32_t id, int events) {
        CMacro& macro = set.SelectMacro(name, id);
        for (int i = 0; i < events; ++i)
            AddEvent(macro, 1, std::uint16_t(65 + i), std::uint8_t(i % 2), 10 * i,
                     InsertMode::Append);
        return macro;
    }

    std::vector<std::u16string> MacroNames(const MacroSet& macros) const {
        std::vector<std::u16string> names;
        for (const auto& macro : macros.Macros())
            names.push_back(macro->name);
        return names;
    }

    // Members are initialized in this order: the paths are built from root, and set takes the
    // address of owner, which must also outlive it.
    test::TempFolder root;
    const std::string parent = root / "Velmor/TORVIK";
    const std::string folder = parent + "/Macros";
    RecordingOwner owner;
    MacroSet set{&owner};
};

// The ids are added as 16, 18, 17, so a load that sorted by id would fail the comparison. The set
// also covers a macro without events and a name outside ASCII, which has to survive as a file name
// too.
TEST_F(MacroSave, SaveThenLoadRestoresTheSetInOrder) {
    Add(u"Fire", 16, 3);
    Add(u"Jump", 18, 0);
    Add(u"Été", 17, 130);
    ASSERT_TRUE(set.SaveMacros());

    EXPECT_EQ(Names(parent), std::set<std::string>{"Macros"}) << "no staging or backup left";
    EXPECT_EQ(test::ReadBytes(folder + "/macroList.dat"),
              ToBytes(BuildMacroList(
                  {folder + "/Fire.macro", folder + "/Jump.macro", folder + "/Été.macro"})));
    EXPECT_EQ(test::ReadBytes(folder + "/Fire.macro"), ToBytes(WriteMacroFile(*set.Macros()[0])));

    RecordingOwner otherOwner;
    MacroSet loaded(&otherOwner);
    loaded.SetFolder(folder);
    loaded.LoadMacros();
    ASSERT_EQ(loaded.Macros().size(), 3u);
    EXPECT_EQ(loaded.CurrentMacro(), nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        const CMacro& a = *set.Macros()[i];
        const CMacro& b = *loaded.Macros()[i];
        // The owner is not part of the file: each loaded macro gets the one of the set that loads
        // it.
        EXPECT_EQ(b.owner, &otherOwner);
        EXPECT_EQ(std::tie(b.name, b.id, b.viewRect, b.events),
                  std::tie(a.name, a.id, a.viewRect, a.events));
    }
}

TEST_F(MacroSave, SameNamesGetOnesAppendedAndKeepThem) {
    Add(u"Fire", 16, 1);
    Add(u"Fire", 17, 1);
    Add(u"Fire", 18, 1);
    ASSERT_TRUE(set.SaveMacros());

    // A 1 is appended until the name is free: the second Fire becomes Fire1, while the third finds
    // Fire and Fire1 taken and ends as Fire11.
    const std::vector<std::u16string> expected = {u"Fire", u"Fire1", u"Fire11"};
    EXPECT_EQ(MacroNames(set), expected);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Fire.macro", "Fire1.macro", "Fire11.macro",
                                                    "macroList.dat"}));
    // One 1 for the second macro and two for the third make three. Only repaints are counted,
    // since adding events sends the owner requests as well.
    EXPECT_EQ(std::count(owner.requests.begin(), owner.requests.end(),
                         RecordingOwner::Request(RecordingOwner::kRepaint, 0)),
              3)
        << "a repaint per appended 1";

    ASSERT_TRUE(set.SaveMacros()) << "saving again changes nothing";
    EXPECT_EQ(MacroNames(set), expected);
    MacroSet loaded;
    loaded.SetFolder(folder);
    loaded.LoadMacros();
    EXPECT_EQ(MacroNames(loaded), expected);
}

// Only file names are made harmless; the macros keep the names the user gave unless two of them
// would share a file. An empty name and ".." therefore come back unchanged after loading.
TEST_F(MacroSave, HostileNamesStayInsideTheFolder) {
    const std::vector<std::u16string> names = {u"../escape",
                                               u"a/b",
                                               u"..",
                                               u"",
                                               u"x\\y:z*",
                                               u"a_b",
                                               std::u16string(300, u'z'),
                                               std::u16string(300, u'z')};
    for (std::size_t i = 0; i < names.size(); ++i)
        Add(names[i], std::int32_t(16 + i), 1);
    ASSERT_TRUE(set.SaveMacros());

    EXPECT_EQ(Names(parent), std::set<std::string>{"Macros"});
    EXPECT_EQ(Names(root.str()), std::set<std::string>{"Velmor"});
    const std::set<std::string> files = Names(folder);
    // One file per macro plus macroList.dat, nine in all. Fewer would mean that two macros were
    // written to the same file.
    EXPECT_EQ(files.size(), names.size() + 1);
    for (const auto& name : files)
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + name)) << name;

    // "a/b" took the file name a_b.macro, so the later "a_b" became "a_b1"; the second long name
    // is cut to the same file name and gets its own through the appended 1.
    std::vector<std::u16string> expected = names;
    expected[5] = u"a_b1";
    expected[7] += u"1";
    EXPECT_EQ(MacroNames(set), expected);
    MacroSet loaded;
    loaded.SetFolder(folder);
    loaded.LoadMacros();
    EXPECT_EQ(MacroNames(loaded), expected);
}

TEST_F(MacroSave, SaveReplacesOldContentAndStaleStaging) {
    fs::create_directories(folder + "/sub");
    test::WriteBytes(folder + "/Old.macro", {1, 2, 3});
    test::WriteBytes(folder + "/sub/file", {4});
    // Stands for a save that was interrupted earlier. Its Fire.macro must neither reach the new
    // folder nor make the macro Fire look like a duplicate.
    fs::create_directories(StagingFolderFor(folder) + "/deep");
    test::WriteBytes(StagingFolderFor(folder) + "/Fire.macro", {9});
    Add(u"Fire", 16, 2);

    ASSERT_TRUE(set.SaveMacros());
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Fire.macro", "macroList.dat"}));
    EXPECT_EQ(MacroNames(set), std::vector<std::u16string>{u"Fire"}) << "stale files take no name";
    EXPECT_EQ(Names(parent), std::set<std::string>{"Macros"});
}

TEST_F(MacroSave, FailedSaveLeavesTheOldFolderAsItWas) {
    Add(u"Fire", 16, 2);
    Add(u"Jump", 17, 1);
    ASSERT_TRUE(set.SaveMacros());
    const FolderContent saved = Content(folder);
    Add(u"New", 18, 4);
    // The set now holds Jump and New, while the disk still holds Fire and Jump, so a partly
    // applied save would change the folder's content.
    set.DeleteMacro(16);

    struct Case {
        const char* what;
        int failingWrite; // 1-based; 0: none
        bool fileAtStaging;
    };
    // A save writes Jump.macro, then New.macro, then the list, which makes write 2 the second
    // macro file and write 3 the list.
    const Case cases[] = {
        {"second macro file", 2, false},
        {"list file", 3, false},
        {"a file where the staging folder goes", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int writes = 0;
        set.SetFileWriter([&](const std::string& path, const DataStream& data) {
            // The count goes up before the comparison, so 0 never matches and every write goes
            // through. On the failing write WriteWholeFile is not called at all.
            return ++writes != c.failingWrite && WriteWholeFile(path, data);
        });
        if (c.fileAtStaging)
            test::WriteBytes(StagingFolderFor(folder), {7});

        EXPECT_FALSE(set.SaveMacros());
        EXPECT_EQ(Content(folder), saved);
        const std::set<std::string> left = c.fileAtStaging
                                               ? std::set<std::string>{"Macros", "Macros.saving"}
                                               : std::set<std::string>{"Macros"};
        EXPECT_EQ(Names(parent), left)
            << "a failed save removes its staging folder and nothing that is not its own";
        // Clears the file a case may have put there, which a failed save leaves alone; the
        // successful save after the loop needs the path free. Removing a path that does not exist
        // is no error.
        fs::remove(StagingFolderFor(folder));
    }

    // The writer set last refers to the loop's own counter, which is gone by now, so it has to be
    // replaced before the next save.
    set.SetFileWriter(WriteWholeFile);
    EXPECT_TRUE(set.SaveMacros());
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Jump.macro", "New.macro", "macroList.dat"}));
}

TEST_F(MacroSave, ASnapshotOlderThanTheLastSaveWritesNothing) {
    Add(u"Fire", 16, 2);
    MacroSet older = set.Snapshot();
    Add(u"Burst", 17, 1);
    MacroSet newer = set.Snapshot();
    ASSERT_TRUE(set.SaveMacros());
    const FolderContent saved = Content(folder);

    // Saved after the live set, as by an Apply that started before the change.
    EXPECT_TRUE(newer.SaveMacros()) << "the folder holds a newer state: nothing is lost";
    // This snapshot holds only Fire; writing it would remove Burst.macro from the folder. It still
    // reports success, since a later state is already saved.
    EXPECT_TRUE(older.SaveMacros());
    EXPECT_EQ(Content(folder), saved);

    // A snapshot newer than the last save is written.
    set.DeleteMacro(16);
    MacroSet latest = set.Snapshot();
    ASSERT_TRUE(latest.SaveMacros());
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Burst.macro", "macroList.dat"}));
}

TEST_F(MacroSave, FolderThatCannotExistSavesNothing) {
    test::WriteBytes(root / "file", {1});
    int writes = 0;
    // Reports success for every write, so a failed save can only come from the folder, and the
    // counter shows whether any write was tried before the folder was refused.
    set.SetFileWriter([&](const std::string&, const DataStream&) { return ++writes > 0; });
    Add(u"Fire", 16, 1);

    for (const std::string& bad : {std::string(""), std::string("abc"), std::string("/ab"),
                                   root / "file/Macros", root / "file"}) {
        SCOPED_TRACE(bad);
        set.SetFolder(bad);
        EXPECT_FALSE(set.SaveMacros());
    }
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(test::ReadBytes(root / "file"), Bytes{1});
}

TEST_F(MacroSave, LoadSkipsEntriesWithoutAUsableMacroFile) {
    Add(u"Fire", 16, 2);
    Add(u"Jump", 17, 1);
    ASSERT_TRUE(set.SaveMacros());

    Bytes cut = ToBytes(WriteMacroFile(*set.Macros()[0]));
    // Taking 5 bytes off the end breaks the second of the two events and leaves the first one
    // whole.
    cut.resize(cut.size() - 5);
    test::WriteBytes(folder + "/Cut.macro", cut);
    test::WriteBytes(folder + "/Empty.macro", {});
    DataStream list;
    // The count claims far more paths than the seven that follow. Loading has to stop at the end
    // of the data and keep the entries it found.
    list.WriteU32(0x7FFFFFFF);
    for (const std::string& path :
         {folder + "/Fire.macro", folder + "/Missing.macro", folder, folder + "/Empty.macro",
          std::string("/dev/zero"), folder + "/Cut.macro", folder + "/Jump.macro"})
        list.WriteString(Utf8ToUtf16(path));
    ASSERT_TRUE(WriteWholeFile(folder + "/macroList.dat", list));

    MacroSet loaded;
    // The trailing slash must not reach the paths that are reported or the name of the folder that
    // is kept.
    loaded.SetFolder(folder + "/");
    const MacroLoadReport report = loaded.LoadMacros();
    ASSERT_EQ(loaded.Macros().size(), 3u);
    // The second Fire is the cut file, which still carries the name of the macro it was made from.
    // Loading does not make names unique; saving does.
    EXPECT_EQ(MacroNames(loaded), (std::vector<std::u16string>{u"Fire", u"Fire", u"Jump"}));
    EXPECT_EQ(loaded.Macros()[1]->events.size(), 1u) << "the whole record of the cut file";

    // A missing file is no one's loss; the others are told, and the folder that holds them is
    // kept from the next save, which would replace it.
    EXPECT_EQ(report.refused,
              (std::vector<std::string>{folder + ": not a regular file",
                                        folder + "/Empty.macro: damaged: it ends before its events",
                                        "/dev/zero: not a regular file"}));
    EXPECT_EQ(report.keptAs, folder + ".damaged");
    EXPECT_TRUE(fs::exists(folder + ".damaged/Empty.macro"));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(MacroSave, TheLargestMacroTheEditorHoldsIsSavedAndReadBackWhole) {
    CMacro& macro = Add(std::u16string(kMaxNameUnits, u'M'), 16, kMaxMacroEvents);
    // A full macro refuses the event with -1 and stays unchanged.
    EXPECT_EQ(AddEvent(macro, 1, 65, 0, 0, InsertMode::Append), -1) << "the macro is full";
    EXPECT_EQ(macro.events.size(), std::size_t(kMaxMacroEvents));
    ASSERT_TRUE(set.SaveMacros());
    // The long name may be cut for the file, so the file name is asked for instead of being built
    // here. The size must match the limit exactly: with a smaller limit, loading would refuse a
    // file that saving had just produced.
    EXPECT_EQ(fs::file_size(folder + "/" + set.MakeNamesUnique()[0]), kMaxMacroFileBytes);

    MacroSet loaded;
    loaded.SetFolder(folder);
    const MacroLoadReport report = loaded.LoadMacros();
    EXPECT_TRUE(report.refused.empty());
    ASSERT_EQ(loaded.Macros().size(), 1u);
    EXPECT_EQ(loaded.Macros()[0]->events.size(), std::size_t(kMaxMacroEvents));
}

TEST_F(MacroSave, LoadRefusesFilesLargerThanTheirFormatWithoutReadingThem) {
    Add(u"Fire", 16, 1);
    ASSERT_TRUE(set.SaveMacros());
    for (const std::string name : {"Fire.macro", "macroList.dat"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        const auto size = fs::file_size(path);
        fs::resize_file(path, std::uintmax_t(1) << 40); // sparse: nothing to read in a test
        MacroSet loaded;
        loaded.SetFolder(folder);
        const MacroLoadReport report = loaded.LoadMacros();
        EXPECT_TRUE(loaded.Macros().empty());
        ASSERT_EQ(report.refused.size(), 1u);
        // Position 0 means that the message starts with this text; 1099511627776 is 1 << 40. The
        // rest of the message is left open.
        EXPECT_EQ(report.refused[0].rfind(path + ": damaged: 1099511627776 bytes", 0), 0u)
            << report.refused[0];
        ASSERT_EQ(report.keptAs, folder + ".damaged");
        // Puts the folder back for the next pass. The check above stops the test first if nothing
        // was kept, as the rename would then have no valid source.
        fs::rename(report.keptAs, folder);
        // Growing the file only added zeros at its end, so cutting it to the old size restores the
        // old bytes.
        fs::resize_file(path, size);
    }
}

TEST_F(MacroSave, LoadWithoutListGivesAnEmptySet) {
    Add(u"Fire", 16, 1);
    set.SetFolder(root / "nothing-here");
    // Loading replaces what the set held: Fire, added before, must be gone, and no macro may stay
    // current.
    set.LoadMacros();
    EXPECT_TRUE(set.Macros().empty());
    EXPECT_EQ(set.CurrentMacro(), nullptr);
}

TEST_F(MacroSave, LoadRecoversASwitchCutBetweenItsRenames) {
    Add(u"Fire", 16, 1);
    ASSERT_TRUE(set.SaveMacros());
    // Recreates the state between the two renames, when the old folder has its backup name and
    // nothing is in its place yet. Loading has to move it back before it reads.
    fs::rename(folder, BackupFolderFor(folder));

    MacroSet loaded;
    loaded.SetFolder(folder);
    loaded.LoadMacros();
    EXPECT_EQ(MacroNames(loaded), std::vector<std::u16string>{u"Fire"});
    EXPECT_EQ(Names(parent), std::set<std::string>{"Macros"});
}

TEST(FolderSwap, PutsStagingInPlaceOfTargetWithEitherMethod) {
    for (SwapMethod method : {SwapMethod::Exchange, SwapMethod::TwoRenames}) {
        for (bool targetExists : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "two renames " << (method == SwapMethod::TwoRenames)
                         << ", target exists " << targetExists);
            test::TempFolder root;
            const std::string target = root / "Macros";
            const std::string staging = StagingFolderFor(target);
            fs::create_directory(staging);
            test::WriteBytes(staging + "/new", {1});
            if (targetExists) {
                // The old target has a subfolder and a file, so clearing it away takes a recursive
                // removal.
                fs::create_directories(target + "/sub");
                test::WriteBytes(target + "/old", {2});
            }

            ASSERT_TRUE(SwapInFolder(staging, target, method));
            // Neither the staging folder nor a backup may remain, whichever method was used and
            // whether or not there was a target.
            EXPECT_EQ(Names(root.str()), std::set<std::string>{"Macros"});
            EXPECT_EQ(Names(target), std::set<std::string>{"new"});
        }
    }
}

} // namespace
