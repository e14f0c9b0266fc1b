// The simulator's frame decoder and message parsers on arbitrary bytes, fed in pieces as a
// socket delivers them: no read past the data, no allocation from an unchecked length, and
// every message a parser accepts is one its Make function would have produced.
#include "sim/SimControl.h"
#include "sim/SimProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

using namespace torvik;
using namespace torvik::SimProtocol;

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckMessage(const Message& message) {
    // A decoded message encodes to a frame that decodes to it again.
    FrameDecoder again;
    again.Feed(EncodeFrame(message));
    Message copy;
    Check(again.Next(copy) == FrameDecoder::Status::Frame && copy == message);

    for (MessageType type : {MessageType::SetFeatureReply, MessageType::GetFeatureReply}) {
        if (const auto reply = ParseTransferReply(message, type)) {
            const Message made = type == MessageType::SetFeatureReply
                                     ? MakeSetFeatureReply(reply->error)
                                     : MakeGetFeatureReply(reply->error, reply->answer);
            Check(made == message);
        }
    }
    if (const auto reply = ParseControlReply(message)) {
        Check(MakeControlReply(*reply) == message);
        if (const auto status = ParseSimStatus(reply->text)) {
            Check(ParseSimStatus(FormatSimStatus(*status)) == status);
        }
    }
    if (const auto plugged = ParseWatchReply(message)) {
        Check(MakeWatchReply(*plugged) == message);
    }
    if (const auto event = ParseDeviceEvent(message)) {
        Check(MakeDeviceEvent(*event) == message);
    }
    if (message.type == MessageType::Control) {
        std::string error;
        const std::string text(message.body.begin(), message.body.end());
        if (!ParseSimControl(SplitWords(text), error)) {
            Check(!error.empty());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks how the stream is cut, as reads of different sizes would.
    const std::size_t piece = data[0] + 1u;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    FrameDecoder decoder;
    bool invalid = false;
    for (std::size_t offset = 0; offset < stream.size(); offset += piece) {
        decoder.Feed(stream.subspan(offset, std::min(piece, stream.size() - offset)));
        Message message;
        FrameDecoder::Status status;
        while ((status = decoder.Next(message)) == FrameDecoder::Status::Frame) {
            Check(!invalid);
            Check(message.body.size() < kMaxPayload);
            CheckMessage(message);
        }
        invalid = invalid || status == FrameDecoder::Status::Invalid;
        Check(!invalid || status == FrameDecoder::Status::Invalid);
    }
    return 0;
}
