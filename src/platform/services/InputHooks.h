#pragma once

// Global input hooks: the Linux stand-in for the Windows low-level keyboard hook.
//
// Hooks() is the program's service. Where Qt runs on X11 it takes XInput2 raw events from the
// same X server (XInput2Hooks.h), which see every key on the desktop; elsewhere
// (Wayland, offscreen) and when that fails, an application-wide event filter
// (EventFilterHooks.h), which sees only the program's own windows. An X11 program in a Wayland
// session (XWayland) hears only the keys typed into X11 programs. Keys arrive as Windows
// virtual-key codes (VirtualKeyTable.h); keys without one are not reported.

#include <QProcessEnvironment>
#include <functional>
#include <memory>

namespace torvik {

// One installed hook; destroying the handle removes that installation and no other.
class InputHookHandle {
public:
    virtual ~InputHookHandle() = default;
};

// A key went down or up anywhere: its Windows virtual-key code, and whether it was released.
using KeyCallback = std::function<void(int virtualKey, bool released)>;

// Whose keys a keyboard hook hears: what the desktop lets a program see.
enum class KeyReach {
    AllWindows,     // an X11 session: every program's
    X11WindowsOnly, // X11 inside a Wayland session (XWayland): this and other X11 programs' only
    OwnWindows,     // Wayland, offscreen: only keys typed into the program's own windows
};

// Global keyboard hooks: keys anywhere on the desktop, never swallowed. Several
// installations may exist at once (a key capture while a recording runs); each keeps its own
// callback.
class InputHookService {
public:
    virtual ~InputHookService() = default;
    // Calls onKey, on the user-interface thread, for every key anywhere. Null when no hook can be
    // installed.
    virtual std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback onKey) = 0;
    // Whose keys the keyboard hook installed last hears.
    virtual KeyReach KeyboardReach() const = 0;
};

// The program's hooks: XInput2 raw events on X11, else an application-wide event filter (which
// sees only the program's own windows). Tests put their own service in place; null restores the
// default.
InputHookService& Hooks();
// What XInput2 hears in a session with this environment: a Wayland session hands an X11 program
// the keys typed into X11 programs only.
KeyReach X11KeyReach(const QProcessEnvironment& environment);
void SetHooks(InputHookService* service);

} // namespace torvik
