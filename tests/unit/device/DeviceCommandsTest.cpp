/*
 * Checks the device commands against a scripted mouse and a fake clock. A test loads outcomes with
 * Restart, runs a command over the link, then compares the reports the device recorded, the pauses
 * the clock recorded and the value read out. kCommands lists five commands with their request,
 * pause and answer, and the tests that hold for all of them loop over it through the Run
 * functions, which give the commands one signature. The remaining tests cover claims on the mouse,
 * firmware version text, surface quality levels and the upload of a profile image in two pages.
 */
#include "device/DeviceCommands.h"

#include "ImageTestSupport.h"
#include "LinkTestSupport.h"

#include <clocale>
#include <gtest/gtest.h>
#include <iomanip>
#include <locale>
#include <sstream>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

// Must fit in a byte, since some Run functions narrow it to uint8_t and back, and must differ from
// the values kCommands expects to be read out, or an unwanted write would go unnoticed.
constexpr int kUntouched = 77;

// Also the buffer each read is expected to start from: the report ID in byte 0 and zeros after it,
// with nothing left over from the request.
Bytes EmptyAnswer() {
    Bytes answer(CommandReport::Size, 0);
    answer[0] = CommandReport::Id;
    return answer;
}

Bytes CommandRequest(std::uint8_t command, std::uint8_t subCommand, std::uint8_t argument) {
    Bytes request = EmptyAnswer();
    request[1] = command;
    request[2] = subCommand;
    request[5] = argument;
    return request;
}

// Each runs one command; out carries in and out what the command reads, as an int.
std::uint8_t RunReadDeviceInfo(DeviceLink& link, int& out) {
    // Casting the caller's value in and the result back out lets a command that writes nothing
    // leave out as it was.
    auto version = static_cast<std::uint16_t>(out);
    const std::uint8_t status = ReadDeviceInfo(link, version);
    out = version;
    return status;
}
std::uint8_t RunReadActiveProfile(DeviceLink& link, int& out) {
    auto slot = static_cast<std::uint8_t>(out);
    const std::uint8_t status = ReadActiveProfile(link, slot);
    out = slot;
    return status;
}
std::uint8_t RunSelectProfile(DeviceLink& link, int&) {
    // The fixed slot has to match the argument byte of the SelectProfile row in kCommands.
    return SelectProfile(link, 3);
}
std::uint8_t RunStartSurfaceAnalysis(DeviceLink& link, int&) {
    return StartSurfaceAnalysis(link);
}
std::uint8_t RunReadSurfaceAnalysis(DeviceLink& link, int& out) {
    auto value = static_cast<std::uint8_t>(out);
    const std::uint8_t status = ReadSurfaceAnalysis(link, value);
    out = value;
    return status;
}

struct CommandCase {
    const char* name;
    Bytes request; // bytes 1, 2 and 5
    milliseconds pause;
    Bytes result; // answer bytes from offset 16
    int expected; // what the command reads out; kUntouched for none
    std::uint8_t (*run)(DeviceLink&, int&);
};

// The version comes low byte first: {0x89, 0x01} is 0x0189, or 393. The order of the rows matters,
// because ShortAnswersCarryingWhatTheCommandReads pairs them by index with its own list of
// lengths.
const CommandCase kCommands[] = {
    {"ReadDeviceInfo", {0x02, 0, 0}, 50ms, {0x89, 0x01}, 393, RunReadDeviceInfo},
    {"ReadActiveProfile", {0x03, 0, 0}, 10ms, {4}, 4, RunReadActiveProfile},
    {"SelectProfile", {0x04, 0, 3}, 1500ms, {}, kUntouched, RunSelectProfile},
    {"StartSurfaceAnalysis", {0x05, 1, 0}, 10ms, {}, kUntouched, RunStartSurfaceAnalysis},
    {"ReadSurfaceAnalysis", {0x05, 2, 0}, 10ms, {200}, 200, RunReadSurfaceAnalysis},
};

class DeviceCommandsTest : public ScriptedLinkTest {
protected:
    // Clears the recorded calls and sleeps so that the counts cover one run only.
    void Restart(std::vector<Outcome> script) {
        device.calls.clear();
        clock.sleeps.clear();
        device.Script(std::move(script));
    }
};

TEST_F(DeviceCommandsTest, RequestPauseAndAnswer) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        Restart({Ok(), Answer(CommandReport::StatusDone, c.result)});
        int out = kUntouched;
        EXPECT_EQ(c.run(link, out), CommandStatus::Done);
        EXPECT_EQ(out, c.expected);
        ASSERT_EQ(device.calls.size(), 2u);
        EXPECT_FALSE(device.calls[0].get);
        EXPECT_EQ(device.calls[0].received,
                  CommandRequest(c.request[0], c.request[1], c.request[2]));
        EXPECT_TRUE(device.calls[1].get);
        EXPECT_EQ(device.calls[1].received, EmptyAnswer());
        EXPECT_EQ(clock.sleeps, Pauses{c.pause});
    }
}

