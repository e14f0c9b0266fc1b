/*
 * Passes the skin's menus a function that installs a mouse hook through Hooks() and returns its
 * shared handle.
 */
#include "app/MenuMouseHook.h"

#include "platform/services/InputHooks.h"
#include "skin/buttons/CVixMenu.h"

namespace torvik {

void ConnectMenusToMouseHook() {
    SetGlobalPressHook([](std::function<void(QPoint)> onPress) -> std::shared_ptr<void> {
        return Hooks().InstallMouseHook(std::move(onPress));
    });
}

} // namespace torvik
