// hidraw-node: a hidraw node backed by a virtual mouse, for tests that run the real programs.

#include "FuseHidrawNode.h"
#include "device/Reports.h"
#include "sim/SimStateFile.h"
#include "sim/SimTrace.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using torvik::test::FuseHidrawNode;

// Run returns kExitFailure for a state file, trace file or mount that failed; kExitUsage comes
// from main alone, so a test script can tell a mistyped command line from a machine that cannot
// serve the node.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: hidraw-node --dir DIR [options]\n"
    "Serves DIR/hidraw0, a hidraw node answered by a virtual mouse, until SIGTERM or SIGINT.\n"
    "The node's appearance shows it is ready.\n"
    "  --state FILE                    the mouse's memory: read at start when present, saved\n"
    "                                  at start and after every change\n"
    "  --trace FILE                    one line per transfer the mouse saw (torvik-sim's format)\n"
    "  --firmware N                    firmware version in hundredths (default 393)\n"
    "  --fail ERRNO:COUNT              the next COUNT transfers fail with ERRNO (EPIPE, EIO,\n"
    "                                  ETIMEDOUT, EPROTO, ENODEV, EACCES)\n"
    "  --short BYTES:COUNT             the next COUNT answers carry only BYTES bytes\n"
    "  --late MS:COUNT                 the next COUNT transfers are answered MS ms late\n"
    "  --unplug-after N                the node is gone after N more transfers\n"
    "  --refuse-open ERRNO             every open fails with ERRNO (EACCES: no permission)\n"
    "  --descriptor-command-bytes N    the descriptor declares report 0x60 with N data bytes\n";

// Thrown by Parse and its helpers, and turned by main into the message, the usage text and exit
// code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line after checking. An empty optional means the option was not given, and SetUpNode
// then leaves that side of the node alone.
struct Options {
    std::string dir;
    std::optional<std::string> statePath;
    std::optional<std::string> tracePath;
    std::uint16_t firmware = torvik::VirtualMouse::kDefaultFirmwareVersion;
    std::optional<std::pair<int, int>> fail; // errno, count
    // bytes, count; the bytes are at most one whole upload report
    std::optional<std::pair<unsigned long, int>> shortAnswer;
    std::optional<std::pair<unsigned long, int>> late; // ms, count
    // Zero is a value of its own here: "--unplug-after 0" still reaches UnplugAfter, while leaving
    // the option out does not.
    std::optional<int> unplugAfter;
    std::optional<int> openRefusal; // errno
    std::optional<int> commandDataBytes;
};

// Reads a whole decimal number from 0 to max. from_chars takes no sign or leading space for an
// unsigned type and reports overflow as an error; the check of end refuses trailing text, so "12x"
// fails as "", "-1" and "+1" do.
unsigned long Number(const std::string& option, std::string_view text, unsigned long max) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        throw UsageError("bad number '" + std::string(text) + "' for " + option);
    }
    return value;
}

// The limit of 1,000,000 also keeps the cast to int from losing anything.
int Count(const std::string& option, std::string_view text) {
    return int(Number(option, text, 1'000'000));
}

// "A:COUNT" as A's text and the count.
std::pair<std::string, int> WithCount(const std::string& option, const std::string& value) {
    // Splits at the first colon: "EPIPE:2" gives "EPIPE" and 2, while "EPIPE:2:3" fails, because
    // "2:3" is no number. The text before the colon is not checked here; ErrnoOfName or Number
    // does that in the caller.
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        throw UsageError(option + " takes VALUE:COUNT, e.g. " + option + " " +
                         (option == "--fail" ? "EPIPE:2" : "9:1"));
    }
    // With the colon as last character, substr yields an empty view, which Number refuses.
    return {value.substr(0, colon), Count(option, std::string_view(value).substr(colon + 1))};
}

// Matches the exact upper-case name. A name added here belongs in the list in kUsage as well.
int ErrnoOfName(const std::string& name) {
    const std::pair<const char*, int> names[] = {{"EPIPE", EPIPE},         {"EIO", EIO},
                                                 {"ETIMEDOUT", ETIMEDOUT}, {"EPROTO", EPROTO},
                                                 {"ENODEV", ENODEV},       {"EACCES", EACCES}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            return value;
        }
    }
    throw UsageError("unknown errno name '" + name + "'");
}

// Every option takes exactly one value, so the arguments are read in pairs. An option given twice
// keeps its last value.
Options Parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Tested before the option's name is looked up, so a last argument "--foo" is reported as
        // needing a value and a last "foo" as unexpected.
        if (i + 1 == args.size()) {
            throw UsageError(option.rfind("--", 0) == 0 ? option + " needs a value"
                                                        : "unexpected argument '" + option + "'");
        }
        // Steps onto the value; the loop's own ++i then moves to the next option. The value is
        // taken as it stands, even when it begins with "--".
        const std::string& value = args[++i];
        if (option == "--dir") {
            options.dir = value;
        } else if (option == "--state") {
            options.statePath = value;
        } else if (option == "--trace") {
            options.tracePath = value;
        } else if (option == "--firmware") {
            // The limit is the largest std::uint16_t, so the cast keeps the number whole.
            options.firmware = std::uint16_t(Number(option, value, 0xFFFF));
        } else if (option == "--fail") {
            const auto [name, count] = WithCount(option, value);
            options.fail = {ErrnoOfName(name), count};
        } else if (option == "--short") {
            const auto [bytes, count] = WithCount(option, value);
            options.shortAnswer = {Number(option, bytes, torvik::UploadReportLayout::Size), count};
        } else if (option == "--late") {
            const auto [ms, count] = WithCount(option, value);
            options.late = {Number(option, ms, FuseHidrawNode::kMaxDelay.count()), count};
        } else if (option == "--unplug-after") {
            options.unplugAfter = Count(option, value);
        } else if (option == "--refuse-open") {
            options.openRefusal = ErrnoOfName(value);
        } else if (option == "--descriptor-command-bytes") {
            options.commandDataBytes = int(Number(option, value, 0xFFFF));
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    // Catches an explicitly empty value, --dir "", as well as a missing option.
    if (options.dir.empty()) {
        throw UsageError("--dir DIR is required");
    }
    return options;
}

