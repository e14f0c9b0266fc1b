#pragma once

#include "device/HidTransport.h"
#include "sim/VirtualMouse.h"

namespace torvik {

// Reaches a VirtualMouse in the same process: for tests that run the device link, the
// commands or whole windows against a mouse without any node or socket.
class VirtualMouseBackend : public DeviceBackend {
public:
    static constexpr const char* kNode = "virtual-mouse";

    // The mouse must outlive the backend and every transport it opened.
    explicit VirtualMouseBackend(VirtualMouse& mouse) : mouse_(mouse) {}

    // NotFound while the mouse is unplugged; else a transport whose transfers go to the mouse.
    OpenResult Open() override;

private:
    VirtualMouse& mouse_;
};

} // namespace torvik
