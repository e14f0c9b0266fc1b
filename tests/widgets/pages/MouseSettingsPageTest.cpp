// The mouse settings page on its own: its function buttons with their menus and rules, the report
// rate group, the pointer sliders, and what it moves between its controls and a profile.
#include "NamedCase.h"
#include "TestFiles.h"
#include "pages/CMouseSettingsDlg.h"
#include "pages/MacroCatalog.h"
#include "popup/PopupTestSupport.h"
#include "profiles/ProfileFile.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/sliders/CVixSliderCtrl.h"

#include <QFontMetrics>

using namespace torvik;
using namespace torvik::test;

namespace {

using namespace ButtonFunction;

// Serves the page's macro requests from a plain vector that tests edit directly. The page gets no
// signal of an edit, so a test can tell apart a macro that has left the list and a menu that has
// been refilled since.
class FakeMacros : public MacroCatalog {
public:
    std::vector<MacroListEntry> MacroList() const override {
        std::vector<MacroListEntry> list;
        for (const ProfileMacro& macro : macros) {
            list.push_back({QString::fromStdU16String(macro.name), macro.id});
        }
        return list;
    }
    // Hands out the first entry with this id as a full copy, so later edits of the vector do not
    // reach what the caller took. An unknown id gives nullopt, the case in which a store puts the
    // button back to its default function.
    std::optional<ProfileMacro> CopyMacroForProfile(std::int32_t id) const override {
        for (const ProfileMacro& macro : macros) {
            if (macro.id == id) {
                return macro;
            }
        }
        return std::nullopt;
    }

    std::vector<ProfileMacro> macros;
};

// The ids 16 and 17 lie just past the codes 0 to 15 that the menus use for functions and the macro
// group. A choice arrives as a bare number, so an id inside that range would be ambiguous in these
// tests.
const ProfileMacro kFire{u"Fire", 16, {{1, 0x46, 0, 10}, {1, 0x46, 1, 20}}};
const ProfileMacro kReload{u"Reload", 17, {{1, 0x52, 0, 0}}};

// What the user does in a pop-up the page opens.
struct PopupAnswer {
    std::vector<int> keys; // key presses the desktop sees while it is open
    int button = CPopDlg::kOkId;
};

// Builds a page on the fake macro list and loads a default profile, so that tests start from the
// functions 0, 1, 2, 3, 4 and 7 on the six visible buttons. Choose drives a button, Functions and
// the finders read the controls, and Stored shows what a save would take from them.
class MouseSettingsPage : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The list is filled before the page is created and loaded, because loading a profile
        // fills the macro sub-menus from it. Filled afterwards, the macros would be absent from
        // the menus until the next load or TabChosen.
        macros.macros = {kFire, kReload};
        page = std::make_unique<CMouseSettingsDlg>(nullptr, macros);
        page->LoadProfile(Profile{});
    }
    void TearDown() override {
        // The page goes first, while the pop-up test support and the macro list it was built on
        // still exist.
        page.reset();
        PopupTest::TearDown();
    }

    CVixComboButton& Combo(int button) const {
        return *Find<CVixComboButton>(*page, FunctionCombos::kComboIds[button]);
    }
    CVixCheckBox& Box(int id) const { return *Find<CVixCheckBox>(*page, id); }
    CVixSliderCtrl& Slider(int id) const { return *Find<CVixSliderCtrl>(*page, id); }
    // Collects the current function of the visible buttons in index order, so one comparison also
    // catches a change on a button the test did not touch.
    std::vector<int> Functions() const {
        std::vector<int> functions;
        for (int button = 0; button < kMouseButtonCount; ++button) {
            functions.push_back(Combo(button).CurrentFunction());
        }
        return functions;
    }

    // The button's menu reports a choice, as when the user picks the item; the pop-ups the page
    // opens meanwhile get the answer.
    void Choose(int button, int item, PopupAnswer answer = {}) {
        CVixComboButton& combo = Combo(button);
        // The driver answers the pop-ups that open while the command below is being handled. It
        // records the kind of each pop-up it is given, which lets tests check both that one opened
        // and that none did.
        PopupDriver driver([&](CPopDlg& top) {
            popups.push_back(top.Kind());
            if (top.Kind() == PopupKind::AssignKey) {
                // The keys reach the pop-up through the hook, so they would go nowhere if it were
                // not installed yet. A failed assertion here leaves only this lambda, not the
                // test.
                ASSERT_TRUE(hooks.Installed());
                for (const int key : answer.keys) {
                    hooks.Key(key);
                    hooks.Key(key, true);
                }
            }
            Click(top, answer.button);
        });
        // The choice is sent as the menu's own command with the menu id and the item id, so the
        // page's rules run without the menu being opened on screen.
        SendSysCommand(&combo, combo.Menu()->Id(), item);
    }

    // Stores into a fresh default profile. A field the page does not write therefore shows its
    // default here; tests about keeping earlier contents call StoreProfile on their own profile
    // instead.
    Profile Stored() const {
        Profile profile;
        page->StoreProfile(profile);
        return profile;
    }

    // Declared before the page, which works on this same object, and so destroyed after it.
    FakeMacros macros;
    std::unique_ptr<CMouseSettingsDlg> page;
    std::vector<PopupKind> popups;
};

