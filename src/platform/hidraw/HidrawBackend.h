#pragma once

#include "device/HidTransport.h"
#include "platform/hidraw/HidrawEnumeration.h"

#include <functional>
#include <string>
#include <vector>

namespace torvik {

// Finds the mouse's configuration collection among the hidraw nodes and opens it for reading
// and writing. A node that cannot be opened is skipped, as one that went away between the
// enumeration and the open would be; when none opens and one was refused for lack of
// permission, the result is PermissionDenied with that node, so the caller can point at the
// udev rule instead of saying "not found".
class HidrawBackend : public DeviceBackend {
public:
    using Enumerate = std::function<std::vector<HidrawCandidate>()>;
    // open(2)-like: a file descriptor, or -1 with errno set.
    using OpenNode = std::function<int(const std::string& node, int flags)>;

    // The present nodes through libudev, opened with open(2).
    HidrawBackend();
    HidrawBackend(Enumerate enumerate, OpenNode openNode);

    OpenResult Open() override;

private:
    Enumerate enumerate_;
    OpenNode openNode_;
};

} // namespace torvik
