#pragma once

#include "device/HidTransport.h"
#include "platform/DeviceWatcher.h"

#include <memory>
#include <optional>
#include <string>

namespace torvik {

// Which way the programs reach the mouse: "hidraw" (the real mouse, found through udev),
// "hidraw:NODE" (the real mouse at that node only) or "sim:PATH" (torvik-sim serving on the
// socket PATH). Chosen with --device, else $TORVIK_DEVICE, else hidraw.
struct DeviceSelection {
    enum class Kind { Hidraw, Simulator };
    Kind kind = Kind::Hidraw;
    std::string socketPath; // Simulator only
    std::string node;       // Hidraw only: empty to search

    // Nothing for a text that is neither form.
    static std::optional<DeviceSelection> Parse(const std::string& text);
    // The --device value when given, else $TORVIK_DEVICE when set and not empty, else hidraw.
    static std::optional<DeviceSelection> Choose(const std::optional<std::string>& option);

    std::unique_ptr<DeviceBackend> MakeBackend() const;
    std::unique_ptr<DeviceWatcher> MakeWatcher() const;
};

inline constexpr const char* kDeviceSelectionHelp = "hidraw, hidraw:NODE or sim:PATH";

} // namespace torvik