TEST_F(MouseSettingsPage, MenusOfferEveryFunctionInOrderWithTheMacros) {
    const CVixMenu& menu = *Combo(0).Menu();
    std::vector<std::pair<int, QString>> top;
    // Items gives one level only. The default functions sit in the sub-menu of item 255 and the
    // macros in that of item 14, so both are read separately below.
    for (const MenuItem& item : menu.Items()) {
        top.emplace_back(item.id, item.text);
    }
    const std::vector<std::pair<int, QString>> expectedTop = {
        {255, "Default Commands"},    {9, "Profile switch up"},    {10, "Profile switch down"},
        {8, "Profile switch roll"},   {11, "Scroll up"},           {12, "Scroll down"},
        {13, "Single key assign..."}, {14, "Assign record macro"}, {15, "Disable Button"}};
    EXPECT_EQ(top, expectedTop);

    CVixMenu& menuOfCombo = *Combo(0).Menu();
    std::vector<QString> defaults;
    for (const MenuItem& item : menuOfCombo.GetSubMenu(255)->Items()) {
        defaults.push_back(QString::number(item.id) + " " + item.text);
    }
    EXPECT_EQ(defaults,
              (std::vector<QString>{"0 Left Click", "1 Right Click", "2 Scroll Click", "3 Forward",
                                    "4 Back", "5 Dpi up", "6 Dpi down", "7 Dpi roll"}));

    for (int button = 0; button < kMouseButtonCount; ++button) {
        CVixMenu& macroMenu = *Combo(button).Menu()->GetSubMenu(Macro);
        ASSERT_EQ(macroMenu.Items().size(), 2u) << button;
        EXPECT_EQ(macroMenu.Items()[0].text, "Fire");
        EXPECT_EQ(macroMenu.Items()[1].id, 17);
        // The sub-menu is as wide as its longest name plus 50 pixels, measured in the menu's own
        // font. Of the two names "Reload" is expected to be the wider, and an empty list leaves
        // just the 50.
        EXPECT_EQ(macroMenu.width(),
                  QFontMetrics(macroMenu.MenuFont()).horizontalAdvance("Reload") + 50);
    }
    // The sixth button starts with 7, "Dpi roll", and not with 5 as its index would suggest.
    EXPECT_EQ(Functions(), (std::vector<int>{0, 1, 2, 3, 4, 7}));
    EXPECT_EQ(Combo(5).Caption(), "Dpi roll");
}

TEST_F(MouseSettingsPage, MacroMenusFollowTheListAtLoadAndWhenTheTabIsChosen) {
    // Dropping "Fire" from the list does not change the menus by itself. TabChosen makes the page
    // read the list again, after which id 16 has no text in the menu and FindItemText gives an
    // empty string.
    macros.macros = {kReload};
    page->TabChosen();
    EXPECT_EQ(Combo(3).Menu()->GetSubMenu(Macro)->Items().size(), 1u);
    EXPECT_EQ(Combo(3).FindItemText(16), "") << "a deleted macro leaves the menus";

    macros.macros.clear();
    page->LoadProfile(Profile{});
    EXPECT_TRUE(Combo(3).Menu()->GetSubMenu(Macro)->Items().empty());
    EXPECT_EQ(Combo(3).Menu()->GetSubMenu(Macro)->width(), 50);
}

// One choice to be tried and the choices that lead up to it. The inherited name comes first in the
// braces of each case, before these fields.
struct GuardCase : NamedCase {
    std::vector<std::pair<int, int>> before; // (button, item) chosen first, without a warning
    int button;
    int item;
    bool warns;
};

