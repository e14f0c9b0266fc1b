/*
 * Builds and parses the simulator's messages and cuts a received byte stream back into them. A
 * sender passes the result of a Make function to EncodeFrame; the receiver feeds its bytes to a
 * FrameDecoder, calls Next until it reports NeedMore, and hands a message to the matching Parse
 * function. The decoder judges length and type alone, so the layout of a body is checked in the
 * Parse functions, which return nullopt for a wrong type or a malformed body.
 */
#include "sim/SimProtocol.h"

#include <algorithm>
#include <stdexcept>

namespace torvik::SimProtocol {

namespace {

constexpr std::uint8_t kArrival = 1;
constexpr std::uint8_t kRemoval = 2;

// A new MessageType has to be listed here as well, or FrameDecoder::Next turns Invalid on its
// first frame.
bool IsKnownType(std::uint8_t type) {
    switch (static_cast<MessageType>(type)) {
    case MessageType::SetFeature:
    case MessageType::GetFeature:
    case MessageType::Control:
    case MessageType::Watch:
    case MessageType::SetFeatureReply:
    case MessageType::GetFeatureReply:
    case MessageType::ControlReply:
    case MessageType::WatchReply:
    case MessageType::DeviceEvent:
        return true;
    }
    return false;
}

std::optional<bool> ParseFlag(std::uint8_t byte) {
    if (byte > 1) {
        return std::nullopt;
    }
    return byte == 1;
}

std::optional<TransportError> ParseError(std::uint8_t byte) {
    // Other must stay the highest enumerator, as it bounds what is accepted: with Other at 8, byte
    // 9 gives nullopt.
    if (byte > static_cast<std::uint8_t>(TransportError::Other)) {
        return std::nullopt;
    }
    return static_cast<TransportError>(byte);
}

Message WithBody(MessageType type, std::span<const std::uint8_t> body) {
    return Message{type, {body.begin(), body.end()}};
}

Message WithText(MessageType type, std::vector<std::uint8_t> head, std::string_view text) {
    head.insert(head.end(), text.begin(), text.end());
    return Message{type, std::move(head)};
}

// The offset must not exceed the body's size, which the callers check first; an offset equal to it
// gives an empty string.
std::string TextAfter(const Message& message, std::size_t offset) {
    return {message.body.begin() + static_cast<std::ptrdiff_t>(offset), message.body.end()};
}

} // namespace

std::vector<std::uint8_t> EncodeFrame(const Message& message) {
    // The length counts the type byte, so a body may hold 65535 bytes at most. A 1041-byte report
    // gives length 1042, or 0x0412, and its prefix goes out as 12 04 00 00 whatever the host's
    // byte order.
    const std::size_t length = 1 + message.body.size();
    if (length > kMaxPayload) {
        throw std::length_error("simulator message over the frame limit");
    }
    std::vector<std::uint8_t> frame;
    frame.reserve(kLengthSize + length);
    for (std::size_t i = 0; i < kLengthSize; ++i) {
        frame.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    frame.push_back(static_cast<std::uint8_t>(message.type));
    frame.insert(frame.end(), message.body.begin(), message.body.end());
    return frame;
}

// With 60 of 100 buffered bytes handed out, the other 40 move to the front; with 40 handed out,
// all stay put until a later call.
void FrameDecoder::Feed(std::span<const std::uint8_t> bytes) {
    if (invalid_) {
        return;
    }
    // Dropping the handed-out front only when it outweighs the rest keeps a burst of small
    // frames from being moved once per frame.
    if (consumed_ > 0 && consumed_ >= buffer_.size() - consumed_) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_));
        consumed_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

// One Feed can complete several frames, so the caller repeats this until it gets NeedMore. The
// message is written only when Frame is returned.
FrameDecoder::Status FrameDecoder::Next(Message& message) {
    if (invalid_) {
        return Status::Invalid;
    }
    const std::size_t available = buffer_.size() - consumed_;
    if (available < kLengthSize) {
        return Status::NeedMore;
    }
    const std::uint8_t* head = buffer_.data() + consumed_;
    std::size_t length = 0;
    for (std::size_t i = 0; i < kLengthSize; ++i) {
        // Widened before the shift, since a byte promoted to int could reach the sign bit when
        // shifted by 24.
        length |= static_cast<std::size_t>(head[i]) << (8 * i);
    }
    // The length is judged before any of the payload is awaited, so a peer can never make us
    // hold more than one frame's worth of a bogus length.
    if (length == 0 || length > kMaxPayload) {
        invalid_ = true;
        buffer_.clear();
        consumed_ = 0;
        return Status::Invalid;
    }
    // The subtraction cannot wrap, because fewer than kLengthSize bytes have already returned
    // above.
    if (available - kLengthSize < length) {
        return Status::NeedMore;
    }
    const std::uint8_t* payload = head + kLengthSize;
    if (!IsKnownType(payload[0])) {
        invalid_ = true;
        buffer_.clear();
        consumed_ = 0;
        return Status::Invalid;
    }
    message.type = static_cast<MessageType>(payload[0]);
    message.body.assign(payload + 1, payload + length);
    consumed_ += kLengthSize + length;
    // The payload pointer leads into the buffer, so clearing has to wait until the body is copied
    // out.
    if (consumed_ == buffer_.size()) {
        buffer_.clear();
        consumed_ = 0;
    }
    return Status::Frame;
}

std::string SimDevicePath(const std::string& socketPath) {
    return "sim:" + socketPath + "#VID_22D4&PID_1316&Col02";
}

Message MakeSetFeature(std::span<const std::uint8_t> report) {
    return WithBody(MessageType::SetFeature, report);
}

Message MakeGetFeature(std::span<const std::uint8_t> request) {
    return WithBody(MessageType::GetFeature, request);
}

Message MakeControl(std::string_view command) {
    return WithText(MessageType::Control, {}, command);
}

Message MakeWatch() {
    return Message{MessageType::Watch, {}};
}

Message MakeSetFeatureReply(TransportError error) {
    // Deriving the ok byte from the error keeps the two consistent, which ParseTransferReply
    // insists on.
    const bool ok = error == TransportError::None;
    return Message{MessageType::SetFeatureReply,
                   {static_cast<std::uint8_t>(ok), static_cast<std::uint8_t>(error)}};
}

Message MakeGetFeatureReply(TransportError error, std::span<const std::uint8_t> answer) {
    Message message = MakeSetFeatureReply(error);
    message.type = MessageType::GetFeatureReply;
    // A failed transfer carries no answer even if the caller passed one, as ParseTransferReply
    // would reject the reply.
    if (error == TransportError::None) {
        message.body.insert(message.body.end(), answer.begin(), answer.end());
    }
    return message;
}

std::optional<TransferReply> ParseTransferReply(const Message& message, MessageType type) {
    if (message.type != type ||
        (type != MessageType::SetFeatureReply && type != MessageType::GetFeatureReply) ||
        message.body.size() < 2) {
        return std::nullopt;
    }
    const std::optional<bool> ok = ParseFlag(message.body[0]);
    const std::optional<TransportError> error = ParseError(message.body[1]);
    // The ok byte is redundant with the error byte; a reply where they disagree is garbled.
    if (!ok || !error || *ok != (*error == TransportError::None)) {
        return std::nullopt;
    }
    const bool hasAnswer = message.body.size() > 2;
    // An answer belongs to a successful get alone. A successful get without answer bytes still
    // passes and gives an empty answer.
    if (hasAnswer && (type == MessageType::SetFeatureReply || !*ok)) {
        return std::nullopt;
    }
    return TransferReply{*error, {message.body.begin() + 2, message.body.end()}};
}

Message MakeControlReply(const ControlReply& reply) {
    return WithText(MessageType::ControlReply, {static_cast<std::uint8_t>(reply.ok)}, reply.text);
}

std::optional<ControlReply> ParseControlReply(const Message& message) {
    // The text may be empty, as it is for a command that only acts, but the ok byte must be there.
    if (message.type != MessageType::ControlReply || message.body.empty()) {
        return std::nullopt;
    }
    const std::optional<bool> ok = ParseFlag(message.body[0]);
    if (!ok) {
        return std::nullopt;
    }
    return ControlReply{*ok, TextAfter(message, 1)};
}

Message MakeWatchReply(bool plugged) {
    return Message{MessageType::WatchReply, {static_cast<std::uint8_t>(plugged)}};
}

std::optional<bool> ParseWatchReply(const Message& message) {
    if (message.type != MessageType::WatchReply || message.body.size() != 1) {
        return std::nullopt;
    }
    return ParseFlag(message.body[0]);
}

Message MakeDeviceEvent(const PlugEvent& event) {
    return WithText(MessageType::DeviceEvent, {event.arrival ? kArrival : kRemoval}, event.path);
}

std::optional<PlugEvent> ParseDeviceEvent(const Message& message) {
    // Needs the kind byte and at least one byte of path.
    if (message.type != MessageType::DeviceEvent || message.body.size() < 2) {
        return std::nullopt;
    }
    const std::uint8_t kind = message.body[0];
    if (kind != kArrival && kind != kRemoval) {
        return std::nullopt;
    }
    return PlugEvent{kind == kArrival, TextAfter(message, 1)};
}

} // namespace torvik::SimProtocol
