#include "platform/DeviceWatcher.h"

namespace torvik {

bool DevicePathMatches(const std::string& path) {
    // Only the first occurrence counts: a path that starts with the ID does not match on it.
    std::size_t vendor = path.find("22D4");
    if (vendor == std::string::npos) {
        vendor = path.find("22d4");
    }
    const std::size_t product = path.find("1316");
    return vendor != std::string::npos && vendor > 0 && product != std::string::npos && product > 0;
}

} // namespace torvik