// The fixture already brings gtest's test base, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class LeftClickGuard : public MouseSettingsPage, public testing::WithParamInterface<GuardCase> {};

TEST_P(LeftClickGuard, TheLastLeftClickCannotBeChanged) {
    const GuardCase& c = GetParam();
    for (const auto& [button, item] : c.before) {
        Choose(button, item);
    }
    // The preparing choices must all have been accepted. A warning among them would leave the
    // buttons in another state than the case describes and would also be counted in the comparison
    // below.
    ASSERT_TRUE(popups.empty());
    const std::vector<int> before = Functions();
    const QString caption = Combo(c.button).Caption();

    Choose(c.button, c.item);
    if (c.warns) {
        // The list must hold the warning alone. In the SingleKey case this also shows that the
        // rule is applied before the key pop-up opens, since an AssignKey entry would appear here
        // too.
        EXPECT_EQ(popups, std::vector<PopupKind>{PopupKind::LeftClickWarning});
        EXPECT_EQ(Functions(), before);
        EXPECT_EQ(Combo(c.button).Caption(), caption);
        EXPECT_TRUE(Combo(c.button).CaptionFollowsMenu()) << "the next choice shows again";
    } else {
        EXPECT_TRUE(popups.empty());
        // Item and function are the same number in the cases without a warning. For a macro they
        // would differ: the item is the macro's id and the function is 14.
        EXPECT_EQ(Combo(c.button).CurrentFunction(), c.item);
    }
}

// The last case goes from 0, 1 on the first two buttons to 0, 0 and then to 1, 0. The left click
// now sits on the second button alone, so changing that one to Back is refused, although the first
// button held it at the start.
INSTANTIATE_TEST_SUITE_P(
    Choices, LeftClickGuard,
    testing::Values(
        GuardCase{"RightClick", {}, 0, RightClick, true},
        GuardCase{"LeftClickItself", {}, 0, LeftClick, false},
        GuardCase{"SingleKey", {}, 0, SingleKey, true}, GuardCase{"MacroItem", {}, 0, 17, true},
        GuardCase{"AnotherButton", {}, 1, ScrollUp, false},
        GuardCase{"SecondLeftClickFreesTheFirst", {{1, LeftClick}}, 0, RightClick, false},
        GuardCase{"ThenTheSecondIsTheLast", {{1, LeftClick}, {0, RightClick}}, 1, Back, true}),
    CaseName{});

// The answer to the key pop-up and what the button then shows. A param of -1 is what the combo
// reports while it keeps its default function; the stored binding has 0 there instead.
struct KeyCase : NamedCase {
    PopupAnswer answer;
    QString caption;
    int function;
    int param;
};

class KeyAssignment : public MouseSettingsPage, public testing::WithParamInterface<KeyCase> {};

// Uses the third button, whose default is "Scroll Click", so no left click rule gets in the way.
// OK turns it into a single key, while Cancel and Close must leave the caption, function and
// parameter as they were.
TEST_P(KeyAssignment, CaptureGivesTheButtonItsKeyOrLeavesIt) {
    const KeyCase& c = GetParam();
    Choose(2, SingleKey, c.answer);
    EXPECT_EQ(popups, std::vector<PopupKind>{PopupKind::AssignKey});
    EXPECT_EQ(Combo(2).Caption(), c.caption);
    EXPECT_EQ(Combo(2).CurrentFunction(), c.function);
    EXPECT_EQ(Combo(2).CurrentParam(), c.param);
    EXPECT_TRUE(Combo(2).CaptionFollowsMenu());
    EXPECT_EQ(hooks.removed, hooks.installed) << "the hook goes with the pop-up";

    const ButtonBinding binding = Stored().buttons[2];
    EXPECT_EQ(binding.function, c.function);
    // Without a key the page leaves the parameter of the profile alone, and Stored starts from a
    // profile where it is 0. The combo's -1 must not get into the binding.
    EXPECT_EQ(binding.param, c.function == SingleKey ? c.param : 0);
}

// With 0x41 and 0x42 pressed the last one wins, giving "B". Code 0xE2 has no name and still counts
// as a key with an empty caption. OK without any key also assigns, with parameter 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, KeyAssignment,
    testing::Values(KeyCase{"Ok", {{0x41, 0x42}, CPopDlg::kOkId}, "B", SingleKey, 0x42},
                    KeyCase{"KeyWithoutName", {{0xE2}, CPopDlg::kOkId}, "", SingleKey, 0xE2},
                    KeyCase{"NoKeyThenOk", {{}, CPopDlg::kOkId}, "", SingleKey, 0},
                    KeyCase{
                        "Cancel", {{0x41}, CPopDlg::kCancelId}, "Scroll Click", ScrollClick, -1},
                    KeyCase{"Close", {{0x41}, CPopDlg::kCloseId}, "Scroll Click", ScrollClick, -1}),
    CaseName{});

