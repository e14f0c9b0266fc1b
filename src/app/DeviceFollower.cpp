#include "app/DeviceFollower.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceTiming.h"
#include "pages/CSupportDlg.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>
#include <utility>

namespace torvik {

DeviceFollower::DeviceFollower(DeviceLink& link, const ApplyRunner& applies, Window window,
                               QObject* parent)
    : QObject(parent), link_(link), applies_(applies), window_(std::move(window)),
      arrivalPause_(DeviceTiming::kArrivalPause) {}

DeviceFollower::~DeviceFollower() = default;

bool DeviceFollower::Start(std::unique_ptr<DeviceWatcher> watcher) {
    watcher_ = std::move(watcher);
    const bool watching = watcher_ != nullptr && watcher_->FileDescriptor() >= 0;
    if (watching) {
        watcherNotifier_ =
            new QSocketNotifier(watcher_->FileDescriptor(), QSocketNotifier::Read, this);
        connect(watcherNotifier_, &QSocketNotifier::activated, this, [this] {
            for (const DeviceEvent& event : watcher_->Drain()) {
                OnDeviceChange(event);
            }
        });
    }
    pollTimer_.start(static_cast<int>(kPollPeriod.count()), this);
    return watching;
}

bool DeviceFollower::NoteStartVersion(std::optional<std::uint16_t> version) {
    lastFirmwareOutOfDate_ = version && IsFirmwareOutOfDate(*version);
    return lastFirmwareOutOfDate_;
}

bool DeviceFollower::CheckFirmware() {
    // While an Apply talks to the mouse another command would mix up its answers; the version
    // found when that Apply was started still holds.
    if (applies_.Busy()) {
        return lastFirmwareOutOfDate_;
    }
    std::uint16_t version = 0;
    lastFirmwareOutOfDate_ = (link_.deviceOpen() || link_.OpenDevice()) &&
                             ReadDeviceInfo(link_, version) == CommandStatus::Done &&
                             IsFirmwareOutOfDate(version);
    return lastFirmwareOutOfDate_;
}

void DeviceFollower::PollActiveProfile() {
    if (!link_.deviceOpen() || !window_.isInFront() || applies_.Busy()) {
        return;
    }
    std::uint8_t slot = 0;
    if (ReadActiveProfile(link_, slot) != CommandStatus::Done || slot == lastActiveSlot_) {
        return;
    }
    lastActiveSlot_ = slot;
    window_.activeSlotChanged(slot);
}

void DeviceFollower::OnDeviceChange(const DeviceEvent& event) {
    if (!DevicePathMatches(event.path)) {
        return;
    }
    if (event.kind == DeviceEvent::Kind::Removal) {
        if (link_.deviceOpen()) {
            link_.CloseDevice();
            window_.showFirmwareText(kNoFirmwareVersion);
        }
        return;
    }
    if (!link_.deviceOpen()) {
        // The mouse needs a moment after it appears before it answers; the window keeps running.
        QTimer::singleShot(arrivalPause_, this, [this] { OpenArrivedMouse(); });
    }
}

void DeviceFollower::OpenArrivedMouse() {
    // Opened meanwhile by a tray click or an Apply, it still needs its version read.
    if (!link_.deviceOpen() && !link_.OpenDevice()) {
        return;
    }
    // A running Apply owns the mouse until it ends; the version is read then.
    if (applies_.Busy()) {
        versionAfterApply_ = true;
        return;
    }
    ReadArrivedVersion();
}

void DeviceFollower::ApplyEnded() {
    if (std::exchange(versionAfterApply_, false) && link_.deviceOpen()) {
        ReadArrivedVersion();
    }
}

void DeviceFollower::ReadArrivedVersion() {
    std::uint16_t version = 0;
    if (ReadDeviceInfo(link_, version) != CommandStatus::Done) {
        window_.showFirmwareText(kNoFirmwareVersion);
        return;
    }
    window_.showFirmwareText(QString::fromStdString(FirmwareVersionText(version)));
    if (IsFirmwareOutOfDate(version)) {
        window_.showFirmwareOutOfDate();
    }
}

void DeviceFollower::timerEvent(QTimerEvent* event) {
    if (event->timerId() == pollTimer_.timerId()) {
        PollActiveProfile();
        return;
    }
    QObject::timerEvent(event);
}

} // namespace torvik