TEST_F(DeviceCommandsTest, FailedSendOrReadGivesThree) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        Restart({Fail(TransportError::AccessDenied)});
        int out = kUntouched;
        EXPECT_EQ(c.run(link, out), CommandStatus::Failed);
        EXPECT_EQ(device.calls.size(), 1u) << "no read after a failed send";
        EXPECT_TRUE(clock.sleeps.empty());

        Restart({Ok(), Fail(TransportError::AccessDenied)});
        EXPECT_EQ(c.run(link, out), CommandStatus::Failed);
        EXPECT_EQ(clock.sleeps, Pauses{c.pause});
        EXPECT_EQ(out, kUntouched);
    }
}

TEST_F(DeviceCommandsTest, ClosedLinkFailsEveryCommand) {
    link.CloseDevice();
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        int out = kUntouched;
        EXPECT_EQ(c.run(link, out), CommandStatus::Failed);
        EXPECT_EQ(out, kUntouched);
    }
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(clock.sleeps.empty());
}

// An answer has 16 bytes before its result: 16 + 2 = 18 for the version, 16 + 1 = 17 for a
// one-byte value. Commands without a result need only the report ID and the status byte, hence 2.
TEST_F(DeviceCommandsTest, ShortAnswersCarryingWhatTheCommandReads) {
    // The shortest answer each command accepts, report ID included, and one byte less.
    const std::size_t shortest[] = {18, 17, 2, 2, 17};
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const CommandCase& c = kCommands[i];
        SCOPED_TRACE(c.name);
        Restart({Ok(), ShortAnswer(shortest[i], c.result)});
        int out = kUntouched;
        EXPECT_EQ(c.run(link, out), CommandStatus::Done);
        EXPECT_EQ(out, c.expected);

        // Too short to hold the result: no retry, the command fails and reads out nothing. (An
        // answer without even a status byte is a failed read: see the link's tests.)
        if (c.result.empty()) {
            continue;
        }
        // For ReadDeviceInfo this leaves 17 bytes, so only the low byte 0x89 arrives; half a
        // version must not be read out.
        Restart({Ok(), ShortAnswer(shortest[i] - 1, c.result)});
        out = kUntouched;
        EXPECT_EQ(c.run(link, out), CommandStatus::Failed);
        EXPECT_EQ(out, kUntouched);
        EXPECT_EQ(device.calls.size(), 2u);
    }
}

TEST_F(DeviceCommandsTest, EachExchangeIsOneUnit) {
    // The claim is taken before the request and given back after the answer.
    Restart({Ok(), Answer(CommandReport::StatusDone, {2})});
    device.lockRefusals = 2;
    std::uint8_t slot = 0;
    EXPECT_EQ(ReadActiveProfile(link, slot), CommandStatus::Done);
    // Two waits of 10 ms for the refused claim, then the command's own 10 ms before the answer.
    EXPECT_EQ(clock.sleeps, (Pauses{10ms, 10ms, 10ms}));
    EXPECT_EQ(device.locked, 0);

    // Refused for good, the command sends nothing.
    Restart({});
    // Far more refusals than the link waits out, at 10 ms a look for at most 5 s.
    device.lockRefusals = 1'000'000;
    EXPECT_EQ(SelectProfile(link, 1), CommandStatus::Failed);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(DeviceCommandsTest, TheAnalysisIsClaimedFromBeforeItsStartUntilItsRead) {
    // Four outcomes serve both commands: the start uses two and the read the other two. The claim
    // has to outlive the first exchange, otherwise another program could use the mouse between
    // them.
    Restart({Ok(), Ok(), Ok(), Answer(CommandReport::StatusDone, {40})});
    ASSERT_EQ(StartSurfaceAnalysis(link), CommandStatus::Done);
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_TRUE(device.calls[0].analysisClaimed) << "claimed before the request goes";
    EXPECT_TRUE(device.analysisClaimed) << "held after the start";
    std::uint8_t value = 0;
    ASSERT_EQ(ReadSurfaceAnalysis(link, value), CommandStatus::Done);
    EXPECT_EQ(value, 40);
    EXPECT_FALSE(device.analysisClaimed) << "given up after the read";

    // A start that does not go through claims nothing; a read that fails still ends the claim.
    Restart({Fail(TransportError::AccessDenied)});
    // The claim is taken before the request is sent, so a failed send has to give it back.
    EXPECT_EQ(StartSurfaceAnalysis(link), CommandStatus::Failed);
    EXPECT_FALSE(device.analysisClaimed);
    Restart({Ok(), Ok(), Fail(TransportError::AccessDenied)});
    ASSERT_EQ(StartSurfaceAnalysis(link), CommandStatus::Done);
    EXPECT_EQ(ReadSurfaceAnalysis(link, value), CommandStatus::Failed);
    EXPECT_FALSE(device.analysisClaimed);

    // Abandoned between the two.
    Restart({Ok(), Ok()});
    ASSERT_EQ(StartSurfaceAnalysis(link), CommandStatus::Done);
    link.EndAnalysis();
    EXPECT_FALSE(device.analysisClaimed);
}

TEST_F(DeviceCommandsTest, AnotherProgramsAnalysisHoldsEveryCommandBack) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        Restart({});
        device.analysesElsewhere = 1'000'000;
        int out = kUntouched;
        EXPECT_EQ(c.run(link, out), CommandStatus::Failed);
        EXPECT_TRUE(device.calls.empty()) << "nothing is sent while the mouse measures";
        EXPECT_TRUE(link.MeasuredElsewhere());
        EXPECT_FALSE(device.analysisClaimed);
    }
    Restart({});
    device.analysesElsewhere = 1'000'000;
    EXPECT_EQ(WriteProfileImage(link, Profile{}, 0), CommandStatus::Failed);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(link.MeasuredElsewhere());
}

