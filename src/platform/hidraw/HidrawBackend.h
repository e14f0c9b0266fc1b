#pragma once

#include "device/HidTransport.h"
#include "platform/hidraw/HidrawEnumeration.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvik {

// Finds the mouse's configuration collection among the hidraw nodes and opens it for reading
// and writing. A node that cannot be opened is skipped, as one that went away between the
// enumeration and the open would be; when none opens and one was refused for lack of
// permission, the result is PermissionDenied with that node, so the caller can point at the
// udev rule instead of saying "not found". A node whose descriptor declares feature reports too
// short for the commands is Unsupported, with the reason.
class HidrawBackend : public DeviceBackend {
public:
    using Enumerate = std::function<std::vector<HidrawCandidate>()>;
    // open(2)-like: a file descriptor, or -1 with errno set.
    using OpenNode = std::function<int(const std::string& node, int flags)>;

    // The present nodes through libudev, opened with open(2).
    HidrawBackend();
    // One node named by the user ("--device hidraw:PATH"): opened, then checked from the node
    // itself (its raw info and descriptor), as no udev database may know it.
    explicit HidrawBackend(std::string node);
    HidrawBackend(Enumerate enumerate, OpenNode openNode);

    OpenResult Open() override;

private:
    OpenResult OpenNamedNode(const std::string& node);
    // The transport on an opened node of the mouse, or Unsupported (the node closed) when its
    // descriptor does not declare reports the commands can use.
    static OpenResult Opened(int fd, const HidrawCandidate& candidate);

    Enumerate enumerate_;
    OpenNode openNode_;
    std::optional<std::string> namedNode_;
};

} // namespace torvik
