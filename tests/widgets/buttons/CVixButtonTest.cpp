/*
 * Checks the push button and the check box by two traces they leave: the picture they paint and
 * the messages their parent window records. The fixture puts one control with plain coloured
 * pictures into a recording window, and a test sets its state, shows the window, sends pointer
 * events and then grabs the control or reads the log. Tables of cases drive the choice of picture,
 * the caption colour and the rule for when a press counts as a click. State is mostly set before
 * showing, so that the first paint already has it.
 */
#include "skin/buttons/CVixButton.h"

#include "ButtonTestSupport.h"
#include "skin/buttons/CVixCheckBox.h"

#include <QCursor>
#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace torvik;
using namespace torvik::test;

namespace {

// The four picture colours differ from each other, so a single pixel tells which picture was
// drawn.
const QColor kNormal(200, 0, 0);
const QColor kHover(0, 200, 0);
const QColor kPressed(0, 0, 200);
const QColor kDisabled(200, 200, 0);
const QRect kControlRect(20, 20, 120, 30);
constexpr int kButtonId = 1004;

// Bits that say which pictures a control is given. N | H | P is 7 and leaves out the disabled
// picture.
enum Pictures { N = 1, H = 2, P = 4, D = 8, All = N | H | P | D };

// Gives no picture when the bit is missing from the mask: mask 7 with bit 8 yields nullopt, mask
// 15 with bit 8 yields the picture.
std::optional<QImage> PictureIf(int mask, int bit, QColor color) {
    return (mask & bit) != 0 ? std::optional<QImage>(SolidPicture(color)) : std::nullopt;
}

// A shown window holding one control; the pointer starts away from every window.
class ButtonWindow : public testing::Test {
protected:
    void SetUp() override {
        // The window is later shown at (300, 300), so a pointer left there by an earlier test
        // would put the control into hover before the test moves it.
        QCursor::setPos(QPoint(1, 1));
        window = std::make_unique<RecordingWindow>();
    }
    // The control is a child of the window, which deletes it, so tests must not. The window is not
    // shown yet, which leaves room to set captions and states before the first paint.
    template <typename Control> Control* Add(int pictureMask) {
        auto* control = new Control(window.get());
        SetControlId(control, kButtonId);
        control->setGeometry(kControlRect);
        control->SetImages(PictureIf(pictureMask, N, kNormal), PictureIf(pictureMask, H, kHover),
                           PictureIf(pictureMask, P, kPressed),
                           PictureIf(pictureMask, D, kDisabled));
        return control;
    }
    void Show() { ShowWindow(*window, QRect(300, 300, 200, 80)); }

    std::unique_ptr<RecordingWindow> window;
};

enum class Action { None, Hover, Press };

struct PictureCase {
    const char* name;
    bool checkBox;
    int pictures;
    bool disabled;
    bool selected; // isSelected or checked
    Action action;
    // An invalid colour stands for a case in which none of the four pictures may appear.
    QColor expected; // invalid: no picture drawn
};

// googletest finds this overload by the argument's type and prints the case name in failures
// instead of raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureChoice : public ButtonWindow, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureChoice, DrawsTheFirstPictureThatApplies) {
    const PictureCase& c = GetParam();
    SkinnedButton* control = nullptr;
    if (c.checkBox) {
        auto* box = Add<CVixCheckBox>(c.pictures);
        box->SetChecked(c.selected);
        control = box;
    } else {
        auto* button = Add<CVixButton>(c.pictures);
        button->SetSelected(c.selected);
        control = button;
    }
    control->setEnabled(!c.disabled);
    Show();
    if (c.action == Action::Hover) {
        QTest::mouseMove(control, QPoint(30, 10));
        ASSERT_EQ(control->VisualState(), ButtonState::Hover);
    } else if (c.action == Action::Press) {
        QTest::mousePress(control, Qt::LeftButton);
        ASSERT_EQ(control->VisualState(), ButtonState::Pressed);
    }

