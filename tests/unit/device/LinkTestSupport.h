#pragma once

// A fake clock and a scripted mouse for tests of the device link and the commands.

#include "device/Clock.h"
#include "device/DeviceLink.h"
#include "device/HidTransport.h"
#include "device/Reports.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace torvik::test {

using std::chrono::milliseconds;
using Pauses = std::vector<milliseconds>;

// Records every pause instead of waiting; Now() advances by each pause.
class FakeClock : public Clock {
public:
    void Sleep(milliseconds duration) override {
        sleeps.push_back(duration);
        now += duration;
    }
    milliseconds Now() const override { return now; }

    Pauses sleeps;
    milliseconds now{0};
};

// The outcome of one scripted transfer: success (for a Get, an answer with the status byte and
// the result bytes from offset 16) or a failure of the given kind.
struct Outcome {
    TransportError error = TransportError::None;
    std::uint8_t status = CommandReport::StatusDone;
    std::vector<std::uint8_t> result;
    std::size_t length = 0; // a Get's answer length, report ID included; 0 for the whole buffer
};

inline Outcome Ok() {
    return {};
}
inline Outcome Fail(TransportError error) {
    return {error, 0, {}};
}
inline Outcome Answer(std::uint8_t status, std::vector<std::uint8_t> result = {}) {
    return {TransportError::None, status, std::move(result)};
}
// A successful answer of only `length` bytes: what lies past it stays as the request left it.
inline Outcome ShortAnswer(std::size_t length, std::vector<std::uint8_t> result = {}) {
    return {TransportError::None, CommandReport::StatusDone, std::move(result), length};
}

// A mouse that plays back one outcome per transfer, Sets and Gets alike, and records what it
// received. A transfer beyond the script fails the test.
class ScriptedDevice {
public:
    struct Call {
        bool get = false;
        std::vector<std::uint8_t> received;
        bool analysisClaimed = false; // this program held the analysis claim meanwhile
    };

    void Script(std::vector<Outcome> outcomes) {
        script_.insert(script_.end(), outcomes.begin(), outcomes.end());
    }

    // A Set gives 1 when it went through; a Get the bytes answered; 0 on failure.
    std::size_t Transfer(bool get, std::span<std::uint8_t> buffer, TransportError& error) {
        calls.push_back({get, {buffer.begin(), buffer.end()}, analysisClaimed});
        if (script_.empty()) {
            ADD_FAILURE() << "unscripted transfer " << calls.size();
            error = TransportError::Other;
            return false;
        }
        const Outcome outcome = script_.front();
        script_.pop_front();
        error = outcome.error;
        if (!get) {
            return error == TransportError::None ? 1 : 0;
        }
        if (error != TransportError::None) {
            // A failed read may leave anything behind; the link must not send it back.
            std::ranges::fill(buffer, 0xEE);
            return 0;
        }
        std::vector<std::uint8_t> answer(buffer.size(), 0);
        answer[0] = CommandReport::Id;
        answer[CommandReport::Status] = outcome.status;
        std::ranges::copy(outcome.result, answer.begin() + CommandReport::Result);
        const std::size_t length = outcome.length == 0 ? buffer.size() : outcome.length;
        std::copy_n(answer.begin(), length, buffer.begin());
        return length;
    }

    std::vector<Call> calls;
    int openTransports = 0;
    int lockRefusals = 0; // exchange claims refused before one is granted
    int locked = 0;       // exchange claims held
    // Looks that find another program's analysis running, before one finds none.
    int analysesElsewhere = 0;
    bool analysisClaimed = false;

private:
    std::deque<Outcome> script_;
};

class ScriptedTransport : public HidTransport {
public:
    explicit ScriptedTransport(ScriptedDevice& device) : device_(device) {
        ++device_.openTransports;
    }
    ~ScriptedTransport() override { --device_.openTransports; }

    bool SetFeature(std::span<const std::uint8_t> report) override {
        std::vector<std::uint8_t> copy(report.begin(), report.end());
        return device_.Transfer(false, copy, error_) != 0;
    }
    std::size_t GetFeature(std::span<std::uint8_t> report) override {
        return device_.Transfer(true, report, error_);
    }
    TransportError LastError() const override { return error_; }
    bool TryLockExchange() override {
        if (device_.lockRefusals > 0) {
            --device_.lockRefusals;
            return false;
        }
        ++device_.locked;
        return true;
    }
    void UnlockExchange() override { --device_.locked; }
    void ClaimAnalysis() override { device_.analysisClaimed = true; }
    void ReleaseAnalysis() override { device_.analysisClaimed = false; }
    bool AnalysisElsewhere() const override {
        if (device_.analysesElsewhere > 0) {
            --device_.analysesElsewhere;
            return true;
        }
        return false;
    }

private:
    ScriptedDevice& device_;
    TransportError error_ = TransportError::None;
};

// Opens a ScriptedTransport, or answers with the status and node it is given.
class ScriptedBackend : public DeviceBackend {
public:
    explicit ScriptedBackend(ScriptedDevice& device) : device_(device) {}

    OpenResult Open() override {
        OpenResult result;
        result.status = status;
        result.node = node;
        if (status == OpenStatus::Opened) {
            result.transport = std::make_unique<ScriptedTransport>(device_);
        }
        return result;
    }

    OpenStatus status = OpenStatus::Opened;
    std::string node = "/dev/hidraw7";

private:
    ScriptedDevice& device_;
};

// A link opened on a scripted device.
class ScriptedLinkTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(link.OpenDevice()); }

    ScriptedDevice device;
    ScriptedBackend backend{device};
    FakeClock clock;
    DeviceLink link{backend, clock};
};

} // namespace torvik::test
