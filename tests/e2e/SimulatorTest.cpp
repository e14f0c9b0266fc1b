// torvikctl against a running torvik-sim: both real processes, talking over the simulator's
// socket exactly as they do for a user.
#include "JsonShape.h"
#include "Process.h"
#include "TestFiles.h"
#include "Watching.h"
#include "profiles/ProfileFile.h"

#include <QJsonArray>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace torvik;
using testing::HasSubstr;

namespace {

// One request or answer in the simulator's trace. The text "12.5 set 0x60 cmd=0x04 slot=2" becomes
// ms 12.5, direction "set", reportId "0x60" and the fields cmd and slot, whose values stay text.
struct TraceLine {
    double ms = 0;
    std::string direction; // "set" or "get"
    std::string reportId;  // "0x60", "0x61"
    std::map<std::string, std::string> fields;

    // A missing field reads as empty, so a comparison with an expected value fails with a message
    // instead of throwing.
    std::string Field(const std::string& name) const {
        const auto it = fields.find(name);
        return it == fields.end() ? "" : it->second;
    }
};

// Reads the whole trace as it stands at the call. The order of the lines is kept, because the
// tests find a request and its answer by index; a file that cannot be opened gives no lines.
std::vector<TraceLine> ReadTrace(const std::string& path) {
    std::vector<TraceLine> lines;
    std::ifstream file(path);
    for (std::string text; std::getline(file, text);) {
        std::istringstream words(text);
        TraceLine line;
        words >> line.ms >> line.direction >> line.reportId;
        for (std::string word; words >> word;) {
            const std::size_t equals = word.find('=');
            // A word without '=' becomes a name with an empty value: substr(0, npos) takes the
            // whole word.
            line.fields[word.substr(0, equals)] =
                equals == std::string::npos ? "" : word.substr(equals + 1);
        }
        lines.push_back(line);
    }
    return lines;
}

// Gives each test a simulator of its own, with socket, trace and state in a temporary folder. A
// test calls Start() first, then acts as the user through Ctl() and as the hand on the simulated
// mouse through SimCtl().
class Simulator : public testing::Test {
protected:
    // Can be called again to restart the simulator on the same trace and state, but the running
    // one has to be stopped first: the new process is launched before the assignment to sim
    // destroys the old object.
    void Start(std::vector<std::string> options = {}) {
        for (const std::string& option : {std::string("--socket"), socket, std::string("--trace"),
                                          trace, std::string("--state"), state}) {
            options.push_back(option);
        }
        // A socket left by an earlier run would make WaitForPath return before the new simulator
        // listens.
        std::filesystem::remove(socket);
        sim = std::make_unique<test::BackgroundProcess>(TORVIK_SIM, options);
        ASSERT_TRUE(test::WaitForPath(socket)) << "torvik-sim did not start";
    }

    // The device option goes in front, so args start with the command or with another global
    // option such as --json.
    test::ProcessResult Ctl(std::vector<std::string> args) {
        args.insert(args.begin(), "--device=sim:" + socket);
        return test::RunProcess(TORVIKCTL, args);
    }
    // Controls the simulator itself through its socket: {"dump", "0"} runs torvik-sim with ctl,
    // the socket, dump and 0.
    test::ProcessResult SimCtl(std::vector<std::string> args) {
        args.insert(args.begin(), {"ctl", socket});
        return test::RunProcess(TORVIK_SIM, args);
    }

    // Five different profiles, the way the program leaves them in its profile folder.
    std::string WriteProfiles() {
        const std::string profiles = folder / "Profiles";
        for (int slot = 0; slot < kSlotCount; ++slot) {
            Profile profile = CreateProfileRecord(slot, profiles);
            // Values that differ by slot let a comparison notice an image in the wrong slot: slot
            // 0 gets 400 and 0xFF00, slot 4 gets 800 and 0x0FF0.
            profile.dpi1X = static_cast<std::int16_t>(400 + 100 * slot);
            profile.color1 = 0x0000FF00u >> slot;
            // A name outside ASCII and a macro, so that text encoding and macro data take part in
            // the tests; the name is checked in both the plain and the JSON output.
            if (slot == 1) {
                profile.name = u"Sniper \u00e9";
                profile.buttons[3] = {3, ButtonFunction::Macro, 16, ButtonFunction::Forward};
                profile.macros[3] = {u"Fire", 16, {{1, 0x41, 0, 100}, {1, 0x41, 1, 10}}};
            }
            if (slot == 4) {
                profile.buttons[2] = {2, ButtonFunction::SingleKey, 0x74,
                                      ButtonFunction::ScrollClick};
            }
            // EXPECT, because ASSERT returns without a value and cannot be used in a function that
            // returns a string.
            EXPECT_TRUE(SaveProfile(profile, profile.filePath));
        }
        return profiles;
    }

