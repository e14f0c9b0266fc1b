#pragma once

#include "profiles/Profile.h"
#include "skin/buttons/CVixComboButton.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>

namespace torvik {

class InputHookHandle;

// Turns the keys typed anywhere on the desktop into key events of a macro. A hook posts every
// key press and release to the target; OnKey decides what is recorded: the repeats of a held key
// are dropped, a hold macro takes presses only, and each event carries the milliseconds since
// the previous key message (or since the start), or 0.
class MacroRecorder {
public:
    explicit MacroRecorder(TickSource ticks = SteadyTicks);
    ~MacroRecorder();

    // Starts timing and hooks the keyboard for target; false when no hook could be installed
    // (the recording then runs without keys until Stop).
    bool Start(QObject* target);
    void Stop();

    // A key message while recording: the event to record, or nothing.
    std::optional<CMacroEvent> OnKey(int virtualKey, bool released, bool recordDelay,
                                     bool recordHold);

private:
    struct KeyMessage {
        int virtualKey = 0;
        bool released = false;
        bool operator==(const KeyMessage&) const = default;
    };

    TickSource ticks_;
    std::uint32_t lastTick_ = 0;
    // The last key message of this recording that was not a repeat.
    std::optional<KeyMessage> lastKey_;
    std::unique_ptr<InputHookHandle> hook_;
};

} // namespace torvik
