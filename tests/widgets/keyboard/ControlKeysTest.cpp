/*
 * Presses keys on single controls and checks what their window hears. Each table case builds its
 * control in a fresh recording window, shows the window, empties the log, sends the keys in order
 * and compares the whole log with the expected lines; a case may also test the control's state
 * afterwards. Expected lines are either a click ("command" and the id) or a value change ("sys",
 * an id and a number). A separate test calls the click method directly, without key events, and
 * checks that a disabled button ignores it.
 */
#include "buttons/ButtonTestSupport.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixListBox.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace torvik;
using torvik::test::RecordingWindow;

namespace {

constexpr int kId = 1050;

// The default modifier lets the table write {Qt::Key_Space} for a bare key and {Qt::Key_Space,
// Qt::ControlModifier} for a combination.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// One control of a kind in a window, keys pressed on it, and what the window hears.
struct KeyCase {
    const char* name;
    // Runs before the window is shown, so whatever the window logs while the control is being set
    // up is wiped before the first key.
    std::function<QWidget*(QWidget& window)> make;
    std::vector<Key> keys;
    // The complete log in order, not a subset: an empty list demands that the window hears
    // nothing.
    std::vector<std::string> heard;
    // What else must hold afterwards; null for nothing more.
    std::function<bool(QWidget& control)> after = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

QWidget* Button(QWidget& window) {
    return AddControl<CVixButton>(&window, kId, QRect(10, 10, 60, 20));
}

QWidget* DisabledButton(QWidget& window) {
    QWidget* button = Button(window);
    button->setEnabled(false);
    return button;
}

QWidget* CheckBox(QWidget& window) {
    return AddControl<CVixCheckBox>(&window, kId, QRect(10, 10, 20, 20));
}

// The cast is unchecked, so use this only in cases whose control comes from CheckBox.
bool Checked(QWidget& control) {
    return static_cast<CVixCheckBox&>(control).IsChecked();
}

// Range 0..100 in steps of 5, at 50.
QWidget* Slider(QWidget& window) {
    auto* slider = AddControl<CVixSliderCtrl>(&window, kId, QRect(10, 10, 200, 18));
    // The range is not set here, so the Home and End cases (0 and 100) depend on the control's own
    // default range. A page key is expected to move two steps: 50 to 60 or 40.
    slider->SetStep(5);
    slider->SetPosition(50);
    return slider;
}

// The resolution steps: 50..10000 in steps of 50, thumbs at 3000, 5000 and 7000.
QWidget* Slider3D(QWidget& window) {
    auto* slider = AddControl<CVixSliderCtrl3D>(&window, kId, QRect(10, 10, 600, 18));
    slider->SetMinimum(50);
    slider->SetMaximum(10000);
    slider->SetStep(50);
    for (int thumb = 1; thumb <= 3; ++thumb) {
        // Gives 3000, 5000 and 7000 for thumbs 1 to 3. The range is widened first so that these
        // values lie inside it.
        slider->SetThumb(thumb, 1000 + 2000 * thumb, false);
    }
    return slider;
}

// Three macros, the last one selected.
QWidget* List(QWidget& window) {
    auto* list = AddControl<CVixListBox>(&window, kId, QRect(10, 10, 200, 199));
    for (int id = 16; id <= 18; ++id) {
        // No row is selected explicitly: the list cases rely on the row added last, id 18, being
        // the selected one.
        list->AddRow(QString("Macro %1").arg(id), id);
    }
    return list;
}

int SelectedId(QWidget& control) {
    const CBoxItem* row = static_cast<CVixListBox&>(control).SelectedRow();
    // 0 means no selection; it cannot be mistaken for a row here, as the ids run from 16 to 18.
    return row != nullptr ? row->id : 0;
}

// "Scroll up" chosen of a menu of four.
QWidget* Combo(QWidget& window) {
    auto* combo = AddControl<CVixComboButton>(&window, kId, QRect(10, 10, 182, 25));
    for (const auto& [id, text] :
         {std::pair{1, "Left Click"}, std::pair{2, "Right Click"}, std::pair{11, "Scroll up"}}) {
        combo->AddItem(id, text);
    }
    combo->SetCurrent("Scroll up", 11, 0);
    return combo;
}

bool MenuOpenOnCurrentChoice(QWidget& control) {
    const CVixMenu* menu = static_cast<CVixComboButton&>(control).Menu();
    // Highlighted counts rows from 0 and does not return an id: "Scroll up" has id 11 but is the
    // third row added, so 2 is expected.
    return menu->isVisible() && menu->Highlighted() == 2;
}

bool MenuShut(QWidget& control) {
    // Also called when no key has opened the menu, so Menu() has to return an object before the
    // first opening.
    return !static_cast<CVixComboButton&>(control).Menu()->isVisible();
}

// Sys(55) gives "sys 1050 55". The list cases spell out their lines instead, because they are
// expected under 103 and not under kId.
std::string Sys(int value) {
    return "sys " + std::to_string(kId) + " " + std::to_string(value);
}

const std::string kClick = "command " + std::to_string(kId);

class ControlKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ControlKeys, EachKeyActsAsTheMouseWouldAndTellsTheWindowTheSame) {
    const KeyCase& c = GetParam();
    RecordingWindow window;
    QWidget* control = c.make(window);
    torvik::test::ShowWindow(window, QRect(100, 100, 700, 260));
    // Must come after building and showing, or lines caused by the setup would count as answers to
    // the keys.
    window.log.clear();
    for (const Key& key : c.keys) {
        // Press and release go straight to the control, so the cases do not depend on which widget
        // has the focus.
        QTest::keyClick(control, key.key, key.modifiers);
    }
    EXPECT_EQ(window.log, c.heard);
    // Calling an empty std::function would throw, so cases without a check have to be skipped.
    if (c.after) {
        EXPECT_TRUE(c.after(*control));
    }
}

// The three-thumb slider reports the thumb number above the low 16 bits and the position within
// them; 10000 fits there. Thumb 2 at 4950 is 131072 + 4950 = 136022.
const int kThumb2 = 2 << 16;
const int kThumb3 = 3 << 16;

// A key that changes nothing must not be reported: End, End, Right on the slider yields a single
// 100. Names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlKeys,
    testing::Values(
        KeyCase{"ButtonSpace", Button, {{Qt::Key_Space}}, {kClick}},
        KeyCase{"ButtonEnter", Button, {{Qt::Key_Return}}, {kClick}},
        KeyCase{"ButtonKeypadEnter", Button, {{Qt::Key_Enter, Qt::KeypadModifier}}, {kClick}},
        KeyCase{"ButtonCtrlSpaceIsTheWindows", Button, {{Qt::Key_Space, Qt::ControlModifier}}, {}},
        KeyCase{"ButtonLetterDoesNothing", Button, {{Qt::Key_A}}, {}},
        KeyCase{"DisabledButtonStaysQuiet", DisabledButton, {{Qt::Key_Space}}, {}},
        KeyCase{"CheckBoxSpaceToggles", CheckBox, {{Qt::Key_Space}}, {kClick}, Checked},
        KeyCase{"CheckBoxTwiceTogglesBack",
                CheckBox,
                {{Qt::Key_Space}, {Qt::Key_Return}},
                {kClick, kClick},
                [](QWidget& box) {
                    // Space checks the box and Enter unchecks it, yet both clicks are reported.
                    return !Checked(box);
                }},
        KeyCase{"SliderRight", Slider, {{Qt::Key_Right}}, {Sys(55)}},
        KeyCase{"SliderUp", Slider, {{Qt::Key_Up}}, {Sys(55)}},
        KeyCase{"SliderLeft", Slider, {{Qt::Key_Left}}, {Sys(45)}},
        KeyCase{"SliderDown", Slider, {{Qt::Key_Down}}, {Sys(45)}},
        KeyCase{"SliderPageUp", Slider, {{Qt::Key_PageUp}}, {Sys(60)}},
        KeyCase{"SliderPageDown", Slider, {{Qt::Key_PageDown}}, {Sys(40)}},
        KeyCase{"SliderHome", Slider, {{Qt::Key_Home}}, {Sys(0)}},
        KeyCase{"SliderEndOnceAtTheEnd",
                Slider,
                {{Qt::Key_End}, {Qt::Key_End}, {Qt::Key_Right}},
                {Sys(100)}},
        KeyCase{"Slider3DFirstThumb", Slider3D, {{Qt::Key_Right}}, {Sys(3050 | 1 << 16)}},
        KeyCase{"Slider3DTabGoesToTheNextThumb",
                Slider3D,
                {{Qt::Key_Tab}, {Qt::Key_Left}},
                {Sys(4950 | kThumb2)}},
        KeyCase{"Slider3DLastThumbToTheEnd",
                Slider3D,
                {{Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_End}},
                {Sys(10000 | kThumb3)}},
        KeyCase{"Slider3DShiftTabBackToTheFirst",
                Slider3D,
                {{Qt::Key_Tab}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Home}},
                {Sys(50 | 1 << 16)}},
        KeyCase{"ListUpSelectsTheRowAbove",
                List,
                {{Qt::Key_Up}},
                {"sys 103 17"},
                [](QWidget& list) {
                    return SelectedId(list) == 17;
                }},
        KeyCase{"ListDownStopsAtTheLastRow",
                List,
                {{Qt::Key_Down}},
                {},
                [](QWidget& list) {
                    // Row 18 is already last: the selection neither wraps nor is reported again.
                    return SelectedId(list) == 18;
                }},
        KeyCase{"ListUpToTheFirst",
                List,
                {{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}},
                {"sys 103 17", "sys 103 16"},
                [](QWidget& list) {
                    // Goes 18, 17, 16; the third Up has nowhere to go, hence only two lines.
                    return SelectedId(list) == 16;
                }},
        KeyCase{
            "ComboSpaceOpensOnTheChoice", Combo, {{Qt::Key_Space}}, {}, MenuOpenOnCurrentChoice},
        KeyCase{"ComboEnterOpens", Combo, {{Qt::Key_Return}}, {}, MenuOpenOnCurrentChoice},
        KeyCase{"ComboAltDownOpens",
                Combo,
                {{Qt::Key_Down, Qt::AltModifier}},
                {},
                MenuOpenOnCurrentChoice},
        KeyCase{"ComboPlainDownStaysShut", Combo, {{Qt::Key_Down}}, {}, MenuShut}),
    [](const auto& info) { return std::string(info.param.name); });

// A click by keyboard is a whole click: the tab or button ends as after a mouse click.
TEST(ControlKeysActivate, ActivateIsAFullClickWithItsGuards) {
    RecordingWindow window;
    auto* button = AddControl<CVixButton>(&window, kId, QRect(10, 10, 60, 20));
    // Its own id, 1051, keeps the two clicks apart in the log.
    auto* box = AddControl<CVixCheckBox>(&window, kId + 1, QRect(10, 40, 20, 20));
    torvik::test::ShowWindow(window, QRect(100, 100, 300, 200));
    window.log.clear();
    button->Activate();
    box->Activate();
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(window.log, (std::vector<std::string>{kClick, "command " + std::to_string(kId + 1)}));
    EXPECT_TRUE(box->IsChecked());
    // The click must leave no trace of the press behind, neither in the picture state nor in the
    // mouse flag.
    EXPECT_EQ(button->VisualState(), ButtonState::Normal);
    EXPECT_FALSE(button->MouseDown());
    button->setEnabled(false);
    button->Activate();
    // The log was not emptied in between, so 2 still counts the two earlier clicks.
    EXPECT_EQ(window.log.size(), 2u) << "a disabled button is not pressed";
}

} // namespace
