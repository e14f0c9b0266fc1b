#include "platform/DeviceSelection.h"

#include "platform/hidraw/HidrawBackend.h"
#include "platform/hidraw/UdevWatcher.h"
#include "platform/simlink/SimBackend.h"
#include "platform/simlink/SimWatcher.h"

#include <cstdlib>

namespace torvik {

std::optional<DeviceSelection> DeviceSelection::Parse(const std::string& text) {
    constexpr std::string_view kSimPrefix = "sim:";
    constexpr std::string_view kNodePrefix = "hidraw:";
    DeviceSelection selection;
    if (text == "hidraw") {
        return selection;
    }
    if (text.starts_with(kNodePrefix) && text.size() > kNodePrefix.size()) {
        selection.node = text.substr(kNodePrefix.size());
        return selection;
    }
    if (text.starts_with(kSimPrefix) && text.size() > kSimPrefix.size()) {
        selection.kind = Kind::Simulator;
        selection.socketPath = text.substr(kSimPrefix.size());
        return selection;
    }
    return std::nullopt;
}

std::optional<DeviceSelection> DeviceSelection::Choose(const std::optional<std::string>& option) {
    if (option) {
        return Parse(*option);
    }
    const char* environment = std::getenv("TORVIK_DEVICE");
    if (environment != nullptr && environment[0] != '\0') {
        return Parse(environment);
    }
    return DeviceSelection{};
}

std::unique_ptr<DeviceBackend> DeviceSelection::MakeBackend() const {
    if (kind == Kind::Simulator) {
        return std::make_unique<SimBackend>(socketPath);
    }
    if (!node.empty()) {
        return std::make_unique<HidrawBackend>(node);
    }
    return std::make_unique<HidrawBackend>();
}

std::unique_ptr<DeviceWatcher> DeviceSelection::MakeWatcher() const {
    if (kind == Kind::Simulator) {
        return std::make_unique<SimWatcher>(socketPath);
    }
    return std::make_unique<UdevWatcher>();
}

} // namespace torvik
