#include "sim/VirtualMouseBackend.h"

#include <memory>

namespace torvik {

namespace {

// Unlike a hidraw node, the transport does not go stale when the mouse is unplugged: after a
// replug its transfers reach the mouse again.
class VirtualMouseTransport : public HidTransport {
public:
    explicit VirtualMouseTransport(VirtualMouse& mouse) : mouse_(mouse) {}

    bool SetFeature(std::span<const std::uint8_t> report) override {
        return mouse_.SetFeature(report, lastError_);
    }
    std::size_t GetFeature(std::span<std::uint8_t> report) override {
        return mouse_.GetFeature(report, lastError_) ? report.size() : 0;
    }
    TransportError LastError() const override { return lastError_; }

private:
    VirtualMouse& mouse_;
    TransportError lastError_ = TransportError::None;
};

} // namespace

OpenResult VirtualMouseBackend::Open() {
    OpenResult result;
    if (!mouse_.Plugged()) {
        result.status = OpenStatus::NotFound;
        return result;
    }
    result.transport = std::make_unique<VirtualMouseTransport>(mouse_);
    result.status = OpenStatus::Opened;
    result.node = kNode;
    return result;
}

} // namespace torvik
