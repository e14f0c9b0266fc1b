#pragma once

#include "device/ConfigImage.h"
#include "macros/MacroSet.h"
#include "profiles/DataFile.h"
#include "profiles/PointerSettings.h"
#include "profiles/Profile.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvik {

class DeviceLink;
class DeviceWorker;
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

// A profile an Apply left out of the mouse, and why; or one written with macros cut short.
struct UnwrittenProfile {
    std::u16string name;
    // CommandStatus::Rejected or CommandStatus::Failed; Done when it was written with cutMacros.
    std::uint8_t status = 0;
    int macroEvents = 0;             // the events its macros hold (Rejected only)
    std::vector<CutMacro> cutMacros; // the macros the mouse got only part of (Done only)
};

// The warning that names every unwritten profile, one line each, and every macro cut short, in
// the order given.
QString UnwrittenProfilesText(const std::vector<UnwrittenProfile>& profiles);

// A profile whose file an Apply could not write (the old file is left whole), and whether the
// mouse got the profile all the same.
struct UnsavedProfile {
    std::u16string name;
    std::uint8_t slot = 0;
    std::string path;
    FileResult result;
    bool inMouse = false;
};

// The warning that names every unsaved profile with its file and the reason, one line each, and
// says what the mouse got and where the settings are kept: in the window until the next Apply,
// or, when the program is ending, nowhere but in the mouse.
QString UnsavedProfilesText(const std::vector<UnsavedProfile>& profiles, bool ending);

// Runs Apply on the device thread: desktop pointer settings, the five profile files, the macros,
// then the five images and the active slot into the mouse. The window stays responsive; the
// callbacks run on the thread that made the runner.
class ApplyRunner : public QObject {
public:
    struct Callbacks {
        // The mouse is absent or did not answer: what to tell the user ("not found", or why it
        // could not be opened).
        std::function<void(const QString& text)> mouseNotFound;
        std::function<void(bool busy)> busyChanged; // the first Apply starts / the last ends
        // Some profile files could not be written (told first: the files were written first).
        std::function<void(const std::vector<UnsavedProfile>&)> profilesNotSaved;
        // Some profiles were not written, or had macros cut, though the mouse answered to the end.
        std::function<void(const std::vector<UnwrittenProfile>&)> profilesNotWritten;
        // The macros could not be saved (told before what the mouse did, which is told too).
        std::function<void()> macrosNotSaved;
        // The mouse took the select of this slot at the Apply's end; may be empty.
        std::function<void(std::uint8_t slot)> selected;
    };

    // Makes the snapshot of one Apply.
    using SnapshotSource = std::function<ApplySnapshot()>;

    ApplyRunner(DeviceWorker& worker, PointerSettingsBackend& pointerSettings);
    // Waits for queued and running Applies.
    ~ApplyRunner() override;

    void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Returns at once; the Apply runs after every earlier one (and after the device thread's
    // earlier jobs, and once no surface analysis holds the commands). Its snapshot is taken on this
    // thread when it starts, not now: what the user changed while an earlier Apply ran (a rename,
    // an import) is what gets written.
    void Start(SnapshotSource source);
    // An Apply is queued or running: the poll must not talk to the mouse or switch profiles.
    bool Busy() const { return running_ || !queued_.empty(); }
    // Blocks until no Apply is queued or running; the reports of the runs that ended are made.
    void WaitForAll();

private:
    // What one Apply found, reported on the thread that made the runner.
    struct Outcome {
        QString notFoundText; // set when the mouse was not written
        std::vector<UnsavedProfile> unsaved;
        std::vector<UnwrittenProfile> unwritten;
        bool macrosSaved = true;
        std::optional<std::uint8_t> selectedSlot; // the mouse took the select
    };

    // Takes the first queued snapshot and hands it to the device thread, unless a run is going
    // or an analysis holds the commands.
    void RunNextIfFree();
    void Finished(const Outcome& outcome);
    Outcome Run(DeviceLink& link, ApplySnapshot& snapshot);

    DeviceWorker& worker_;
    PointerSettingsBackend& pointerSettings_;
    Callbacks callbacks_;
    // Both only touched on the thread that made the runner.
    std::deque<SnapshotSource> queued_;
    bool running_ = false;
};

} // namespace torvik
