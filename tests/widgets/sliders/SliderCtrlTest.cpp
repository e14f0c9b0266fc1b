/*
 * Tests a single-thumb slider by clicking, dragging, hovering and calling SetPosition, then
 * reading its value, its state, the messages its page received and the rendered pixels. A test
 * first calls Build, which puts a new slider on the fixture's page; until then the slider pointer
 * is null. The page logs notifications, and Values returns them in order, checking the control id
 * on the way. The thumb pictures differ in colour, so one pixel tells which was painted.
 */
#include "SliderTestSupport.h"
#include "skin/sliders/CVixSliderCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;
using torvik::test::PixelAt;
using torvik::test::RecordingPage;
using torvik::test::Solid;

namespace {

constexpr int kSliderId = 1024;
const QColor kTrack(40, 40, 40);
const QColor kNormal(0, 0, 255);
const QColor kHover(0, 255, 0);
const QColor kDisabled(255, 0, 0);

// A slider on a page, its thumb 10 x 8 in a distinct colour per state.
class SliderCtrl : public testing::Test {
protected:
    void Build(int width, int minimum, int maximum, int step) {
        slider = new CVixSliderCtrl(&page);
        SetControlId(slider, kSliderId);
        slider->setGeometry(0, 0, width, 18);
        slider->SetPictures(Solid(width, 18, kTrack), Solid(10, 8, kNormal), Solid(10, 8, kHover),
                            Solid(10, 8, kDisabled));
        slider->SetMinimum(minimum);
        slider->SetMaximum(maximum);
        slider->SetStep(step);
    }
    std::vector<qintptr> Values() const {
        std::vector<qintptr> values;
        for (const auto& [wParam, lParam] : page.sysCommands) {
            EXPECT_EQ(wParam, kSliderId);
            values.push_back(lParam);
        }
        return values;
    }

    RecordingPage page;
    CVixSliderCtrl* slider = nullptr;
};

struct PointerCase {
    const char* what;
    int width; // the thumb is 10 wide, so the track spans width - 10 pixels
    int minimum;
    int maximum;
    int step;
    int x;
    int expected;
};

// Two roundings follow each other: the pointer's value is rounded with halves going up, then
// snapped to the step with halves going down. x = 2980 gives 3025, half way between 3000 and 3050,
// and ends at 3000; x = 6 on the short track gives 0.5 and ends at 1. In the last case,
// single-precision numbers near 89078 lie 1/128 apart, so .4983 becomes 64/128 and rounds up,
// where double precision would give 89078.
TEST_F(SliderCtrl, ValueFromPointerPosition) {
    // On a 9960-pixel track with range 50..10000 each pixel is one unit: v = x + 45.
    const PointerCase cases[] = {
        {"3024 snaps down", 9960, 50, 10000, 50, 2979, 3000},
        {"an exact half step goes down", 9960, 50, 10000, 50, 2980, 3000},
        {"3026 snaps up", 9960, 50, 10000, 50, 2981, 3050},
        {"left of the track", 9960, 50, 10000, 50, 0, 50},
        {"right of the track", 9960, 50, 10000, 50, 9959, 10000},
        // v = (x - 5) / 2 on 0..10
        {"an exact half rounds up", 30, 0, 10, 1, 6, 1},
        {"a whole value", 30, 0, 10, 1, 9, 2},
        {"below a half rounds down", 30, 0, 10, 1, 8, 2},
        // 261 x 100000 / 293 = 89078.4983; in single precision the quotient is 89078.5.
        {"single precision", 303, 0, 100000, 1, 266, 89079},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.what);
        page.sysCommands.clear();
        // Build does not remove the slider it replaces, so this must come first. In the first
        // round the pointer is null and deleting it does nothing.
        delete slider;
        Build(c.width, c.minimum, c.maximum, c.step);
        // Row 9 is below the 8-pixel-high thumb: a click on the track moves the thumb too.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(c.x, 9));
        EXPECT_EQ(slider->Position(), c.expected);
        EXPECT_EQ(slider->LastNotified(), c.expected);
        EXPECT_EQ(Values(), std::vector<qintptr>{c.expected});
    }
}

TEST_F(SliderCtrl, ReportsOnlyChanges) {
    Build(30, 0, 10, 1);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(9, 9));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(Values(), std::vector<qintptr>{2}) << "the same place twice";

    slider->SetPosition(7);
    slider->SetPosition(7);
    // Going back to an earlier value is still a change, since the comparison is with the latest
    // one.
    slider->SetPosition(2);
    EXPECT_EQ(Values(), (std::vector<qintptr>{2, 7, 2}));

    slider->SetPosition(50);
    EXPECT_EQ(slider->Position(), 50) << "the owner's value is not clamped";
    EXPECT_EQ(Values().back(), 50);
}