    // The grab has to come before the release, or the pressed picture would be gone. The release
    // then lands at (-5, -5), outside the control, and so ends the press without a click.
    const QImage shown = control->grab().toImage();
    if (c.action == Action::Press) {
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(-5, -5));
    }
    // The pictures are 8 by 8 and the control is 120 by 30. A picture drawn unstretched in the
    // corner would colour (0, 0) but not the centre.
    const QColor centre = shown.pixelColor(shown.rect().center());
    const QColor corner = shown.pixelColor(0, 0);
    if (c.expected.isValid()) {
        EXPECT_EQ(centre, c.expected) << "stretched over the whole control";
        EXPECT_EQ(corner, c.expected);
    } else {
        // Without a picture the background shows through. Its colour depends on the platform, so
        // the test only rules out the four picture colours.
        for (const QColor& picture : {kNormal, kHover, kPressed, kDisabled}) {
            EXPECT_NE(centre, picture);
        }
    }
}

// Disabled comes first, then selected or checked, then the pointer. A missing disabled or pressed
// picture falls back to normal for a disabled or selected button, but a missing hover picture, or
// a missing pressed one during a press, draws nothing. HoverWithoutItsPicture has N set and still
// expects no picture.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PictureChoice,
    testing::Values(
        PictureCase{"Normal", false, All, false, false, Action::None, kNormal},
        PictureCase{"Hover", false, All, false, false, Action::Hover, kHover},
        PictureCase{"Pressed", false, All, false, false, Action::Press, kPressed},
        PictureCase{"Disabled", false, All, true, false, Action::None, kDisabled},
        PictureCase{"DisabledWithoutItsPicture", false, N | H | P, true, false, Action::None,
                    kNormal},
        PictureCase{"Selected", false, All, false, true, Action::None, kPressed},
        PictureCase{"SelectedAndHovered", false, All, false, true, Action::Hover, kPressed},
        PictureCase{"DisabledBeatsSelected", false, All, true, true, Action::None, kDisabled},
        PictureCase{"SelectedWithoutPressedPicture", false, N | H | D, false, true, Action::None,
                    kNormal},
        PictureCase{"HoverWithoutItsPicture", false, N | P | D, false, false, Action::Hover,
                    QColor()},
        PictureCase{"NormalWithoutItsPicture", false, H | P | D, false, false, Action::None,
                    QColor()},
        PictureCase{"PressedWithoutItsPicture", false, N | H | D, false, false, Action::Press,
                    QColor()},
        PictureCase{"CheckedBox", true, All, false, true, Action::None, kPressed},
        PictureCase{"CheckedBoxHovered", true, All, false, true, Action::Hover, kPressed},
        PictureCase{"UncheckedBoxHovered", true, All, false, false, Action::Hover, kHover},
        PictureCase{"DisabledCheckedBox", true, All, true, true, Action::None, kDisabled}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

struct CaptionCase {
    const char* name;
    bool disabled;
    bool selected;
    bool hover;
    QRgb expected;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptionColour : public ButtonWindow, public testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionColour, FollowsTheButtonsState) {
    const CaptionCase& c = GetParam();
    // No disabled picture: a disabled button keeps the picture of its state.
    auto* button = Add<CVixButton>(N | H | P);
    // Black pictures replace the coloured ones, so the only bright pixels come from the caption.
    // The disabled picture stays missing.
    button->SetImages(SolidPicture(Qt::black), SolidPicture(Qt::black), SolidPicture(Qt::black),
                      std::nullopt);
    button->SetCaption("HHHH");
    button->SetSelected(c.selected);
    button->setEnabled(!c.disabled);
    Show();
    if (c.hover) {
        QTest::mouseMove(button, QPoint(60, 10));
    }

    const QImage shown = button->grab().toImage();
    const QColor expected = QColor::fromRgb(c.expected);
    EXPECT_TRUE(HasPixel(shown, shown.rect(), expected));
    // Finding the expected colour is not enough: a caption drawn twice in two colours would pass.
    // The other caption colours must therefore be absent.
    for (QRgb other : {CVixButton::kNormalColor, CVixButton::kSelectedColor,
                       CVixButton::kHoverCaptionColor, CVixButton::kDisabledCaptionColor}) {
        if (other != c.expected) {
            EXPECT_FALSE(HasPixel(shown, shown.rect(), QColor::fromRgb(other)))
                << QColor::fromRgb(other).name().toStdString();
        }
    }
}

// The colours are written out instead of taken from the class constants, so a changed constant
// fails here. Disabled wins over selected and selected wins over hover.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CaptionColour,
    testing::Values(CaptionCase{"Normal", false, false, false, 0xFFD2D2D2},
                    CaptionCase{"Hover", false, false, true, 0xFFFFFFFF},
                    CaptionCase{"Selected", false, true, false, 0xFFDDFF00},
                    CaptionCase{"SelectedAndHovered", false, true, true, 0xFFDDFF00},
                    CaptionCase{"Disabled", true, false, false, 0xFF787878},
                    CaptionCase{"DisabledAndSelected", true, true, false, 0xFF787878}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

TEST_F(ButtonWindow, CaptionStartsFivePixelsInAndIsCentredVertically) {
    auto* button = Add<CVixButton>(N);
    button->SetImages(SolidPicture(Qt::black), std::nullopt, std::nullopt, std::nullopt);
    button->SetCaption("HHHH");
    Show();
    const QImage shown = button->grab().toImage();
    const QFontMetrics metrics(button->CaptionFont());
    const int cellTop = (shown.height() - metrics.height()) / 2;
    // Grows into the smallest rectangle holding all pixels that are not black, which is the
    // caption as drawn. It starts empty, and uniting an empty rectangle with a pixel gives that
    // pixel.
    QRect inked;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixelColor(x, y) != QColor(Qt::black)) {
                inked |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_GE(inked.left(), CVixButton::kCaptionInset);
    // A glyph may begin a little to the right of its origin, so up to 3 pixels beyond the inset
    // are accepted.
    EXPECT_LE(inked.left(), CVixButton::kCaptionInset + 3);
    EXPECT_GE(inked.top(), cellTop);
    // QRect::bottom() is the last row inside the rectangle, so it must be strictly less than the
    // first row below the cell.
    EXPECT_LT(inked.bottom(), cellTop + metrics.height());
}

// Three moves inside the button give one message, because the button is already tracking after the
// first. Leaving ends the tracking, so the next entry is told again while the second move after it
// is not.
TEST_F(ButtonWindow, OneHoverNotificationPerEntry) {
    auto* button = Add<CVixButton>(All);
    Show();
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseMove(button, QPoint(60, 15));
    QTest::mouseMove(button, QPoint(100, 20));
    EXPECT_EQ(window->log, (std::vector<std::string>{"sys 1004 0"}));
    EXPECT_TRUE(button->Tracking());

    // The button covers x 20 to 139 and y 20 to 49 of the window, so (180, 70) misses it.
    QTest::mouseMove(window.get(), QPoint(180, 70)); // still in the window, off the button
    EXPECT_EQ(button->VisualState(), ButtonState::Normal);
    EXPECT_FALSE(button->Tracking());
    QTest::mouseMove(button, QPoint(50, 10));
    QTest::mouseMove(button, QPoint(51, 10));
    EXPECT_EQ(window->log, (std::vector<std::string>{"sys 1004 0", "sys 1004 0"}));
}

// The points are in the control's own coordinates, where x runs from 0 to 119 and y from 0 to 29.
// That puts (200, 12) outside.
struct ReleaseCase {
    const char* name;
    std::vector<QPoint> movesWhileHeld;
    QPoint release;
    bool clicks;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class PressAndRelease : public ButtonWindow, public testing::WithParamInterface<ReleaseCase> {};

// Qt's implicit grab sends moves and the release to the pressed control wherever the pointer is.
void PressMoveRelease(QWidget* control, const ReleaseCase& c) {
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(20, 10));
    for (const QPoint& point : c.movesWhileHeld) {
        QTest::mouseMove(control, point);
    }
    QTest::mouseRelease(control, Qt::LeftButton, {}, c.release);
}

// Only the place of the release decides. After the release the button must be neither held nor
// drawn as pressed, even when the pointer ended up outside.
TEST_P(PressAndRelease, ButtonClicksOnlyWhenReleasedOnIt) {
    const ReleaseCase& c = GetParam();
    auto* button = Add<CVixButton>(All);
    Show();
    PressMoveRelease(button, c);
    // Moves while held may also bring hover notifications; only the click counts here.
    const auto clicks = std::count(window->log.begin(), window->log.end(), "command 1004");
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_FALSE(button->MouseDown());
    EXPECT_NE(button->VisualState(), ButtonState::Pressed);
}

TEST_P(PressAndRelease, CheckBoxTogglesOnlyWhenReleasedOnIt) {
    const ReleaseCase& c = GetParam();
    auto* box = Add<CVixCheckBox>(All);
    Show();
    // The parent reads the box while it handles the command, so this records whether the box had
    // already toggled when the parent was told. A release outside must leave the list empty.
    std::vector<bool> seenByParent;
    window->onCommand = [&](int) {
        seenByParent.push_back(box->IsChecked());
    };
    PressMoveRelease(box, c);
    EXPECT_EQ(box->IsChecked(), c.clicks);
    EXPECT_EQ(seenByParent, c.clicks ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_FALSE(box->MouseDown());
}

// OutsideWithoutMove sends no move before the release, so the control has to judge by the
// release's own position and not by the last move it saw. DraggedOutAndBack shows that leaving in
// between does not cancel the click.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PressAndRelease,
    testing::Values(
        ReleaseCase{"Inside", {}, QPoint(30, 12), true},
        ReleaseCase{"DraggedAroundInside", {QPoint(40, 5), QPoint(90, 25)}, QPoint(90, 25), true},
        ReleaseCase{"OutsideWithoutMove", {}, QPoint(200, 12), false},
        ReleaseCase{"DraggedOut", {QPoint(200, 12)}, QPoint(200, 12), false},
        ReleaseCase{"DraggedOutAndBack", {QPoint(200, 12), QPoint(30, 12)}, QPoint(30, 12), true}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

TEST_F(ButtonWindow, CheckBoxParentSeesTheNewStateOnEveryClick) {
    auto* box = Add<CVixCheckBox>(All);
    Show();
    std::vector<bool> seenByParent;
    window->onCommand = [&](int id) {
        EXPECT_EQ(id, kButtonId);
        seenByParent.push_back(box->IsChecked());
    };
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    // Starting unchecked, three clicks give true, false, true, each already in place when the
    // command arrives. The box ends up checked while its visual state is Normal, so being checked
    // is kept apart from the pointer state.
    EXPECT_EQ(seenByParent, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(box->VisualState(), ButtonState::Normal);

    // The box is checked at this point, so clearing it must change the drawn picture from the
    // pressed one to the normal one.
    box->SetChecked(false);
    EXPECT_EQ(box->grab().toImage().pixelColor(5, 5), kNormal) << "pages set the state directly";
}

TEST_F(ButtonWindow, ReplacedPicturesAreDrawnAtOnce) {
    auto* button = Add<CVixButton>(All);
    Show();
    // The new picture is narrower and taller than the control, so it must be widened and flattened
    // at once. The pixel at (119, 29) is the last one to be covered. The three empty arguments
    // also remove the pictures set before.
    button->SetImages(SolidPicture(kHover, QSize(3, 50)), std::nullopt, std::nullopt, std::nullopt);
    const QImage shown = button->grab().toImage();
    EXPECT_EQ(shown.size(), kControlRect.size());
    EXPECT_EQ(shown.pixelColor(kControlRect.width() - 1, kControlRect.height() - 1), kHover);
    EXPECT_FALSE(button->Pictures().pressed.has_value());
}

} // namespace
