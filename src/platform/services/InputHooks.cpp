#include "platform/services/InputHooks.h"

#include "platform/services/EventFilterHooks.h"
#include "platform/services/XInput2Hooks.h"

namespace torvik {

namespace {

// XInput2 on the X server Qt's windows are on, falling back to the event filter. Only there:
// with Qt on Wayland or offscreen, an X server that happens to be reachable is not where the
// user types.
class DesktopHookService : public InputHookService {
public:
    std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback onKey) override {
        if (XInput2HookService* x11 = X11()) {
            if (auto handle = x11->InstallKeyboardHook(onKey)) {
                keyboardReach_ = x11->KeyboardReach();
                return handle;
            }
        }
        keyboardReach_ = KeyReach::OwnWindows;
        return filter_.InstallKeyboardHook(std::move(onKey));
    }

    KeyReach KeyboardReach() const override { return keyboardReach_; }

private:
    XInput2HookService* X11() {
        if (x11_ == nullptr) {
            if (const auto display = XInput2HookService::QtDisplay()) {
                x11_ = std::make_unique<XInput2HookService>(*display);
            }
        }
        return x11_.get();
    }

    std::unique_ptr<XInput2HookService> x11_;
    EventFilterHookService filter_;
    KeyReach keyboardReach_ = KeyReach::OwnWindows;
};

InputHookService* g_hooks = nullptr;

} // namespace

KeyReach X11KeyReach(const QProcessEnvironment& environment) {
    const bool waylandSession = !environment.value("WAYLAND_DISPLAY").isEmpty() ||
                                environment.value("XDG_SESSION_TYPE") == "wayland";
    return waylandSession ? KeyReach::X11WindowsOnly : KeyReach::AllWindows;
}

InputHookService& Hooks() {
    if (g_hooks != nullptr) {
        return *g_hooks;
    }
    static DesktopHookService desktop;
    return desktop;
}

void SetHooks(InputHookService* service) {
    g_hooks = service;
}

} // namespace torvik
