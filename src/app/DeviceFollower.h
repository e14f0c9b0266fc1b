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

class DeviceLink;

// Follows the mouse for the main window: its own profile switching (polled while the window is
// in front), its being plugged in and out, and whether its firmware is too old. An Apply owns the
// mouse while it runs, so nothing here talks to it then.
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
    };

    DeviceFollower(DeviceLink& link, const ApplyRunner& applies, Window window,
                   QObject* parent = nullptr);
    ~DeviceFollower() override;

    // Watches arrivals and removals through the watcher (false when there is none to watch) and
    // starts the poll.
    bool Start(std::unique_ptr<DeviceWatcher> watcher);
    // The version read at the start; true when it is too old.
    bool NoteStartVersion(std::optional<std::uint16_t> version);
    // True when a mouse answers with a firmware version older than the program supports.
    bool CheckFirmware();
    // One tick of the active-profile poll.
    void PollActiveProfile();
    void OnDeviceChange(const DeviceEvent& event);
    // An Apply ended: a mouse that arrived meanwhile has its version read now.
    void ApplyEnded();

    std::uint8_t LastActiveSlot() const { return lastActiveSlot_; }
    // How long an arriving mouse is left to settle before it is opened.
    void SetArrivalPause(std::chrono::milliseconds pause) { arrivalPause_ = pause; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OpenArrivedMouse();
    // Shows the arrived mouse's firmware version, and the update dialog for an old one.
    void ReadArrivedVersion();

    DeviceLink& link_;
    const ApplyRunner& applies_;
    Window window_;
    std::unique_ptr<DeviceWatcher> watcher_;
    QSocketNotifier* watcherNotifier_ = nullptr;
    QBasicTimer pollTimer_;
    std::uint8_t lastActiveSlot_ = kNoActiveSlot;
    bool lastFirmwareOutOfDate_ = false;
    bool versionAfterApply_ = false; // a mouse arrived while an Apply ran
    std::chrono::milliseconds arrivalPause_;
};

} // namespace torvik