    // Declared first because the three paths below are built from it. Members are destroyed in
    // reverse order, so sim, the last one, stops its process before the folder goes.
    test::TempFolder folder;
    const std::string socket = folder / "sim.sock";
    const std::string trace = folder / "trace.txt";
    const std::string state = folder / "state.bin";
    std::unique_ptr<test::BackgroundProcess> sim;
};

TEST_F(Simulator, ApplyWritesTheImagesTorvikctlShowsAndSelectsTheSlot) {
    Start();
    const std::string profiles = WriteProfiles();

    const test::ProcessResult apply = Ctl({"apply", profiles, "--select", "3"});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_THAT(apply.out, HasSubstr("slot 1: Sniper \xC3\xA9"));

    // Compares two independent views of a slot: the image torvikctl makes from the file and the
    // memory the simulator holds after the apply. File names count from 1, so slot 0 belongs to
    // Default1.profile.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string file = profiles + "/Default" + std::to_string(slot + 1) + ".profile";
        const test::ProcessResult image = Ctl({"image", file, "--slot", std::to_string(slot)});
        const test::ProcessResult dump = SimCtl({"dump", std::to_string(slot)});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_EQ(dump.out, image.out) << "slot " << slot;
        EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 128);
    }
    // The selection is checked from both sides, in the simulator's own status and in what
    // torvikctl reads back.
    EXPECT_THAT(SimCtl({"status"}).out, HasSubstr("active 3"));
    EXPECT_EQ(Ctl({"active"}).out, "3\n");
}

TEST_F(Simulator, TraceShowsTheReportsInOrderWithTheirPauses) {
    Start();
    const std::string profiles = WriteProfiles();
    ASSERT_EQ(Ctl({"apply", profiles, "--select", "2"}).exitCode, 0);

    const std::vector<TraceLine> lines = ReadTrace(trace);
    // Per slot: page 0, its answer, page 1, its answer; then the select and its answer.
    ASSERT_EQ(lines.size(), 5u * 4 + 2);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (int page = 0; page < 2; ++page) {
            // Four lines per slot, two per page: slot 3, page 1 has its request at 3 * 4 + 1 * 2 =
            // 14 and its answer at 15.
            const TraceLine& set = lines[slot * 4 + page * 2];
            const TraceLine& get = lines[slot * 4 + page * 2 + 1];
            EXPECT_EQ(set.direction + set.reportId, "set0x61");
            EXPECT_EQ(set.Field("slot"), std::to_string(slot));
            EXPECT_EQ(set.Field("page"), std::to_string(page));
            EXPECT_EQ(get.direction + get.reportId, "get0x60");
            EXPECT_EQ(get.Field("status"), "1");
            EXPECT_GE(get.ms - set.ms, 60.0) << "the mouse needs 60 ms after each page";
        }
    }
    const TraceLine& select = lines[20];
    // Joined into one string so that a single check covers all four parts: "set", "0x60", "0x04"
    // and "2".
    EXPECT_EQ(select.direction + select.reportId + select.Field("cmd") + select.Field("slot"),
              "set0x600x042");
    EXPECT_EQ(lines[21].direction, "get");
    EXPECT_GE(lines[21].ms - select.ms, 1500.0);
}

TEST_F(Simulator, InfoTellsWhetherTheFirmwareIsOutOfDate) {
    // The option takes the version without its point: 392 is shown as 3.92, just below the 3.93
    // that is needed. Old firmware is only reported; the command still succeeds.
    Start({"--firmware", "392"});
    const test::ProcessResult old = Ctl({"info"});
    EXPECT_EQ(old.exitCode, 0) << old.err;
    EXPECT_EQ(old.out, "firmware 3.92 (out of date: 3.93 or later is needed)\n");

    // Changes the version in the running simulator, so the next info has to ask the mouse again to
    // show it.
    ASSERT_EQ(SimCtl({"firmware", "393"}).exitCode, 0);
    EXPECT_EQ(Ctl({"info"}).out, "firmware 3.93\n");
}

