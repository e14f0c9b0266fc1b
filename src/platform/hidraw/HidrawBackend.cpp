/*
 * Opens a transport to the mouse, either on the first matching hidraw node that works or on one
 * node named beforehand. Open() takes the named node if there is one and otherwise walks the
 * enumerated candidates. Both paths filter with IsMouseConfiguration() and end in Opened(), which
 * checks the descriptor's report lengths before a transport is built. Failures come back as a
 * status with the node they concern.
 */
#include "platform/hidraw/HidrawBackend.h"

#include "platform/hidraw/HidrawTransport.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace torvik {

namespace {

int OpenWithSystem(const std::string& node, int flags) {
    return ::open(node.c_str(), flags);
}

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

constexpr int kOpenFlags = O_RDWR | O_CLOEXEC;

} // namespace

HidrawBackend::HidrawBackend() : HidrawBackend(EnumerateHidraw, OpenWithSystem) {}

// Leaves enumerate_ empty, and calling an empty std::function throws, so Open() must test
// namedNode_ before it enumerates.
HidrawBackend::HidrawBackend(std::string node) : openNode_(OpenWithSystem), namedNode_(node) {}

HidrawBackend::HidrawBackend(Enumerate enumerate, OpenNode openNode)
    : enumerate_(std::move(enumerate)), openNode_(std::move(openNode)) {}

// Takes over fd: the transport owns it on success and it is closed here on refusal, so callers
// must not close it after this call.
OpenResult HidrawBackend::Opened(int fd, const HidrawCandidate& candidate) {
    OpenResult result;
    result.node = candidate.node;
    const std::optional<FeatureLengths> lengths =
        MouseFeatureLengths(candidate.descriptor, result.reason);
    if (!lengths) {
        ::close(fd);
        result.status = OpenStatus::Unsupported;
        return result;
    }
    result.transport = std::make_unique<HidrawTransport>(fd, candidate.node, *lengths);
    result.status = OpenStatus::Opened;
    return result;
}

OpenResult HidrawBackend::Open() {
    if (namedNode_) {
        return OpenNamedNode(*namedNode_);
    }
    OpenResult result;
    for (const HidrawCandidate& candidate : enumerate_()) {
        // Checked before opening, so a refused node of another device, such as a keyboard, cannot
        // turn the result into PermissionDenied.
        if (!IsMouseConfiguration(candidate)) {
            continue;
        }
        const int fd = openNode_(candidate.node, kOpenFlags);
        if (fd >= 0) {
            OpenResult opened = Opened(fd, candidate);
            if (opened.status == OpenStatus::Opened) {
                return opened;
            }
            // A refusal found earlier says more; else this reason stands unless a later node
            // opens.
            if (result.status == OpenStatus::NotFound) {
                result = std::move(opened);
            }
            continue;
        }
        // The first refused node is kept, and it replaces an Unsupported one: node A with short
        // reports, then B refused, gives PermissionDenied with B and no reason.
        if (IsPermissionError(errno) && result.status != OpenStatus::PermissionDenied) {
            result.status = OpenStatus::PermissionDenied;
            result.node = candidate.node;
            result.reason.clear();
        }
    }
    return result;
}

OpenResult HidrawBackend::OpenNamedNode(const std::string& node) {
    OpenResult result;
    result.node = node;
    const int fd = openNode_(node, kOpenFlags);
    if (fd < 0) {
        result.status =
            IsPermissionError(errno) ? OpenStatus::PermissionDenied : OpenStatus::NotFound;
        return result;
    }
    HidrawCandidate candidate;
    candidate.node = node;
    if (!ReadOpenNodeIdentity(fd, candidate) || !IsMouseConfiguration(candidate)) {
        // Not a hidraw node, or another device's.
        ::close(fd);
        return result;
    }
    return Opened(fd, candidate);
}

} // namespace torvik
