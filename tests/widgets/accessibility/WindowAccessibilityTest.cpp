// The main window and its pages as a screen reader reads them: every control named with its
// role, the states and values following the controls, menus in the tree while open, changes
// announced.
#include "AccessibleTree.h"
#include "MainWindowFixture.h"
#include "app/MainWindowLayout.h"
#include "pages/PageCaptions.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixCbnColorButton.h"

#include <QApplication>

namespace torvik::test {
namespace {

using Role = QAccessible::Role;

// Sets realPages in the constructor, which runs before the test body, so the flag is in place when
// a test calls Open. The tests then act through the interfaces, mostly by Press, and look at both
// the tree and the window's own state.
class WindowAccessibilityTest : public MainWindowTest {
protected:
    WindowAccessibilityTest() { realPages = true; }

    // The page shown through its tab's Press action, as a screen reader's user would.
    void ShowPage(int page) {
        // A tab that is not found comes back as null, and DoAction reports that. The ASSERT on the
        // shown page then ends this helper, not the calling test.
        QAccessibleInterface* tab = Find(window.get(), Role::PageTab, kPageCaptions[page]);
        DoAction(tab, QAccessibleActionInterface::pressAction());
        ASSERT_EQ(window->Pages().ShownPage(), page);
    }
};

struct Expected {
    Role role;
    const char* name;
};

// One row of the table below: the page index, which also picks the caption in kPageCaptions, and a
// sample of its controls. The sample need not be complete, since ExpectEveryControlNamed looks at
// the rest.
struct PageCase {
    int page;
    std::vector<Expected> controls;
};

// A few controls of each page, by the role and name a screen reader tells.
const PageCase kPageCases[] = {
    {CRavoDlg::MousePage,
     {{Role::ComboBox, "Button 1 function"},
      {Role::ComboBox, "Button 6 function"},
      {Role::RadioButton, "125 Hz"},
      {Role::RadioButton, "1000 Hz"},
      {Role::Slider, "DOUBLE CLICK SPEED"},
      {Role::Slider, "SCROLL SPEED"},
      {Role::Slider, "POINTER ACCELERATION"},
      {Role::CheckBox, "Enable"}}},
    {CRavoDlg::SensorPage,
     {{Role::CheckBox, "Enable X or Y Separate Setting"},
      {Role::CheckBox, "Enable Defined Mode"},
      {Role::Slider, "STEP 1 X"},
      {Role::Slider, "STEP 3 X"},
      {Role::Slider, "POINTER SPEED"},
      {Role::Slider, "LIFT-OFF DISTANCE"},
      {Role::ProgressBar, "SURFACE QUALITY"},
      {Role::Button, "Analyze Surface"},
      {Role::ComboBox, "Angle Snapping"},
      {Role::EditableText, "Defined Value"}}},
    {CRavoDlg::LightingPage,
     {{Role::RadioButton, "All On"},
      {Role::RadioButton, "Select"},
      {Role::RadioButton, "Blinking"},
      {Role::RadioButton, "Color Shift"},
      {Role::Button, "Red 255, green 0, blue 0"},
      {Role::EditableText, "G"}}},
    {CRavoDlg::MacroPage,
     {{Role::List, "MACROS"},
      {Role::List, "EVENTS"},
      {Role::Button, "New Macro"},
      {Role::Button, "Delete"},
      {Role::CheckBox, "Record Delay"},
      {Role::CheckBox, "Record Hold"},
      {Role::Button, "Start Record"}}},
    {CRavoDlg::SupportPage,
     {{Role::Button, "FAQ"},
      {Role::Button, "Online Support"},
      {Role::Button, "Check Updates"},
      {Role::Button, "Check Firmware"}}},
};

// The window is opened once and the table's pages are shown in turn, with SCOPED_TRACE adding the
// page's caption to a failure message.
TEST_F(WindowAccessibilityTest, EveryPageNamesEachControlWithItsRole) {
    Open();
    for (const PageCase& page : kPageCases) {
        SCOPED_TRACE(kPageCaptions[page.page]);
        ShowPage(page.page);
        // Two checks that cover each other: this one finds nameless controls without knowing what
        // they should be called, the loop below finds those with a wrong name or role.
        ExpectEveryControlNamed(window.get(), kPageCaptions[page.page]);
        EXPECT_NE(Find(window.get(), Role::Pane, kPageCaptions[page.page]), nullptr)
            << "the page is named after its tab";
        for (const Expected& control : page.controls) {
            EXPECT_NE(Find(window.get(), control.role, control.name), nullptr)
                << control.name << " (role " << int(control.role) << ")";
        }
        // The window's own controls are read on every page.
        for (const char* bottom : kBottomCaptions) {
            EXPECT_NE(Find(window.get(), Role::Button, bottom), nullptr) << bottom;
        }
        EXPECT_NE(Find(window.get(), Role::ComboBox, "Profile 5 menu"), nullptr);
        EXPECT_NE(Find(window.get(), Role::RadioButton, "Profile1"), nullptr)
            << "a profile is named by the name it shows";
    }
}

// The first lookup would find its control on the mouse page, as the table above shows, so null
// means that page's branch is left out. The second shows that the search itself works.
TEST_F(WindowAccessibilityTest, TheHiddenPagesStayOutOfTheTree) {
    Open();
    ShowPage(CRavoDlg::SensorPage);
    EXPECT_EQ(Find(window.get(), Role::ComboBox, "Button 1 function"), nullptr);
    EXPECT_NE(Find(window.get(), Role::ComboBox, "Angle Snapping"), nullptr);
}

TEST_F(WindowAccessibilityTest, ChoosingZonesBringsTheirChecksIntoTheTree) {
    Open();
    ShowPage(CRavoDlg::LightingPage);
    // Pressing All On first gives a known start, whatever mode the window opened with, so that the
    // zone checks are absent before Select brings them.
    DoAction(Find(window.get(), Role::RadioButton, "All On"),
             QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Find(window.get(), Role::CheckBox, "Logo"), nullptr);
    QAccessibleInterface* select = Find(window.get(), Role::RadioButton, "Select");
    DoAction(select, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(select->state().checked);
    EXPECT_NE(Find(window.get(), Role::CheckBox, "Scroll Wheel"), nullptr);
    EXPECT_NE(Find(window.get(), Role::CheckBox, "Logo"), nullptr);
    EXPECT_NE(Find(window.get(), Role::Button, "Logo color"), nullptr);
    // Run again in this mode because OperableControls leaves out hidden widgets: the zone controls
    // count just while they are shown.
    ExpectEveryControlNamed(window.get(), "zones chosen");
}

TEST_F(WindowAccessibilityTest, TheColourPanelOffersItsSwatchesByName) {
    Open();
    ShowPage(CRavoDlg::LightingPage);
    DoAction(Find(window.get(), Role::RadioButton, "Select"),
             QAccessibleActionInterface::pressAction());
    QAccessibleInterface* logoColor = Find(window.get(), Role::Button, "Logo color");
    ASSERT_NE(logoColor, nullptr);
    auto* button = static_cast<CVixCbnColorButton*>(logoColor->object());
    ASSERT_NE(button->Panel(), nullptr);
    // Qt's own button clicks a moment after the Press, as if animated.
    DoAction(logoColor, QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(WaitFor([button] { return button->Panel()->isVisible(); }));

    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(button->Panel());
    EXPECT_EQ(panel->text(QAccessible::Name), "Logo color");
    ASSERT_EQ(panel->childCount(), 20);
    QAccessibleInterface* blue = FindIn(panel, Role::Button, "Red 0, green 0, blue 255");
    ASSERT_NE(blue, nullptr);
    // Indexes start at 0, so 13 is the fourteenth of the 20 swatches. The fixed number ties this
    // test to the order of the panel's colours.
    EXPECT_EQ(panel->indexOfChild(blue), 13);
    DoAction(blue, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(button->Color(), MakeColorRef(0, 0, 255));
    EXPECT_FALSE(button->Panel()->isVisible());
}

TEST_F(WindowAccessibilityTest, TheSelectedTabAndTheCurrentProfileFollowTheWindow) {
    Announcements announced;
    Open();
    QAccessibleInterface* mouseTab = Find(window.get(), Role::PageTab, "Mouse Settings");
    QAccessibleInterface* sensorTab = Find(window.get(), Role::PageTab, "Sensor Performance");
    ASSERT_NE(sensorTab, nullptr);
    EXPECT_TRUE(mouseTab->state().selected);
    EXPECT_FALSE(sensorTab->state().selected);

    // Drops what was announced while the window opened, so that an event found below comes from
    // the press.
    announced.Clear();
    DoAction(sensorTab, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(sensorTab->state().selected);
    EXPECT_FALSE(mouseTab->state().selected);
    EXPECT_TRUE(announced.Saw(QAccessible::StateChanged, sensorTab));

    QAccessibleInterface* profile1 = Find(window.get(), Role::RadioButton, "Profile1");
    QAccessibleInterface* profile3 = Find(window.get(), Role::RadioButton, "Profile3");
    ASSERT_NE(profile3, nullptr);
    EXPECT_TRUE(profile1->state().checked);
    announced.Clear();
    DoAction(profile3, QAccessibleActionInterface::pressAction());
    // Profile indexes start at 0, so Profile3 is index 2.
    EXPECT_EQ(window->CurrentProfileIndex(), 2);
    EXPECT_TRUE(profile3->state().checked);
    EXPECT_FALSE(profile1->state().checked);
    EXPECT_TRUE(announced.Saw(QAccessible::StateChanged, profile3))
        << "the profile switch is announced";
}

TEST_F(WindowAccessibilityTest, AProfileSwitchOnTheMouseIsAnnounced) {
    Announcements announced;
    Open();
    QAccessibleInterface* profile2 = Find(window.get(), Role::RadioButton, "Profile2");
    ASSERT_NE(profile2, nullptr);
    announced.Clear();
    // The switch begins on the mouse, so the window learns of it in steps: the poll asks for the
    // active profile, and FinishDeviceJobs lets the answer arrive before anything is checked.
    // Slots count from 0, so slot 1 is Profile2.
    mouse.PressProfileButton(); // slot 1
    window->Follower().PollActiveProfile();
    FinishDeviceJobs();
    ASSERT_EQ(window->CurrentProfileIndex(), 1);
    EXPECT_TRUE(profile2->state().checked);
    EXPECT_TRUE(announced.Saw(QAccessible::StateChanged, profile2));
}

TEST_F(WindowAccessibilityTest, AnApplyIsHeardAsTheWindowBusyAndThenDone) {
    Announcements announced;
    Open();
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(window.get());
    announced.Clear();
    DoAction(Find(window.get(), Role::Button, "Apply"), QAccessibleActionInterface::pressAction());
    // Has to come before the events are read, or the closing change to not busy could still be
    // outstanding.
    FinishDeviceJobs();
    std::vector<bool> busy;
    // Keeps the main window's state changes in which the busy flag took part. seen.change says
    // that busy changed, seen.then says to what, so one Apply must give true and then false; a
    // repeated or missing event would make the list differ.
    for (const Announcements::Seen& seen : announced.All()) {
        if (seen.type == QAccessible::StateChanged && seen.iface == main && seen.change.busy) {
            busy.push_back(seen.then.busy);
        }
    }
    EXPECT_EQ(busy, (std::vector<bool>{true, false})) << "the start and the end of the Apply";
    EXPECT_FALSE(main->state().busy);
    EXPECT_TRUE(warnings.empty()) << "the mouse took it";
}

TEST_F(WindowAccessibilityTest, ARadioGroupShowsTheOneChecked) {
    Announcements announced;
    Open();
    QAccessibleInterface* rate500 = Find(window.get(), Role::RadioButton, "500 Hz");
    QAccessibleInterface* rate1000 = Find(window.get(), Role::RadioButton, "1000 Hz");
    ASSERT_NE(rate500, nullptr);
    EXPECT_TRUE(rate1000->state().checkable);
    EXPECT_TRUE(rate1000->state().checked);
    EXPECT_FALSE(rate500->state().checked);

    // Two rates are followed so that the one losing its check is seen as well: a press on 500 Hz
    // must change both states and announce both.
    DoAction(rate500, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(rate500->state().checked);
    EXPECT_FALSE(rate1000->state().checked);
    EXPECT_TRUE(announced.Saw(QAccessible::StateChanged, rate500));
    EXPECT_TRUE(announced.Saw(QAccessible::StateChanged, rate1000));

    QAccessibleInterface* enable = Find(window.get(), Role::CheckBox, "Enable");
    QAccessibleInterface* acceleration = Find(window.get(), Role::Slider, "POINTER ACCELERATION");
    ASSERT_NE(acceleration, nullptr);
    // Works from either starting state: if Enable was checked, the press clears it and the slider
    // must be disabled; if it was clear, the slider must become enabled.
    const bool wasChecked = enable->state().checked;
    DoAction(enable, QAccessibleActionInterface::pressAction());
    EXPECT_NE(enable->state().checked, wasChecked);
    EXPECT_EQ(acceleration->state().disabled, !enable->state().checked)
        << "the slider follows its check box";
}

TEST_F(WindowAccessibilityTest, ASliderTellsItsValueRangeAndStep) {
    Announcements announced;
    Open();
    QAccessibleInterface* speed = Find(window.get(), Role::Slider, "DOUBLE CLICK SPEED");
    ASSERT_NE(speed, nullptr);
    QAccessibleValueInterface* value = speed->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 200);
    EXPECT_EQ(value->maximumValue().toInt(), 1400);
    EXPECT_EQ(value->minimumStepSize().toInt(), 200);
    // The start value is read, not fixed, but the steps below need room: before + 200 may not pass
    // 1400 and before - 200 may not fall under 200, so it has to lie between 400 and 1200.
    const int before = value->currentValue().toInt();

    announced.Clear();
    DoAction(speed, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(value->currentValue().toInt(), before + 200);
    EXPECT_EQ(speed->text(QAccessible::Value), QString::number(before + 200));
    ASSERT_TRUE(announced.Saw(QAccessible::ValueChanged, speed));
    // The newest event of all must be this value change, so nothing else may be announced after
    // it.
    EXPECT_EQ(announced.All().back().value.toInt(), before + 200);

    // Two steps down from before + 200 pass before and end at before - 200.
    DoAction(speed, QAccessibleActionInterface::decreaseAction());
    DoAction(speed, QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(value->currentValue().toInt(), before - 200);
    // A value set from outside lands on a step, inside the range.
    value->setCurrentValue(5000);
    EXPECT_EQ(value->currentValue().toInt(), 1400);
    // 590 lies between the steps 400 and 600, and 600 is nearer. The 5000 above is past the range,
    // so it ends at the maximum.
    value->setCurrentValue(590);
    EXPECT_EQ(value->currentValue().toInt(), 600);
}

// The thumbs of one slider must move apart from each other, so the test moves STEP 2 X and reads
// STEP 1 X before and after.
TEST_F(WindowAccessibilityTest, EachThumbOfAStepSliderIsASliderOfItsOwn) {
    Announcements announced;
    Open();
    ShowPage(CRavoDlg::SensorPage);
    QAccessibleInterface* step2 = Find(window.get(), Role::Slider, "STEP 2 X");
    ASSERT_NE(step2, nullptr);
    QAccessibleValueInterface* value = step2->valueInterface();
    ASSERT_NE(value, nullptr);
    QAccessibleValueInterface* step1 =
        Find(window.get(), Role::Slider, "STEP 1 X")->valueInterface();
    const int before = value->currentValue().toInt();
    const int step1Before = step1->currentValue().toInt();
    const int step = value->minimumStepSize().toInt();
    // A step of 0 would let the check below pass without the thumb moving.
    ASSERT_GT(step, 0);

    announced.Clear();
    DoAction(step2, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(value->currentValue().toInt(), before + step);
    EXPECT_TRUE(announced.Saw(QAccessible::ValueChanged, step2));
    EXPECT_EQ(step1->currentValue().toInt(), step1Before) << "the other thumbs keep their values";
}

// Follows one menu through its life: shut, opened, sub-menu opened, a row chosen, and opened again
// to see the choice marked. The order matters, as each part starts from the state the one before
// left.
TEST_F(WindowAccessibilityTest, AnOpenMenuAndItsSubMenuAreInTheTree) {
    Announcements announced;
    Open();
    QAccessibleInterface* combo = Find(window.get(), Role::ComboBox, "Button 4 function");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->childCount(), 0) << "a shut menu is not in the tree";
    const QString before = combo->text(QAccessible::Value);
    EXPECT_FALSE(before.isEmpty()) << "the current choice is the value";

    DoAction(combo, QAccessibleActionInterface::showMenuAction());
    ASSERT_EQ(combo->childCount(), 1);
    EXPECT_TRUE(combo->state().expanded);
    QAccessibleInterface* menu = combo->child(0);
    ASSERT_EQ(menu->role(), Role::PopupMenu);
    // The tree has to hold upward as well as downward, since a client may go from a child to its
    // parent; the rows' indexes are checked both ways too.
    EXPECT_EQ(menu->parent(), combo);
    QStringList rows;
    for (int i = 0; i < menu->childCount(); ++i) {
        EXPECT_EQ(menu->child(i)->role(), Role::MenuItem);
        EXPECT_EQ(menu->indexOfChild(menu->child(i)), i);
        rows << menu->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(rows.first(), "Default Commands");
    EXPECT_TRUE(rows.contains("Single key assign..."));
    QAccessibleInterface* defaults = FindIn(combo, Role::MenuItem, "Default Commands");
    ASSERT_NE(defaults, nullptr);
    // hasPopup tells that a sub-menu exists while no child is listed yet; the child appears once
    // the showMenu action has opened it.
    EXPECT_TRUE(defaults->state().hasPopup);
    EXPECT_EQ(defaults->childCount(), 0);

    DoAction(defaults, QAccessibleActionInterface::showMenuAction());
    ASSERT_EQ(defaults->childCount(), 1) << "the open sub-menu is the row's child";
    QAccessibleInterface* subMenu = defaults->child(0);
    EXPECT_EQ(subMenu->role(), Role::PopupMenu);
    EXPECT_EQ(subMenu->text(QAccessible::Name), "Default Commands");
    EXPECT_EQ(subMenu->parent(), defaults);
    // Searches below subMenu alone, so a row with the same name elsewhere cannot match.
    QAccessibleInterface* dpiUp = FindIn(subMenu, Role::MenuItem, "Dpi up");
    ASSERT_NE(dpiUp, nullptr);
    EXPECT_FALSE(dpiUp->state().checked);

    announced.Clear();
    DoAction(dpiUp, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(combo->text(QAccessible::Value), "Dpi up");
    EXPECT_EQ(combo->childCount(), 0) << "the chosen menu closed";
    ASSERT_TRUE(announced.Saw(QAccessible::ValueChanged, combo));

    // The rows are looked up anew after the reopening; pointers from the menu that closed are not
    // used again.
    DoAction(combo, QAccessibleActionInterface::showMenuAction());
    DoAction(FindIn(combo, Role::MenuItem, "Default Commands"),
             QAccessibleActionInterface::showMenuAction());
    QAccessibleInterface* chosen = FindIn(combo, Role::MenuItem, "Dpi up");
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->state().checked) << "the current choice is the checked row";
    // No row is chosen this time, so the menu is closed through its widget before the test ends.
    static_cast<CVixComboButton*>(combo->object())->Menu()->Close();
}

TEST_F(WindowAccessibilityTest, TheMacroListShowsItsRowsAndTheNameEntry) {
    Open();
    ShowPage(CRavoDlg::MacroPage);
    QAccessibleInterface* macros = Find(window.get(), Role::List, "MACROS");
    ASSERT_NE(macros, nullptr);
    QAccessibleInterface* newMacro = Find(window.get(), Role::Button, "New Macro");
    DoAction(newMacro, QAccessibleActionInterface::pressAction());
    // The entry and its list share the name MACROS, so the role tells them apart, and searching
    // under macros shows that the entry lies inside the list. FindIn leaves out the root itself.
    QAccessibleInterface* entry = FindIn(macros, Role::EditableText, "MACROS");
    ASSERT_NE(entry, nullptr) << "the name entry is in the list, named after it";
    QTest::keyClicks(static_cast<QWidget*>(entry->object()), "Jump");
    // A second press ends the entry: the new row is there, selected.
    DoAction(newMacro, QAccessibleActionInterface::pressAction());
    QAccessibleInterface* row = FindIn(macros, Role::ListItem, "Jump");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->state().selected);
    EXPECT_EQ(macros->indexOfChild(row), 0);
    // Both rects are in screen coordinates, so they can be compared directly. Testing the centre
    // lets a row's edge touch or pass the list's border.
    EXPECT_TRUE(macros->rect().contains(row->rect().center())) << "a row lies in its list";
}

} // namespace
} // namespace torvik::test
