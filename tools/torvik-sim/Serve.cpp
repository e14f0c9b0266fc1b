#include "SimTool.h"
#include "device/DeviceCommands.h"
#include "profiles/DataFile.h"
#include "sim/SimControl.h"
#include "sim/SimServer.h"
#include "sim/SimStateFile.h"
#include "sim/SimTrace.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sys/stat.h>

namespace torviksim {

namespace {

struct ServeOptions {
    std::string socketPath;
    std::optional<std::string> statePath;
    std::optional<std::string> tracePath;
    // The mouse's starting faults and settings, as the control commands that set them.
    std::vector<torvik::SimControlCommand> setup;
};

torvik::SimControlCommand SetupCommand(const std::string& option,
                                       const std::vector<std::string>& words) {
    std::string reason;
    const std::optional<torvik::SimControlCommand> command = torvik::ParseSimControl(words, reason);
    if (!command) {
        throw UsageError("bad value for " + option + ": " + reason);
    }
    return *command;
}

ServeOptions ParseServeOptions(const std::vector<std::string>& args) {
    ServeOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--unplugged") {
            options.setup.push_back(SetupCommand(option, {"unplug"}));
            continue;
        }
        if (option.rfind("--", 0) != 0) {
            throw UsageError("unexpected argument '" + option + "'");
        }
        if (i + 1 == args.size()) {
            throw UsageError(option + " needs a value");
        }
        const std::string& value = args[++i];
        if (option == "--socket") {
            options.socketPath = value;
        } else if (option == "--state") {
            options.statePath = value;
        } else if (option == "--trace") {
            options.tracePath = value;
        } else if (option == "--firmware") {
            options.setup.push_back(SetupCommand(option, {"firmware", value}));
        } else if (option == "--surface") {
            options.setup.push_back(SetupCommand(option, {"set-surface", value}));
        } else if (option == "--late") {
            // One thread serves every connection, so while one transfer waits the others wait
            // too, as they do on a real mouse that answers one control transfer at a time.
            options.setup.push_back(SetupCommand(option, {"late", value, "all"}));
        } else if (option == "--busy") {
            options.setup.push_back(SetupCommand(option, {"busy", value}));
        } else if (option == "--fail") {
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos) {
                throw UsageError("--fail takes N:KIND, e.g. 2:crc");
            }
            options.setup.push_back(
                SetupCommand(option, {"fail", value.substr(0, colon), value.substr(colon + 1)}));
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    if (options.socketPath.empty()) {
        throw UsageError("--socket PATH is required");
    }
    return options;
}

// Lock-free, so the signal handler may read it.
std::atomic<torvik::SimServer*> runningServer = nullptr;

void StopServer(int) {
    if (torvik::SimServer* server = runningServer.load()) {
        server->Stop();
    }
}

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = StopServer;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A client that hangs up must not take the simulator with it.
    std::signal(SIGPIPE, SIG_IGN);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

int Serve(const std::vector<std::string>& args) {
    const ServeOptions options = ParseServeOptions(args);
    torvik::VirtualMouse mouse;
    for (const torvik::SimControlCommand& command : options.setup) {
        torvik::ApplySimControl(mouse, command);
    }

    std::string error;
    if (options.statePath) {
        // What a save killed before its rename left beside the state file.
        const std::filesystem::path folder =
            std::filesystem::path(*options.statePath).parent_path();
        torvik::RemoveLeftoverTemporaries(folder.empty() ? "." : folder.string());
    }
    if (options.statePath && Exists(*options.statePath)) {
        const std::optional<torvik::VirtualMouse::Memory> memory =
            torvik::SimStateFile::Load(*options.statePath, error);
        if (!memory) {
            std::cerr << "torvik-sim: " << error << "\n";
            return kExitFailure;
        }
        mouse.SetMemory(*memory);
    }

    torvik::SimTraceFile trace;
    torvik::SimServer server(mouse, options.socketPath);
    if (options.statePath) {
        server.SetMemoryListener([path = *options.statePath](const auto& memory) {
            std::string saveError;
            if (!torvik::SimStateFile::Save(path, memory, saveError)) {
                std::cerr << "torvik-sim: warning: " << saveError << "\n";
            }
        });
    }
    // Before Listen: from the moment the socket exists, a signal must remove it again.
    runningServer = &server;
    InstallSignalHandlers();
    if (!server.Listen(error)) {
        std::cerr << "torvik-sim: " << error << "\n";
        runningServer = nullptr;
        return kExitFailure;
    }
    // Only now: a simulator refused for a path in use must not truncate the trace of the one
    // that serves it. No request is served before Run.
    if (options.tracePath) {
        if (!trace.Open(*options.tracePath, error)) {
            std::cerr << "torvik-sim: " << error << "\n";
            runningServer = nullptr;
            return kExitFailure;
        }
        mouse.SetTraceListener(
            [&trace](const torvik::TraceRecord& record) { trace.Write(record); });
    }
    std::cerr << "torvik-sim: serving " << options.socketPath << " (firmware "
              << torvik::FirmwareVersionText(mouse.FirmwareVersion()) << ", mouse "
              << (mouse.Plugged() ? "plugged in" : "unplugged") << ")\n";
    server.Run();
    runningServer = nullptr;
    mouse.SetTraceListener(nullptr);
    return kExitOk;
}

} // namespace torviksim
