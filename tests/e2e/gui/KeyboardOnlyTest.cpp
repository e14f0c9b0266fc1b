// A task done with the keyboard alone in the real torvik: no pointer moves or clicks, keys typed
// with xdotool as a user types them; what counts is what the mouse holds afterwards.
#include "GuiFixture.h"
#include "profiles/Profile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// The window's Tab order from the mouse page's tab: the other four tabs and the ten controls of
// the profile row come before the page's six function buttons.
constexpr int kTabsToFunction4 = 4 + 10 + 4;
// From button 4: buttons 5 and 6, double-click speed, wheel lines (the acceleration level is off
// with acceleration), 125 Hz, 250 Hz, 500 Hz.
constexpr int kTabsTo500Hz = 7;
// From 500 Hz: 1000 Hz, the acceleration switch, Reset to Default, OK, Apply.
constexpr int kTabsToApply = 5;

// Where the mouse's image of a profile keeps the report interval, and the seven bytes of button 4
// (its button table starts at 0x65, seven bytes a button).
constexpr std::size_t kReportIntervalOffset = 0x15;
constexpr std::size_t kButton4Offset = 0x65 + 7 * 3;
const std::vector<std::uint8_t> kDpiUpSlot{0x09, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x0F};
// The skin's highlight colour the focus ring is drawn in.
const QColor kRingColor(0xDD, 0xFF, 0x00);

class TorvikByKeys : public TorvikGui {
protected:
    void Keys(const std::string& key, int times = 1) {
        std::vector<std::string> args{"key", "--delay", "30"};
        for (int i = 0; i < times; ++i) {
            args.push_back(key);
        }
        const ProcessResult typed = x->Xdotool(args);
        ASSERT_EQ(typed.exitCode, 0) << typed.err;
    }
    // The bytes of a slot as the virtual mouse holds them.
    std::vector<std::uint8_t> MouseSlot(int slot) {
        const ProcessResult dump =
            RunProcess(TORVIK_SIM, {"ctl", socket, "dump", std::to_string(slot)});
        std::vector<std::uint8_t> bytes;
        std::istringstream lines(dump.out);
        std::string offset;
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            fields >> offset;
            unsigned value = 0;
            while (fields >> std::hex >> value) {
                bytes.push_back(static_cast<std::uint8_t>(value));
            }
        }
        return bytes;
    }
};

TEST_F(TorvikByKeys, Button4DpiUpAnd500HzAppliedWithTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    // Shift+Tab then Tab put the focus on the first tab, wherever the window's start left it.
    x->Key(window.id, "shift+Tab");
    ASSERT_NO_FATAL_FAILURE(Keys("Tab"));
    const QImage beforeFunctions = Screen();
    ASSERT_NO_FATAL_FAILURE(Keys("Tab", kTabsToFunction4));
    const Rect function4 = OnPage(kFunctionButtons[3]);
    const QImage focused = WaitForChange(beforeFunctions, OnScreen(window, function4), 5s);
    ASSERT_FALSE(focused.isNull()) << "button 4 shows no focus ring";
    SaveScreenshot("-function4-focused");

    ASSERT_NO_FATAL_FAILURE(Keys("space"));
    const std::optional<WindowGeometry> menu = x->WaitForWindow(kMenu, 5s);
    ASSERT_TRUE(menu.has_value()) << "Space opened no menu";
    ASSERT_NO_FATAL_FAILURE(Keys("Right"));
    ASSERT_TRUE(WaitForSubMenu(*menu, 5000ms).has_value()) << "Right opened no sub-menu";
    // "d" jumps to "Dpi up", the first row of "Default Commands" starting with it.
    ASSERT_NO_FATAL_FAILURE(Keys("d"));
    SaveScreenshot("-dpi-up-highlighted");
    ASSERT_NO_FATAL_FAILURE(Keys("Return"));
    ASSERT_TRUE(x->WaitUntilGone(kMenu, 5s)) << "Enter left the menu open";
    // The ring is back on button 4 once its menu has closed: its frame's corner pixel.
    const Rect corner = OnScreen(window, {function4.x, function4.y, 1, 1});
    EXPECT_FALSE(
        WaitForScreen(
            corner, [](const QImage& shown) { return shown.pixelColor(0, 0) == kRingColor; }, 5s)
            .isNull())
        << "button 4 lost its focus ring with the menu";

    ASSERT_NO_FATAL_FAILURE(Keys("Tab", kTabsTo500Hz));
    ASSERT_NO_FATAL_FAILURE(Keys("space"));
    ASSERT_NO_FATAL_FAILURE(Keys("Tab", kTabsToApply));
    SaveScreenshot("-apply-focused");
    const std::size_t before = ReadLines(trace).size();
    ASSERT_NO_FATAL_FAILURE(Keys("space"));
    ASSERT_GE(WaitForSelectAnswer(before), 0) << "no Apply reached the mouse:\n"
                                              << Tail(trace, before);

    const std::vector<std::uint8_t> slot = MouseSlot(0);
    ASSERT_EQ(slot.size(), 2048u);
    EXPECT_EQ(slot[kReportIntervalOffset], 2) << "500 Hz";
    EXPECT_EQ(
        std::vector<std::uint8_t>(slot.begin() + kButton4Offset, slot.begin() + kButton4Offset + 7),
        kDpiUpSlot)
        << "button 4 is Dpi up";
    ExpectSlotHoldsSavedProfile(0);
    const QJsonObject saved = SavedProfile(0);
    EXPECT_EQ(saved["reportInterval"].toInt(), 2);
    for (const QJsonValue& binding : saved["buttons"].toArray()) {
        if (binding.toObject()["index"].toInt() == 3) {
            EXPECT_EQ(binding.toObject()["function"].toInt(), ButtonFunction::DpiUp);
        }
    }
}

} // namespace