TEST_F(DeviceCommandsTest, ActiveSlotOutOfRange) {
    struct Case {
        std::uint8_t answered;
        std::uint8_t status;
        std::uint8_t slot;
    };
    // 4 is the last slot accepted and 5 the first refused; a refused answer leaves the caller's
    // slot at 77.
    const Case cases[] = {{0, CommandStatus::Done, 0},
                          {4, CommandStatus::Done, 4},
                          {5, CommandStatus::Failed, kUntouched},
                          {255, CommandStatus::Failed, kUntouched}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answered));
        Restart({Ok(), Answer(CommandReport::StatusDone, {c.answered})});
        std::uint8_t slot = kUntouched;
        EXPECT_EQ(ReadActiveProfile(link, slot), c.status);
        EXPECT_EQ(slot, c.slot);
    }
}

TEST(FirmwareVersionTest, OutOfDateAndText) {
    struct Case {
        std::uint16_t version;
        bool outOfDate;
        const char* text;
    };
    // The number counts hundredths: 5 needs a leading zero to become 0.05 rather than 0.5, and 393
    // is the first version that is not out of date.
    const Case cases[] = {{392, true, "3.92"}, {393, false, "3.93"},   {0, true, "0.00"},
                          {5, true, "0.05"},   {1000, false, "10.00"}, {65535, false, "655.35"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(IsFirmwareOutOfDate(c.version), c.outOfDate);
        EXPECT_EQ(FirmwareVersionText(c.version), c.text);
    }
}

// A decimal comma for the C++ streams, as a German locale has it.
class CommaDecimalPoint : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

// Puts a decimal-comma locale in force while it lives: for the C++ streams always, for the C
// library when the system has such a locale.
class CommaLocale {
public:
    // previousC_ has to be a copy, as a later setlocale call may overwrite the string it returned.
    // The combined locale has no name, so making it global leaves the C library's locale alone;
    // that is why the loop below sets it separately.
    CommaLocale()
        : previousC_(std::setlocale(LC_NUMERIC, nullptr)),
          previousCpp_(
              std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint))) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "ru_RU.UTF-8", "ru_RU.utf8"}) {
            // setlocale returns null and changes nothing when the system lacks the locale. The
            // decimal point is checked as well, because a name alone does not prove a comma.
            if (std::setlocale(LC_NUMERIC, name) != nullptr &&
                std::string(std::localeconv()->decimal_point) == ",") {
                inC_ = true;
                return;
            }
        }
    }
    ~CommaLocale() {
        // This order matters: a named global locale also sets the C library's, which would
        // override LC_NUMERIC if that were restored first.
        std::locale::global(previousCpp_);
        std::setlocale(LC_NUMERIC, previousC_.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool InC() const { return inC_; }

private:
    std::string previousC_;
    std::locale previousCpp_;
    bool inC_ = false;
};

// The GUI runs under the user's locale, which may write numbers with a decimal comma.
TEST(FirmwareVersionTest, TextKeepsItsPointUnderACommaLocale) {
    const CommaLocale comma;
    // A stream takes the global locale when it is built, so comma has to exist first.
    std::ostringstream formatted;
    formatted << std::fixed << std::setprecision(2) << 3.93;
    ASSERT_EQ(formatted.str(), "3,93") << "the comma is in force for the streams";

    for (const auto& [version, text] :
         {std::pair<std::uint16_t, const char*>{393, "3.93"}, {5, "0.05"}, {65535, "655.35"}}) {
        EXPECT_EQ(FirmwareVersionText(version), text)
            << (comma.InC() ? "C library and streams" : "streams only; no C comma locale here");
    }
}

TEST(SurfaceQualityTest, LevelOfEachRange) {
    // Pairs such as 1 and 2, 10 and 11 or 50 and 51 sit on both sides of a step; 255 shows that
    // the level is still 10 at the end of the byte range.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},  {2, 1},   {10, 1},  {11, 2},
                                         {15, 2}, {16, 3}, {30, 5},  {31, 6},  {45, 8},
                                         {46, 9}, {50, 9}, {51, 10}, {255, 10}};
    for (const auto& [quality, level] : cases) {
        EXPECT_EQ(SurfaceQualityLevel(static_cast<std::uint8_t>(quality)), level) << quality;
    }
}

