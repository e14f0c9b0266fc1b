#pragma once

// Global input hooks: the Linux stand-in for the Windows low-level keyboard and mouse hooks.
//
// Hooks() is the program's service. Where Qt runs on X11 it takes XInput2 raw events from the
// same X server (XInput2Hooks.h), which see every key and press on the desktop; elsewhere
// (Wayland, offscreen) and when that fails, an application-wide event filter
// (EventFilterHooks.h), which sees only the program's own windows. Keys arrive as Windows
// virtual-key codes (VirtualKeyTable.h); keys without one are not reported.

#include <QPoint>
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

// Global keyboard and mouse hooks: events anywhere on the desktop, never swallowed. Several
// installations may exist at once (a key capture while a recording runs); each keeps its own
// callback.
class InputHookService {
public:
    virtual ~InputHookService() = default;
    // Calls onKey, on the user-interface thread, for every key anywhere. Null when no hook can be
    // installed.
    virtual std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback onKey) = 0;
    // Calls onPress, on the user-interface thread, with the global position of every left button
    // press anywhere. Null when no hook can be installed.
    virtual std::unique_ptr<InputHookHandle>
    InstallMouseHook(std::function<void(QPoint globalPosition)> onPress) = 0;
};

// The program's hooks: XInput2 raw events on X11, else an application-wide event filter (which
// sees only the program's own windows). Tests put their own service in place; null restores the
// default.
InputHookService& Hooks();
void SetHooks(InputHookService* service);

} // namespace torvik
