/*
 * Sends key events to a child widget and checks which virtual keys the installed hooks report.
 * Each test installs its callbacks through one service, sends keys with QTest, calls Deliver and
 * then looks at the logs. The returned handle keeps an installation alive, so the tests hold on to
 * it or reset it on purpose.
 */
#include "platform/services/EventFilterHooks.h"

#include "HookTestSupport.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace torvik;
using namespace torvik::test;

namespace {

// A window with a child that leaves every key and press to its parent, so each event passes the
// application filter several times.
class EventFilterHooks : public testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(100, 100, 200, 150);
        child.setGeometry(20, 30, 50, 40);
        window.show();
    }

    // The keys reach the callbacks as posted events, so the logs are checked after this call.
    static void Deliver() { QCoreApplication::sendPostedEvents(); }

    EventFilterHookService service;
    QWidget window;
    QWidget child{&window};
    KeyLog recorder;
    KeyLog capture;
};

TEST_F(EventFilterHooks, EveryTargetGetsEachKeyOnce) {
    const auto recorderHook = service.InstallKeyboardHook(recorder.Hook());
    const auto captureHook = service.InstallKeyboardHook(capture.Hook());
    ASSERT_NE(recorderHook, nullptr);
    ASSERT_NE(captureHook, nullptr);

    QTest::keyClick(&child, Qt::Key_A);
    QTest::keyPress(&child, Qt::Key_Shift);
    QTest::keyClick(&child, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(&child, Qt::Key_F30); // no Windows code: not posted
    // Through the window, as the platform delivers keys: window first, then the focus widget.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    Deliver();

    // Shift is pressed and not released, hence its single entry, as left Shift. The 7 comes out as
    // the keypad's 0x67, not as 0x37, and F30 leaves nothing.
    const Keys expected{{0x41, kDown}, {0x41, kUp},   {0xA0, kDown}, {0x67, kDown},
                        {0x67, kUp},   {0x1B, kDown}, {0x1B, kUp}};
    EXPECT_EQ(recorder.keys, expected);
    EXPECT_EQ(capture.keys, expected);
}

TEST_F(EventFilterHooks, RemovingOneInstallationKeepsTheOther) {
    auto captureHook = service.InstallKeyboardHook(capture.Hook());
    const auto recorderHook = service.InstallKeyboardHook(recorder.Hook());
    captureHook.reset();

    QTest::keyClick(&child, Qt::Key_B);
    Deliver();

    EXPECT_TRUE(capture.keys.empty());
    EXPECT_EQ(recorder.keys, (Keys{{0x42, kDown}, {0x42, kUp}}));
}

TEST_F(EventFilterHooks, ACallbackMayRemoveItsOwnHookWhileOthersStillHearTheKey) {
    std::unique_ptr<InputHookHandle> closingHook;
    int closingCalls = 0;
    closingHook = service.InstallKeyboardHook([&](int, bool) {
        ++closingCalls;
        // Destroys the installation while its own callback is still running.
        closingHook.reset();
    });
    int otherCalls = 0;
    const auto otherHook = service.InstallKeyboardHook([&](int, bool) { ++otherCalls; });

    QTest::keyClick(&child, Qt::Key_A);
    QTest::keyClick(&child, Qt::Key_A);
    Deliver();

    // The first of the four key events removes the hook; the other three must not reach it.
    EXPECT_EQ(closingCalls, 1);
    EXPECT_EQ(otherCalls, 4) << "two keys, each down and up";
}

} // namespace
