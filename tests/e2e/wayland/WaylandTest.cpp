// The program starts, shows its window and applies to the mouse on sway, natively and through
// Xwayland.
#include "WaylandFixture.h"
#include "app/MainWindowLayout.h"

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// An Apply writes ten pages and waits 1.5 s for the select.
constexpr auto kApplyWait = 10s;

TEST_P(TorvikWayland, StartsCleanlyShowsItsWindowAndAppliesToTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    EXPECT_TRUE(window.focused) << "a new window takes the focus";
    EXPECT_TRUE(QtWarnings(torvikErrors).empty()) << Tail(torvikErrors, 0);

    // The skin is painted once the window is not one flat colour; the compositor may show the
    // first frame a little after the program drew it.
    const auto painted = [&](const QImage& screen) {
        return screen.size() == QSize(kWaylandScreenWidth, kWaylandScreenHeight) &&
               screen.pixel(window.x + 5, window.y + window.height / 2) !=
                   screen.pixel(window.x + kApplyButton.rect.center().x(),
                                window.y + kApplyButton.rect.center().y());
    };
    EXPECT_TRUE(WaitUntil([&] { return painted(Screen()); }, 5s)) << "the window stays blank";
    SaveScreenshot();

    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kApplyButton.rect);
    EXPECT_GE(WaitForLine(trace, before, {" get 0x60 cmd=0x04 ", "status=1"}, kApplyWait), 0)
        << "no answered select in the trace:\n"
        << Tail(trace, before);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TorvikWayland, kWaylandPlatforms, PlatformName);

} // namespace
