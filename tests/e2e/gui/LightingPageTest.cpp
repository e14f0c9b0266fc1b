// The lighting page in the real torvik, clicked as a user would: only the logo zone lit, breathing
// in a colour of the grid. The preview must animate while shown; what counts is what Apply saves
// and writes into the mouse.
#include "GuiFixture.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// Page pixels.
constexpr Rect kSelect{46, 108, 82, 21};
constexpr Rect kLogoType{106, 164, 108, 19};
constexpr Rect kBreathing{46, 323, 81, 20};
constexpr Rect kGridBlue{633, 173, 22, 22}; // "34": 0, 0, 255
constexpr Rect kPreview{270, 28, 190, 323};
constexpr Rect kLogoZone{270 + 61, 28 + 192, 64, 70};

constexpr int kLedModeLogoOnly = 16 + 8;
constexpr int kLedEffectBreathing = 4;
constexpr const char* kBlue = "#0000ff"; // as a profile document writes colours

using TorvikLightingPage = TorvikGui;

TEST_F(TorvikLightingPage, LogoOnlyBreathingInAGridColourReachesTheProfileAndTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const QImage mousePage = Screen();
    ClickInWindow(kLightingTab);
    ASSERT_FALSE(WaitForChange(mousePage, OnScreen(window, OnPage(kPreview)), 5s).isNull())
        << "the lighting page did not show";
    SaveScreenshot("-shown");

    ASSERT_NO_FATAL_FAILURE(ClickOnPageAndWaitForChange(kSelect, "\"Select\""));
    ASSERT_NO_FATAL_FAILURE(ClickOnPageAndWaitForChange(kLogoType, "the logo box"));
    const QImage lime = Screen(); // the default colour
    ClickInWindow(OnPage(kGridBlue));
    ASSERT_FALSE(WaitForChange(lime, OnScreen(window, OnPage(kLogoZone)), 5s).isNull())
        << "the logo zone kept its colour";
    ClickInWindow(OnPage(kBreathing));

    // Breathing: the logo zone keeps changing while the page is shown.
    const QImage first = Screen();
    const QImage second = WaitForChange(first, OnScreen(window, OnPage(kLogoZone)), 5s);
    ASSERT_FALSE(second.isNull()) << "the preview does not breathe";
    EXPECT_FALSE(WaitForChange(second, OnScreen(window, OnPage(kLogoZone)), 5s).isNull())
        << "the preview stopped after one step";
    SaveScreenshot("-breathing");

    ASSERT_NO_FATAL_FAILURE(Apply());
    ExpectSlotHoldsSavedProfile(0);
    const QJsonObject saved = SavedProfile(0);
    EXPECT_EQ(saved["ledMode"].toInt(), kLedModeLogoOnly);
    EXPECT_EQ(saved["ledEffect"].toInt(), kLedEffectBreathing);
    // A grid colour goes to both zones; the wheel is only not lit.
    EXPECT_EQ(saved["color4"].toString(), kBlue);
    EXPECT_EQ(saved["color1"].toString(), kBlue);
}

} // namespace