class WriteProfileImageTest : public DeviceCommandsTest {};

TEST_F(WriteProfileImageTest, MacroEventLimit) {
    struct Case {
        std::vector<int> macroEvents;
        std::uint8_t status;
    };
    // The limit applies to the sum of the events sent: 6 × 28 = 168 is refused, 5 × 28 + 24 = 164
    // passes, and 200 + 36 passes because it counts as 128 + 36 = 164.
    const Case cases[] = {
        {{28, 28, 28, 28, 28, 28}, CommandStatus::Rejected},
        {{28, 28, 28, 28, 28, 24}, CommandStatus::Done},
        {{200, 36}, CommandStatus::Done}, // a macro sends its first 128 events only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macroEvents.size());
        Profile profile = ProfileInSlot(0);
        for (std::size_t button = 0; button < c.macroEvents.size(); ++button) {
            BindMacro(profile, static_cast<int>(button), c.macroEvents[button]);
        }
        const bool sent = c.status == CommandStatus::Done;
        Restart(sent ? std::vector<Outcome>{Ok(), Ok(), Ok(), Ok()} : std::vector<Outcome>{});
        EXPECT_EQ(WriteProfileImage(link, profile, 0), c.status);
        EXPECT_EQ(device.calls.size(), sent ? 4u : 0u);
        EXPECT_EQ(clock.sleeps.size(), sent ? 2u : 0u);
    }
}

TEST_F(WriteProfileImageTest, TwoPagesEachFollowedByAPauseAndAnAnswer) {
    // The profile says slot 1 but is written to slot 3, which shows that the header takes the
    // call's argument.
    Profile profile = ProfileInSlot(1);
    BindMacro(profile, 2, 100); // reaches into page 1
    const ConfigImage image = BuildConfigImage(profile);
    Restart({Ok(), Ok(), Ok(), Ok()});

    EXPECT_EQ(WriteProfileImage(link, profile, 3), CommandStatus::Done);
    ASSERT_EQ(device.calls.size(), 4u);
    // Calls alternate between page and answer: page 1 is call 2 and its answer call 3.
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const Bytes& report = device.calls[2 * page].received;
        // 16 header bytes, 1024 bytes of the image and one closing zero.
        ASSERT_EQ(report.size(), 1041u);
        Bytes header(16, 0);
        header[0] = 0x61;
        header[1] = 0x08;
        header[5] = 3;
        header[6] = static_cast<std::uint8_t>(page);
        EXPECT_EQ(Bytes(report.begin(), report.begin() + 16), header);
        EXPECT_EQ(Bytes(report.begin() + 16, report.begin() + 1040),
                  Slice(image, page * 1024, 1024));
        EXPECT_EQ(report[1040], 0);
        EXPECT_TRUE(device.calls[2 * page + 1].get);
        EXPECT_EQ(device.calls[2 * page + 1].received, EmptyAnswer());
    }
    EXPECT_EQ(clock.sleeps, Pauses(2, milliseconds(60)));
}

TEST_F(WriteProfileImageTest, FailedTransferStopsTheUpload) {
    struct Case {
        const char* name;
        std::vector<Outcome> script;
        // Even a page that could not be sent is followed by its pause, unlike the commands in
        // kCommands, which fail at once.
        int pauses;
    };
    const Outcome failure = Fail(TransportError::AccessDenied);
    const Case cases[] = {
        {"first page not sent", {failure}, 1},
        {"first answer not read", {Ok(), failure}, 1},
        {"second page not sent", {Ok(), Ok(), failure}, 2},
        {"second answer not read", {Ok(), Ok(), Ok(), failure}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.script);
        EXPECT_EQ(WriteProfileImage(link, ProfileInSlot(0), 0), CommandStatus::Failed);
        // Each script ends with the failure, so equal counts mean nothing was sent or read after
        // it.
        EXPECT_EQ(device.calls.size(), c.script.size());
        EXPECT_EQ(clock.sleeps, Pauses(c.pauses, milliseconds(60)));
    }
}

} // namespace
} // namespace torvik::test
