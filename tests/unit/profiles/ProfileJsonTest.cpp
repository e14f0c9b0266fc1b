/*
 * Checks that a profile survives the way through its JSON document, and that a document with a bad
 * value is refused with the field's path and a reason while the record stays as it was. The round
 * trips turn a profile into JSON, read it into a new record and compare the binary profile files
 * of both, using fixtures and seeded random profiles. The refusal cases take the document of
 * MacroProfile, change it through an Edit and expect a given error. Further tests cover size
 * limits, omitted fields and values that JSON cannot carry.
 */
#include "profiles/json/ProfileJson.h"

#include "TestFiles.h"
#include "device/ConfigImage.h"
#include "profiles/ProfileFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

using namespace torvik;
using testing::HasSubstr;

namespace {

// Serves as the measure of equality for round trips. Fields that the binary file leaves out, such
// as path, slot and acceleration level, therefore do not count in the comparison.
std::vector<std::uint8_t> FileBytes(const Profile& profile) {
    const DataStream data = WriteProfileData(profile);
    return {data.Bytes().begin(), data.Bytes().end()};
}

// The profile file that the profile's JSON document gives when read into a new record.
std::vector<std::uint8_t> ThroughJson(const Profile& profile) {
    // Slot 3 gives the record its own name, "Profile4", so a document that lost the name would
    // normally show up in the bytes. The error text is built when the check fails, which is when
    // error holds a value.
    Profile read = CreateProfileRecord(3, "/unused");
    const std::optional<ProfileJsonError> error = ParseProfileJson(ProfileToJson(profile), read);
    EXPECT_FALSE(error) << error->Text();
    return FileBytes(read);
}

// Both ends are included, and min must not exceed max. The standard fixes the numbers of mt19937
// but not how the distribution maps them, so one seed can give other profiles with another
// standard library.
long long Between(std::mt19937& random, long long min, long long max) {
    return std::uniform_int_distribution<long long>(min, max)(random);
}

// The list must not be empty, since Between would then get the range 0 to -1. Callers name T
// because plain numbers in the braces would make it int.
template <typename T> T OneOf(std::mt19937& random, std::initializer_list<T> values) {
    return values.begin()[Between(random, 0, long(values.size()) - 1)];
}

std::u16string RandomName(std::mt19937& random) {
    // Plain letters, accents, quotes and backslashes, a tab, CJK and a character beyond the BMP.
    const std::u16string pieces[] = {u"a",  u"Z",      u"\u00e9",     u"\"", u"\\",
                                     u"\t", u"\u6f22", u"\U0001F5B1", u" ",  u"7"};
    std::u16string name;
    for (long long i = Between(random, 0, 20); i > 0; --i) {
        // Pieces are appended whole, so the character beyond the BMP keeps its two UTF-16 units
        // together. Half of such a pair has no valid UTF-8 form and could not survive the
        // document. Twenty pieces give at most 40 units.
        name += pieces[Between(random, 0, std::size(pieces) - 1)];
    }
    return name;
}

CMacroEvent RandomEvent(std::mt19937& random) {
    using namespace MouseCode;
    const auto delay = static_cast<std::int32_t>(Between(random, 0, 100000));
    // The three kinds follow the import's rules, which the refusal cases below spell out: kind 1
    // takes codes 1 to 254, and kind 17 accepts state 0 alone. A wider range here would make the
    // round trip fail on a refused document.
    switch (Between(random, 0, 2)) {
    case 0:
        return {1, std::uint16_t(Between(random, 1, 254)), std::uint8_t(Between(random, 0, 1)),
                delay};
    case 1:
        return {16, OneOf<std::uint16_t>(random, {Left, Right, Middle, Back, Forward}),
                std::uint8_t(Between(random, 0, 1)), delay};
    default:
        return {17, OneOf<std::uint16_t>(random, {WheelUp, WheelDown}), 0, delay};
    }
}

// A profile as the pages, the rename dialog and a read file can leave a record: every field in
// the range its control gives, bindings with codes of newer programs and stale parameters.
Profile RandomProfile(std::mt19937& random) {
    Profile p = CreateProfileRecord(int(Between(random, 0, 4)), "/unused");
    p.name = RandomName(random);
    p.enabled = std::uint32_t(Between(random, 0, 1));
    p.reservedWord = std::uint16_t(Between(random, 0, 65535));
    p.reportInterval = OneOf<std::uint16_t>(random, {1, 2, 4, 8});
    p.doubleClickValue = std::int16_t(200 * Between(random, 1, 7));
    p.scrollLines = std::int16_t(Between(random, 1, 6));
    p.scrollByLines = std::uint32_t(Between(random, 0, 1));
    p.scrollByPage = std::uint32_t(Between(random, 0, 1));
    p.accelerationOn = std::uint32_t(Between(random, 0, 1));
    p.separateXY = std::uint32_t(Between(random, 0, 1));
    p.definedMode = std::uint32_t(Between(random, 0, 1));
    p.dpiLevelByte = std::uint8_t(Between(random, 0, 255));
    for (std::int16_t* dpi : {&p.dpi1X, &p.dpi1Y, &p.dpi2X, &p.dpi2Y, &p.dpi3X, &p.dpi3Y}) {
        *dpi = std::int16_t(50 * Between(random, 1, 200));
    }
    p.pointerSpeed = std::uint8_t(Between(random, 1, 10));
    p.liftOffDistance = std::uint8_t(Between(random, 1, 32));
    p.surfaceQuality = std::int16_t(Between(random, 0, 10));
    p.angleSnap = std::uint8_t(Between(random, 0, 15));
    p.definedModeValue = std::int8_t(Between(random, -30, 30));
    p.ledMode = OneOf<std::uint32_t>(random, {0, 15, 16, 17, 24, 25});
    // A number from 0 to 4, with or without the bit 0x10, so the results are 0 to 4 and 16 to 20.
    // A 5 is refused on import.
    p.ledEffect = std::uint32_t(Between(random, 0, 4) | OneOf<std::uint32_t>(random, {0, 0x10}));
    for (std::uint32_t* color : {&p.color1, &p.color2, &p.color3, &p.color4}) {
        *color = std::uint32_t(Between(random, 0, 0xFFFFFF));
    }
    for (ButtonBinding& binding : p.buttons) {
        // About one binding in five gets an arbitrary byte, which covers function numbers that
        // have no name; the others stay within 0 to 15.
        binding.function = std::uint8_t(Between(random, 0, 4) == 0 ? Between(random, 0, 255)
                                                                   : Between(random, 0, 15));
        binding.param = std::int16_t(Between(random, -32768, 32767));
    }
    for (ProfileMacro& macro : p.macros) {
        macro.id = std::int32_t(Between(random, -1, 40));
        macro.name = RandomName(random);
        macro.events.resize(std::size_t(Between(random, 0, 60)));
        std::generate(macro.events.begin(), macro.events.end(),
                      [&] { return RandomEvent(random); });
    }
    // Runs after bindings and macros are both filled: a macro button's random param is replaced by
    // the id of the macro in the same slot, so that the two belong together before the event limit
    // is checked.
    for (int k = 0; k < kMouseButtonCount; ++k) {
        if (p.buttons[k].function == ButtonFunction::Macro) {
            p.buttons[k].param = std::int16_t(p.macros[k].id);
        }
    }
    // The program applies no profile whose macro buttons send more than the mouse takes.
    while (ExceedsMacroEventLimit(p)) {
        std::max_element(p.macros.begin(), p.macros.end(), [](const auto& a, const auto& b) {
            return a.events.size() < b.events.size();
        })->events.pop_back();
    }
    return p;
}

TEST(ProfileJson, EveryFixtureComesBackByteForByte) {
    for (const char* name :
         {"default1.profile", "truncated.profile", "unknown-functions.profile"}) {
        Profile profile = CreateProfileRecord(0, "/unused");
        ASSERT_TRUE(LoadProfile(test::DataFile(std::string("profiles/") + name), profile));
        EXPECT_EQ(ThroughJson(profile), FileBytes(profile)) << name;
        EXPECT_FALSE(ProfileJsonLoss(profile)) << name;
    }
    // Compares with the fixture on disk as well, so an error that the binary writer makes on both
    // sides of the other comparisons would still be seen.
    EXPECT_EQ(ThroughJson(CreateProfileRecord(0, "/unused")),
              test::ReadBytes(test::DataFile("profiles/default1.profile")));
}

TEST(ProfileJson, RandomProfilesComeBackByteForByte) {
    // The fixed seed repeats the same profiles on each run of one build. The first mismatch ends
    // the test and prints the document, so the profile can be examined without running the
    // generator.
    std::mt19937 random(28);
    for (int i = 0; i < 300; ++i) {
        const Profile profile = RandomProfile(random);
        ASSERT_EQ(ThroughJson(profile), FileBytes(profile)) << "profile " << i << "\n"
                                                            << ProfileToJson(profile);
    }
}

TEST(ProfileJson, TheLargestProfileFitsTheDocumentLimit) {
    test::TempFolder folder;
    Profile largest;
    largest.name = std::u16string(kMaxNameUnits, u'\x01'); // each written as \u0001
    // Long number texts and full lists push the size up: nine macros of 10000 events are 90000
    // events. The lowest id is written as a subtraction because 2147483648 does not fit an int.
    // The limit on events sent by macro buttons does not apply, as no default button is bound to a
    // macro.
    for (ProfileMacro& macro : largest.macros) {
        macro.name = largest.name;
        macro.id = -2147483647 - 1;
        macro.events.assign(kMaxMacroEvents, CMacroEvent{16, 167, 1, 2147483647});
    }
    const std::string path = folder / "largest.json";
    ASSERT_TRUE(SaveProfileJson(largest, path));
    EXPECT_LT(std::filesystem::file_size(path), kMaxProfileJsonBytes);
    Profile read;
    // The size check alone would not show that the reader accepts such a document, so it is loaded
    // and compared too.
    ASSERT_TRUE(LoadProfileJson(path, read));
    EXPECT_EQ(FileBytes(read), FileBytes(largest));
}

TEST(ProfileJson, FieldsTheDocumentLeavesOutKeepTheRecordsValues) {
    Profile profile = CreateProfileRecord(2, "/folder");
    // The document has no place for the level or for a button's default function, so both get
    // unusual values here that a reset to defaults would lose.
    profile.accelerationLevel = 3;
    profile.buttons[1].defaultFunction = ButtonFunction::Back;
    const Profile before = profile;
    // The result is an error if there is one, so false means success. The buttons array still
    // needs its nine entries; an empty object stands for a button that stays as it is, and a
    // function name is enough without its number.
    ASSERT_FALSE(ParseProfileJson(R"({"format": 1, "dpi2X": 800, "color4": "#FF8000",
        "buttons": [{}, {"functionName": "SingleKey", "param": 116}, {}, {}, {}, {}, {}, {}, {}]})",
                                  profile));
    Profile expected = before;
    expected.dpi2X = 800;
    expected.color4 = 0x0080FF; // red in the low byte
    expected.buttons[1].function = ButtonFunction::SingleKey;
    expected.buttons[1].param = 116;
    EXPECT_EQ(profile, expected);
}

