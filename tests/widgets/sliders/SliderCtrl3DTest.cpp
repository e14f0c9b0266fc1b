/*
 * Drives a three-thumb slider with owner calls and simulated mouse events, then checks the stored
 * values, the messages its page received and the pixels it renders. The page logs notifications in
 * sysCommands as pairs of control id and packed value. Tests place the thumbs silently and empty
 * that log before a drag, so what it holds afterwards comes from the mouse. With range 0..200, x =
 * value + 3 is the middle of a 6-pixel thumb.
 */
#include "SliderTestSupport.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace torvik;
using torvik::test::PixelAt;
using torvik::test::RecordingPage;
using torvik::test::Solid;

namespace {

constexpr int kXId = 1022;
constexpr int kYId = 1023;
const QColor kTrack(40, 40, 40);
const QColor kThumbColors[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};

// Packs the value into the low 16 bits and the thumb number above them: Shifted(120, 2) is 120 +
// 131072 = 131192. A value must stay within 0..65535, or it would run into the thumb bits.
qintptr Shifted(int value, int thumb) {
    return value | thumb << 16;
}

// A three-thumb slider 206 wide with 6-pixel thumbs 1 and 2 (10 high) and a 10-pixel thumb 3
// (12 high): the track spans 200 pixels, so with range 0..200 thumb 1 is centred at value + 3.
class SliderCtrl3D : public testing::Test {
protected:
    CVixSliderCtrl3D* Add(int id, int y) {
        auto* slider = new CVixSliderCtrl3D(&page);
        SetControlId(slider, id);
        slider->setGeometry(0, y, 206, 16);
        slider->SetPictures(Solid(206, 16, kTrack), Solid(6, 10, kThumbColors[0]),
                            Solid(6, 10, kThumbColors[1]), Solid(10, 12, kThumbColors[2]));
        slider->SetMinimum(0);
        slider->SetMaximum(200);
        return slider;
    }
    // Sets the thumbs without notification and clears the log, so a test sees just the messages
    // its own mouse events cause.
    void Place(int thumb1, int thumb2, int thumb3) {
        slider->SetThumb(1, thumb1, false);
        slider->SetThumb(2, thumb2, false);
        slider->SetThumb(3, thumb3, false);
        page.sysCommands.clear();
    }

    RecordingPage page;
    // Relies on page being declared above it: members are initialised in declaration order, and
    // Add already uses the page.
    CVixSliderCtrl3D* slider = Add(kXId, 0);
};

TEST_F(SliderCtrl3D, OwnerValuesAreClampedButNotSnapped) {
    slider->SetMinimum(50);
    slider->SetMaximum(10000);
    slider->SetStep(50);
    struct Case {
        int thumb;
        int value;
        bool notify;
        int stored;
        std::optional<qintptr> message;
    };
    // The rows share one slider, so their order matters. Row five stores 7000 without a message,
    // and row six then finds nothing changed although it asks for one. 3025 is no multiple of the
    // step 50, yet it stays as it is.
    const Case cases[] = {
        {2, 12000, true, 10000, Shifted(10000, 2)}, {2, 3025, true, 3025, Shifted(3025, 2)},
        {2, 3025, true, 3025, std::nullopt}, // unchanged: no message
        {1, 10, true, 50, Shifted(50, 1)},          {3, 7000, false, 7000, std::nullopt},
        {3, 7000, true, 7000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "thumb " << c.thumb << " set to " << c.value);
        page.sysCommands.clear();
        slider->SetThumb(c.thumb, c.value, c.notify);
        EXPECT_EQ(slider->ThumbValue(c.thumb), c.stored);
        EXPECT_EQ(slider->LastNotified(c.thumb), c.stored);
        if (c.message) {
            EXPECT_EQ(page.sysCommands, (std::vector<std::pair<int, qintptr>>{{kXId, *c.message}}));
        } else {
            EXPECT_TRUE(page.sysCommands.empty());
        }
    }
    EXPECT_EQ(slider->ThumbValue(1), 50) << "each thumb keeps its own value";
}

TEST_F(SliderCtrl3D, OverlappingThumbsArePickedInTheOrderTheyAreStacked) {
    struct Case {
        int thumb1, thumb2, thumb3;
        int picked; // at x = 103, the centre of value 100
    };
    // Thumbs 1 and 2 at value 100 cover x = 100..105 and thumb 3 covers 98..107, so x = 103 hits
    // whichever stand there. Row by row the uppermost thumb is moved away, until the last row
    // leaves bare track.
    const Case cases[] = {
        {100, 100, 100, 1}, {20, 100, 100, 2}, {20, 50, 100, 3}, {20, 50, 150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picked " << c.picked);
        Place(c.thumb1, c.thumb2, c.thumb3);
        EXPECT_EQ(PixelAt(*slider, 103, 5), c.picked == 0 ? kTrack : kThumbColors[c.picked - 1])
            << "the thumb on top is the one a click takes";
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(103, 5));
        EXPECT_EQ(slider->ActiveThumb(), c.picked);
        QTest::mouseMove(slider, QPoint(183, 5));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(183, 5));
        EXPECT_EQ(slider->ActiveThumb(), 0);
        const int before[] = {c.thumb1, c.thumb2, c.thumb3};
        for (int thumb = 1; thumb <= 3; ++thumb) {
            // The pointer maps over the dragged thumb's own track: 196 pixels for the 10-pixel
            // thumb 3, so (183 - 5) x 200 / 196 = 181.6.
            const int moved = thumb == 3 ? 182 : 180;
            EXPECT_EQ(slider->ThumbValue(thumb), thumb == c.picked ? moved : before[thumb - 1]);
        }
        if (c.picked == 0) {
            EXPECT_TRUE(page.sysCommands.empty()) << "the bare track moves nothing";
        } else {
            ASSERT_FALSE(page.sysCommands.empty());
            EXPECT_EQ(page.sysCommands.back().second, Shifted(c.picked == 3 ? 182 : 180, c.picked));
        }
    }
}

