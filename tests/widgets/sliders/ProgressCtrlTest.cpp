#include "SliderTestSupport.h"
#include "skin/sliders/CVixProgressCtrl.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace torvik;
using torvik::test::Solid;

namespace {

const QColor kBackground(40, 40, 40);
const QColor kFirstHalf(255, 0, 0);
const QColor kSecondHalf(0, 0, 255);

// A fill picture whose first half (top, or left) differs from its second, so the rendering shows
// which part of it was cut.
QImage TwoHalves(int width, int height, bool vertical) {
    QImage picture = Solid(width, height, kFirstHalf);
    QPainter painter(&picture);
    if (vertical) {
        painter.fillRect(0, height / 2, width, height - height / 2, kSecondHalf);
    } else {
        painter.fillRect(width / 2, 0, width - width / 2, height, kSecondHalf);
    }
    return picture;
}

struct GaugeCase {
    int value;
    // What the control shows at positions 5, 15, ..., 95 along its length (from the left, or
    // from the top), each 'b' background, '1' the fill's first half, '2' its second half.
    const char* expected;
};

void ExpectGauge(bool vertical, const GaugeCase& gauge) {
    SCOPED_TRACE(testing::Message() << (vertical ? "vertical " : "horizontal ") << gauge.value);
    CVixProgressCtrl control;
    const QSize size = vertical ? QSize(20, 100) : QSize(100, 20);
    control.resize(size);
    control.SetBackground(Solid(size.width(), size.height(), kBackground));
    control.SetFill(TwoHalves(size.width(), size.height(), vertical));
    control.SetMinimum(0);
    control.SetMaximum(10);
    control.SetVertical(vertical);
    control.SetValue(gauge.value);
    const QImage shown = control.grab().toImage();
    for (int i = 0; i < 10; ++i) {
        const int along = 5 + 10 * i;
        const QColor pixel = vertical ? shown.pixelColor(10, along) : shown.pixelColor(along, 10);
        const char expected = gauge.expected[i];
        EXPECT_EQ(pixel, expected == 'b'   ? kBackground
                         : expected == '1' ? kFirstHalf
                                           : kSecondHalf)
            << "at " << along;
    }
}

TEST(ProgressCtrl, VerticalFillsFromTheBottomWithTheTopOfTheFill) {
    const GaugeCase cases[] = {
        {5, "bbbbb11111"}, // half: the fill's upper half in the control's lower half
        {0, "bbbbbbbbbb"},  {3, "bbbbbbb111"},  {8, "bb11111222"},
        {10, "1111122222"}, {15, "1111122222"}, // past the maximum: the whole fill, no more
        {-4, "bbbbbbbbbb"},
    };
    for (const GaugeCase& gauge : cases) {
        ExpectGauge(true, gauge);
    }
}

TEST(ProgressCtrl, HorizontalFillsFromTheLeft) {
    const GaugeCase cases[] = {
        {3, "111bbbbbbb"},
        {7, "1111122bbb"},
        {10, "1111122222"},
        {0, "bbbbbbbbbb"},
    };
    for (const GaugeCase& gauge : cases) {
        ExpectGauge(false, gauge);
    }
}

TEST(ProgressCtrl, FillEdgeFollowsTheTruncatedShare) {
    // 101 x 107, as on the sensor page: level 3 of 10 fills truncate(107 x 3 / 10) = 32 rows.
    CVixProgressCtrl control;
    control.resize(101, 107);
    control.SetBackground(Solid(101, 107, kBackground));
    control.SetFill(Solid(101, 107, kFirstHalf));
    control.SetMinimum(0);
    control.SetMaximum(10);
    control.SetVertical(true);
    control.SetValue(3);
    const QImage shown = control.grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 107 - 32), kFirstHalf);
    EXPECT_EQ(shown.pixelColor(50, 107 - 33), kBackground);
}

} // namespace