TEST_F(Simulator, MouseCommandsPrintOneJsonObjectEach) {
    Start({"--firmware", "392", "--surface", "37"});
    const test::ProcessResult info = Ctl({"info", "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // Qt's JSON has one type for numbers, so whole numbers such as the slot and the level are
    // expected as Double too.
    const QJsonObject firmware =
        test::ExpectJsonObject(info.out, {{"firmware", QJsonValue::String},
                                          {"outOfDate", QJsonValue::Bool},
                                          {"minimumFirmware", QJsonValue::String}});
    EXPECT_EQ(firmware.value("firmware"), QJsonValue("3.92"));
    EXPECT_EQ(firmware.value("outOfDate"), QJsonValue(true));
    EXPECT_EQ(firmware.value("minimumFirmware"), QJsonValue("3.93"));

    ASSERT_EQ(Ctl({"select", "3"}).exitCode, 0);
    // Here --json stands before the command and elsewhere after it; both places have to work.
    const test::ProcessResult active = Ctl({"--json", "active"});
    ASSERT_EQ(active.exitCode, 0) << active.err;
    const QJsonObject slot = test::ExpectJsonObject(
        active.out, {{"slot", QJsonValue::Double}, {"profile", QJsonValue::Double}});
    EXPECT_EQ(slot.value("slot"), QJsonValue(3));
    // Profiles count from 1 and slots from 0, so slot 3 holds profile 4.
    EXPECT_EQ(slot.value("profile"), QJsonValue(4));

    const test::ProcessResult surface = Ctl({"surface", "--seconds", "0", "--json"});
    ASSERT_EQ(surface.exitCode, 0) << surface.err;
    const QJsonObject quality = test::ExpectJsonObject(
        surface.out, {{"quality", QJsonValue::Double}, {"level", QJsonValue::Double}});
    EXPECT_EQ(quality.value("quality"), QJsonValue(37));
    EXPECT_EQ(quality.value("level"), QJsonValue(7));

    ASSERT_EQ(SimCtl({"unplug"}).exitCode, 0);
    const test::ProcessResult absent = Ctl({"info", "--json"});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.err,
              "torvikctl: TORVIK mouse not found (no plugged-in simulator at " + socket + ")\n");
    // A failing command still prints its JSON object on standard output, next to the plain message
    // on standard error. The error key holds that message without the "torvikctl: " prefix and the
    // line end, and code equals the exit code.
    const QJsonObject error = test::ExpectJsonObject(
        absent.out, {{"error", QJsonValue::String}, {"code", QJsonValue::Double}});
    EXPECT_EQ("torvikctl: " + error.value("error").toString().toStdString() + "\n", absent.err);
    EXPECT_EQ(error.value("code"), QJsonValue(1));
}

TEST_F(Simulator, ApplyWithJsonPrintsEverySlotInOneObject) {
    Start();
    const std::string profiles = WriteProfiles();
    const test::ProcessResult applied = Ctl({"apply", profiles, "--select", "3", "--json"});
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    const QJsonObject result = test::ExpectJsonObject(
        applied.out, {{"slots", QJsonValue::Array}, {"active", QJsonValue::Double}});
    EXPECT_EQ(result.value("active"), QJsonValue(3));
    const QJsonArray perSlot = result.value("slots").toArray();
    ASSERT_EQ(perSlot.size(), kSlotCount);
    // Compares the whole object, so an additional key in a slot's entry fails as well.
    EXPECT_EQ(perSlot[1].toObject(),
              (QJsonObject{{"slot", 1}, {"name", "Sniper \u00e9"}, {"written", true}}));

    // A slot the mouse refuses: the result says which and why, with the error's keys.
    Profile crowded = CreateProfileRecord(2, profiles);
    // Fills every button with a macro of 28 events. Together they make the 168 of the message
    // below, 4 more than the 164 the mouse takes.
    for (int k = 0; k < kMouseButtonCount; ++k) {
        crowded.buttons[k] = {static_cast<std::uint8_t>(k), ButtonFunction::Macro, 20, 0};
        crowded.macros[k] = {u"Long", 20, std::vector<CMacroEvent>(28, CMacroEvent{1, 0x41, 0, 1})};
    }
    // The record for slot 2 carries the path WriteProfiles() used for that slot, so this replaces
    // the good profile and leaves the other four as they were.
    ASSERT_TRUE(SaveProfile(crowded, crowded.filePath));
    const test::ProcessResult partly = Ctl({"apply", profiles, "--json"});
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_THAT(partly.err, HasSubstr("torvikctl: slot 2 not written: too many macro events"));
    // A partial failure keeps the keys of a success and adds error and code; the refused slot is
    // found at its own index in slots.
    const QJsonObject failed = test::ExpectJsonObject(partly.out, {{"slots", QJsonValue::Array},
                                                                   {"active", QJsonValue::Double},
                                                                   {"error", QJsonValue::String},
                                                                   {"code", QJsonValue::Double}});
    EXPECT_EQ(failed.value("error"), QJsonValue("not every profile reached the mouse"));
    const QJsonObject refused = failed.value("slots").toArray()[2].toObject();
    EXPECT_EQ(refused.value("written"), QJsonValue(false));
    EXPECT_THAT(refused.value("reason").toString().toStdString(),
                HasSubstr("hold 168, the mouse takes at most 164"));
}

TEST_F(Simulator, BusyAnswersAndRetriedErrorsAreRidOut) {
    Start();
    // The simulator answers busy at first; the select has to get through all the same, and the
    // loop below relies on its slot 4.
    ASSERT_EQ(SimCtl({"busy", "3"}).exitCode, 0);
    EXPECT_EQ(Ctl({"select", "4"}).exitCode, 0);
    for (const char* kind :
         {"not-ready", "crc", "write-fault", "invalid-parameter", "function-failed"}) {
        // Two failures in a row of each of these kinds must stay within what torvikctl retries.
        // The output is checked too, so a retry has to end with the right answer and not just with
        // exit code 0.
        ASSERT_EQ(SimCtl({"fail", "2", kind}).exitCode, 0) << kind;
        const test::ProcessResult active = Ctl({"active"});
        EXPECT_EQ(active.exitCode, 0) << kind << ": " << active.err;
        EXPECT_EQ(active.out, "4\n") << kind;
    }
}

TEST_F(Simulator, FinalErrorsFailTheCommandWithAClearMessage) {
    Start();
    for (const char* kind : {"access-denied", "no-device", "other"}) {
        // A single failure is enough here: if torvikctl retried these kinds, the second try would
        // succeed and the exit code would be 0. It also leaves no failure over for the next kind.
        ASSERT_EQ(SimCtl({"fail", "1", kind}).exitCode, 0) << kind;
        const test::ProcessResult info = Ctl({"info"});
        EXPECT_EQ(info.exitCode, 1) << kind;
        EXPECT_EQ(info.err, "torvikctl: communication with the mouse failed while reading the "
                            "firmware version (" +
                                std::string(kind) + ")\n");
    }
}

TEST_F(Simulator, UnplugBetweenThePagesFailsTheWriteAndTouchesNoFile) {
    Start();
    const std::string profiles = WriteProfiles();
    const std::string file = profiles + "/Default2.profile";
    // Taken before the write, to show afterwards that a failed write leaves the profile file as it
    // was, byte for byte.
    const std::vector<std::uint8_t> before = test::ReadBytes(file);

    // Page 0 and its answer go through, then the mouse is gone.
    ASSERT_EQ(SimCtl({"unplug-after", "2"}).exitCode, 0);
    const test::ProcessResult write = Ctl({"write", "1", file});
    EXPECT_FALSE(write.timedOut);
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err,
              "torvikctl: communication with the mouse failed while writing slot 1 (no-device)\n");
    // The mouse is gone for good, so the command has to give up soon instead of waiting for it.
    EXPECT_LT(write.elapsed, std::chrono::seconds(5));
    EXPECT_EQ(test::ReadBytes(file), before);
    // Only the mouse is unplugged; the simulator process still runs and answers on its socket.
    EXPECT_THAT(SimCtl({"status"}).out, HasSubstr("plugged no"));

    // A command that starts without a mouse reports that none was found, unlike the write above,
    // which lost it on the way.
    const test::ProcessResult absent = Ctl({"info"});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_THAT(absent.err, HasSubstr("TORVIK mouse not found"));
}

