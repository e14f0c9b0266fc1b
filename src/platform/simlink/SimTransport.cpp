#include "platform/simlink/SimTransport.h"

#include <algorithm>

namespace torvik {

using namespace SimProtocol;

namespace {

// A report that does not fit into one frame beside the message type cannot be sent; the
// simulator's mouse would reject it anyway, as the kernel rejects a length it cannot encode.
bool FitsFrame(std::size_t length) {
    return length < kMaxPayload;
}

} // namespace

SimTransport::SimTransport(std::unique_ptr<SimConnection> connection)
    : connection_(std::move(connection)) {}

bool SimTransport::SetFeature(std::span<const std::uint8_t> report) {
    if (!FitsFrame(report.size())) {
        return Finish(TransportError::InvalidParameter);
    }
    const std::optional<TransferReply> reply =
        Transfer(MakeSetFeature(report), MessageType::SetFeatureReply);
    return Finish(reply ? reply->error : TransportError::NoDevice);
}

bool SimTransport::GetFeature(std::span<std::uint8_t> report) {
    if (!FitsFrame(report.size())) {
        return Finish(TransportError::InvalidParameter);
    }
    const std::optional<TransferReply> reply =
        Transfer(MakeGetFeature(report), MessageType::GetFeatureReply);
    if (!reply) {
        return Finish(TransportError::NoDevice);
    }
    if (reply->error != TransportError::None) {
        return Finish(reply->error);
    }
    // A short answer, as hidraw reports a short read.
    if (reply->answer.size() != report.size()) {
        return Finish(TransportError::FunctionFailed);
    }
    std::ranges::copy(reply->answer, report.begin());
    return Finish(TransportError::None);
}

std::optional<TransferReply> SimTransport::Transfer(const Message& request, MessageType replyType) {
    const std::optional<Message> reply = connection_->Request(request, replyType);
    if (!reply) {
        return std::nullopt;
    }
    std::optional<TransferReply> transfer = ParseTransferReply(*reply, replyType);
    if (!transfer) {
        connection_->Close();
    }
    return transfer;
}

bool SimTransport::Finish(TransportError error) {
    lastError_ = error;
    return error == TransportError::None;
}

} // namespace torvik
