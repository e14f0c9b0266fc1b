// Where the desktop hides other programs' keys, the first recording or key capture of the run
// says so; where every key is seen, nothing is said.
#include "pages/keys/KeyReachNotice.h"

#include "MacroPageSupport.h"

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr const char* kOwnWindowOnly =
    "On this desktop only keys typed into this window are recorded.";
constexpr const char* kX11WindowsOnly =
    "On this desktop only keys typed into this window or into other X11 programs are recorded.";

struct ReachCase {
    const char* name;
    KeyReach reach;
    // Empty where nothing is hidden; otherwise exactly one text, however many recordings and
    // captures follow.
    std::vector<QString> told; // over the whole run
};

class KeyReachNotice : public MacroPageTest, public testing::WithParamInterface<ReachCase> {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        // What was told is remembered beyond a single test, so it is cleared before and after each
        // one; otherwise a later case would start with its notice already spent.
        ForgetKeyReachTold();
        desktop.reach = GetParam().reach;
    }
    void TearDown() override {
        ForgetKeyReachTold();
        MacroPageTest::TearDown();
    }
    std::vector<QString> Told() const {
        std::vector<QString> texts;
        // Keeps the texts alone, so a case compares whole lists and an extra or repeated notice
        // fails as well as a missing one.
        for (const Warning& warning : warnings) {
            texts.push_back(warning.text);
        }
        return texts;
    }
    // A key capture opened and cancelled, as the mouse page runs it.
    void CaptureAKey() {
        CVixComboButton combo;
        // Declared after the combo it targets, so it is destroyed first and never outlives its
        // target.
        CPopDlg popup{PopupKind::AssignKey, nullptr};
        popup.SetTargetCombo(&combo);
        popup.show();
        // A fatal assertion leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(desktop.Hooked());
        Click(popup, CPopDlg::kCancelId);
    }
};

TEST_P(KeyReachNotice, TheFirstRecordingTellsOnceARun) {
    OpenOnANewMacro();
    ClickStart();
    EXPECT_EQ(Told(), GetParam().told) << "the first recording";
    ASSERT_TRUE(warnings.empty() || warnings[0].owner == page.get());
    // Keys still arrive, whatever the desktop hides.
    Type({{kA, false, 0}});
    EXPECT_EQ(Recorded().size(), 1u);
    ClickStop();

    // A second recording and then a key capture: both kinds share one notice, so the list must
    // stay as it was.
    ClickStart();
    ClickStop();
    ASSERT_NO_FATAL_FAILURE(CaptureAKey());
    EXPECT_EQ(Told(), GetParam().told) << "told again later in the run";
}

TEST_P(KeyReachNotice, TheFirstKeyCaptureTellsOnceARun) {
    // The mirror of the test above: here the capture spends the notice and the recording must stay
    // silent.
    ASSERT_NO_FATAL_FAILURE(CaptureAKey());
    EXPECT_EQ(Told(), GetParam().told) << "the first key capture";
    ASSERT_NO_FATAL_FAILURE(CaptureAKey());
    OpenOnANewMacro();
    ClickStart();
    ClickStop();
    EXPECT_EQ(Told(), GetParam().told) << "told again later in the run";
}

TEST_P(KeyReachNotice, AFailedHookTellsOnlyItsFailure) {
    // Set before the start, so no hook is ever installed. Even on desktops that hide keys, the
    // failure text must then stand alone.
    desktop.fail = true;
    OpenOnANewMacro();
    ClickStart();
    ClickStop();
    EXPECT_EQ(Told(), std::vector<QString>{"start hook failed!"});
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, KeyReachNotice,
    testing::Values(ReachCase{"X11", KeyReach::AllWindows, {}},
                    ReachCase{"XWayland", KeyReach::X11WindowsOnly, {kX11WindowsOnly}},
                    ReachCase{"Wayland", KeyReach::OwnWindows, {kOwnWindowOnly}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
