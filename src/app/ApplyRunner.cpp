#include "app/ApplyRunner.h"

#include "device/ConfigImage.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "platform/services/PointerSettingsBackend.h"
#include "profiles/ProfileFile.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>
#include <memory>

namespace torvik {

namespace {

// %1 the profile's name, %2 the events its macros hold, %3 the most the mouse takes.
constexpr const char* kOverMacroEventLimit =
    "\"%1\" was not written to the mouse: its macros hold %2 events, the mouse takes at most %3.";
// %1 the profile's name.
constexpr const char* kTransferFailed = "\"%1\" was not written to the mouse: the transfer failed.";

} // namespace

QString UnwrittenProfilesText(const std::vector<UnwrittenProfile>& profiles) {
    QStringList lines;
    for (const UnwrittenProfile& profile : profiles) {
        const QString name = QString::fromStdU16String(profile.name);
        lines.push_back(profile.status == CommandStatus::Rejected
                            ? QString(kOverMacroEventLimit)
                                  .arg(name)
                                  .arg(profile.macroEvents)
                                  .arg(kMaxSentMacroEvents)
                            : QString(kTransferFailed).arg(name));
    }
    return lines.join('\n');
}

std::mutex& ApplyLock() {
    static std::mutex lock;
    return lock;
}

ApplyRunner::ApplyRunner(DeviceLink& link, PointerSettingsBackend& pointerSettings)
    : link_(link), pointerSettings_(pointerSettings) {
    pool_.setMaxThreadCount(1);
}

ApplyRunner::~ApplyRunner() {
    WaitForAll();
}

void ApplyRunner::Start(SnapshotSource source) {
    if (!Busy() && callbacks_.busyChanged) {
        callbacks_.busyChanged(true);
    }
    queued_.push_back(std::move(source));
    if (!running_) {
        RunNext();
    }
}

void ApplyRunner::RunNext() {
    running_ = true;
    auto snapshot = std::make_shared<ApplySnapshot>(queued_.front()());
    queued_.pop_front();
    pool_.start([this, snapshot] {
        Run(*snapshot);
        Post([this] { Finished(); });
    });
}

void ApplyRunner::Finished() {
    running_ = false;
    if (!queued_.empty()) {
        RunNext();
    } else if (callbacks_.busyChanged) {
        callbacks_.busyChanged(false);
    }
}

void ApplyRunner::WaitForAll() {
    while (running_) {
        pool_.waitForDone();
        // The run's reports and its end were posted to this thread; taken here, the end starts
        // the next queued run.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void ApplyRunner::Run(ApplySnapshot& snapshot) {
    const std::lock_guard lock(ApplyLock());
    pointerSettings_.Apply(snapshot.pointerSettings);
    // Files first: without a mouse the user's settings are still kept.
    for (const Profile& profile : snapshot.profiles) {
        SaveProfile(profile, profile.filePath);
    }
    snapshot.macros.SaveMacros();

    if (!link_.deviceOpen() && !link_.OpenDevice()) {
        link_.CloseDevice();
        ReportMouseNotFound();
        return;
    }
    // A profile the mouse refuses (too many macro events) or whose upload fails keeps its old
    // image in the mouse; the others are still written.
    std::vector<UnwrittenProfile> unwritten;
    for (const Profile& profile : snapshot.profiles) {
        const std::uint8_t status = WriteProfileImage(link_, profile, profile.slot);
        if (status != CommandStatus::Done) {
            const int events = status == CommandStatus::Rejected ? SentMacroEventCount(profile) : 0;
            unwritten.push_back({profile.name, status, events});
        }
    }
    // A mouse that no longer answers the selection is gone: "not found" alone says that this
    // Apply did not get through, as it does when the mouse was absent from the start.
    if (SelectProfile(link_, snapshot.currentSlot) != CommandStatus::Done) {
        ReportMouseNotFound();
    } else if (!unwritten.empty()) {
        ReportNotWritten(std::move(unwritten));
    }
}

void ApplyRunner::ReportMouseNotFound() {
    Post([this] {
        if (callbacks_.mouseNotFound) {
            callbacks_.mouseNotFound();
        }
    });
}

void ApplyRunner::ReportNotWritten(std::vector<UnwrittenProfile> profiles) {
    Post([this, profiles = std::move(profiles)] {
        if (callbacks_.profilesNotWritten) {
            callbacks_.profilesNotWritten(profiles);
        }
    });
}

void ApplyRunner::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

} // namespace torvik
