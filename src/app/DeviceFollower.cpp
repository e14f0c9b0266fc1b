#include "app/DeviceFollower.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceTiming.h"
#include "pages/CSupportDlg.h"
#include "pages/DeviceWorker.h"

#include <QSocketNotifier>
#include <QTimerEvent>
#include <utility>

namespace torvik {

DeviceFollower::DeviceFollower(DeviceWorker& worker, const ApplyRunner& applies, Window window,
                               QObject* parent)
    : QObject(parent), worker_(worker), applies_(applies), window_(std::move(window)),
      arrivalPause_(DeviceTiming::kArrivalPause) {
    // Found gone by a transfer, or closed after an unplug: the window shows no version until
    // the next arrival opens it again.
    worker_.SetLinkLost([this] {
        window_.showFirmwareText(kNoFirmwareVersion);
        TellMouseState(false, std::nullopt);
    });
}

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
    if (pollPeriod_ > std::chrono::milliseconds(0)) {
        pollTimer_.start(static_cast<int>(pollPeriod_.count()), this);
    }
    return watching;
}

void DeviceFollower::ReadStartVersion() {
    worker_.Run(this, ReadFirmwareVersion, [this](const FirmwareReading& reading) {
        window_.showFirmwareText(FirmwareReadingText(reading));
        TellMouseState(reading.opened, reading.version);
        lastFirmwareOutOfDate_ = reading.version && IsFirmwareOutOfDate(*reading.version);
        if (lastFirmwareOutOfDate_) {
            window_.showFirmwareOutOfDate();
        }
    });
}

void DeviceFollower::CheckFirmware(std::function<void(bool outOfDate)> continueWith) {
    // An Apply's answers would be mixed up with another command's, and a request would spoil a
    // surface analysis; the version found before still holds.
    if (applies_.Busy() || worker_.CommandsHeld()) {
        continueWith(lastFirmwareOutOfDate_);
        return;
    }
    worker_.Run(this, ReadFirmwareVersion,
                [this, continueWith = std::move(continueWith)](const FirmwareReading& reading) {
                    lastFirmwareOutOfDate_ =
                        reading.version && IsFirmwareOutOfDate(*reading.version);
                    continueWith(lastFirmwareOutOfDate_);
                });
}

void DeviceFollower::PollActiveProfile() {
    // A slow mouse must not pile polls up behind it, and an Apply or an analysis is never kept
    // waiting by one.
    if (pollPending_ || !worker_.LinkOpen() || !(followInBackground_ || window_.isInFront()) ||
        applies_.Busy() || worker_.CommandsHeld()) {
        return;
    }
    pollPending_ = true;
    worker_.Run(
        this,
        [](DeviceLink& link) -> std::optional<std::uint8_t> {
            std::uint8_t slot = 0;
            if (ReadActiveProfile(link, slot) != CommandStatus::Done) {
                return std::nullopt;
            }
            return slot;
        },
        [this](std::optional<std::uint8_t> slot) {
            pollPending_ = false;
            // An Apply started meanwhile writes the profile shown: no switch under it.
            if (!slot || applies_.Busy()) {
                return;
            }
            if (window_.activeSlotRead) {
                window_.activeSlotRead(*slot);
            }
            if (*slot == lastActiveSlot_) {
                return;
            }
            lastActiveSlot_ = *slot;
            window_.activeSlotChanged(*slot);
        });
}

void DeviceFollower::OnDeviceChange(const DeviceEvent& event) {
    if (!DevicePathMatches(event.path)) {
        return;
    }
    if (event.kind == DeviceEvent::Kind::Removal) {
        ++removalsPending_;
        worker_.Run(
            this, [](DeviceLink& link) { link.CloseDevice(); }, [this] { --removalsPending_; });
        return;
    }
    // A replug's removal and arrival come together: the link still counts as open until the
    // close queued for the removal has run, and the arrival must not be lost meanwhile.
    if ((!worker_.LinkOpen() || removalsPending_ > 0) && !arrivalOpening_) {
        // The mouse needs a moment after it appears before it answers; the window keeps running.
        arrivalTimer_.start(static_cast<int>(arrivalPause_.count()), this);
    }
}

void DeviceFollower::OpenArrivedMouse() {
    // Opened meanwhile by a tray click or an Apply, it still needs its version read. An Apply
    // running now ends first: the device thread takes one job after another.
    arrivalOpening_ = true;
    worker_.Run(this, ReadFirmwareVersion, [this](const FirmwareReading& reading) {
        arrivalOpening_ = false;
        if (reading.opened) {
            ShowVersion(reading.version);
            TellMouseState(true, reading.version);
        }
    });
}

void DeviceFollower::TellMouseState(bool connected, std::optional<std::uint16_t> version) {
    if (window_.mouseState) {
        window_.mouseState(connected, version);
    }
}

void DeviceFollower::ShowVersion(std::optional<std::uint16_t> version) {
    if (!version) {
        window_.showFirmwareText(kNoFirmwareVersion);
        return;
    }
    window_.showFirmwareText(QString::fromStdString(FirmwareVersionText(*version)));
    if (IsFirmwareOutOfDate(*version)) {
        window_.showFirmwareOutOfDate();
    }
}

void DeviceFollower::timerEvent(QTimerEvent* event) {
    if (event->timerId() == pollTimer_.timerId()) {
        PollActiveProfile();
        return;
    }
    if (event->timerId() == arrivalTimer_.timerId()) {
        arrivalTimer_.stop();
        OpenArrivedMouse();
        return;
    }
    QObject::timerEvent(event);
}

} // namespace torvik
