#pragma once

#include "macros/MacroSet.h"
#include "profiles/PointerSettings.h"
#include "profiles/Profile.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace torvik {

class DeviceLink;
class PointerSettingsBackend;

// Serialises Apply runs across the program: a second Apply waits until the first has ended.
std::mutex& ApplyLock();

// Everything one Apply writes, copied on the user-interface thread after the pages were stored,
// when that Apply starts, so the worker never touches a widget or a record the window keeps
// editing.
struct ApplySnapshot {
    std::array<Profile, 5> profiles;
    std::uint8_t currentSlot = 0;
    PointerSettingValues pointerSettings;
    MacroSet macros;
};

// A profile an Apply left out of the mouse, and why.
struct UnwrittenProfile {
    std::u16string name;
    std::uint8_t status = 0; // CommandStatus::Rejected or CommandStatus::Failed
    int macroEvents = 0;     // the macro events its image would carry (Rejected only)
};

// The warning that names every unwritten profile, one line each, in the order given.
QString UnwrittenProfilesText(const std::vector<UnwrittenProfile>& profiles);

// Runs Apply on a worker thread: desktop pointer settings, the five profile files, the macros,
// then the five images and the active slot into the mouse. The window stays responsive; the
// callbacks run on the thread that made the runner.
class ApplyRunner : public QObject {
public:
    struct Callbacks {
        std::function<void()> mouseNotFound;        // the mouse is absent or did not answer
        std::function<void(bool busy)> busyChanged; // the first Apply starts / the last ends
        // Some profiles were not written though the mouse answered to the end.
        std::function<void(const std::vector<UnwrittenProfile>&)> profilesNotWritten;
    };

    // Makes the snapshot of one Apply.
    using SnapshotSource = std::function<ApplySnapshot()>;

    ApplyRunner(DeviceLink& link, PointerSettingsBackend& pointerSettings);
    // Waits for queued and running Applies.
    ~ApplyRunner() override;

    void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Returns at once; the Apply runs after every earlier one. Its snapshot is taken on this
    // thread when it starts, not now: what the user changed while an earlier Apply ran (a rename,
    // an import) is what gets written.
    void Start(SnapshotSource source);
    // An Apply is queued or running: the poll must not talk to the mouse or switch profiles.
    bool Busy() const { return running_ || !queued_.empty(); }
    // Blocks until no Apply is queued or running; the reports of the runs that ended are made.
    void WaitForAll();

private:
    // Takes the first queued snapshot and hands it to the worker.
    void RunNext();
    void Finished();
    void Run(ApplySnapshot& snapshot);
    void ReportMouseNotFound();
    void ReportNotWritten(std::vector<UnwrittenProfile> profiles);
    void Post(std::function<void()> call);

    DeviceLink& link_;
    PointerSettingsBackend& pointerSettings_;
    Callbacks callbacks_;
    // Both only touched on the thread that made the runner.
    std::deque<SnapshotSource> queued_;
    bool running_ = false;
    QThreadPool pool_;
};

} // namespace torvik
