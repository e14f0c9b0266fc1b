/*
 * Runs the built torvikctl as a separate process and judges it by what a caller can see: the exit
 * code, stdout, stderr and the files left behind. The first tests cover profile files, config
 * images and the JSON document; the later ones cover refused input, failed writes, help and
 * version. Expected values come from fixture files, from library calls on the same data, or from
 * literals. Files are made in a TempFolder, and the tests of the switching rules point
 * XDG_CONFIG_HOME at one, so the user's own configuration stays out of the run.
 */
#include "JsonShape.h"
#include "Process.h"
#include "TestFiles.h"
#include "device/ConfigImage.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProgramVersion.h"

#include <QJsonArray>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace torvik;
using testing::HasSubstr;

namespace {

// Takes the arguments without the program's name. A failing exit code comes back like any other
// result, so a test has to check it before it relies on the output or on a written file.
test::ProcessResult Ctl(const std::vector<std::string>& args) {
    return test::RunProcess(TORVIKCTL, args);
}

// Turns the text printed by `image` back into bytes and checks its layout on the way: an offset
// such as 0010: and then 16 hex bytes per line. The checks do not stop the parse, so the caller
// still has to assert the size. A token that does not start as a hex number makes stoul throw,
// which fails the test.
std::vector<std::uint8_t> ParseHexDump(const std::string& dump) {
    std::vector<std::uint8_t> bytes;
    std::istringstream lines(dump);
    std::string line;
    // The expected offset grows by 16 whatever the line held, so a line with too few bytes is
    // reported itself and does not make the offsets after it look wrong.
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
    // Compared as bytes rather than through LoadProfile, so a difference that loading would hide
    // fails as well.
    EXPECT_EQ(test::ReadBytes(folder / "p1.profile"),
              test::ReadBytes(test::DataFile("profiles/default1.profile")));

    // Slots count from 0 and the default names from 1, so slot 3 has to give Profile4.
    ASSERT_EQ(Ctl({"new-profile", folder / "p4.profile", "--slot", "3"}).exitCode, 0);
    Profile loaded;
    ASSERT_TRUE(LoadProfile(folder / "p4.profile", loaded));
    EXPECT_EQ(loaded.name, u"Profile4");
}

TEST(Torvikctl, ImagePrintsTheImageOfTheChosenSlot) {
    test::TempFolder folder;
    Profile profile;
    profile.name = u"Sniper";
    // 0x74 is the virtual key code of F5, while the image has to hold the USB usage 0x3E. The
    // check of that byte below fails if the code is copied without translation.
    profile.buttons[2] = {2, ButtonFunction::SingleKey, 0x74, ButtonFunction::ScrollClick};
    ASSERT_TRUE(SaveProfile(profile, folder / "s.profile"));

    const test::ProcessResult result = Ctl({"image", folder / "s.profile", "--slot", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::uint8_t> bytes = ParseHexDump(result.out);
    // Asserted before the fixed offsets below are read. 2048 bytes are 128 dump lines, the last
    // one at offset 07f0.
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(bytes[0], 2) << "slot byte";
    // The explicit length of 7 keeps the NUL in the expected string, so this also checks that the
    // name is terminated: six letters in bytes 1 to 6, then zero in byte 7.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 8), std::string("Sniper\0", 7));
    EXPECT_EQ(bytes[0x65 + 14], 0x02);
    EXPECT_EQ(bytes[0x65 + 15], 0x3E) << "F5";
    // The image begins with the slot, so the record in memory needs the slot that --slot gave
    // before its own image can match byte for byte.
    profile.slot = 2;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), BuildConfigImage(profile).begin()));
}

