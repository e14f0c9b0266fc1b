// torvikctl doctor on an X display: what it tells of the window manager and the tray, before and
// after they are there.

#include "../DoctorReport.h"
#include "GuiFixture.h"

#include <gmock/gmock.h>

namespace torvik::test {
namespace {

using testing::HasSubstr;

class DoctorOnX11 : public TorvikGui {
protected:
    std::map<std::string, DoctorCheck> Doctor() {
        const ProcessResult result = x->Run(TORVIKCTL, {"doctor", "--json"});
        EXPECT_EQ(result.exitCode, 1) << "without a simulator the mouse is not found\n"
                                      << result.out << result.err;
        return DoctorChecksByName(result.out);
    }
};

TEST_F(DoctorOnX11, TellsTheWindowManagerAndTheTrayOnceThereAreSuch) {
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    std::map<std::string, DoctorCheck> checks = Doctor();
    EXPECT_EQ(checks["front-window"].status, "warning");
    EXPECT_THAT(checks["front-window"].detail,
                HasSubstr("the X window manager does not tell which window is in front"));
    EXPECT_EQ(checks["tray"].status, "warning");
    EXPECT_THAT(checks["tray"].detail, HasSubstr("no session bus, so no tray"));
    EXPECT_EQ(checks["program"].status, "warning");

    // A window manager with EWMH says so on the root window.
    ASSERT_EQ(x->Run("/usr/bin/xprop", {"-root", "-f", "_NET_SUPPORTED", "32a", "-set",
                                        "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"})
                  .exitCode,
              0);
    StartTray();
    checks = Doctor();
    EXPECT_EQ(checks["front-window"].status, "ok") << checks["front-window"].detail;
    EXPECT_THAT(checks["front-window"].detail, HasSubstr("_NET_ACTIVE_WINDOW (EWMH)"));
    EXPECT_EQ(checks["tray"].status, "ok") << checks["tray"].detail;
    EXPECT_EQ(checks["tray"].detail, "an X11 system tray (XEmbed)");
}

} // namespace
} // namespace torvik::test