TEST(ProfileJson, ValuesTheDocumentCannotCarryAreTold) {
    Profile wideColor;
    // The document writes six hex digits, so bits above the low 24 have nowhere to go.
    wideColor.color2 = 0xFF000000;
    EXPECT_THAT(ProfileJsonLoss(wideColor).value_or(""), HasSubstr("colour beyond #rrggbb"));
    Profile foreign;
    // The field itself can hold a 3, but the import accepts 1, 2, 4 or 8. The loss check has to
    // report this when the document is made, not first when somebody reads it.
    foreign.reportInterval = 3;
    EXPECT_THAT(ProfileJsonLoss(foreign).value_or(""),
                HasSubstr("an import refuses it (.reportInterval: is 3"));
    EXPECT_FALSE(ProfileJsonLoss(Profile{}));
}

// A profile with a macro on button 0; the cases below break one field of its document.
Profile MacroProfile() {
    Profile profile = CreateProfileRecord(0, "/unused");
    profile.buttons[0] = {0, ButtonFunction::Macro, 7, ButtonFunction::LeftClick};
    // The cases rely on these two events: the first is of kind 1, whose code range is tested, and
    // the second of kind 17, where state 1 is refused.
    profile.macros[0] = {u"Fire", 7, {{1, 0x41, 0, 100}, {17, 152, 0, 10}}};
    return profile;
}

