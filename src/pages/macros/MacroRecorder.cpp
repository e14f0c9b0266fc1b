#include "pages/macros/MacroRecorder.h"

#include "platform/services/InputHooks.h"
#include "skin/ControlMessages.h"

namespace torvik {

MacroRecorder::MacroRecorder(TickSource ticks) : ticks_(std::move(ticks)) {}

MacroRecorder::~MacroRecorder() = default;

bool MacroRecorder::Start(QObject* target) {
    lastTick_ = static_cast<std::uint32_t>(ticks_());
    // Each recording starts afresh: a key whose release came after the last "Stop Record" is
    // pressed anew, not taken for a repeat.
    lastKey_.reset();
    hook_ = Hooks().InstallKeyboardHook(KeyEventPoster(target));
    return hook_ != nullptr;
}

void MacroRecorder::Stop() {
    hook_.reset();
}

std::optional<CMacroEvent> MacroRecorder::OnKey(int virtualKey, bool released, bool recordDelay,
                                                bool recordHold) {
    const auto now = static_cast<std::uint32_t>(ticks_());
    // Unsigned arithmetic: the tick count may wrap while recording.
    const std::uint32_t delta = recordDelay ? now - lastTick_ : 0;
    lastTick_ = now;
    const KeyMessage key{virtualKey, released};
    if (lastKey_ == key) {
        return std::nullopt;
    }
    lastKey_ = key;
    if (released && recordHold) {
        return std::nullopt;
    }
    return CMacroEvent{std::uint8_t(EventKind::Key), static_cast<std::uint16_t>(virtualKey),
                       std::uint8_t(released ? EventState::Release : EventState::Press),
                       static_cast<std::int32_t>(delta)};
}

} // namespace torvik
