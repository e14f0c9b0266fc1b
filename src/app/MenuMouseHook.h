#pragma once

namespace torvik {

// Makes the skin's menus close on a left press anywhere on the desktop, through Hooks()'s mouse
// hook, while one is open (by themselves they see only the program's own windows). Called once at
// start, after the QApplication exists.
void ConnectMenusToMouseHook();

} // namespace torvik