using Edit = std::function<void(QJsonObject&)>;

// The document with one value replaced: path is a chain of keys and array positions.
Edit Set(std::vector<std::variant<const char*, int>> path, QJsonValue value) {
    // path and value are captured by copy because the edit runs after Set has returned. The inner
    // function walks down one step per depth and returns the new value at the end of the path. Qt
    // hands out objects and arrays as copies, so each level stores the changed child and passes
    // itself back up to the root.
    return [path, value](QJsonObject& root) {
        std::function<QJsonValue(QJsonValue, std::size_t)> set = [&](QJsonValue node,
                                                                     std::size_t depth) {
            if (depth == path.size()) {
                return value;
            }
            if (const auto* key = std::get_if<const char*>(&path[depth])) {
                QJsonObject object = node.toObject();
                // A key that does not exist is added, which is how the unknown-key cases get their
                // misspelt fields.
                object[*key] = set(object.value(*key), depth + 1);
                return QJsonValue(object);
            }
            QJsonArray array = node.toArray();
            // An array position must exist already; this does not append.
            const int index = std::get<int>(path[depth]);
            array[index] = set(array.at(index), depth + 1);
            return QJsonValue(array);
        };
        root = set(root, 0).toObject();
    };
}

std::string Edited(const Edit& edit) {
    // Builds a new document for each call, so edits of different cases do not add up.
    QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(ProfileToJson(MacroProfile()))).object();
    edit(root);
    return QJsonDocument(root).toJson().toStdString();
}

