#include "device/DeviceCommands.h"

#include "device/ConfigImage.h"
#include "device/DeviceTiming.h"

#include <array>
#include <chrono>

namespace torvik {

namespace {

using Report = std::array<std::uint8_t, CommandReport::Size>;

Report EmptyReport() {
    Report report{};
    report[0] = CommandReport::Id;
    return report;
}

// How many bytes of an answer (report ID included) a command reads: the status alone, or up to
// its last result byte. A shorter answer carries too little and fails the command.
constexpr std::size_t kStatusAnswer = CommandReport::Status + 1;
constexpr std::size_t kOneResultAnswer = CommandReport::Result + 1;
constexpr std::size_t kTwoResultAnswer = CommandReport::Result + 2;

// One request, the mouse's pause, one answer: the common sequence of every 0x60 command, for a
// caller that holds the exchange unit.
std::uint8_t Request(DeviceLink& link, std::uint8_t command, std::uint8_t subCommand,
                     std::uint8_t argument, std::chrono::milliseconds pause, Report& answer,
                     std::size_t answerNeeded) {
    Report request = EmptyReport();
    request[CommandReport::Command] = command;
    request[CommandReport::SubCommand] = subCommand;
    request[CommandReport::Argument] = argument;
    if (!link.SendFeature(request)) {
        return CommandStatus::Failed;
    }
    link.GetClock().Sleep(pause);
    answer = EmptyReport();
    if (link.ReceiveFeature(answer) < answerNeeded) {
        return CommandStatus::Failed;
    }
    return CommandStatus::Done;
}

// The common sequence held as one unit against every other sender.
std::uint8_t Exchange(DeviceLink& link, std::uint8_t command, std::uint8_t subCommand,
                      std::uint8_t argument, std::chrono::milliseconds pause, Report& answer,
                      std::size_t answerNeeded) {
    const DeviceLink::ExchangeUnit unit(link);
    if (!unit.Held()) {
        return CommandStatus::Failed;
    }
    return Request(link, command, subCommand, argument, pause, answer, answerNeeded);
}

} // namespace

std::uint8_t ReadDeviceInfo(DeviceLink& link, std::uint16_t& version) {
    Report answer;
    const std::uint8_t status = Exchange(link, CommandCode::DeviceInfo, 0, 0,
                                         DeviceTiming::kDeviceInfoPause, answer, kTwoResultAnswer);
    if (status == CommandStatus::Done) {
        version = static_cast<std::uint16_t>(answer[CommandReport::Result] |
                                             answer[CommandReport::Result + 1] << 8);
    }
    return status;
}

std::uint8_t ReadActiveProfile(DeviceLink& link, std::uint8_t& slot) {
    Report answer;
    const std::uint8_t status =
        Exchange(link, CommandCode::ActiveProfile, 0, 0, DeviceTiming::kActiveProfilePause, answer,
                 kOneResultAnswer);
    if (status != CommandStatus::Done) {
        return status;
    }
    const std::uint8_t active = answer[CommandReport::Result];
    if (active >= kSlotCount) {
        return CommandStatus::Failed;
    }
    slot = active;
    return CommandStatus::Done;
}

std::uint8_t SelectProfile(DeviceLink& link, std::uint8_t slot) {
    Report answer;
    return Exchange(link, CommandCode::SelectProfile, 0, slot, DeviceTiming::kSelectProfilePause,
                    answer, kStatusAnswer);
}

std::uint8_t StartSurfaceAnalysis(DeviceLink& link) {
    const DeviceLink::ExchangeUnit unit(link);
    if (!unit.Held()) {
        return CommandStatus::Failed;
    }
    // Claimed before the request, within its unit: no other program's command comes between the
    // start and the read.
    link.ClaimAnalysis();
    Report answer;
    const std::uint8_t status =
        Request(link, CommandCode::SurfaceAnalysis, CommandCode::SurfaceAnalysisStart, 0,
                DeviceTiming::kSurfaceAnalysisPause, answer, kStatusAnswer);
    if (status != CommandStatus::Done) {
        link.EndAnalysis();
    }
    return status;
}

std::uint8_t ReadSurfaceAnalysis(DeviceLink& link, std::uint8_t& value) {
    Report answer;
    const std::uint8_t status =
        Exchange(link, CommandCode::SurfaceAnalysis, CommandCode::SurfaceAnalysisRead, 0,
                 DeviceTiming::kSurfaceAnalysisPause, answer, kOneResultAnswer);
    // Read or not, the measurement is over.
    link.EndAnalysis();
    if (status == CommandStatus::Done) {
        value = answer[CommandReport::Result];
    }
    return status;
}

std::uint8_t WriteProfileImage(DeviceLink& link, const Profile& profile, std::uint8_t slot) {
    if (ExceedsMacroEventLimit(profile)) {
        return CommandStatus::Rejected;
    }
    const ConfigImage image = BuildConfigImage(profile);
    for (int page = 0; page < UploadReportLayout::PageCount; ++page) {
        const DeviceLink::ExchangeUnit unit(link);
        if (!unit.Held()) {
            return CommandStatus::Failed;
        }
        UploadReport report = BuildUploadReport(image, slot, page);
        const bool sent = link.SendFeature(report);
        // The page time is taken before the send is checked: a failed page is followed by the
        // same pause as a good one.
        link.GetClock().Sleep(DeviceTiming::kImagePagePause);
        if (!sent) {
            return CommandStatus::Failed;
        }
        Report answer = EmptyReport();
        if (link.ReceiveFeature(answer) < kStatusAnswer) {
            return CommandStatus::Failed;
        }
    }
    return CommandStatus::Done;
}

bool IsFirmwareOutOfDate(std::uint16_t version) {
    return version < kMinimumFirmwareVersion;
}

std::string FirmwareVersionText(std::uint16_t version) {
    // Whole and hundredths apart, in integers: a formatted double would take the decimal comma of
    // the user's locale, which the GUI sets ("3,93" in German).
    const int hundredths = version % 100;
    return std::to_string(version / 100) + '.' + char('0' + hundredths / 10) +
           char('0' + hundredths % 10);
}

std::string ExchangeFailureText(const DeviceLink& link, const std::string& what) {
    const TransportError error = link.LastError();
    return "communication with the mouse failed while " + what +
           (error == TransportError::None ? std::string()
                                          : std::string(" (") + TransportErrorName(error) + ")");
}

int SurfaceQualityLevel(std::uint8_t quality) {
    // The highest quality number of each level 0..9; anything above the last is level 10.
    constexpr std::array<std::uint8_t, 10> kLevelTops = {1, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    int level = 0;
    while (level < static_cast<int>(kLevelTops.size()) && quality > kLevelTops[level]) {
        ++level;
    }
    return level;
}

} // namespace torvik