TEST_F(MouseSettingsPage, MacroChoiceStoresACopyOfTheMacro) {
    Choose(3, kReload.id);
    EXPECT_EQ(Combo(3).Caption(), "Reload");
    EXPECT_EQ(Combo(3).CurrentFunction(), Macro);
    EXPECT_TRUE(popups.empty());

    Profile profile;
    profile.macros[3] = kFire; // a copy held before is replaced
    page->StoreProfile(profile);
    // The parameter is the macro's id, 17, and the last value stays the button's default function,
    // Forward. The macro itself travels in the profile's macros array under the same button index.
    EXPECT_EQ(profile.buttons[3], (ButtonBinding{3, Macro, 17, Forward}));
    EXPECT_EQ(profile.macros[3], kReload);
}

struct FallbackCase : NamedCase {
    int item;          // chosen on button 4 (default "Back")
    bool deleteMacros; // before the store
};

class MacroFallback : public MouseSettingsPage, public testing::WithParamInterface<FallbackCase> {};

// Choosing a macro and storing it are separate moments, and the macro is looked up at the store.
// One case deletes the list in between; the other chooses item 14 itself, which names no macro.
// Both must end as Back with parameter 0.
TEST_P(MacroFallback, AMissingMacroGivesTheDefaultFunctionBack) {
    const FallbackCase& c = GetParam();
    if (c.item == Macro) {
        macros.macros.clear();
        page->TabChosen(); // no macro in its sub-menu: the item itself can be chosen
    }
    Choose(4, c.item);
    ASSERT_EQ(Combo(4).CurrentFunction(), Macro);
    // TabChosen is not called here on purpose: the button still shows the macro, so the store
    // alone has to notice that it has gone.
    if (c.deleteMacros) {
        macros.macros.clear();
    }
    Profile profile;
    profile.macros[4] = kFire;
    page->StoreProfile(profile);
    EXPECT_EQ(profile.buttons[4], (ButtonBinding{4, Back, 0, Back}));
    EXPECT_EQ(profile.macros[4], kFire) << "the copy stays with a binding that fell back";

    page->LoadProfile(profile);
    EXPECT_EQ(Combo(4).Caption(), "Back");
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroFallback,
                         testing::Values(FallbackCase{"MacroDeletedBeforeTheStore", 16, true},
                                         FallbackCase{"AssignRecordMacroItself", Macro, false}),
                         CaseName{});

// Loads one binding of each kind, among them a macro missing from the list and a function missing
// from the menus. Each must get a caption, and a store must return the bindings unchanged.
TEST_F(MouseSettingsPage, LoadShowsKeysMacrosAndWhatNoMenuCarries) {
    Profile profile;
    profile.buttons[0] = {0, LeftClick, 0, LeftClick};
    profile.buttons[1] = {1, SingleKey, 0xA0, RightClick};
    profile.buttons[2] = {2, SingleKey, 0xE2, ScrollClick};
    profile.buttons[3] = {3, Macro, 40, Forward};
    profile.macros[3] = {u"Gone from the list", 40, {}};
    profile.buttons[4] = {4, DpiShift, 0x1234, Back};
    profile.buttons[5] = {5, Disabled, 0, DpiRoll};
    Choose(4, ScrollDown); // what button 5 showed before
    page->LoadProfile(profile);

    EXPECT_EQ(Combo(1).Caption(), "Left SHIFT");
    EXPECT_EQ(Combo(2).Caption(), "") << "a key without a name";
    EXPECT_EQ(Combo(2).CurrentParam(), 0xE2);
    // Macro 40 is not in the list, so this name can come only from the copy held in the profile.
    EXPECT_EQ(Combo(3).Caption(), "Gone from the list");
    EXPECT_EQ(Combo(4).Caption(), "Unknown (32)");
    EXPECT_EQ(Combo(5).Caption(), "Disable Button");
    EXPECT_EQ(Functions(), (std::vector<int>{0, 13, 13, 14, 32, 15}));

    // Macro 40 is in the list again: the button keeps it and its copy takes the list's events.
    const ProfileMacro back = {u"Gone from the list", 40, {{1, 0x20, 0, 5}}};
    // The page is not told about the new entry. The store has to ask the list again, find id 40
    // and replace the copy without events by this one.
    macros.macros.push_back(back);
    Profile stored = profile;
    page->StoreProfile(stored);
    EXPECT_EQ(stored.buttons[4], profile.buttons[4]) << "kept with its parameter";
    EXPECT_EQ(stored.buttons[1], profile.buttons[1]);
    EXPECT_EQ(stored.buttons[2], profile.buttons[2]);
    EXPECT_EQ(stored.buttons[3], profile.buttons[3]);
    EXPECT_EQ(stored.macros[3], back);

    // Another choice on that button replaces it.
    Choose(4, ScrollUp);
    page->StoreProfile(stored);
    // Only the function changes. The parameter 0x1234 belongs to the earlier binding and stays, as
    // ScrollUp brings none of its own.
    EXPECT_EQ(stored.buttons[4], (ButtonBinding{4, ScrollUp, 0x1234, Back}));
}