TEST_F(SliderCtrl3D, ThumbsMovePastEachOther) {
    Place(100, 50, 150);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(53, 5));
    QTest::mouseMove(slider, QPoint(123, 5));
    // The release carries a new position of its own and is applied like a move: 173 - 3 = 170,
    // hence the second message.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(173, 5));
    EXPECT_EQ(slider->ThumbValue(2), 170);
    EXPECT_EQ(slider->ThumbValue(1), 100);
    EXPECT_EQ(slider->ThumbValue(3), 150);
    EXPECT_EQ(page.sysCommands, (std::vector<std::pair<int, qintptr>>{{kXId, Shifted(120, 2)},
                                                                      {kXId, Shifted(170, 2)}}));
    EXPECT_EQ(PixelAt(*slider, 173, 5), kThumbColors[1]) << "drawn where it went";
}

TEST_F(SliderCtrl3D, ThumbsStayInsideTheControlAndAlignToThumbThree) {
    Place(0, 200, 0);
    EXPECT_EQ(slider->ThumbRect(1), QRect(0, 1, 6, 10));
    EXPECT_EQ(slider->ThumbRect(2), QRect(200, 1, 6, 10));
    EXPECT_EQ(slider->ThumbRect(3), QRect(0, 0, 10, 12)) << "shifted right from x = -2";
    // Centred on 203, the 10-pixel thumb would start at 198 and end past the last column, 205, so
    // it moves back to 206 - 10 = 196.
    slider->SetThumb(3, 200, false);
    EXPECT_EQ(slider->ThumbRect(3), QRect(196, 0, 10, 12)) << "shifted left from x = 208";
    // Thumb 3 covers rows 0 to 11 and thumb 2 rows 1 to 10, so rows 0 and 11 show thumb 3 while
    // row 5 shows which one is on top.
    EXPECT_EQ(PixelAt(*slider, 197, 11), kThumbColors[2]);
    EXPECT_EQ(PixelAt(*slider, 201, 0), kThumbColors[2]);
    EXPECT_EQ(PixelAt(*slider, 201, 5), kThumbColors[1]) << "thumb 2 above thumb 3";
}

TEST_F(SliderCtrl3D, ParentCanCopyThumbsWhileBeingNotified) {
    // The way the sensor page links its X and Y sliders: each notification copies all three
    // thumbs to the other slider without a notification back.
    CVixSliderCtrl3D* y = Add(kYId, 20);
    page.onSysCommand = [&](int wParam, qintptr) {
        CVixSliderCtrl3D* from = wParam == kXId ? slider : y;
        CVixSliderCtrl3D* to = wParam == kXId ? y : slider;
        for (int thumb = 1; thumb <= 3; ++thumb) {
            to->SetThumb(thumb, from->ThumbValue(thumb), false);
        }
    };
    // The silent placement does not reach y, so the 30 and 90 found there later prove that the
    // drag's message copied the idle thumbs too.
    Place(30, 60, 90);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(63, 5));
    QTest::mouseMove(slider, QPoint(143, 5));
    EXPECT_EQ(y->ThumbValue(1), 30);
    EXPECT_EQ(y->ThumbValue(2), 140) << "the new value was in place when the page was told";
    EXPECT_EQ(y->ThumbValue(3), 90);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(143, 5));
    EXPECT_EQ(page.sysCommands, (std::vector<std::pair<int, qintptr>>{{kXId, Shifted(140, 2)}}))
        << "no loop back from Y";
}

} // namespace
