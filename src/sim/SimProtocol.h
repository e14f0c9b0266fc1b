#pragma once

// The wire format between torvik-sim and its clients over a Unix stream socket.
//
// Every message is one frame: the payload length as u32 little-endian, then the payload. Byte 0
// of the payload is the message type, the rest its body. A client sends a request and reads its
// reply before the next one; the simulator answers each connection's requests in order. After a
// Watch request the connection receives DeviceEvent messages whenever the mouse is plugged in
// or unplugged, and carries nothing else.
//
// Error bytes are TransportError values (None = 0 ... Other = 8): both ends are built from the
// same enum.

#include "device/HidTransport.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvik::SimProtocol {

inline constexpr std::size_t kLengthSize = 4;
// Far above any real message (a 1041-byte report, the hex dump of an image is 10 KiB), and small
// enough that a garbled length never makes a peer allocate much.
inline constexpr std::size_t kMaxPayload = 64 * 1024;
// A peer that has not answered a request within this time counts as gone, as a USB device that
// has not answered a control transfer within 5 s does.
inline constexpr std::chrono::milliseconds kReplyTimeout{5000};

enum class MessageType : std::uint8_t {
    // Client to simulator.
    SetFeature = 0x01, // the whole report, byte 0 its ID
    GetFeature = 0x02, // the request: report ID, then zeros up to the report's length
    Control = 0x03,    // a command line as UTF-8 text ("unplug", "busy 3", ...)
    Watch = 0x04,      // empty
    // Simulator to client.
    SetFeatureReply = 0x81, // ok byte (0/1), error byte
    GetFeatureReply = 0x82, // ok byte, error byte, then the answer (only when ok)
    ControlReply = 0x83,    // ok byte, UTF-8 text (the output, or the reason it failed)
    WatchReply = 0x84,      // plugged byte (0/1): the state the events that follow start from
    DeviceEvent = 0x85,     // kind byte (1 arrival, 2 removal), UTF-8 device path
};

struct Message {
    MessageType type = MessageType::Watch;
    std::vector<std::uint8_t> body; // the payload after the type byte
    bool operator==(const Message&) const = default;
};

// The frame of a message. The body must leave the payload within kMaxPayload.
std::vector<std::uint8_t> EncodeFrame(const Message& message);

// Cuts a byte stream into messages as it arrives, in pieces of any size.
class FrameDecoder {
public:
    enum class Status { Frame, NeedMore, Invalid };

    void Feed(std::span<const std::uint8_t> bytes);
    // The next complete message. Invalid for a frame that is empty, announces more than
    // kMaxPayload or has an unknown type; a stream cannot be resynchronised after that, so the
    // decoder stays Invalid and drops whatever it is fed.
    Status Next(Message& message);

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t consumed_ = 0; // bytes at the front of buffer_ already handed out
    bool invalid_ = false;
};

// The device path the simulator's mouse goes by in events and open results, e.g.
// "sim:/run/user/1000/torvik-sim.sock#VID_22D4&PID_1316&Col02". It carries the vendor and
// product IDs after its first character, so the main window takes it for the mouse.
std::string SimDevicePath(const std::string& socketPath);

// Typed bodies. The Parse functions accept exactly what the Make functions produce and return
// nullopt for anything else.

Message MakeSetFeature(std::span<const std::uint8_t> report);
Message MakeGetFeature(std::span<const std::uint8_t> request);
Message MakeControl(std::string_view command);
Message MakeWatch();

struct TransferReply {
    TransportError error = TransportError::None; // None when the transfer succeeded
    std::vector<std::uint8_t> answer;            // a successful get's answer
    bool operator==(const TransferReply&) const = default;
};
Message MakeSetFeatureReply(TransportError error);
Message MakeGetFeatureReply(TransportError error, std::span<const std::uint8_t> answer);
// A SetFeatureReply or GetFeatureReply, as named by type.
std::optional<TransferReply> ParseTransferReply(const Message& message, MessageType type);

struct ControlReply {
    bool ok = false;
    std::string text;
    bool operator==(const ControlReply&) const = default;
};
Message MakeControlReply(const ControlReply& reply);
std::optional<ControlReply> ParseControlReply(const Message& message);

Message MakeWatchReply(bool plugged);
std::optional<bool> ParseWatchReply(const Message& message);

struct PlugEvent {
    bool arrival = false; // false: removal
    std::string path;
    bool operator==(const PlugEvent&) const = default;
};
Message MakeDeviceEvent(const PlugEvent& event);
std::optional<PlugEvent> ParseDeviceEvent(const Message& message);

} // namespace torvik::SimProtocol
