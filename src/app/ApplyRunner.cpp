#include "app/ApplyRunner.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "platform/services/PointerSettingsBackend.h"
#include "profiles/ProfileFile.h"

#include <QMetaObject>
#include <memory>

namespace torvik {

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

void ApplyRunner::Start(ApplySnapshot snapshot) {
    if (pending_.fetch_add(1) == 0 && callbacks_.busyChanged) {
        callbacks_.busyChanged(true);
    }
    auto shared = std::make_shared<ApplySnapshot>(std::move(snapshot));
    pool_.start([this, shared] {
        Run(*shared);
        Post([this] {
            if (pending_.fetch_sub(1) == 1 && callbacks_.busyChanged) {
                callbacks_.busyChanged(false);
            }
        });
    });
}

void ApplyRunner::WaitForAll() {
    pool_.waitForDone();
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
    // image in the mouse; only the final selection tells whether the mouse is there.
    for (const Profile& profile : snapshot.profiles) {
        WriteProfileImage(link_, profile, profile.slot);
    }
    if (SelectProfile(link_, snapshot.currentSlot) != CommandStatus::Done) {
        ReportMouseNotFound();
    }
}

void ApplyRunner::ReportMouseNotFound() {
    Post([this] {
        if (callbacks_.mouseNotFound) {
            callbacks_.mouseNotFound();
        }
    });
}

void ApplyRunner::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

} // namespace torvik