// The file holds on buttons 4 to 6 the DPI shift (no menu offers it), the id of the "Default
// Commands" group and a code of a newer program. Whatever the page showed before, it shows them as
// unknown and writes the file back as it was.
TEST_F(MouseSettingsPage, FunctionsNoMenuOffersSurviveALoadAndAStore) {
    const std::string fixture = test::DataFile("profiles/unknown-functions.profile");
    test::TempFolder folder;
    Profile profile = CreateProfileRecord(0, folder.str());
    ASSERT_TRUE(LoadProfile(fixture, profile));

    // Gives the last three buttons other functions first, so that a load which skipped an unknown
    // code would leave "Scroll down" or a key name behind and be noticed.
    Profile shownBefore;
    shownBefore.buttons[3].function = ScrollDown;
    shownBefore.buttons[4].function = ProfileUp;
    shownBefore.buttons[5].function = SingleKey;
    shownBefore.buttons[5].param = 0x41;
    page->LoadProfile(shownBefore);
    page->LoadProfile(profile);

    for (int button = 3; button < kMouseButtonCount; ++button) {
        Combo(button).grab(); // painting shortens a caption too wide for the button
    }
    EXPECT_EQ(Combo(3).Caption(), "Unknown (32)");
    EXPECT_EQ(Combo(4).Caption(), "Unknown (255)");
    EXPECT_EQ(Combo(5).Caption(), "Unknown (200)");

    page->StoreProfile(profile);
    ASSERT_TRUE(SaveProfile(profile, folder / "stored.profile"));
    // The comparison is by bytes, so it covers the whole file, including fields the page has no
    // control for.
    EXPECT_EQ(test::ReadBytes(folder / "stored.profile"), test::ReadBytes(fixture));
}

// The six visible buttons are followed by bindings without a combo. They are filled here with a
// key, an unknown function and a macro absent from the list, and a store must not touch them or
// apply the macro fallback to them.
TEST_F(MouseSettingsPage, StoreKeepsParametersAndTheHiddenBindings) {
    Profile profile;
    profile.buttons[0] = {0, SingleKey, 0x41, LeftClick};
    // The left click is moved to the second button, so the choice on the first one below raises no
    // warning.
    profile.buttons[1] = {1, LeftClick, 0, RightClick};
    profile.buttons[6] = {6, SingleKey, 0x20, Disabled};
    profile.buttons[7] = {7, 32, 7, Disabled};
    profile.buttons[8] = {8, Macro, 99, Disabled};
    page->LoadProfile(profile);
    Choose(0, ScrollUp);

    Profile stored = profile;
    page->StoreProfile(stored);
    EXPECT_EQ(stored.buttons[0], (ButtonBinding{0, ScrollUp, 0x41, LeftClick}));
    for (int hidden = 6; hidden < kBindingCount; ++hidden) {
        EXPECT_EQ(stored.buttons[hidden], profile.buttons[hidden]) << hidden;
    }
}

