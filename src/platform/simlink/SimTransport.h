#pragma once

#include "device/HidTransport.h"
#include "platform/MouseClaims.h"
#include "platform/simlink/SimConnection.h"

#include <memory>
#include <string>

namespace torvik {

// The mouse of a running torvik-sim: each transfer is one request on the connection and its
// reply. A lost connection (the simulator stopped, or did not answer in time) fails every
// transfer from then on with NoDevice, as an unplugged hidraw node does. Not thread-safe: the
// device link serialises the transfers.
class SimTransport : public HidTransport {
public:
    SimTransport(std::unique_ptr<SimConnection> connection, const std::string& socketPath);
    ~SimTransport() override;
    SimTransport(const SimTransport&) = delete;
    SimTransport& operator=(const SimTransport&) = delete;

    bool SetFeature(std::span<const std::uint8_t> report) override;
    std::size_t GetFeature(std::span<std::uint8_t> report) override;
    TransportError LastError() const override { return lastError_; }
    // The claims are locks on "<socket>.lock" beside the simulator's socket (MouseClaims), which
    // every program of ours that talks to the same simulator honours.
    bool TryLockExchange() override { return claims_.TryLockExchange(); }
    void UnlockExchange() override { claims_.UnlockExchange(); }
    void ClaimAnalysis() override { claims_.ClaimAnalysis(); }
    void ReleaseAnalysis() override { claims_.ReleaseAnalysis(); }
    bool AnalysisElsewhere() const override { return claims_.AnalysisElsewhere(); }

private:
    // The reply to a transfer request; nullopt, with the connection closed, when none came.
    std::optional<SimProtocol::TransferReply> Transfer(const SimProtocol::Message& request,
                                                       SimProtocol::MessageType replyType);
    bool Finish(TransportError error);

    std::unique_ptr<SimConnection> connection_;
    int lockFd_ = -1; // -1 when the lock file cannot be made: exchanges go unclaimed
    MouseClaims claims_{lockFd_};
    TransportError lastError_ = TransportError::None;
};

} // namespace torvik
