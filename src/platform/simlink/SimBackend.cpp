#include "platform/simlink/SimBackend.h"

#include "platform/simlink/SimConnection.h"
#include "platform/simlink/SimTransport.h"
#include "sim/SimControl.h"

#include <cerrno>

namespace torvik {

using namespace SimProtocol;

SimBackend::SimBackend(std::string socketPath) : socketPath_(std::move(socketPath)) {}

OpenResult SimBackend::Open() {
    OpenResult result;
    auto connection = std::make_unique<SimConnection>(socketPath_);
    if (!connection->Connected()) {
        if (connection->ConnectErrno() == EACCES) {
            result.status = OpenStatus::PermissionDenied;
            result.node = socketPath_;
        }
        return result;
    }
    const std::optional<Message> reply =
        connection->Request(MakeControl("status"), MessageType::ControlReply);
    const std::optional<ControlReply> control = reply ? ParseControlReply(*reply) : std::nullopt;
    const std::optional<SimStatus> status =
        control && control->ok ? ParseSimStatus(control->text) : std::nullopt;
    if (!status || !status->plugged) {
        return result;
    }
    result.transport = std::make_unique<SimTransport>(std::move(connection), socketPath_);
    result.status = OpenStatus::Opened;
    result.node = SimDevicePath(socketPath_);
    return result;
}

} // namespace torvik
