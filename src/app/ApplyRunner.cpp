#include "app/ApplyRunner.h"

#include "device/ConfigImage.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "pages/DeviceWorker.h"
#include "platform/services/PointerSettingsBackend.h"
#include "profiles/ProfileFile.h"
#include "skin/WarningMessage.h"

#include <QStringList>
#include <memory>

namespace torvik {

namespace {

// After kMeasuringElsewhere.
constexpr const char* kApplyAgain =
    " The profiles were saved; Apply again once that analysis is done to write them into it.";
// %1 the profile's name, %2 the events its macros hold, %3 the most the mouse takes.
constexpr const char* kOverMacroEventLimit =
    "\"%1\" was not written to the mouse: its macros hold %2 events, the mouse takes at most %3.";
// %1 the profile's name.
constexpr const char* kTransferFailed = "\"%1\" was not written to the mouse: the transfer failed.";
// %1 the profile's name, %2 the macro's name, %3 the events the mouse keeps of it, %4 its events.
constexpr const char* kMacroCut =
    "\"%1\" was written to the mouse with its macro \"%2\" cut to its first %3 of %4 events.";

// %1 the profile's name, %2 its file and the reason.
constexpr const char* kProfileNotSaved = "\"%1\" could not be saved to %2.";
// What the mouse got of the unsaved profiles: all, none, or some.
constexpr const char* kAllInMouse = "The mouse has the new settings";
constexpr const char* kNoneInMouse = "The mouse did not get the new settings either";
constexpr const char* kSomeInMouse = "The mouse has only some of the new settings, as told next";
// Where the unsaved settings are kept.
constexpr const char* kKeptInWindow = "they stay in the window and are saved at the next Apply.";
constexpr const char* kKeptNowhere = "the files keep the earlier ones, which the next start shows.";

} // namespace

QString UnsavedProfilesText(const std::vector<UnsavedProfile>& profiles, bool ending) {
    QStringList lines;
    int inMouse = 0;
    for (const UnsavedProfile& profile : profiles) {
        lines.push_back(QString(kProfileNotSaved)
                            .arg(QString::fromStdU16String(profile.name),
                                 QString::fromStdString(profile.result.Describe(profile.path))));
        inMouse += profile.inMouse ? 1 : 0;
    }
    const char* mouse = inMouse == int(profiles.size()) ? kAllInMouse
                        : inMouse == 0                  ? kNoneInMouse
                                                        : kSomeInMouse;
    // Below a list of files, the closing sentence stands on a line of its own.
    const QChar closing = profiles.size() == 1 ? ' ' : '\n';
    return lines.join('\n') + closing + mouse + "; " + (ending ? kKeptNowhere : kKeptInWindow);
}

QString UnwrittenProfilesText(const std::vector<UnwrittenProfile>& profiles) {
    QStringList lines;
    for (const UnwrittenProfile& profile : profiles) {
        const QString name = QString::fromStdU16String(profile.name);
        if (profile.status == CommandStatus::Rejected) {
            lines.push_back(QString(kOverMacroEventLimit)
                                .arg(name)
                                .arg(profile.macroEvents)
                                .arg(kMaxSentMacroEvents));
        } else if (profile.status == CommandStatus::Failed) {
            lines.push_back(QString(kTransferFailed).arg(name));
        }
        for (const CutMacro& macro : profile.cutMacros) {
            lines.push_back(QString(kMacroCut)
                                .arg(name, QString::fromStdU16String(macro.name))
                                .arg(kMaxEventsPerMacro)
                                .arg(macro.events));
        }
    }
    return lines.join('\n');
}

std::mutex& ApplyLock() {
    static std::mutex lock;
    return lock;
}

ApplyRunner::ApplyRunner(DeviceWorker& worker, PointerSettingsBackend& pointerSettings)
    : worker_(worker), pointerSettings_(pointerSettings) {
    worker_.AddCommandsReleasedListener([this] { RunNextIfFree(); });
}

ApplyRunner::~ApplyRunner() {
    WaitForAll();
}

void ApplyRunner::Start(SnapshotSource source) {
    if (!Busy() && callbacks_.busyChanged) {
        callbacks_.busyChanged(true);
    }
    queued_.push_back(std::move(source));
    RunNextIfFree();
}

void ApplyRunner::RunNextIfFree() {
    if (running_ || queued_.empty() || worker_.CommandsHeld()) {
        return;
    }
    running_ = true;
    auto snapshot = std::make_shared<ApplySnapshot>(queued_.front()());
    queued_.pop_front();
    worker_.Run(
        this, [this, snapshot](DeviceLink& link) { return Run(link, *snapshot); },
        [this](const Outcome& outcome) { Finished(outcome); });
}

void ApplyRunner::Finished(const Outcome& outcome) {
    running_ = false;
    if (!outcome.unsaved.empty() && callbacks_.profilesNotSaved) {
        callbacks_.profilesNotSaved(outcome.unsaved);
    }
    if (!outcome.macrosSaved && callbacks_.macrosNotSaved) {
        callbacks_.macrosNotSaved();
    }
    if (!outcome.notFoundText.isEmpty()) {
        if (callbacks_.mouseNotFound) {
            callbacks_.mouseNotFound(outcome.notFoundText);
        }
    } else if (!outcome.unwritten.empty() && callbacks_.profilesNotWritten) {
        callbacks_.profilesNotWritten(outcome.unwritten);
    }
    if (outcome.selectedSlot && callbacks_.selected) {
        callbacks_.selected(*outcome.selectedSlot);
    }
    if (!queued_.empty()) {
        RunNextIfFree();
    } else if (callbacks_.busyChanged) {
        callbacks_.busyChanged(false);
    }
}

void ApplyRunner::WaitForAll() {
    // A run's end starts the next queued one; Applies an analysis holds stay queued.
    while (running_) {
        worker_.WaitForAll();
    }
}

ApplyRunner::Outcome ApplyRunner::Run(DeviceLink& link, ApplySnapshot& snapshot) {
    const std::lock_guard lock(ApplyLock());
    pointerSettings_.Apply(snapshot.pointerSettings);
    Outcome outcome;
    // Files first: without a mouse the user's settings are still kept.
    for (const Profile& profile : snapshot.profiles) {
        if (FileResult saved = SaveProfile(profile, profile.filePath); !saved) {
            outcome.unsaved.push_back(
                {profile.name, profile.slot, profile.filePath, std::move(saved)});
        }
    }
    outcome.macrosSaved = snapshot.macros.SaveMacros();

    if (!link.EnsureOpen()) {
        outcome.notFoundText = OpenFailureMessage(link, kMouseNotFound);
        return outcome;
    }
    std::array<bool, kSlotCount> written{};
    const auto noteWhatTheMouseGot = [&] {
        for (UnsavedProfile& unsaved : outcome.unsaved) {
            unsaved.inMouse = written[unsaved.slot];
        }
    };
    // A profile the mouse refuses (too many macro events) or whose upload fails keeps its old
    // image in the mouse; the others are still written, a macro of more than 128 events cut.
    const QString measuring = QString(kMeasuringElsewhere) + kApplyAgain;
    for (const Profile& profile : snapshot.profiles) {
        const std::uint8_t status = WriteProfileImage(link, profile, profile.slot);
        written[profile.slot] = status == CommandStatus::Done;
        if (status == CommandStatus::Failed && link.MeasuredElsewhere()) {
            // Each further page would wait as long again.
            outcome.notFoundText = measuring;
            outcome.unwritten.clear();
            noteWhatTheMouseGot();
            return outcome;
        }
        if (status == CommandStatus::Rejected) {
            outcome.unwritten.push_back({profile.name, status, HeldMacroEventCount(profile), {}});
        } else if (status == CommandStatus::Failed) {
            outcome.unwritten.push_back({profile.name, status, 0, {}});
        } else if (std::vector<CutMacro> cut = CutMacros(profile); !cut.empty()) {
            outcome.unwritten.push_back({profile.name, status, 0, std::move(cut)});
        }
    }
    // A mouse that no longer answers the selection is gone: "not found" alone says that this
    // Apply did not get through, as it does when the mouse was absent from the start.
    if (SelectProfile(link, snapshot.currentSlot) != CommandStatus::Done) {
        outcome.notFoundText = link.MeasuredElsewhere() ? measuring : QString(kMouseNotFound);
        return outcome;
    }
    outcome.selectedSlot = snapshot.currentSlot;
    noteWhatTheMouseGot();
    return outcome;
}

} // namespace torvik