TEST_F(Simulator, TooManyMacroEventsAreRefusedBeforeAnythingIsSent) {
    Start();
    Profile profile;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        profile.buttons[k] = {static_cast<std::uint8_t>(k), ButtonFunction::Macro, 20, 0};
        profile.macros[k] = {u"Long", 20, std::vector<CMacroEvent>(28, CMacroEvent{1, 0x41, 0, 1})};
    }
    ASSERT_TRUE(SaveProfile(profile, folder / "long.profile"));
    const test::ProcessResult write = Ctl({"write", "0", folder / "long.profile"});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_THAT(write.err, HasSubstr("too many macro events"));
    EXPECT_THAT(write.err, HasSubstr("hold 168, the mouse takes at most 164"));
    // Not even page 0 may be sent: a refusal halfway would leave the slot with a mix of old and
    // new data.
    EXPECT_TRUE(ReadTrace(trace).empty());
}

TEST_F(Simulator, MouseKeepsItsMemoryAcrossRestarts) {
    Start();
    const std::string profiles = WriteProfiles();
    ASSERT_EQ(Ctl({"apply", profiles, "--select", "1"}).exitCode, 0);
    // Slot 4 has a button of its own from WriteProfiles(), so the dump differs from that of a slot
    // with plain defaults.
    const std::string dump = SimCtl({"dump", "4"}).out;
    // The first simulator has to be gone before the second starts, as both use the same socket,
    // trace and state file.
    sim->Stop();

    Start();
    EXPECT_EQ(SimCtl({"dump", "4"}).out, dump);
    EXPECT_EQ(Ctl({"active"}).out, "1\n");
}

