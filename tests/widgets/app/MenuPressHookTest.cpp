/*
 * Checks that an open menu closes when a mouse press is reported outside it, and that it holds a
 * mouse hook only while it is open. A substitute hook service keeps the callback the menu code
 * installs, and the test fires presses through it by hand. The service must be set before a menu
 * is shown, because showing the menu is what asks for the hook.
 */
#include "app/MenuMouseHook.h"
#include "platform/services/HookInstallations.h"
#include "platform/services/InputHooks.h"
#include "skin/buttons/CVixMenu.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

// Presses "anywhere on the desktop" on demand.
class DesktopPresses : public InputHookService {
public:
    std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback onKey) override {
        return installations.AddKeyboard(std::move(onKey));
    }
    KeyReach KeyboardReach() const override { return KeyReach::AllWindows; }
    std::unique_ptr<InputHookHandle>
    InstallMouseHook(std::function<void(QPoint)> onPress) override {
        return installations.AddMouse(std::move(onPress));
    }

    HookInstallations installations{[] {
    }};
};

class MenuPressHook : public testing::Test {
protected:
    void SetUp() override {
        SetHooks(&desktop);
        ConnectMenusToMouseHook();
        menu.AddItem(1, "Open");
        menu.AddItem(2, "Exit");
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so nothing global still points at
        // desktop when it goes.
        SetGlobalPressHook(nullptr);
        SetHooks(nullptr);
    }

    DesktopPresses desktop;
    QWidget owner;
    CVixMenu menu{"menu", QRect(300, 200, 120, 10), &owner, 5};
};

TEST_F(MenuPressHook, APressOutsideTheProgramClosesTheOpenMenu) {
    EXPECT_FALSE(desktop.installations.HasMouse()) << "no hook while no menu is open";
    menu.ShowAt(MenuAnchor::TopLeft, 300, 200);
    ASSERT_TRUE(desktop.installations.HasMouse());

    desktop.installations.Press(menu.geometry().center());
    EXPECT_TRUE(menu.isVisible()) << "a press on the menu itself";

    // The menu is shown with its top left corner at (300, 200), so (5, 5) lies outside it.
    desktop.installations.Press(QPoint(5, 5));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(desktop.installations.HasMouse()) << "the closed menu let its hook go";
}

} // namespace
