#include "platform/simlink/SimTransport.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace torvik {

using namespace SimProtocol;

namespace {

// A report that does not fit into one frame beside the message type cannot be sent; the
// simulator's mouse would reject it anyway, as the kernel rejects a length it cannot encode.
bool FitsFrame(std::size_t length) {
    return length < kMaxPayload;
}

} // namespace

SimTransport::SimTransport(std::unique_ptr<SimConnection> connection, const std::string& socketPath)
    : connection_(std::move(connection)),
      lockFd_(::open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}

SimTransport::~SimTransport() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

bool SimTransport::SetFeature(std::span<const std::uint8_t> report) {
    if (!FitsFrame(report.size())) {
        return Finish(TransportError::InvalidParameter);
    }
    const std::optional<TransferReply> reply =
        Transfer(MakeSetFeature(report), MessageType::SetFeatureReply);
    return Finish(reply ? reply->error : TransportError::NoDevice);
}

std::size_t SimTransport::GetFeature(std::span<std::uint8_t> report) {
    if (!FitsFrame(report.size())) {
        Finish(TransportError::InvalidParameter);
        return 0;
    }
    const std::optional<TransferReply> reply =
        Transfer(MakeGetFeature(report), MessageType::GetFeatureReply);
    if (!reply) {
        Finish(TransportError::NoDevice);
        return 0;
    }
    // An empty or overlong answer is malformed; a shorter one is what the mouse sent, as hidraw
    // hands over a short read.
    if (reply->error != TransportError::None || reply->answer.empty() ||
        reply->answer.size() > report.size()) {
        Finish(reply->error != TransportError::None ? reply->error
                                                    : TransportError::FunctionFailed);
        return 0;
    }
    std::ranges::copy(reply->answer, report.begin());
    Finish(TransportError::None);
    return reply->answer.size();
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