TEST_F(Simulator, NoMouseAndBadDeviceOptions) {
    Start({"--unplugged"});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 means the mouse was not reached, 2 that the arguments are wrong. The last case
    // names an unplugged mouse and still expects 2, so the slot number is checked before the mouse
    // is looked for.
    const Case cases[] = {
        {{"--device=sim:" + socket, "info"}, 1, "TORVIK mouse not found"},
        {{"info", "--device", "sim:" + (folder / "nobody.sock")}, 1, "TORVIK mouse not found"},
        {{"--device", "usb", "info"}, 2, "--device takes hidraw, hidraw:NODE or sim:PATH"},
        {{"--device"}, 2, "--device needs a value"},
        {{"--device=sim:" + socket, "select", "5"}, 2, "a slot is a number from 0 to 4"},
    };
    for (const Case& c : cases) {
        // Runs torvikctl directly, because Ctl() would put a valid --device in front of the
        // options under test.
        const test::ProcessResult result = test::RunProcess(TORVIKCTL, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // Plugging in the mouse of the same simulator is enough for the next command to find it.
    ASSERT_EQ(SimCtl({"plug"}).exitCode, 0);
    EXPECT_EQ(Ctl({"info"}).exitCode, 0);
}

TEST_F(Simulator, SurfaceAnalysisPrintsTheQualityAndItsLevel) {
    Start({"--surface", "37"});
    const test::ProcessResult surface = Ctl({"surface", "--seconds", "0"});
    EXPECT_EQ(surface.exitCode, 0) << surface.err;
    EXPECT_EQ(surface.out, "quality 37 level 7\n");
}

// The commands that talk to the mouse, each one way.
std::vector<std::vector<std::string>> MouseCommands(const std::string& profiles) {
    // The tests label results by position in this list, and one adds up the trace lines of its
    // commands, so a new entry here changes that sum.
    return {{"info"},
            {"active"},
            {"select", "2"},
            {"write", "1", profiles + "/Default2.profile"},
            {"apply", profiles, "--select", "3"},
            {"surface", "--seconds", "0"}};
}

// The analysis a torvikctl surface started, as it shows in the trace: the index of its start's
// request, or -1 when none came in time.
int WaitForAnalysisStart(const std::string& trace) {
    // The sub field tells the two requests of an analysis apart: 0x01 starts it, 0x02 reads its
    // result.
    return test::WaitForLine(trace, 0, {"set 0x60 cmd=0x05 sub=0x01"}, std::chrono::seconds(10));
}

TEST_F(Simulator, CommandsDuringAnotherProgramsSurfaceAnalysisWaitForItsRead) {
    Start({"--surface", "37"});
    const std::string profiles = WriteProfiles();
    auto analysis = std::async(std::launch::async, [&] {
        return Ctl({"surface", "--seconds", "2"});
    });
    // The other commands may only start once the analysis has, or they could reach the mouse
    // before it. If this fails, the future's destructor waits for its thread, so the fixture
    // outlives it.
    const int start = WaitForAnalysisStart(trace);
    ASSERT_GE(start, 0) << "the analysis did not start";

    std::vector<std::future<test::ProcessResult>> commands;
    for (const std::vector<std::string>& args : MouseCommands(profiles)) {
        // args is copied because the list it refers to is gone after the loop, while the thread
        // may still be running.
        commands.push_back(std::async(std::launch::async, [&, args] { return Ctl(args); }));
    }
    const test::ProcessResult measured = analysis.get();
    EXPECT_EQ(measured.exitCode, 0) << measured.err;
    EXPECT_EQ(measured.out, "quality 37 level 7\n");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const test::ProcessResult result = commands[i].get();
        EXPECT_EQ(result.exitCode, 0) << MouseCommands(profiles)[i][0] << ": " << result.err;
    }

    // Nothing came between the analysis' start (and its answer) and its read.
    const std::vector<TraceLine> lines = ReadTrace(trace);
    // The analysis' start, its answer and its read have to be neighbours: start, start + 1 and
    // start + 2.
    ASSERT_GT(lines.size(), static_cast<std::size_t>(start + 2));
    const TraceLine& read = lines[start + 2];
    EXPECT_EQ(read.direction + read.reportId + read.Field("cmd") + read.Field("sub"),
              "set0x600x050x02")
        << test::Tail(trace, static_cast<std::size_t>(start));
    // Then each command's requests with their answers: 2 for info, active and select, 4 for the
    // write and the second analysis, 22 for the apply.
    EXPECT_EQ(lines.size(), 4u + 2 + 2 + 2 + 4 + 22 + 4);
}

TEST_F(Simulator, AnAnalysisHeldLongerThanCommandsWaitIsToldAndOneWhoseProgramDiedHoldsNothing) {
    Start();
    const std::string profiles = WriteProfiles();
    // 600 s is far longer than any command waits. It runs as a background process so that it can
    // be killed in the middle of the analysis.
    test::BackgroundProcess analysis(TORVIKCTL,
                                     {"--device=sim:" + socket, "surface", "--seconds", "600"});
    ASSERT_GE(WaitForAnalysisStart(trace), 0) << "the analysis did not start";
    const std::size_t before = ReadTrace(trace).size();

    std::vector<std::future<test::ProcessResult>> commands;
    for (const std::vector<std::string>& args : MouseCommands(profiles)) {
        commands.push_back(std::async(std::launch::async, [&, args] { return Ctl(args); }));
    }
    // The commands run side by side, so the loop takes about as long as one wait. RunProcess
    // measures elapsed for each on its own, whatever the order they are collected in.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(MouseCommands(profiles)[i][0]);
        const test::ProcessResult result = commands[i].get();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "torvikctl: the mouse is measuring its surface for another program; "
                              "try again once that analysis is done\n");
        EXPECT_GE(result.elapsed, std::chrono::seconds(15)) << "waited for the analysis first";
        // A second wait would end past 30 s; all below is a slow start under load.
        EXPECT_LT(result.elapsed, std::chrono::seconds(29)) << "and only once";
    }
    EXPECT_EQ(ReadTrace(trace).size(), before) << "nothing reached the measuring mouse";

    // A program killed in the middle of its analysis leaves no claim behind.
    analysis.Stop(SIGKILL);
    // Stop() returns only after the killed process has been reaped, so this command starts with no
    // analysis program left. The 14 s below lie under the 15 s a command waits for a held mouse,
    // so passing means it did not wait that out.
    const test::ProcessResult info = Ctl({"info"});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_LT(info.elapsed, std::chrono::seconds(14)) << "it waited for a claim nobody holds";
}

} // namespace