// Run calls this before mounting, so the very first open or transfer already meets the requested
// faults.
void SetUpNode(FuseHidrawNode& node, const Options& options) {
    if (options.commandDataBytes) {
        // Report sizes in a HID descriptor leave out the report ID byte, hence Size - 1 for the
        // upload report.
        node.SetDescriptor(FuseHidrawNode::MouseDescriptor(
            *options.commandDataBytes, int(torvik::UploadReportLayout::Size - 1)));
    }
    if (options.fail) {
        node.FailNext(options.fail->first, options.fail->second);
    }
    if (options.shortAnswer) {
        node.AnswerShort(options.shortAnswer->first, options.shortAnswer->second);
    }
    if (options.late) {
        node.AnswerLate(std::chrono::milliseconds(options.late->first), options.late->second);
    }
    if (options.unplugAfter) {
        node.UnplugAfter(*options.unplugAfter);
    }
    if (options.openRefusal) {
        node.RefuseOpen(*options.openRefusal);
    }
}

// Reads the mouse's memory from the state file, or writes its first one there.
bool LoadOrSaveState(torvik::VirtualMouse& mouse, const std::string& path, std::string& error) {
    // Writing the memory at once gives a test a file to read before any transfer has happened.
    if (!std::filesystem::exists(path)) {
        return torvik::SimStateFile::Save(path, mouse.GetMemory(), error);
    }
    const std::optional<torvik::VirtualMouse::Memory> memory =
        torvik::SimStateFile::Load(path, error);
    // When loading fails, the mouse keeps its memory, the existing file is left as it is, and Run
    // ends with the error.
    if (memory) {
        mouse.SetMemory(*memory);
    }
    return memory.has_value();
}

int Run(const Options& options) {
    // Blocked before any thread starts, so every thread inherits it and an early SIGTERM waits
    // for sigwait below instead of ending the program with the node mounted.
    sigset_t stopSignals;
    // The same set serves for blocking and for sigwait, which needs its signals blocked
    // beforehand. A further stop signal has to be added here to get both.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    torvik::VirtualMouse mouse(options.firmware);
    std::string error;
    // Done before the listener is set and the node mounted, so the first transfer sees the loaded
    // memory.
    if (options.statePath && !LoadOrSaveState(mouse, *options.statePath, error)) {
        std::cerr << "hidraw-node: " << error << "\n";
        return kExitFailure;
    }
    torvik::SimTraceFile trace;
    if (options.tracePath && !trace.Open(*options.tracePath, error)) {
        std::cerr << "hidraw-node: " << error << "\n";
        return kExitFailure;
    }
    // Called after every transfer the mouse saw, before the node answers it: once a transfer
    // returned, the trace and the state file show it.
    torvik::VirtualMouse::Memory saved = mouse.GetMemory();
    // The lambda holds references to trace, saved, mouse and options, so it must be taken off the
    // mouse before those locals go.
    mouse.SetTraceListener([&](const torvik::TraceRecord& record) {
        if (options.tracePath) {
            trace.Write(record);
        }
        // The file is rewritten only when the memory differs from the last copy, so transfers that
        // merely read leave it alone.
        const torvik::VirtualMouse::Memory memory = mouse.GetMemory();
        if (options.statePath && memory != saved) {
            // Updated before the save: a failed save gives one warning and is not tried again
            // until the memory changes once more.
            saved = memory;
            std::string saveError;
            if (!torvik::SimStateFile::Save(*options.statePath, memory, saveError)) {
                std::cerr << "hidraw-node: warning: " << saveError << "\n";
            }
        }
    });

    // Declared after the mouse, the trace and the saved copy, and therefore destroyed before them
    // on every return.
    FuseHidrawNode node(mouse);
    SetUpNode(node, options);
    // The error is dropped because the result of MountAt decides whether the program goes on.
    std::error_code ignored;
    std::filesystem::create_directories(options.dir, ignored);
    if (!node.MountAt(options.dir, error)) {
        std::cerr << "hidraw-node: " << error << "\n";
        return kExitFailure;
    }
    std::cerr << "hidraw-node: serving " << node.NodePath() << "\n";
    int signal = 0;
    ::sigwait(&stopSignals, &signal);
    // Unmounting comes first so that clients no longer reach the mouse through the node when its
    // listener is removed.
    node.Unmount();
    mouse.SetTraceListener(nullptr);
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help counts only as the sole argument and goes to stdout with exit code 0; the same text
    // after a usage error goes to stderr.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return kExitOk;
    }
    try {
        // Parse finishes before Run starts, so a bad command line creates no folder and touches no
        // file.
        return Run(Parse(args));
    } catch (const UsageError& error) {
        std::cerr << "hidraw-node: " << error.what() << "\n" << kUsage;
        return kExitUsage;
    }
}