TEST_F(MouseSettingsPage, ReportRateBoxesAreOneGroupAndAnUnofferedRateIsKept) {
    const auto checked = [this] {
        std::vector<bool> states;
        for (const int id : CMouseSettingsDlg::kReportRateIds) {
            states.push_back(Box(id).IsChecked());
        }
        return states;
    };
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, true}));
    // The second click lands on a box that is already checked. It must stay checked, because a
    // group without a choice would have no rate to store.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(&Box(1029), Qt::LeftButton);
        EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, false})) << click;
    }
    EXPECT_EQ(Stored().reportInterval, 2);

    for (const std::uint16_t interval : {8, 4, 1}) {
        Profile profile;
        profile.reportInterval = interval;
        page->LoadProfile(profile);
        EXPECT_EQ(Stored().reportInterval, interval);
    }
    // No box stands for an interval of 3, so none is checked. The store must then keep 3 rather
    // than the rate shown before, which was 1 after the loop above.
    Profile odd;
    odd.reportInterval = 3;
    page->LoadProfile(odd);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, false}));
    page->StoreProfile(odd);
    EXPECT_EQ(odd.reportInterval, 3);
}

TEST_F(MouseSettingsPage, SlidersAndEnableMoveTheirFields) {
    EXPECT_EQ(Slider(CMouseSettingsDlg::kDoubleClickId).Minimum(), 200);
    EXPECT_EQ(Slider(CMouseSettingsDlg::kDoubleClickId).Maximum(), 1400);
    EXPECT_EQ(Slider(CMouseSettingsDlg::kDoubleClickId).Step(), 200);
    EXPECT_EQ(Slider(CMouseSettingsDlg::kScrollSpeedId).Maximum(), 6);
    EXPECT_EQ(Slider(CMouseSettingsDlg::kAccelerationId).Maximum(), 3);

    // The values are the upper ends of the slider ranges, so a range that is one step short would
    // show up as a changed value after the store.
    Profile profile;
    profile.doubleClickValue = 1400;
    profile.scrollLines = 6;
    profile.accelerationOn = 1;
    profile.accelerationLevel = 3;
    page->LoadProfile(profile);
    CVixSliderCtrl& acceleration = Slider(CMouseSettingsDlg::kAccelerationId);
    EXPECT_TRUE(acceleration.isEnabled());
    Profile stored;
    page->StoreProfile(stored);
    EXPECT_EQ(stored.doubleClickValue, 1400);
    EXPECT_EQ(stored.scrollLines, 6);
    EXPECT_EQ(stored.accelerationOn, 1u);
    EXPECT_EQ(stored.accelerationLevel, 3);

    // Unchecking "Enable" disables the slider at once; its value stays and is stored.
    QTest::mouseClick(&Box(CMouseSettingsDlg::kAccelerationEnableId), Qt::LeftButton);
    EXPECT_FALSE(acceleration.isEnabled());
    page->StoreProfile(stored);
    EXPECT_EQ(stored.accelerationOn, 0u);
    EXPECT_EQ(stored.accelerationLevel, 3);
    QTest::mouseClick(&Box(CMouseSettingsDlg::kAccelerationEnableId), Qt::LeftButton);
    EXPECT_TRUE(acceleration.isEnabled());
}

// Before the first show neither the page nor its controls have pictures. Showing cuts them from
// the shared sheet, each control taking the rectangle at its own place; tests that never show the
// page do without them.
TEST_F(MouseSettingsPage, PicturesAreCutWhenThePageIsFirstShown) {
    EXPECT_TRUE(Combo(0).Pictures().normal == std::nullopt);
    EXPECT_FALSE(page->BackgroundImage().has_value());
    page->show();
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::MousePage);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(page->BackgroundImage(), *sheet);
    EXPECT_EQ(Combo(0).Pictures().normal, sheet->copy(FunctionCombos::kComboRects[0]));
    EXPECT_EQ(Box(1030).Pictures().normal, sheet->copy(QRect(276, 305, 69, 22)));
}

TEST_F(MouseSettingsPage, MenuClosingReachesTheWindow) {
    struct Window : QWidget, MessageReceiver {
        // Events that are not messages, or that no handler took, go on to QWidget so that the
        // window still behaves as one.
        bool event(QEvent* e) override { return DispatchMessage(e, *this) || QWidget::event(e); }
        bool OnSysCommand(int wParam, qintptr lParam) override {
            heard.emplace_back(wParam, lParam);
            return true;
        }
        std::vector<std::pair<int, qintptr>> heard;
    } window;
    // Declared after the window and so destroyed before it. In the other order Qt would have the
    // parent delete a child that lives on the stack.
    CMouseSettingsDlg child(&window, macros);
    SendSysCommand(&child, kMenuClosing, 1);
    EXPECT_EQ(window.heard, (std::vector<std::pair<int, qintptr>>{{kMenuClosing, 1}}));
}

} // namespace
