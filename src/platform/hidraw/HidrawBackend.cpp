#include "platform/hidraw/HidrawBackend.h"

#include "platform/hidraw/HidrawTransport.h"

#include <cerrno>
#include <fcntl.h>

namespace torvik {

HidrawBackend::HidrawBackend()
    : HidrawBackend(EnumerateHidraw, [](const std::string& node, int flags) {
          return ::open(node.c_str(), flags);
      }) {}

HidrawBackend::HidrawBackend(Enumerate enumerate, OpenNode openNode)
    : enumerate_(std::move(enumerate)), openNode_(std::move(openNode)) {}

OpenResult HidrawBackend::Open() {
    OpenResult result;
    for (const std::string& node : ConfigurationNodes(enumerate_())) {
        const int fd = openNode_(node, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            result.transport = std::make_unique<HidrawTransport>(fd, node);
            result.status = OpenStatus::Opened;
            result.node = node;
            return result;
        }
        if ((errno == EACCES || errno == EPERM) && result.status != OpenStatus::PermissionDenied) {
            result.status = OpenStatus::PermissionDenied;
            result.node = node;
        }
    }
    return result;
}

} // namespace torvik
