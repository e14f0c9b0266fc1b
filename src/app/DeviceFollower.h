#pragma once

#include "app/ApplyRunner.h"
#include "platform/DeviceWatcher.h"

#include <QBasicTimer>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace torvik {

class DeviceWorker;

// Follows the mouse for the main window: its own profile switching (polled while the window is
// in front, or always when the user asked for it), its being plugged in and out, and whether its
// firmware is too old. Every exchange
// runs on the device thread; the window hears of the result when it comes.
class DeviceFollower : public QObject {
public:
    static constexpr std::chrono::milliseconds kPollPeriod{2000};
    static constexpr std::uint8_t kNoActiveSlot = 0xFF;

    // What the follower changes on the window.
    struct Window {
        std::function<bool()> isInFront;
        // The mouse switched to the profile in this slot.
        std::function<void(std::uint8_t slot)> activeSlotChanged;
        // The support page's version text.
        std::function<void(const QString& text)> showFirmwareText;
        std::function<void()> showFirmwareOutOfDate;
        // Each slot the poll read, before activeSlotChanged; may be empty.
        std::function<void(std::uint8_t slot)> activeSlotRead;
        // The mouse was opened (with the version it told, if any) or went; may be empty.
        std::function<void(bool connected, std::optional<std::uint16_t> version)> mouseState;
    };

    DeviceFollower(DeviceWorker& worker, const ApplyRunner& applies, Window window,
                   QObject* parent = nullptr);
    ~DeviceFollower() override;

    // Watches arrivals and removals through the watcher (false when there is none to watch) and
    // starts the poll.
    bool Start(std::unique_ptr<DeviceWatcher> watcher);
    // The read at the start: the support page's text, and the firmware dialog for an old
    // version.
    void ReadStartVersion();
    // Then runs continueWith(true) when a mouse answers with a firmware version older than the
    // program supports. While an Apply is queued or running, or a surface analysis holds the
    // mouse, the result found before stands.
    void CheckFirmware(std::function<void(bool outOfDate)> continueWith);
    // One tick of the active-profile poll.
    void PollActiveProfile();
    void OnDeviceChange(const DeviceEvent& event);

    std::uint8_t LastActiveSlot() const { return lastActiveSlot_; }
    // The program itself selected this slot: the poll does not report it as the mouse's own
    // switch.
    void NoteActiveSlot(std::uint8_t slot) { lastActiveSlot_ = slot; }
    // How long an arriving mouse is left to settle before it is opened.
    void SetArrivalPause(std::chrono::milliseconds pause) { arrivalPause_ = pause; }
    // The poll runs also while the window is hidden or behind others.
    void SetFollowInBackground(bool on) { followInBackground_ = on; }
    bool FollowsInBackground() const { return followInBackground_; }
    // Before Start: how often the poll runs by itself; zero leaves every poll to
    // PollActiveProfile's callers.
    void SetPollPeriod(std::chrono::milliseconds period) { pollPeriod_ = period; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Opens the arrived mouse and shows its firmware version, and the update dialog for an old
    // one.
    void OpenArrivedMouse();
    void ShowVersion(std::optional<std::uint16_t> version);
    void TellMouseState(bool connected, std::optional<std::uint16_t> version);

    DeviceWorker& worker_;
    const ApplyRunner& applies_;
    Window window_;
    std::unique_ptr<DeviceWatcher> watcher_;
    QSocketNotifier* watcherNotifier_ = nullptr;
    QBasicTimer pollTimer_;
    // One plug gives an arrival per node of the mouse: the pause starts again with each, and the
    // mouse is opened once.
    QBasicTimer arrivalTimer_;
    bool arrivalOpening_ = false; // its open and version read are on the device thread
    bool pollPending_ = false;
    int removalsPending_ = 0; // closes queued for removals, not yet run
    std::uint8_t lastActiveSlot_ = kNoActiveSlot;
    bool lastFirmwareOutOfDate_ = false;
    bool followInBackground_ = false;
    std::chrono::milliseconds arrivalPause_;
    std::chrono::milliseconds pollPeriod_ = kPollPeriod;
};

} // namespace torvik
