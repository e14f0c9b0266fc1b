/*
 * Pins down the binary form of a profile: the bytes a save writes, and what a load makes of data
 * that is complete, cut short, damaged, foreign or too large. SaveProfile and LoadProfile go
 * through real files in a temporary folder, while WriteProfileData and ParseProfile work on a
 * DataStream, so a test can patch or cut the bytes in memory. EditedProfile supplies the sample
 * values, and AsStored adjusts an expected profile for the fields that the file leaves out.
 */
#include "profiles/ProfileFile.h"

#include "TestFiles.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace torvik;
using testing::ElementsAre;

namespace {

// The values need to differ from the defaults, because the cut-point test tells a read field from
// an unread one by that difference. The cut-file test also relies on enabled 0, scrollByPage 1 and
// separateXY 1.
Profile EditedProfile() {
    Profile p = CreateProfileRecord(2, "/unused");
    p.name = u"Sniper \u00e9";
    p.enabled = 0;
    p.reportInterval = 8;
    p.doubleClickValue = 1400;
    p.scrollLines = 6;
    p.scrollByLines = 0;
    p.scrollByPage = 1;
    p.accelerationOn = 1;
    p.separateXY = 1;
    p.definedMode = 1;
    p.dpi1X = 400, p.dpi1Y = 450, p.dpi2X = 800, p.dpi2Y = 850, p.dpi3X = 10000, p.dpi3Y = 50;
    p.pointerSpeed = 10;
    p.definedModeValue = -5;
    p.angleSnap = 15;
    p.liftOffDistance = 32;
    p.surfaceQuality = 7;
    p.color1 = 0x00FF0000, p.color2 = 0, p.color3 = 0x123456, p.color4 = 0xFFFFFFFF;
    p.ledMode = 25;
    p.ledEffect = 0x13;
    p.buttons[1] = {1, ButtonFunction::SingleKey, 0x74, ButtonFunction::RightClick};
    p.buttons[3] = {3, ButtonFunction::Macro, 16, ButtonFunction::Forward};
    p.macros[3] = {u"Fire", 16, {{1, 0x41, 0, 100}, {1, 0x41, 1, 10}, {17, 152, 0, -3}}};
    return p;
}

// Fields that a file does not carry come back as the reader's profile had them.
Profile AsStored(Profile p, const Profile& reader) {
    p.filePath = reader.filePath;
    p.slot = reader.slot;
    p.accelerationLevel = reader.accelerationLevel;
    for (int i = 0; i < kBindingCount; ++i) {
        p.buttons[i].defaultFunction = reader.buttons[i].defaultFunction;
    }
    return p;
}

TEST(ProfileFile, DefaultProfile1IsByteExact) {
    test::TempFolder folder;
    // The record already names its file, Default1.profile in this folder. Comparing whole files
    // catches a changed field order, width or default, which a save and load through the same code
    // could miss.
    const Profile profile = CreateProfileRecord(0, folder.str());
    ASSERT_TRUE(SaveProfile(profile, profile.filePath));
    EXPECT_EQ(test::ReadBytes(profile.filePath),
              test::ReadBytes(test::DataFile("profiles/default1.profile")));
}

TEST(ProfileFile, EditedProfileRoundTrips) {
    test::TempFolder folder;
    Profile saved = EditedProfile();
    saved.accelerationLevel = 3;
    ASSERT_TRUE(SaveProfile(saved, folder / "edited.profile"));

    // As after a restart: a new record, then its file.
    const Profile fresh = CreateProfileRecord(4, folder.str());
    // fresh stays untouched beside the loaded copy, because AsStored needs the reader's values
    // from before the load. Its slot 4 and path differ from the saved ones, so a load that
    // replaced them would fail the comparison.
    Profile loaded = fresh;
    ASSERT_TRUE(LoadProfile(folder / "edited.profile", loaded));
    EXPECT_EQ(loaded, AsStored(saved, fresh));
    EXPECT_EQ(loaded.accelerationLevel, 1) << "the level is not stored";
}

TEST(ProfileFile, NegativeDefinedModeValueIsStoredAsSixteenBits) {
    Profile profile;
    profile.definedModeValue = -5;
    const DataStream data = WriteProfileData(profile);
    // Adds up what lies before the value: 4 bytes of header, 4 of name length, 2 per name unit, 4
    // for enabled, four 16-bit fields, five 32-bit switches, the DPI level byte, six 16-bit DPI
    // values and the pointer speed byte. With an empty name that is 54. A field added or widened
    // before definedModeValue must be added here too.
    const std::size_t offset = 4 + 4 + 2 * profile.name.size() + 4 + 2 * 4 + 4 * 5 + 1 + 12 + 1;
    // -5 in 16 bits is 0xFFFB, and the low byte is stored first.
    EXPECT_THAT(
        std::vector<std::uint8_t>(data.Bytes().begin() + offset, data.Bytes().begin() + offset + 2),
        ElementsAre(0xFB, 0xFF));
    DataStream in({data.Bytes().begin(), data.Bytes().end()});
    Profile loaded;
    ASSERT_TRUE(ParseProfile(in, loaded));
    EXPECT_EQ(loaded.definedModeValue, -5);
}

TEST(ProfileFile, ForeignOrUnreadableFilesChangeNothing) {
    test::TempFolder folder;
    const Profile before = EditedProfile();
    for (const std::string& path :
         {test::DataFile("profiles/foreign-header.profile"), folder / "missing.profile",
          folder.str(), test::DataFile("profiles/nothing-here")}) {
        Profile profile = before;
        EXPECT_FALSE(LoadProfile(path, profile)) << path;
        EXPECT_EQ(profile, before) << path;
    }
    Profile profile = before;
    EXPECT_EQ(LoadProfile(test::DataFile("profiles/foreign-header.profile"), profile).reason,
              "not a profile file");
    // Three bytes cannot hold the four-byte header. The header alone is accepted, as the cut-point
    // test shows, so this is the border between refusing data and loading what is there.
    DataStream tooShort(std::vector<std::uint8_t>{0x12, 0x06, 0x33});
    EXPECT_FALSE(ParseProfile(tooShort, profile));
    EXPECT_EQ(profile, before);
}

TEST(ProfileFile, TheLargestProfileFileIsReadBackAndOneByteMoreIsDamaged) {
    test::TempFolder folder;
    Profile largest = EditedProfile();
    largest.name = std::u16string(kMaxNameUnits, u'P');
    // Colours are stored as the decimal text of a signed 32-bit number, so their size depends on
    // the value: 0x80000000 takes 11 characters, while 0xFFFFFFFF would be "-1".
    for (std::uint32_t* color :
         {&largest.color1, &largest.color2, &largest.color3, &largest.color4}) {
        *color = 0x80000000; // "-2147483648", the longest number text
    }
    for (ProfileMacro& macro : largest.macros) {
        macro.name = std::u16string(kMaxNameUnits, u'M');
        macro.id = 16;
        macro.events.assign(kMaxMacroEvents, CMacroEvent{1, 65, 0, 10});
    }
    const std::string path = folder / "largest.profile";
    ASSERT_TRUE(SaveProfile(largest, path));
    // Equality rather than an upper bound: the constant has to be the exact size of the largest
    // profile. If the format grows, it must grow too, or a profile that was saved could not be
    // loaded again.
    EXPECT_EQ(std::filesystem::file_size(path), kMaxProfileFileBytes);
    Profile loaded;
    ASSERT_TRUE(LoadProfile(path, loaded));
    EXPECT_EQ(loaded.macros, largest.macros);

    // Growing the file appends one zero byte, so the profile data itself is still intact and the
    // refusal rests on the size.
    std::filesystem::resize_file(path, kMaxProfileFileBytes + 1);
    const Profile before = loaded;
    const FileResult result = LoadProfile(path, loaded);
    EXPECT_EQ(result.status, FileResult::Status::TooLarge);
    EXPECT_EQ(loaded, before);
}

TEST(ProfileFile, CutShortLoadsWhatIsThere) {
    // The record starts with the edited values, so a value tells its origin: enabled 1 comes from
    // the file, since the record had 0, while separateXY 1 is left from the record.
    Profile profile = EditedProfile();
    ASSERT_TRUE(LoadProfile(test::DataFile("profiles/truncated.profile"), profile));
    EXPECT_EQ(profile.name, u"Cut");
    EXPECT_EQ(profile.enabled, 1u);
    EXPECT_EQ(profile.scrollByPage, 0u);
    EXPECT_EQ(profile.accelerationOn, 0u) << "last field inside the data";
    EXPECT_EQ(profile.separateXY, 1u) << "first field beyond the data keeps its value";
    EXPECT_EQ(profile.dpi3X, 10000);
    EXPECT_EQ(profile.macros[3], EditedProfile().macros[3]);
}

// Per field in file order: does it hold the edited value? A cut file must give a prefix of them.
std::vector<bool> FieldsFromEdited(const Profile& p, const Profile& e) {
    std::vector<bool> same = {p.name == e.name,
                              p.enabled == e.enabled,
                              p.reservedWord == e.reservedWord,
                              p.reportInterval == e.reportInterval,
                              p.doubleClickValue == e.doubleClickValue,
                              p.scrollLines == e.scrollLines,
                              p.scrollByLines == e.scrollByLines,
                              p.scrollByPage == e.scrollByPage,
                              p.accelerationOn == e.accelerationOn,
                              p.separateXY == e.separateXY,
                              p.definedMode == e.definedMode,
                              p.dpiLevelByte == e.dpiLevelByte,
                              p.dpi1X == e.dpi1X,
                              p.dpi1Y == e.dpi1Y,
                              p.dpi2X == e.dpi2X,
                              p.dpi2Y == e.dpi2Y,
                              p.dpi3X == e.dpi3X,
                              p.dpi3Y == e.dpi3Y,
                              p.pointerSpeed == e.pointerSpeed,
                              p.definedModeValue == e.definedModeValue,
                              p.angleSnap == e.angleSnap,
                              p.liftOffDistance == e.liftOffDistance,
                              p.surfaceQuality == e.surfaceQuality,
                              p.color1 == e.color1,
                              p.color2 == e.color2,
                              p.color3 == e.color3,
                              p.color4 == e.color4,
                              p.ledMode == e.ledMode,
                              p.ledEffect == e.ledEffect};
    for (int i = 0; i < kBindingCount; ++i) {
        same.push_back(p.buttons[i] == e.buttons[i]);
    }
    // These are the two macros the test fills. The other seven equal the defaults, so they would
    // count as read even when the cut lies before them, and that would break the prefix.
    for (int i : {3, 8}) {
        same.push_back(p.macros[i] == e.macros[i]);
    }
    return same;
}

TEST(ProfileFile, EveryCutPointLoadsAPrefixOfTheFields) {
    Profile edited = EditedProfile();
    // EditedProfile leaves this field and dpiLevelByte at their defaults, and a default value
    // cannot show whether it was read.
    edited.reservedWord = 180;
    edited.dpiLevelByte = 3;
    for (int i = 0; i < kBindingCount; ++i) {
        edited.buttons[i].function = ButtonFunction::ScrollUp;
        edited.buttons[i].index = static_cast<std::uint8_t>(8 - i);
    }
    edited.macros[8] = {u"Tail", 30, {{16, 1, 0, 0}}};
    const DataStream data = WriteProfileData(edited);
    const std::vector<std::uint8_t> bytes(data.Bytes().begin(), data.Bytes().end());
    const Profile expected = AsStored(edited, Profile{});

    std::size_t previousCount = 0;
    // Starts at 4 because less than the header is refused. At 4 nothing but defaults can be
    // expected; the last round takes the full size, after which the whole list has to match.
    for (std::size_t cut = 4; cut <= bytes.size(); ++cut) {
        DataStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
        Profile profile;
        ASSERT_TRUE(ParseProfile(in, profile));
        const std::vector<bool> same = FieldsFromEdited(profile, expected);
        const auto count =
            static_cast<std::size_t>(std::find(same.begin(), same.end(), false) - same.begin());
        // count is the length of the leading run of matches. A match after it would mean that a
        // later field was filled although an earlier one was not.
        EXPECT_EQ(std::count(same.begin() + count, same.end(), true), 0) << "cut at " << cut;
        EXPECT_GE(count, previousCount) << "cut at " << cut;
        previousCount = count;
    }
    EXPECT_EQ(previousCount, FieldsFromEdited(expected, expected).size());
}

TEST(ProfileFile, HugeEventCountLoadsQuicklyAndSafely) {
    DataStream data = WriteProfileData(Profile{});
    std::vector<std::uint8_t> bytes(data.Bytes().begin(), data.Bytes().end());
    // Last macro: id 0, empty name, count 0 -> make the count 2^31 - 1 and add two events.
    bytes[bytes.size() - 4] = 0xFF, bytes[bytes.size() - 3] = 0xFF;
    bytes[bytes.size() - 2] = 0xFF, bytes[bytes.size() - 1] = 0x7F;
    // An event takes eight bytes: kind, code in two, state, then the delay in four, low byte
    // first. So 1, 0x41, 0, 1, 6, 0, 0, 0 is kind 1, code 0x41, state 1, delay 6.
    for (std::uint8_t b : {1, 0x41, 0, 0, 5, 0, 0, 0, 1, 0x41, 0, 1, 6, 0, 0, 0}) {
        bytes.push_back(b);
    }
    DataStream in(bytes);
    Profile profile;
    ASSERT_TRUE(ParseProfile(in, profile));
    EXPECT_EQ(profile.macros[8].events,
              (std::vector<CMacroEvent>{{1, 0x41, 0, 5}, {1, 0x41, 1, 6}}));
    EXPECT_GE(profile.macros[8].events.capacity(), 2u);
    // Reading has to stop at the end of the data, with the list growing as events are found. Room
    // for the claimed count would be about 16 GB at eight bytes an event.
    EXPECT_LE(profile.macros[8].events.capacity(), 16u)
        << "nothing reserved from the claimed count";
}

TEST(ProfileFile, NegativeEventCountReadsNoEvents) {
    Profile withMacro;
    withMacro.macros[0] = {u"M", 20, {{1, 0x41, 0, 5}}};
    DataStream data = WriteProfileData(withMacro);
    std::vector<std::uint8_t> bytes(data.Bytes().begin(), data.Bytes().end());
    // Counts back from the end: eight empty macros of 12 bytes (id, name length, event count),
    // then macro 0 with 2 more for its letter and 8 for its event. Its event count follows id,
    // name length and letter, so it sits at bytes 10 to 13.
    const std::size_t macrosStart = bytes.size() - 8 * 12 - (12 + 2 + 8);
    bytes[macrosStart + 10] = 0xFF, bytes[macrosStart + 11] = 0xFF;
    bytes[macrosStart + 12] = 0xFF, bytes[macrosStart + 13] = 0xFF; // count -1
    DataStream in(bytes);
    Profile profile;
    // The old event must go as well: a negative count gives an empty list, not the one the record
    // had. The event bytes stay in the stream and shift what follows, so the checks look at macro
    // 0 alone.
    profile.macros[0] = {u"Old", 3, {{1, 0x42, 0, 1}}};
    ASSERT_TRUE(ParseProfile(in, profile));
    EXPECT_EQ(profile.macros[0].name, u"M");
    EXPECT_EQ(profile.macros[0].id, 20);
    EXPECT_TRUE(profile.macros[0].events.empty());
}

TEST(ProfileFile, SaveFailureIsReportedAndKeepsTheOldFile) {
    test::TempFolder folder;
    test::WriteBytes(folder / "file", {9});
    EXPECT_FALSE(SaveProfile(Profile{}, folder / "file/Default1.profile"));

    const std::string path = folder / "Default1.profile";
    ASSERT_TRUE(SaveProfile(EditedProfile(), path));
    const auto before = test::ReadBytes(path);
    std::filesystem::create_directory(
        folder / (std::string(kTemporaryPrefix) +
                  "Default1.profile.XXXXXX")); // harmless: temporary names are unique
    ASSERT_TRUE(SaveProfile(Profile{}, path));
    EXPECT_NE(test::ReadBytes(path), before);
}

TEST(ProfileFile, ExportNameRules) {
    struct Case {
        std::string chosen;
        std::string written;
    };
    // The ending is compared by exact case and at the end of the path: .PROFILE and .Profile get a
    // second ending, and a .profile inside the name or in a folder does not count.
    for (const Case& c : {Case{"/h/backup.PROFILE", "/h/backup.PROFILE.profile"},
                          Case{"/h/a.profile", "/h/a.profile"}, Case{"/h/a", "/h/a.profile"},
                          Case{"/h/a.Profile", "/h/a.Profile.profile"},
                          Case{"/h/a.profile.bak", "/h/a.profile.bak.profile"},
                          Case{"/h.profile/a", "/h.profile/a.profile"}}) {
        EXPECT_EQ(ExportFilePath(c.chosen), c.written) << c.chosen;
    }
    Profile profile;
    // Slashes in a name become underscores while dots stay, so the name gives one file name and
    // the proposed path remains in the Profiles folder.
    profile.name = u"../../etc/x";
    EXPECT_EQ(ProposedExportPath(profile, "/opt/torvik"),
              "/opt/torvik/Profiles/.._.._etc_x.profile");
    EXPECT_EQ(ProposedImportPath("/opt/torvik"), "/opt/torvik/Profiles/*.profile");
}

} // namespace