TEST_F(SliderCtrl, DragPastTheEndStopsAtTheMaximumUntilThePointerReturns) {
    Build(30, 0, 10, 1);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_EQ(slider->VisualState(), SliderState::Dragging);
    QTest::mouseMove(slider, QPoint(13, 9));
    // x = 60 lies outside the 30-pixel control: the value goes to the maximum and the drag is
    // suspended. Further moves outside are ignored, even -20, which would otherwise mean the
    // minimum.
    QTest::mouseMove(slider, QPoint(60, 9));
    QTest::mouseMove(slider, QPoint(70, 9));
    QTest::mouseMove(slider, QPoint(-20, 9));
    EXPECT_EQ(Values(), (std::vector<qintptr>{2, 4, 10})) << "the maximum once, then nothing";
    EXPECT_EQ(slider->Position(), 10);
    EXPECT_FALSE(slider->Pressed());
    EXPECT_EQ(slider->VisualState(), SliderState::Normal);

    QTest::mouseMove(slider, QPoint(25, 9)); // back with the button held
    EXPECT_EQ(slider->VisualState(), SliderState::Dragging);
    EXPECT_TRUE(slider->Pressed());
    // x = 25 already meant 10, so coming back sent nothing. Now (11 - 5) / 2 = 3 and, at the
    // release, (7 - 5) / 2 = 1.
    QTest::mouseMove(slider, QPoint(11, 9));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(7, 9));
    EXPECT_EQ(Values(), (std::vector<qintptr>{2, 4, 10, 3, 1}));
    EXPECT_EQ(slider->VisualState(), SliderState::Normal);
    EXPECT_FALSE(slider->Pressed());
}

TEST_F(SliderCtrl, ReleaseOutsideEndsTheDragWhereThePointerLeft) {
    Build(30, 0, 10, 1);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(9, 9));
    // No move comes before this release, so the release itself must apply the position, held at
    // the minimum, and then end the drag.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-40, 9));
    EXPECT_EQ(Values(), (std::vector<qintptr>{2, 0})) << "left at the minimum, then ended";
    EXPECT_EQ(slider->VisualState(), SliderState::Normal);
    EXPECT_EQ(slider->SavedState(), SliderState::Normal);
    EXPECT_FALSE(slider->Tracking());
}

TEST_F(SliderCtrl, ThumbShowsTheStateAndSitsAtTheValue) {
    Build(110, 0, 100, 1); // a 100-pixel track: the thumb's left edge is at the value
    page.resize(200, 60);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    slider->SetPosition(40);
    EXPECT_EQ(PixelAt(*slider, 44, 4), kNormal);
    EXPECT_EQ(PixelAt(*slider, 38, 4), kTrack);
    EXPECT_EQ(PixelAt(*slider, 44, 12), kTrack) << "the thumb is only 8 high";

    // The thumb covers x = 40..49, so pointing at the bare track is enough for the hover look.
    QTest::mouseMove(slider, QPoint(90, 9));
    EXPECT_EQ(slider->VisualState(), SliderState::Hover);
    EXPECT_EQ(PixelAt(*slider, 44, 4), kHover);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(75, 9));
    EXPECT_EQ(slider->Position(), 70);
    EXPECT_EQ(PixelAt(*slider, 74, 4), kHover) << "dragging shows the hover picture";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(75, 9));
    EXPECT_EQ(PixelAt(*slider, 74, 4), kNormal);
    QTest::mouseMove(slider, QPoint(90, 9));
    QTest::mouseMove(&page, QPoint(150, 40));
    EXPECT_FALSE(slider->Tracking());

    QTest::mouseMove(slider, QPoint(90, 9));
    EXPECT_EQ(slider->VisualState(), SliderState::Hover);
    QTest::mouseMove(&page, QPoint(150, 40));
    EXPECT_EQ(slider->VisualState(), SliderState::Normal) << "leaving ends the hover";
    EXPECT_EQ(PixelAt(*slider, 74, 4), kNormal);
}

TEST_F(SliderCtrl, DisabledShowsItsThumbAndIgnoresThePointer) {
    Build(110, 0, 100, 1);
    slider->SetPosition(20);
    // SetPosition has just sent a message; without this the empty check below would fail.
    page.sysCommands.clear();
    slider->setEnabled(false);
    EXPECT_EQ(slider->VisualState(), SliderState::Disabled);
    EXPECT_EQ(PixelAt(*slider, 24, 4), kDisabled);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(80, 9));
    EXPECT_EQ(slider->Position(), 20);
    EXPECT_TRUE(page.sysCommands.empty());

    slider->setEnabled(true);
    EXPECT_EQ(slider->VisualState(), SliderState::Normal);
    EXPECT_EQ(PixelAt(*slider, 24, 4), kNormal);
}

TEST_F(SliderCtrl, ValueTextUnderTheThumbWhenAsked) {
    Build(110, 0, 100, 1);
    slider->setGeometry(0, 0, 110, 40);
    // Build made the control 18 high. The track picture must cover the new height, because
    // textPixels counts whatever is not track-coloured.
    slider->SetPictures(Solid(110, 40, kTrack), Solid(10, 8, kNormal), Solid(10, 8, kHover),
                        Solid(10, 8, kDisabled));
    slider->SetPosition(50);
    auto textPixels = [&] {
        const QImage shown = slider->grab().toImage();
        int count = 0;
        // Row 8 is the first below the thumb, so the thumb is not counted. The text must stay
        // within x = 45..64, around the thumb at 50..59, and above row 28.
        for (int y = 8; y < 40; ++y) {
            for (int x = 0; x < 110; ++x) {
                if (shown.pixelColor(x, y) != kTrack) {
                    ++count;
                    EXPECT_TRUE(x >= 45 && x < 65 && y < 28) << x << "," << y;
                }
            }
        }
        return count;
    };
    EXPECT_EQ(textPixels(), 0) << "off at start";
    slider->SetShowValue(true);
    // Any text will do, since the number of pixels depends on the font.
    EXPECT_GT(textPixels(), 0);
}

} // namespace
