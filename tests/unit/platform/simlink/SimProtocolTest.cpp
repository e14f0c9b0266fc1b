/*
 * Pins down the byte format spoken between the simulator and its clients. The Make functions build
 * a Message, EncodeFrame puts a length in front of it, FrameDecoder cuts the received stream back
 * into messages, and the Parse functions check a body and turn it into a typed value. The frame
 * tests cover the stream and its limits, and the message tests cover the bodies. Everything works
 * on byte vectors, without a socket.
 */
#include "sim/SimProtocol.h"

#include "platform/DeviceWatcher.h"

#include <gtest/gtest.h>

namespace torvik::SimProtocol {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(const std::vector<Message>& messages) {
    Bytes stream;
    for (const Message& message : messages) {
        const Bytes frame = EncodeFrame(message);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// Writes the length low byte first: 1042, or 0x0412, becomes 12 04 00 00.
Bytes Header(std::uint32_t length) {
    return {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
}

// Takes out each complete frame and leaves in last the status that ended the loop, so the caller
// can tell a stream that waits for more from a broken one.
std::vector<Message> DecodeAll(FrameDecoder& decoder, FrameDecoder::Status& last) {
    std::vector<Message> messages;
    Message message;
    while ((last = decoder.Next(message)) == FrameDecoder::Status::Frame) {
        messages.push_back(message);
    }
    return messages;
}

// The length counts the type byte and the body but not its own four bytes. "busy 2" has six
// characters, so the length is 7.
TEST(SimFrameTest, EncodesLengthTypeAndBody) {
    EXPECT_EQ(EncodeFrame(MakeControl("busy 2")),
              (Bytes{7, 0, 0, 0, 0x03, 'b', 'u', 's', 'y', ' ', '2'}));
    EXPECT_EQ(EncodeFrame(MakeWatch()), (Bytes{1, 0, 0, 0, 0x04}));
    const Bytes report(1041, 0x61);
    const Bytes frame = EncodeFrame(MakeSetFeature(report));
    // 1041 report bytes and the type byte make 1042, which is 0x0412.
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 5), (Bytes{0x12, 0x04, 0, 0, 0x01}));
    EXPECT_EQ(frame.size(), 4 + 1 + report.size());
}

TEST(SimFrameTest, DecodesAStreamFedInPiecesOfAnySize) {
    // The messages mix long, short and empty bodies, so that frame borders fall at many places
    // within a piece.
    const std::vector<Message> sent = {MakeSetFeature(Bytes(64, 0x60)), MakeWatch(),
                                       MakeControl("status"), MakeSetFeatureReply({}),
                                       MakeGetFeature(Bytes(1041, 0x61))};
    const Bytes stream = Concat(sent);
    // Pieces of one byte split even the length field, and the last size delivers all five frames
    // in a single Feed().
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        FrameDecoder decoder;
        std::vector<Message> received;
        FrameDecoder::Status last = FrameDecoder::Status::NeedMore;
        for (std::size_t offset = 0; offset < stream.size(); offset += piece) {
            // The last piece may be shorter than the others.
            const std::size_t count = std::min(piece, stream.size() - offset);
            decoder.Feed({stream.data() + offset, count});
            const std::vector<Message> now = DecodeAll(decoder, last);
            received.insert(received.end(), now.begin(), now.end());
            // Between pieces the decoder may hold part of a frame, but it must never call a good
            // stream invalid.
            ASSERT_EQ(last, FrameDecoder::Status::NeedMore) << "piece " << piece;
        }
        EXPECT_EQ(received, sent) << "piece " << piece;
    }
}

TEST(SimFrameTest, AcceptsTheLargestFrame) {
    // The type byte takes one of the kMaxPayload bytes, so the longest body is one less. A body of
    // the full kMaxPayload is refused by the encoder with an exception.
    const Message largest{MessageType::Control, Bytes(kMaxPayload - 1, 'x')};
    FrameDecoder decoder;
    decoder.Feed(EncodeFrame(largest));
    Message message;
    ASSERT_EQ(decoder.Next(message), FrameDecoder::Status::Frame);
    EXPECT_EQ(message, largest);
    EXPECT_THROW(EncodeFrame({MessageType::Control, Bytes(kMaxPayload, 'x')}), std::length_error);
}

// A length of 0 is invalid because a payload has at least its type byte.
TEST(SimFrameTest, RejectsBadFramesForGood) {
    struct Case {
        const char* name;
        Bytes stream;
    };
    const Bytes unknownType = {1, 0, 0, 0, 0x7F};
    const Case cases[] = {
        {"empty payload", Header(0)},
        {"one byte too long", Header(kMaxPayload + 1)},
        {"huge", Header(0xFFFFFFFF)},
        {"unknown type", unknownType},
        {"reply type 0x86", {1, 0, 0, 0, 0x86}},
    };
    for (const Case& c : cases) {
        FrameDecoder decoder;
        // The header alone decides: the decoder does not wait for a body it will not accept.
        decoder.Feed(c.stream);
        Message message;
        EXPECT_EQ(decoder.Next(message), FrameDecoder::Status::Invalid) << c.name;
        // A well-formed frame does not bring the decoder back: once a length or type is wrong, the
        // start of the next frame can't be known. The connection has to be dropped.
        decoder.Feed(EncodeFrame(MakeWatch()));
        EXPECT_EQ(decoder.Next(message), FrameDecoder::Status::Invalid) << c.name;
    }
}

TEST(SimFrameTest, KeepsWaitingForAnIncompleteFrame) {
    const Bytes frame = EncodeFrame(MakeControl("status"));
    FrameDecoder decoder;
    Message message;
    // Asking before anything was fed is allowed and means the same as a partial frame.
    EXPECT_EQ(decoder.Next(message), FrameDecoder::Status::NeedMore);
    decoder.Feed({frame.data(), frame.size() - 1});
    EXPECT_EQ(decoder.Next(message), FrameDecoder::Status::NeedMore);
    // The single missing byte completes the frame, so the earlier NeedMore results must not have
    // thrown away what was already fed.
    decoder.Feed({frame.data() + frame.size() - 1, 1});
    EXPECT_EQ(decoder.Next(message), FrameDecoder::Status::Frame);
    EXPECT_EQ(message, MakeControl("status"));
}

TEST(SimMessageTest, TypedBodiesRoundTrip) {
    const Bytes answer = {0x60, 1, 0, 0};
    // A set reply has no answer bytes, so the parsed answer is empty.
    EXPECT_EQ(
        ParseTransferReply(MakeSetFeatureReply(TransportError::Crc), MessageType::SetFeatureReply),
        (TransferReply{TransportError::Crc, {}}));
    EXPECT_EQ(ParseTransferReply(MakeGetFeatureReply(TransportError::None, answer),
                                 MessageType::GetFeatureReply),
              (TransferReply{TransportError::None, answer}));
    // A failed get carries no answer, whatever the buffer held.
    EXPECT_EQ(ParseTransferReply(MakeGetFeatureReply(TransportError::NoDevice, answer),
                                 MessageType::GetFeatureReply),
              (TransferReply{TransportError::NoDevice, {}}));
    EXPECT_EQ(ParseControlReply(MakeControlReply({false, "unknown command 'x'"})),
              (ControlReply{false, "unknown command 'x'"}));
    EXPECT_EQ(ParseWatchReply(MakeWatchReply(true)), true);
    EXPECT_EQ(ParseDeviceEvent(MakeDeviceEvent({false, "sim:/s#VID_22D4&PID_1316"})),
              (PlugEvent{false, "sim:/s#VID_22D4&PID_1316"}));
}

// A transfer reply begins with an ok byte and an error byte that must agree: 1 goes with error 0,
// and 0 with a real error. Just a successful get may have bytes after them.
TEST(SimMessageTest, GarbledBodiesAreRejected) {
    using enum MessageType;
    struct Case {
        const char* name;
        Message message;
    };
    const Case transferCases[] = {
        {"ok but an error", {SetFeatureReply, {1, 2}}},
        {"failed without error", {SetFeatureReply, {0, 0}}},
        {"error byte out of range", {SetFeatureReply, {0, 10}}},
        {"ok byte 2", {SetFeatureReply, {2, 0}}},
        {"set reply with answer", {SetFeatureReply, {1, 0, 0x60}}},
        {"failed get with answer", {GetFeatureReply, {0, 3, 0x60}}},
        {"short", {GetFeatureReply, {1}}},
        {"other type", {ControlReply, {1, 0}}},
    };
    for (const Case& c : transferCases) {
        // The ControlReply case is parsed as a SetFeatureReply. Its body {1, 0} would be valid
        // there, so the type alone must cause the refusal.
        const MessageType expected =
            c.message.type == ControlReply ? SetFeatureReply : c.message.type;
        EXPECT_FALSE(ParseTransferReply(c.message, expected)) << c.name;
    }
    // The same holds here: a good set reply is no answer to a get.
    EXPECT_FALSE(ParseTransferReply({SetFeatureReply, {1, 0}}, GetFeatureReply));
    EXPECT_FALSE(ParseControlReply({ControlReply, {}}));
    // Flag bytes must be 0 or 1, so 2 and 3 are refused in the replies below as well.
    EXPECT_FALSE(ParseControlReply({ControlReply, {3, 'x'}}));
    EXPECT_FALSE(ParseWatchReply({WatchReply, {2}}));
    EXPECT_FALSE(ParseWatchReply({WatchReply, {1, 1}}));
    EXPECT_FALSE(ParseDeviceEvent({DeviceEvent, {3, 'p'}}));
    // The flag is fine here, but an event without a device path is refused.
    EXPECT_FALSE(ParseDeviceEvent({DeviceEvent, {1}}));
}

TEST(SimMessageTest, DevicePathNamesTheMouse) {
    // Some of these socket paths contain the mouse's own ID digits, in either case, which must not
    // confuse the match.
    for (const std::string socket : {"/tmp/s.sock", "relative", "/run/1316/22d4", "/x/22D4"}) {
        const std::string path = SimDevicePath(socket);
        EXPECT_TRUE(DevicePathMatches(path)) << path;
        EXPECT_NE(path.find(socket), std::string::npos) << path;
    }
    // Two simulators on different sockets must be told apart by their device paths.
    EXPECT_NE(SimDevicePath("/a"), SimDevicePath("/b"));
}

} // namespace
} // namespace torvik::SimProtocol
