/*
 * Checks by pixels when a control draws its focus ring: after keyboard input, but not after a
 * focus given by the mouse. The fixture puts a plain button and the control under test in one
 * active window and keeps a picture of the control without focus. The test then moves the focus
 * between the two in different ways and compares fresh pictures with that one. A last test checks
 * which part of the three-thumb slider is framed.
 */
#include "skin/FocusRing.h"

#include "buttons/ButtonTestSupport.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixListBox.h"
#include "skin/sliders/CVixCbnColorButton.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace torvik;
using torvik::test::HasPixel;
using torvik::test::SolidPicture;

namespace {

// Has to differ from the ring colour, or a corner pixel could not tell the two apart; the test
// asserts this before it starts.
const QColor kPicture(40, 60, 200);
const QColor kRing = QColor::fromRgba(FocusRing::kColor);

struct RingCase {
    const char* name;
    std::function<QWidget*(QWidget& window)> make;
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

// Works for any control class with SetPicture and the skin states, which is how one factory serves
// the button, the check box and the combo button.
template <typename Button> QWidget* PicturedButton(QWidget& window) {
    auto* button = AddControl<Button>(&window, 2, QRect(10, 40, 60, 24));
    const QImage picture = SolidPicture(kPicture, QSize(60, 24));
    button->SetPicture(SkinState::Normal, picture);
    // The same picture for both states, so a pointer resting over the control does not change the
    // image and pass for a ring.
    button->SetPicture(SkinState::Hover, picture);
    return button;
}

QWidget* Slider(QWidget& window) {
    auto* slider = AddControl<CVixSliderCtrl>(&window, 2, QRect(10, 40, 200, 18));
    slider->SetPictures(SolidPicture(kPicture, QSize(200, 18)), SolidPicture(Qt::white, {10, 18}),
                        SolidPicture(Qt::white, {10, 18}), std::nullopt);
    return slider;
}

QWidget* Slider3D(QWidget& window) {
    auto* slider = AddControl<CVixSliderCtrl3D>(&window, 2, QRect(10, 40, 300, 18));
    const QImage thumb = SolidPicture(Qt::white, QSize(12, 18));
    slider->SetPictures(SolidPicture(kPicture, QSize(300, 18)), thumb, thumb, thumb);
    // Thumb 1 keeps its starting place while the others move to 40 and 80, so the last test can
    // look for the ring at each thumb separately.
    slider->SetThumb(2, 40, false);
    slider->SetThumb(3, 80, false);
    return slider;
}

QWidget* List(QWidget& window) {
    auto* list = AddControl<CVixListBox>(&window, 2, QRect(10, 40, 200, 120));
    list->SetBackgroundImage(SolidPicture(kPicture, QSize(200, 120)));
    list->AddRow("Macro", 16);
    return list;
}

QWidget* ColorButton(QWidget& window) {
    auto* button = AddControl<CVixCbnColorButton>(&window, 2, QRect(10, 40, 17, 16));
    const QImage picture = SolidPicture(kPicture, QSize(17, 16));
    // The first three pictures are identical, so a change between those states cannot show up as a
    // difference in the image.
    button->SetPictures(picture, picture, picture, SolidPicture(Qt::gray, QSize(102, 82)));
    return button;
}

class FocusRingShown : public testing::TestWithParam<RingCase> {
protected:
    void SetUp() override {
        // Created before the control under test: Qt's default tab order follows creation, so Tab
        // from here leads to the control.
        before = AddControl<CVixButton>(&window, 1, QRect(10, 10, 60, 20));
        control = GetParam().make(window);
        torvik::test::ShowWindow(window, QRect(100, 100, 400, 200));
        window.activateWindow();
        // Without an active window hasFocus() stays false. A failed assertion in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The reference for every later comparison, so it must be taken before the test gives the
        // control the focus.
        unfocused = control->grab().toImage();
    }
    bool RingShown() const {
        const QImage now = control->grab().toImage();
        // Every ring frames a rectangle from the control's corner here (the first thumb of the
        // three-thumb slider stands at its left end).
        return now != unfocused && now.pixelColor(0, 0) == kRing;
    }

    torvik::test::RecordingWindow window;
    CVixButton* before = nullptr;
    QWidget* control = nullptr;
    QImage unfocused;
};

TEST_P(FocusRingShown, OnlyForAFocusTheKeyboardGave) {
    ASSERT_NE(unfocused.pixelColor(0, 0), kRing);

    control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_EQ(control->grab().toImage(), unfocused) << "a focus the pointer gave shows nothing";
    // The focus does not move here, so the ring has to appear because of the key press alone.
    QTest::keyClick(control, Qt::Key_Shift);
    EXPECT_TRUE(RingShown()) << "a key pressed while focused shows the ring";

    before->setFocus(Qt::MouseFocusReason);
    // Equality with the first picture also shows that the key press left no other mark on the
    // control.
    EXPECT_EQ(control->grab().toImage(), unfocused) << "the ring goes with the focus";
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_TRUE(RingShown()) << "Tab shows it";

    // A click, then the focus handed on with Tab's reason, as Qt does when a focused control
    // hides: the user is at the mouse.
    before->setFocus(Qt::MouseFocusReason);
    // Empty window space: the controls reach no further than x 310 and y 160. The click serves
    // only to make the mouse the latest input.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(390, 190));
    // The reason says Tab, but the latest input was the mouse, so the reason alone must not bring
    // up the ring.
    control->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(control->grab().toImage(), unfocused);
}

// A new kind needs a factory that puts the control's ring at its top left pixel and a unique name
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FocusRingShown,
                         testing::Values(RingCase{"Button", PicturedButton<CVixButton>},
                                         RingCase{"CheckBox", PicturedButton<CVixCheckBox>},
                                         RingCase{"Combo", PicturedButton<CVixComboButton>},
                                         RingCase{"Slider", Slider}, RingCase{"Slider3D", Slider3D},
                                         RingCase{"List", List},
                                         RingCase{"ColorButton", ColorButton}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three-thumb slider frames the thumb the keys move, not the whole track.
TEST(FocusRing, TheResolutionSliderFramesTheThumbTheKeysMove) {
    torvik::test::RecordingWindow window;
    auto* slider = static_cast<CVixSliderCtrl3D*>(Slider3D(window));
    torvik::test::ShowWindow(window, QRect(100, 100, 400, 200));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    slider->setFocus(Qt::MouseFocusReason);
    // The mouse focus leaves the keys on thumb 1, so a single Tab moves them to thumb 2.
    QTest::keyClick(slider, Qt::Key_Tab);
    ASSERT_EQ(slider->KeyThumb(), 2);
    ASSERT_TRUE(slider->hasFocus()) << "Tab went to the next thumb, not the next control";
    const QImage shot = slider->grab().toImage();
    EXPECT_TRUE(HasPixel(shot, slider->ThumbRect(2), kRing));
    // A frame round the whole track would also put ring pixels here, since thumb 1 stands at the
    // left end.
    EXPECT_FALSE(HasPixel(shot, slider->ThumbRect(1), kRing));
    EXPECT_FALSE(HasPixel(shot, slider->ThumbRect(3), kRing));
}

} // namespace
