// Recording through the macro page: keys typed anywhere on the desktop become key events of the
// current macro, timed by the page's clock, while other owners of a key hook carry on beside it.
#include "MacroPageSupport.h"
#include "pages/CMouseSettingsDlg.h"
#include "skin/buttons/CVixComboButton.h"

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr int kLeftShift = 0xA0;

class RecorderPage : public MacroPageTest {};

struct RecordCase : NamedCase {
    bool delay;   // "Record Delay"
    bool hold;    // "Record Hold"
    qint64 start; // the clock at "Start Record"; the page opened at 1000
    std::vector<KeyStep> keys;
    std::vector<CMacroEvent> recorded;
};

class Recording : public RecorderPage, public testing::WithParamInterface<RecordCase> {};

TEST_P(Recording, KeysBecomeEventsOfTheCurrentMacro) {
    const RecordCase& c = GetParam();
    OpenOnANewMacro();
    Box(CMacroSettingsDlg::kRecordDelayId).SetChecked(c.delay);
    Box(CMacroSettingsDlg::kRecordHoldId).SetChecked(c.hold);
    now = c.start;
    ClickStart();
    Type(c.keys);
    ClickStop();
    EXPECT_EQ(Recorded(), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Recording,
    testing::Values(RecordCase{{"HeldKeyGivesOnePress"},
                               true,
                               false,
                               1000,
                               {{kA, kDown, 10}, {kA, kDown, 30}, {kA, kDown, 30}, {kA, kUp, 40}},
                               {Down(kA, 10), Up(kA, 40)}},
                    RecordCase{{"FirstDelayCountsFromTheStart"},
                               true,
                               false,
                               5000,
                               {{kB, kDown, 250}, {kB, kUp, 30}},
                               {Down(kB, 250), Up(kB, 30)}},
                    RecordCase{{"HoldTakesPressesTimedFromTheRelease"},
                               true,
                               true,
                               1000,
                               {{kA, kDown, 10}, {kA, kUp, 20}, {kB, kDown, 30}, {kB, kUp, 40}},
                               {Down(kA, 10), Down(kB, 30)}},
                    RecordCase{{"DelayOffRecordsZero"},
                               false,
                               false,
                               1000,
                               {{kA, kDown, 15}, {kB, kDown, 5}, {kA, kUp, 20}, {kB, kUp, 7}},
                               {Down(kA), Down(kB), Up(kA), Up(kB)}},
                    RecordCase{{"TickCountWraps"},
                               true,
                               false,
                               0xFFFFFFF0,
                               {{kA, kDown, 0x20}, {kA, kUp, 5}},
                               {Down(kA, 0x20), Up(kA, 5)}}),
    CaseName());

// The first recording ends with Shift down; it goes up only after "Stop Record", where nothing
// hears it. The next recording must still take the Shift that starts it, or "A" plays back as "a".
TEST_F(RecorderPage, ANewRecordingTakesAKeyTheLastOneEndedOn) {
    OpenOnANewMacro();
    ClickStart();
    Type({{kLeftShift, kDown, 5}});
    ClickStop();
    ASSERT_EQ(Recorded(), std::vector<CMacroEvent>{Down(kLeftShift, 5)});

    ClickStart();
    Type({{kLeftShift, kDown, 10}, {kA, kDown, 3}, {kA, kUp, 4}, {kLeftShift, kUp, 20}});
    ClickStop();
    EXPECT_EQ(Recorded(), (std::vector<CMacroEvent>{Down(kLeftShift, 10), Down(kA, 3), Up(kA, 4),
                                                    Up(kLeftShift, 20)}));
}

struct StartCase : NamedCase {
    bool hookFails;
    std::vector<QString> warnings;
    std::vector<CMacroEvent> recorded;
};

class StartRecord : public RecorderPage, public testing::WithParamInterface<StartCase> {};

TEST_P(StartRecord, RecordsUntilStopRecordWithOrWithoutAHook) {
    const StartCase& c = GetParam();
    OpenOnANewMacro();
    desktop.fail = c.hookFails;
    ClickStart();
    std::vector<QString> texts;
    for (const Warning& warning : warnings) {
        EXPECT_EQ(warning.owner, page.get());
        texts.push_back(warning.text);
    }
    EXPECT_EQ(texts, c.warnings);
    EXPECT_TRUE(page->IsRecording());
    EXPECT_FALSE(
        FindControl(page.get(), CMacroSettingsDlg::kStartRecordId)->isVisibleTo(page.get()));
    EXPECT_FALSE(Box(CMacroSettingsDlg::kRecordDelayId).isEnabled());
    EXPECT_FALSE(Box(CMacroSettingsDlg::kRecordHoldId).isEnabled());
    Type({{kB, kDown}, {kB, kUp}});

    ClickStop();
    EXPECT_FALSE(page->IsRecording());
    EXPECT_FALSE(desktop.Hooked());
    EXPECT_FALSE(
        FindControl(page.get(), CMacroSettingsDlg::kStopRecordId)->isVisibleTo(page.get()));
    EXPECT_TRUE(Box(CMacroSettingsDlg::kRecordDelayId).isEnabled());
    EXPECT_TRUE(Box(CMacroSettingsDlg::kRecordHoldId).isEnabled());
    EXPECT_EQ(Recorded(), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, StartRecord,
    testing::Values(StartCase{{"HookInstalled"}, false, {}, {Down(kB), Up(kB)}},
                    StartCase{{"HookFails"}, true, {CMacroSettingsDlg::kStartHookFailed}, {}}),
    CaseName());

// Another owner of a key hook, as the key capture is.
// Hears the keys of a hook of its own: the presses and releases' virtual keys.
struct KeyListener {
    KeyCallback Hook() {
        return [this](int virtualKey, bool) {
            heard.push_back(virtualKey);
        };
    }
    std::vector<int> heard;
};

struct SecondHookCase : NamedCase {
    bool recordingEndsFirst;
    std::vector<CMacroEvent> recorded;
    std::vector<int> heard;
};

class SecondHook : public RecorderPage, public testing::WithParamInterface<SecondHookCase> {};

TEST_P(SecondHook, EachHookEndsOnlyItself) {
    const SecondHookCase& c = GetParam();
    OpenOnANewMacro();
    ClickStart();
    KeyListener listener;
    std::unique_ptr<InputHookHandle> other = Hooks().InstallKeyboardHook(listener.Hook());
    ASSERT_NE(other, nullptr);
    Type({{kA, kDown}, {kA, kUp}});
    if (c.recordingEndsFirst) {
        ClickStop();
    } else {
        other.reset();
    }
    Type({{kB, kDown}, {kB, kUp}});
    EXPECT_EQ(Recorded(), c.recorded);
    EXPECT_EQ(listener.heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Order, SecondHook,
    testing::Values(
        SecondHookCase{
            {"OtherHookEndsFirst"}, false, {Down(kA), Up(kA), Down(kB), Up(kB)}, {kA, kA}},
        SecondHookCase{{"RecordingEndsFirst"}, true, {Down(kA), Up(kA)}, {kA, kA, kB, kB}}),
    CaseName());

TEST_F(RecorderPage, AKeyCaptureOnTheMousePageLeavesTheRecordingItsKeys) {
    OpenOnANewMacro();
    CMouseSettingsDlg mousePage(nullptr, *page);
    mousePage.LoadProfile(Profile{});
    ClickStart();

    CVixComboButton& combo = *Find<CVixComboButton>(mousePage, FunctionCombos::kComboIds[2]);
    std::vector<PopupKind> popups;
    PopupDriver driver([&](CPopDlg& top) {
        popups.push_back(top.Kind());
        Type({{kA, kDown}, {kA, kUp}});
        Click(top, CPopDlg::kOkId);
    });
    SendSysCommand(&combo, combo.Menu()->Id(), ButtonFunction::SingleKey);
    EXPECT_EQ(popups, std::vector<PopupKind>{PopupKind::AssignKey});
    EXPECT_EQ(combo.CurrentParam(), kA) << "the capture heard the keys too";

    Type({{kB, kDown}, {kB, kUp}});
    EXPECT_EQ(Recorded(), (std::vector<CMacroEvent>{Down(kA), Up(kA), Down(kB), Up(kB)}));
    ClickStop();
    EXPECT_FALSE(desktop.Hooked());
}

} // namespace