QJsonArray Events(int count) {
    QJsonArray events;
    for (int i = 0; i < count; ++i) {
        // These events are valid in themselves, so a refusal can come from their number alone.
        events.append(QJsonObject{{"kind", 1}, {"code", 65}, {"state", 0}, {"delay", 5}});
    }
    return events;
}

TEST(ProfileJson, TheFirstBadFieldIsNamedAndNothingIsRead) {
    const std::string whole = ProfileToJson(MacroProfile());
    struct Case {
        std::string document;
        std::string path;
        std::string message;
    };
    // A path is "" when the text is no JSON, "." for the root, and otherwise a chain such as
    // .macros[0].events[1].state. The message needs to be just a part of the real one. The null
    // for macro 8's name replaces the value and keeps the key, so the complaint is about the type,
    // not a missing field.
    const Case cases[] = {
        {"this is not JSON", "", "not a JSON document"},
        {whole.substr(0, whole.size() / 2), "", "not a JSON document"},
        {"[1, 2]", ".", "must be an object"},
        {R"({"name": "x"})", ".format", "missing"},
        {Edited(Set({"format"}, 2)), ".format", "is 2: the document is of a newer program"},
        {Edited(Set({"format"}, "1")), ".format", "must be a number"},
        {Edited(Set({"name"}, 5)), ".name", "must be a string"},
        {Edited(Set({"name"}, QString(kMaxNameUnits + 1, 'n'))), ".name", "at most 4096"},
        {Edited(Set({"enabled"}, 2)), ".enabled", "is 2; it must be from 0 to 1"},
        {Edited(Set({"reservedWord"}, 65536)), ".reservedWord", "it must be from 0 to 65535"},
        {Edited(Set({"reportInterval"}, "8")), ".reportInterval", "must be a number"},
        {Edited(Set({"reportInterval"}, 3)), ".reportInterval",
         "is 3; it must be one of 1, 2, 4, 8"},
        {Edited(Set({"doubleClickValue"}, 900)), ".doubleClickValue", "a multiple of 200"},
        {Edited(Set({"scrollLines"}, 7)), ".scrollLines", "is 7; it must be from 1 to 6"},
        {Edited(Set({"scrollLines"}, 2.5)), ".scrollLines", "must be a whole number"},
        {Edited(Set({"dpi2Y"}, 5025)), ".dpi2Y", "is 5025; it must be a multiple of 50"},
        {Edited(Set({"dpi1X"}, 20000)), ".dpi1X", "it must be from 50 to 10000"},
        {Edited(Set({"pointerSpeed"}, 0)), ".pointerSpeed", "it must be from 1 to 10"},
        {Edited(Set({"definedModeValue"}, -31)), ".definedModeValue", "from -30 to 30"},
        {Edited(Set({"angleSnap"}, 16)), ".angleSnap", "from 0 to 15"},
        {Edited(Set({"liftOffDistance"}, 33)), ".liftOffDistance", "from 1 to 32"},
        {Edited(Set({"surfaceQuality"}, 11)), ".surfaceQuality", "from 0 to 10"},
        {Edited(Set({"color1"}, "#12345")), ".color1", "must be a colour \"#rrggbb\""},
        {Edited(Set({"color3"}, 65481)), ".color3", "must be a colour"},
        {Edited(Set({"ledMode"}, 1)), ".ledMode", "one of 0, 15, 16, 17, 24, 25"},
        {Edited(Set({"ledEffect"}, 5)), ".ledEffect", "is 5; it must be one of"},
        {Edited(Set({"reportIntervall"}, 1)), ".reportIntervall", "unknown key"},
        {Edited(Set({"buttons"}, QJsonArray{1, 2})), ".buttons", "holds 2 entries; it must hold 9"},
        {Edited(Set({"buttons"}, "none")), ".buttons", "must be an array"},
        {Edited(Set({"buttons", 4}, 4)), ".buttons[4]", "must be an object"},
        {Edited(Set({"buttons", 0, "index"}, 9)), ".buttons[0].index", "from 0 to 8"},
        {Edited(Set({"buttons", 1, "function"}, 256)), ".buttons[1].function", "from 0 to 255"},
        {Edited(Set({"buttons", 2, "functionName"}, "TripleClick")), ".buttons[2].functionName",
         "unknown function name \"TripleClick\""},
        {Edited(Set({"buttons", 2, "functionName"}, "Forward")), ".buttons[2].functionName",
         "\"Forward\" is function 3, not 2"},
        {Edited(Set({"buttons", 3, "param"}, 40000)), ".buttons[3].param", "-32768 to 32767"},
        {Edited(Set({"buttons", 3, "colour"}, 1)), ".buttons[3].colour", "unknown key"},
        {Edited(Set({"macros", 0, "events", 0, "kind"}, 2)), ".macros[0].events[0].kind",
         "is 2; it must be one of 1, 16, 17"},
        {Edited(Set({"macros", 0, "events", 0, "code"}, 0)), ".macros[0].events[0].code",
         "from 1 to 254"},
        {Edited(Set({"macros", 0, "events", 1, "state"}, 1)), ".macros[0].events[1].state",
         "is 1; it must be one of 0"},
        {Edited(Set({"macros", 0, "events", 1, "delay"}, -1)), ".macros[0].events[1].delay",
         "from 0 to 2147483647"},
        {Edited(Set({"macros", 0, "events", 1}, QJsonObject{{"kind", 1}, {"code", 65}})),
         ".macros[0].events[1].state", "missing"},
        {Edited(Set({"macros", 5, "events"}, Events(kMaxMacroEvents + 1))), ".macros[5].events",
         "holds 10001 events; a macro holds at most 10000"},
        {Edited([](QJsonObject& root) {
             // Button 0 already sends macro 0, here with 100 events. Button 4 is bound to id 9 and
             // adds 65, which makes 165, one more than allowed, and the error names the macro
             // where the sum passes the limit.
             Set({"macros", 0, "events"}, Events(100))(root);
             // The whole object is replaced, which drops functionName; the old name would
             // contradict function 14.
             Set({"buttons", 4}, QJsonObject{{"index", 4}, {"function", 14}, {"param", 9}})(root);
             Set({"macros", 4, "id"}, 9)(root);
             Set({"macros", 4, "events"}, Events(65))(root);
         }),
         ".macros[4].events",
         "the macro buttons send 165 macro events; the mouse takes at most 164"},
        {Edited(Set({"macros", 8, "name"}, QJsonValue())), ".macros[8].name", "must be a string"},
    };
    for (const Case& c : cases) {
        Profile profile = MacroProfile();
        profile.filePath = "/kept";
        const Profile before = profile;
        const std::optional<ProfileJsonError> error = ParseProfileJson(c.document, profile);
        ASSERT_TRUE(error) << c.path << " " << c.message;
        EXPECT_EQ(error->path, c.path) << c.message;
        EXPECT_THAT(error->message, HasSubstr(c.message)) << c.path;
        EXPECT_EQ(profile, before) << c.path;
    }
}

