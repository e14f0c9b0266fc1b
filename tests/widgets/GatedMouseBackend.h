#pragma once
// A virtual mouse whose transfers wait at a gate until the test opens it: a mouse that stops
// answering, for proving that the window goes on while the device thread waits. Also counts
// the opens and can refuse them as a node without permission would be refused, keeps the
// analysis claim, and plays another program whose surface analysis holds the mouse.

#include "device/HidTransport.h"
#include "sim/VirtualMouseBackend.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace torvik::test {

class Gate {
public:
    void Close() {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Waits while the gate is closed; counts the transfers that reached it.
    void Pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [this] { return open_; });
        --waiting_;
    }
    // A transfer is stopped at the gate now.
    bool Holding() {
        const std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
};

// The claims on the surface analysis: this program's own, and another program's that outlasts
// every wait while elsewhere is set (looks counts how often a command looked for it meanwhile).
struct AnalysisClaims {
    std::atomic<bool> own{false};
    std::atomic<bool> elsewhere{false};
    std::atomic<int> looks{0};
};

class GatedTransport : public HidTransport {
public:
    GatedTransport(std::unique_ptr<HidTransport> inner, Gate& gate, AnalysisClaims& analysis)
        : inner_(std::move(inner)), gate_(gate), analysis_(analysis) {}
    bool SetFeature(std::span<const std::uint8_t> report) override {
        gate_.Pass();
        return inner_->SetFeature(report);
    }
    std::size_t GetFeature(std::span<std::uint8_t> report) override {
        gate_.Pass();
        return inner_->GetFeature(report);
    }
    TransportError LastError() const override { return inner_->LastError(); }
    void ClaimAnalysis() override { analysis_.own = true; }
    void ReleaseAnalysis() override { analysis_.own = false; }
    bool AnalysisElsewhere() const override {
        if (analysis_.elsewhere) {
            ++analysis_.looks;
        }
        return analysis_.elsewhere;
    }

private:
    std::unique_ptr<HidTransport> inner_;
    Gate& gate_;
    AnalysisClaims& analysis_;
};

class GatedMouseBackend : public DeviceBackend {
public:
    static constexpr const char* kRefusedNode = "/dev/hidraw5";

    explicit GatedMouseBackend(VirtualMouse& mouse) : inner_(mouse) {}

    OpenResult Open() override {
        ++opens;
        if (refuse) {
            OpenResult refused;
            refused.status = OpenStatus::PermissionDenied;
            refused.node = kRefusedNode;
            return refused;
        }
        OpenResult result = inner_.Open();
        if (result.transport) {
            result.transport =
                std::make_unique<GatedTransport>(std::move(result.transport), gate, analysis);
        }
        return result;
    }

    Gate gate;
    std::atomic<int> opens{0};
    std::atomic<bool> refuse{false};
    AnalysisClaims analysis;

private:
    VirtualMouseBackend inner_;
};

// What a link on this backend says when it is refused.
inline std::string RefusedText() {
    return OpenFailureText(OpenStatus::PermissionDenied, GatedMouseBackend::kRefusedNode, "");
}

} // namespace torvik::test