TEST(Torvikctl, ShowPrintsTheFieldsAsJson) {
    test::TempFolder folder;
    Profile profile;
    // The quotes and the backslash would break the JSON text if they were printed as they are; the
    // check below expects them escaped.
    profile.name = u"Say \"hi\"\\";
    profile.definedModeValue = -5;
    profile.color4 = 0x00FF8000; // blue 0xFF, green 0x80, red 0
    profile.macros[3] = {u"Fire", 16, {{1, 0x41, 0, 100}}};
    ASSERT_TRUE(SaveProfile(profile, folder / "s.profile"));

    const test::ProcessResult result = Ctl({"show", folder / "s.profile"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(R"("name": "Say \"hi\"\\")"));
    EXPECT_THAT(result.out, HasSubstr(R"("definedModeValue": -5)"));
    // Red is the low byte of the stored word, so the text reads it from the low end: 00, 80, ff.
    EXPECT_THAT(result.out, HasSubstr(R"("color4": "#0080ff")"));
    // Nothing above sets this field or button 5, so these two checks pin the defaults of a new
    // Profile.
    EXPECT_THAT(result.out, HasSubstr(R"("dpi3X": 7000)"));
    EXPECT_THAT(result.out,
                HasSubstr(R"({"index": 5, "function": 7, "functionName": "DpiRoll", "param": 0})"));
    EXPECT_THAT(result.out, HasSubstr(R"({"kind": 1, "code": 65, "state": 0, "delay": 100})"));
}

TEST(Torvikctl, ShowAndExportPrintTheProfileDocument) {
    const std::string fixture = test::DataFile("profiles/unknown-functions.profile");
    const test::ProcessResult shown = Ctl({"show", fixture, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // The document is the same with and without --json, and export without an output path sends
    // that same text to stdout.
    EXPECT_EQ(Ctl({"show", fixture}).out, shown.out);
    const test::ProcessResult exported = Ctl({"export", fixture});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, shown.out);
    EXPECT_EQ(exported.err, "");

    const QJsonObject document =
        QJsonDocument::fromJson(QByteArray::fromStdString(shown.out)).object();
    // Every field the file stores, and nothing else.
    const QStringList numbers = {
        "format",      "enabled",         "reservedWord",   "reportInterval", "doubleClickValue",
        "scrollLines", "scrollByLines",   "scrollByPage",   "accelerationOn", "separateXY",
        "definedMode", "dpiLevelByte",    "dpi1X",          "dpi1Y",          "dpi2X",
        "dpi2Y",       "dpi3X",           "dpi3Y",          "pointerSpeed",   "definedModeValue",
        "angleSnap",   "liftOffDistance", "surfaceQuality", "ledMode",        "ledEffect"};
    const QStringList texts = {"name", "color1", "color2", "color3", "color4"};
    for (const QString& key : numbers) {
        // A missing key gives an undefined value, so the type check also catches a field that is
        // absent.
        EXPECT_TRUE(document.value(key).isDouble()) << key.toStdString();
    }
    for (const QString& key : texts) {
        EXPECT_TRUE(document.value(key).isString()) << key.toStdString();
    }
    // 25 numbers, 5 texts and the 2 arrays make 32 keys. As the loops above prove the listed ones
    // present, an equal count rules out an extra key.
    EXPECT_EQ(document.size(), numbers.size() + texts.size() + 2) << "and buttons, macros";
    EXPECT_EQ(document.value("format"), QJsonValue(1));
    EXPECT_EQ(document.value("name"), QJsonValue("Profile1"));
    EXPECT_EQ(document.value("color1"), QJsonValue("#c9ff00"));
    const QJsonArray buttons = document.value("buttons").toArray();
    ASSERT_EQ(buttons.size(), kBindingCount);
    // Whole objects are compared, so an additional key fails like a wrong value. For button 4
    // below, that is what shows functionName to be left out.
    EXPECT_EQ(buttons[3].toObject(),
              (QJsonObject{
                  {"index", 3}, {"function", 32}, {"functionName", "DpiShift"}, {"param", 4660}}));
    EXPECT_EQ(buttons[4].toObject(), (QJsonObject{{"index", 4}, {"function", 255}, {"param", 0}}))
        << "a code without a name travels as its number";
    const QJsonArray macros = document.value("macros").toArray();
    ASSERT_EQ(macros.size(), kBindingCount);
    // keys() returns the names sorted, so the expected list is alphabetical and says nothing about
    // the printed order.
    EXPECT_EQ(macros[0].toObject().keys(), (QStringList{"events", "id", "name"}));
}

TEST(Torvikctl, ExportedProfilesImportToTheSameFile) {
    test::TempFolder folder;
    // The second fixture holds function codes without a name, so the round trip also shows that
    // such codes survive the way through JSON down to the byte.
    for (const char* name : {"default1.profile", "unknown-functions.profile"}) {
        const std::string fixture = test::DataFile(std::string("profiles/") + name);
        const test::ProcessResult exported = Ctl({"export", fixture, folder / "p.json"});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        // With an output path the document goes to the file, and an export that has nothing to
        // warn of prints nothing on either stream.
        EXPECT_EQ(exported.out + exported.err, "");
        const test::ProcessResult imported =
            Ctl({"import", folder / "p.json", folder / "p.profile"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(test::ReadBytes(folder / "p.profile"), test::ReadBytes(fixture)) << name;
    }

    // What a document leaves out comes from the slot's defaults.
    std::ofstream(folder / "short.json") << R"({"format": 1, "dpi1X": 800})";
    ASSERT_EQ(Ctl({"import", folder / "short.json", folder / "s.profile", "--slot", "3"}).exitCode,
              0);
    Profile expected = CreateProfileRecord(3, "");
    expected.dpi1X = 800;
    expected.filePath = folder / "s.profile";
    // Starting from a copy makes whatever a load leaves alone compare equal. The wrong name then
    // makes the comparison fail unless the load really fills in the record.
    Profile loaded = expected;
    loaded.name = u"not read";
    ASSERT_TRUE(LoadProfile(expected.filePath, loaded));
    EXPECT_EQ(loaded, expected);
}

TEST(Torvikctl, ExportWarnsOfValuesAnImportWouldRefuse) {
    test::TempFolder folder;
    Profile profile;
    profile.reportInterval = 3; // only a foreign file holds it
    ASSERT_TRUE(SaveProfile(profile, folder / "odd.profile"));
    const test::ProcessResult exported = Ctl({"export", folder / "odd.profile", folder / "o.json"});
    // A warning is not a failure: the exit code stays 0 and the document is still written. The
    // warning is compared whole, so a second line on stderr would fail the test.
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.err, "torvikctl: warning: the JSON document of " + folder / "odd.profile" +
                                " will not import as it is: an import refuses it "
                                "(.reportInterval: is 3; it must be one of 1, 2, 4, 8)\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "o.json"));
}

// Each bad document: exit 1, one line naming the file and the field, the JSON object with the
// field's path, and the output file as it was.
TEST(Torvikctl, ImportOfABadDocumentNamesTheFieldAndWritesNothing) {
    test::TempFolder folder;
    const std::string good = Ctl({"show", test::DataFile("profiles/default1.profile")}).out;
    // The document with the first `from` after `after` replaced.
    const auto edited = [](std::string text, const std::string& from, const std::string& to,
                           std::size_t after = 0) {
        // A `from` that is not in the text is reported first; replace() then throws on npos, so
        // the test cannot go on with an unedited document.
        const std::size_t at = text.find(from, after);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const auto events = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += std::string(i == 0 ? "" : ", ") +
                    R"({"kind": 1, "code": 65, "state": 0, "delay": 1})";
        }
        return R"("events": [)" + list + "]";
    };
    // Buttons 1 and 2 become macro buttons whose copies (id 0) hold 100 and 65 events.
    std::string tooMany = good;
    // Macro 2 is filled before macro 1 because the search counts empty event lists. Filling macro
    // 1 first would remove one of them, and the third empty list would then belong to macro 3.
    for (const auto& [macro, count] : {std::pair{2, 65}, std::pair{1, 100}}) {
        std::size_t at = 0;
        for (int i = 0; i <= macro; ++i) {
            // Searching from at + 1 steps past the previous match; for macro 2 the loop runs three
            // times and ends at the third empty list.
            at = tooMany.find(R"("events": [])", i == 0 ? 0 : at + 1);
        }
        tooMany.replace(at, std::string(R"("events": [])").size(), events(count));
    }
    // The function's name is removed together with its old number, so the object does not number
    // one function and name another.
    tooMany =
        edited(tooMany, R"("function": 1, "functionName": "RightClick")", R"("function": 14)");
    tooMany =
        edited(tooMany, R"("function": 2, "functionName": "ScrollClick")", R"("function": 14)");
    struct Case {
        const char* what;
        std::string document;
        // Empty when the failure concerns the file as a whole; `check` then expects no path in the
        // message and no "path" key in the object.
        std::string path;
        std::string message;
    };
    // The first three documents differ from the good one in a single value, so the reported path
    // has to be that value's. In the event case 100 + 65 = 165 exceeds 164 by one, and the sum
    // passes the limit at macro 2, which is the one the path names.
    const Case cases[] = {
        {"wrong type", edited(good, R"("scrollLines": 2)", R"("scrollLines": "2")"), ".scrollLines",
         "must be a number"},
        {"out of range", edited(good, R"("pointerSpeed": 5)", R"("pointerSpeed": 11)"),
         ".pointerSpeed", "is 11; it must be from 1 to 10"},
        {"unknown function name",
         edited(good, R"("functionName": "Back")", R"("functionName": "Bak")"),
         ".buttons[4].functionName", "unknown function name \"Bak\""},
        {"too many events", tooMany, ".macros[2].events",
         "the macro buttons send 165 macro events; the mouse takes at most 164"},
        {"truncated file", good.substr(0, good.size() - 40), "", "not a JSON document"},
        {"not JSON", "PK\x03\x04 profile.zip", "", "not a JSON document"},
    };
    const std::string out = folder / "out.profile";
    // The output exists beforehand and is made for slot 4, while the documents derive from
    // default1.profile, so a write despite the error can show up in the bytes.
    ASSERT_EQ(Ctl({"new-profile", out, "--slot", "4"}).exitCode, 0);
    const std::vector<std::uint8_t> before = test::ReadBytes(out);
    // Imports `in` twice: over the existing file, whose bytes must not change, and to a new path,
    // where no file may appear. The first run has --json, so the error is expected both as a line
    // on stderr and as an object on stdout.
    const auto check = [&](const std::string& what, const std::string& in, const std::string& path,
                           const std::string& message) {
        const test::ProcessResult result = Ctl({"import", in, out, "--json"});
        EXPECT_EQ(result.exitCode, 1) << what;
        EXPECT_THAT(result.err, HasSubstr("torvikctl: nothing written: " + in + ": " +
                                          (path.empty() ? "" : path + ": ") + message))
            << what;
        // The first newline being the last character means exactly one line. With empty output
        // both sides would be npos and compare equal; the substring check above rules that case
        // out.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << what << ": one line";
        std::vector<std::pair<const char*, QJsonValue::Type>> keys = {{"error", QJsonValue::String},
                                                                      {"code", QJsonValue::Double}};
        if (!path.empty()) {
            keys.push_back({"path", QJsonValue::String});
        }
        const QJsonObject error = test::ExpectJsonObject(result.out, keys);
        // Without a "path" key, value() is undefined and converts to an empty string, which
        // matches the empty path of a whole-file error.
        EXPECT_EQ(error.value("path").toString().toStdString(), path) << what;
        EXPECT_EQ(error.value("code"), QJsonValue(1)) << what;
        EXPECT_EQ(test::ReadBytes(out), before) << what << ": the file is as it was";
        EXPECT_EQ(Ctl({"import", in, folder / "fresh.profile"}).exitCode, 1) << what;
        EXPECT_FALSE(std::filesystem::exists(folder / "fresh.profile")) << what;
    };
    for (const Case& c : cases) {
        const std::string in = folder / "in.json";
        // The temporary stream is closed at the end of this statement, so the document is on disk
        // before the program reads it. Truncating matters because the cases share one file name.
        std::ofstream(in, std::ios::trunc) << c.document;
        check(c.what, in, c.path, c.message);
    }
    const std::string huge = folder / "huge.json";
    std::ofstream(huge) << good;
    // One byte over 16 MiB: 16 * 1024 * 1024 + 1 = 16777217, the number in the message. The
    // padding would also spoil the JSON, so the message shows that the size is judged first.
    std::filesystem::resize_file(huge, 16 * 1024 * 1024 + 1);
    check("huge file", huge, "", "damaged: 16777217 bytes, larger than such a file can be");
}

TEST(Torvikctl, FailuresWithJsonAddAnObjectToTheirLine) {
    test::TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    };
    // The object is expected even where --json cannot be taken as a normal option: after an
    // unknown command, and for image, which refuses the option itself.
    const Case cases[] = {
        {{"frobnicate", "--json"}, 2, "unknown command 'frobnicate'"},
        {{"show", "--json"}, 2, "missing argument"},
        {{"image", "a", "--json"}, 2, "unknown option --json"},
        {{"info", "--json", "--device"}, 2, "--device needs a value"},
        {{"show", folder / "missing.profile", "--json"},
         1,
         "cannot read " + folder / "missing.profile" + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const test::ProcessResult result = Ctl(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.error;
        EXPECT_THAT(result.err, HasSubstr(c.error));
        const QJsonObject error = test::ExpectJsonObject(
            result.out, {{"error", QJsonValue::String}, {"code", QJsonValue::Double}});
        // The object holds the bare message and is compared exactly, while the line on stderr only
        // has to contain it.
        EXPECT_EQ(error.value("error").toString().toStdString(), c.error);
        EXPECT_EQ(error.value("code"), QJsonValue(c.exitCode)) << c.error;
    }
}

TEST(Torvikctl, ErrorsGiveOneLineAndTheirExitCode) {
    test::TempFolder folder;
    test::WriteBytes(folder / "file", {1});
    // Opening a pipe that has no writer blocks, and reading /dev/zero never ends. The program has
    // to refuse both by file type instead of trying to read them.
    ASSERT_EQ(::mkfifo((folder / "pipe.profile").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.profile");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 stands for a wrong command line and 1 for a file that could not be used. The
    // name "a" is never created here, so the cases with it also show that the arguments are judged
    // before the file. show has no --slot and calls it unknown, whereas new-profile knows it and
    // misses its value.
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
        // Without --json an error leaves stdout empty, so a caller that reads it gets no half
        // result.
        EXPECT_TRUE(result.out.empty()) << c.message;
    }
}

TEST(Torvikctl, SwitchingRulesThatAreAPipeAreRefusedAtOnce) {
    test::TempFolder config;
    // The program looks for its rules below this folder, so the pipe made here takes the place of
    // switching.conf.
    const test::ScopedEnv env("XDG_CONFIG_HOME", config.str().c_str());
    std::filesystem::create_directories(config / "Velmor/TORVIK");
    ASSERT_EQ(::mkfifo((config / "Velmor/TORVIK/switching.conf").c_str(), 0600), 0);
    const test::ProcessResult result = Ctl({"switching", "list"});
    // A program that blocked on opening the pipe would be ended by the time limit, and this check
    // tells that apart from an ordinary failure.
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
    // Both files have to exist before the cases run: the rule for firefox gives `remove` something
    // to remove, and old.profile is overwritten by two cases and read by the export.
    ASSERT_EQ(Ctl({"switching", "add", "firefox", "2"}).exitCode, 0);
    ASSERT_EQ(Ctl({"new-profile", folder / "old.profile"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        bool smallFiles; // every file the command writes is cut at a few bytes
        std::string path;
        std::string reason;
    };
    // The cases share old.profile and the rules file. That works in sequence because a failed
    // write must leave them as they were. The reasons are the system's texts for a path through a
    // regular file, a target that is a folder, and a file over the size limit.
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
        {{"export", folder / "old.profile", folder / "file/x.json"},
         false,
         folder / "file/x.json",
         "Not a directory"},
        {{"import", test::DataFile("profiles/default1.json"), folder / "old.profile"},
         true,
         folder / "old.profile",
         "File too large"},
    };
    for (const Case& c : cases) {
        // False for folder.profile and for the paths below "file", which have no earlier bytes to
        // compare.
        const bool existed = std::filesystem::is_regular_file(c.path);
        const std::vector<std::uint8_t> before =
            existed ? test::ReadBytes(c.path) : std::vector<std::uint8_t>();
        test::ProcessResult result;
        if (c.smallFiles) {
            // The limit lives for this block alone, so it covers the run of the program but not
            // the reads and comparisons after it.
            const test::FileSizeLimit limit(16);
            result = Ctl(c.args);
        } else {
            result = Ctl(c.args);
        }
        EXPECT_EQ(result.exitCode, 1) << c.args[0] << " " << c.args[1];
        // Compared whole, so an additional line on stderr fails as well.
        EXPECT_EQ(result.err, "torvikctl: cannot write " + c.path + ": " + c.reason + "\n");
        EXPECT_TRUE(result.out.empty());
        if (existed) {
            EXPECT_EQ(test::ReadBytes(c.path), before) << c.path;
        }
    }
}

TEST(Torvikctl, EveryCommandHasHelp) {
    for (const char* command : {"image", "show", "export", "import", "new-profile", "info",
                                "active", "select", "write", "apply", "surface", "switching"}) {
        // Help is a success: it goes to stdout with exit code 0, and no file argument is needed
        // even by commands that otherwise require one. A new command has to be added to this list
        // by hand.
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
        // The name and the version have to be the whole output, the same form for both programs.
        EXPECT_EQ(result.out, name + " " + kProgramVersion + "\n");
    }
}

} // namespace