TEST(ProfileJson, FilesAreReadWithinTheLimitAndWrittenWhole) {
    test::TempFolder folder;
    const Profile before = MacroProfile();
    Profile profile = before;
    const std::string huge = folder / "huge.json";
    test::WriteBytes(huge, {'{'});
    // The file is an opening brace followed by zero bytes. The status has to be TooLarge and not
    // Failed, so the size decides before the contents do.
    std::filesystem::resize_file(huge, kMaxProfileJsonBytes + 1);
    EXPECT_EQ(LoadProfileJson(huge, profile).status, FileResult::Status::TooLarge);
    EXPECT_EQ(LoadProfileJson(folder / "missing.json", profile).status,
              FileResult::Status::Missing);

    const std::string bad = folder / "bad.json";
    // An empty object is valid JSON but lacks the format. The reason joins path and message, while
    // badField receives the path alone.
    test::WriteBytes(bad, {'{', '}'});
    std::string badField;
    const FileResult refused = LoadProfileJson(bad, profile, &badField);
    EXPECT_EQ(refused.status, FileResult::Status::Failed);
    EXPECT_EQ(refused.reason, ".format: missing: a TORVIK profile document starts with "
                              "\"format\": 1");
    EXPECT_EQ(badField, ".format");
    EXPECT_EQ(profile, before);

    Profile edited = before;
    edited.name = u"Shared \u00e9";
    ASSERT_TRUE(SaveProfileJson(edited, folder / "shared.json"));
    ASSERT_TRUE(LoadProfileJson(folder / "shared.json", profile));
    // Whole records can be compared here because both stem from the same profile, so the fields
    // that the document leaves out agree already.
    EXPECT_EQ(profile, edited);
}

} // namespace
