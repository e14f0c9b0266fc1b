#pragma once

// Global input hooks: the Linux stand-in for the Windows low-level keyboard and mouse hooks.
//
// Hooks() is the program's service. Where Qt runs on X11 it takes XInput2 raw events from the
// same X server (XInput2Hooks.h), which see every key and press on the desktop; elsewhere
// (Wayland, offscreen) and when that fails, an application-wide event filter
// (EventFilterHooks.h), which sees only the program's own windows. Keys arrive as Windows
// virtual-key codes (VirtualKeyTable.h); keys without one are not reported.

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

namespace torvik {

// One installed hook; destroying the handle removes that installation and no other.
class InputHookHandle {
public:
    virtual ~InputHookHandle() = default;
};

// Global keyboard and mouse hooks: events anywhere on the desktop, never swallowed. Several
// installations may exist at once (a key capture while a recording runs); each keeps its own
// target.
class InputHookService {
public:
    virtual ~InputHookService() = default;
    // Posts KeyEventMessage (Windows virtual-key code, 0 for a press, 0x80 for a release) to the
    // target for every key anywhere. Null when no hook can be installed.
    virtual std::unique_ptr<InputHookHandle> InstallKeyboardHook(QObject* target) = 0;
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

// Makes the skin's menus close on a left press anywhere on the desktop, through Hooks()'s mouse
// hook, while one is open (by themselves they see only the program's own windows). Called once at
// start, after the QApplication exists.
void ConnectMenusToMouseHook();

} // namespace torvik
