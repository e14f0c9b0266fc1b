// The wlroots watcher where no compositor answers.
#include "platform/activewindow/WlrootsActiveWindowWatcher.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace torvik {
namespace {

TEST(WlrootsWatcher, ACompositorOutOfReachGivesNoWatcher) {
    // A stale WAYLAND_DISPLAY, as an X11 session inherits one from a Wayland login.
    const test::TempFolder folder;
    const test::ScopedEnv display("WAYLAND_DISPLAY", (folder / "wayland-gone").c_str());
    bool reached = true;
    EXPECT_EQ(WlrootsActiveWindowWatcher::Connect(nullptr, &reached), nullptr);
    EXPECT_FALSE(reached);
}

} // namespace
} // namespace torvik
