#include "platform/services/XInput2Hooks.h"

#include "HookTestSupport.h"
#include "XvfbFixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace torvik;
using namespace torvik::test;

namespace {

class XInput2Hooks : public OnXvfb {
protected:
    void SetUp() override {
        OnXvfb::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            service = std::make_unique<XInput2HookService>(server->Display());
        }
    }

    std::unique_ptr<XInput2HookService> service;
};

struct SessionCase {
    const char* waylandDisplay;
    const char* sessionType;
    KeyReach reach;
};

TEST(X11KeyReach, AWaylandSessionHidesTheKeysOfItsOwnPrograms) {
    for (const SessionCase& c :
         {SessionCase{"", "x11", KeyReach::AllWindows}, SessionCase{"", "", KeyReach::AllWindows},
          SessionCase{"wayland-0", "", KeyReach::X11WindowsOnly},
          SessionCase{"", "wayland", KeyReach::X11WindowsOnly},
          SessionCase{"wayland-1", "wayland", KeyReach::X11WindowsOnly}}) {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", ":1");
        if (*c.waylandDisplay != 0) {
            environment.insert("WAYLAND_DISPLAY", c.waylandDisplay);
        }
        environment.insert("XDG_SESSION_TYPE", c.sessionType);
        EXPECT_EQ(X11KeyReach(environment), c.reach) << c.waylandDisplay << " " << c.sessionType;
    }
}

TEST_F(XInput2Hooks, KeysFromAnywhereArriveAsVirtualKeys) {
    KeyLog log;
    const auto hook = service->InstallKeyboardHook(log.Hook());
    ASSERT_NE(hook, nullptr);

    ASSERT_TRUE(server->XDoTool({"key", "a"}));
    ASSERT_TRUE(server->XDoTool({"keydown", "Shift_L"}));
    ASSERT_TRUE(server->XDoTool({"key", "KP_Enter"}));

    // Read at level 0: Shift held does not change the keys after it.
    const Keys expected{{0x41, kDown}, {0x41, kUp}, {0xA0, kDown}, {0x0D, kDown}, {0x0D, kUp}};
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.keys.size() >= expected.size(); }, kXWaitMs));
    EXPECT_EQ(log.keys, expected);
    // (xdotool sends the release of a modifier twice, so releases of Shift are not compared.)
    EXPECT_TRUE(server->XDoTool({"keyup", "Shift_L"}));
}

TEST_F(XInput2Hooks, TheConnectionLivesOnlyWhileAHookIsInstalled) {
    KeyLog log;
    EXPECT_FALSE(service->Connected());
    auto keyboard = service->InstallKeyboardHook(log.Hook());
    auto second = service->InstallKeyboardHook([](int, bool) {});
    ASSERT_TRUE(service->Connected());

    keyboard.reset();
    EXPECT_TRUE(service->Connected());
    second.reset();
    EXPECT_FALSE(service->Connected());

    // Installing again opens a new connection that hears keys as before.
    keyboard = service->InstallKeyboardHook(log.Hook());
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(service->Connected());
    ASSERT_TRUE(server->XDoTool({"key", "z"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.keys.size() >= 2; }, kXWaitMs));
    EXPECT_EQ(log.keys, (Keys{{0x5A, kDown}, {0x5A, kUp}}));
}

TEST_F(XInput2Hooks, KeysReadWhileAnotherHookIsRemovedStillArrive) {
    KeyLog log;
    KeyLog other;
    const auto hook = service->InstallKeyboardHook(log.Hook());
    auto leaving = service->InstallKeyboardHook(other.Hook());
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(leaving, nullptr);

    // Once xdotool is done the server has sent the key; removing a hook syncs with the server,
    // which reads it from the socket into Xlib's queue before Qt looks at the socket again.
    ASSERT_TRUE(server->XDoTool({"key", "b"}));
    leaving.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return log.keys.size() >= 2; }, kXWaitMs));
    EXPECT_EQ(log.keys, (Keys{{0x42, kDown}, {0x42, kUp}}));
    EXPECT_TRUE(other.keys.empty());
}

TEST(XInput2HookService, InstallsNothingWithoutADisplay) {
    XInput2HookService nowhere(":nonexistent");
    KeyLog log;
    EXPECT_EQ(nowhere.InstallKeyboardHook(log.Hook()), nullptr);
    EXPECT_FALSE(nowhere.Connected());
}

} // namespace
