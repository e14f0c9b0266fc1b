#include "ListTestSupport.h"
#include "skin/ControlMessages.h"
#include "skin/lists/CVixScrollCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;
using test::RecordingParent;
using test::Solid;

namespace {

// Every picture its own colour, so a pixel tells which one is drawn.
const QColor kBackground(10, 10, 10);
const QColor kThumb(200, 0, 0);
const QColor kThumbPressed(255, 120, 120);
const QColor kFirst(0, 200, 0);
const QColor kFirstPressed(120, 255, 120);
const QColor kSecond(0, 0, 200);
const QColor kSecondPressed(120, 120, 255);

// Pictures for a bar of the given orientation: thumb 56 long, arrows 16 and 20 long, 23 across.
ScrollImages Pictures(bool vertical) {
    const auto piece = [vertical](int length, QColor color) {
        return vertical ? Solid(23, length, color) : Solid(length, 23, color);
    };
    return {Solid(23, 23, kBackground), piece(56, kThumb),        piece(56, kThumbPressed),
            piece(16, kFirst),          piece(16, kFirstPressed), piece(20, kSecond),
            piece(20, kSecondPressed)};
}

// A vertical bar 23 x 200: arrows at 0..16 and 180..200, track 16..180, thumb travel 108.
class ScrollBar : public testing::Test {
protected:
    void SetUp() override {
        parent.resize(100, 240);
        bar = new CVixScrollCtrl(&parent);
        SetControlId(bar, kScrollBarControlId);
        bar->setGeometry(0, 0, 23, 200);
        bar->SetImages(Pictures(true));
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    std::pair<int, qintptr> LastCommand() const {
        return parent.commands.empty() ? std::pair<int, qintptr>{-1, -1} : parent.commands.back();
    }

    RecordingParent parent;
    CVixScrollCtrl* bar = nullptr;
};

static constexpr int kTrackTop = 16;
static constexpr int kTravel = 180 - 16 - 56;

TEST(ScrollBarGeometry, PartsFollowThePicturesAlongEitherOrientation) {
    struct Case {
        QSize size;
        bool vertical;
        QRect first, second, track, thumb;
    };
    const Case cases[] = {
        {{23, 200}, true, {0, 0, 23, 16}, {0, 180, 23, 20}, {0, 16, 23, 164}, {0, 16, 23, 56}},
        {{200, 23}, false, {0, 0, 16, 23}, {180, 0, 20, 23}, {16, 0, 164, 23}, {16, 0, 56, 23}},
        // A square bar counts as vertical.
        {{23, 23}, true, {0, 0, 23, 16}, {0, 3, 23, 20}, {0, 16, 23, -13}, {0, 16, 23, 56}},
    };
    for (const Case& c : cases) {
        CVixScrollCtrl bar;
        bar.resize(c.size);
        bar.SetImages(Pictures(c.vertical));
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        EXPECT_EQ(bar.Vertical(), c.vertical);
        EXPECT_EQ(bar.FirstArrowRect(), c.first);
        EXPECT_EQ(bar.SecondArrowRect(), c.second);
        EXPECT_EQ(bar.TrackRect(), c.track);
        EXPECT_EQ(bar.ThumbRect(), c.thumb);
    }
}

TEST_F(ScrollBar, SetPositionClampsMovesTheThumbAndReportsToTheParent) {
    struct Case {
        int minimum, maximum, requested, position, thumbTop;
    };
    const Case cases[] = {
        {0, 100, 0, 0, kTrackTop},
        {0, 100, 50, 50, kTrackTop + 54},
        {0, 100, 100, 100, kTrackTop + kTravel},
        {0, 100, 150, 100, kTrackTop + kTravel}, // clamped to the maximum
        {0, 100, -5, 0, kTrackTop},              // clamped to the minimum
        {0, 7, 4, 4, kTrackTop + 61},            // 61.71: the whole part, not rounded
        {11, 13, 12, 12, kTrackTop + 54},
        {5, 5, 9, 5, kTrackTop}, // an empty range keeps the thumb at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " <- " << c.requested);
        bar->SetMinimum(c.minimum);
        bar->SetMaximum(c.maximum);
        bar->SetPosition(c.requested);
        EXPECT_EQ(bar->Position(), c.position);
        EXPECT_EQ(bar->ThumbRect(), QRect(0, c.thumbTop, 23, 56));
        EXPECT_EQ(LastCommand(), std::make_pair(kScrollBarControlId, qintptr(c.position)));
    }
}

TEST_F(ScrollBar, PressingInTheTrackCentresTheThumbOnThePointer) {
    struct Case {
        int maximum, y, position;
    };
    // p = round((y - 28 - 16) * maximum / 108), clamped to 0 .. maximum.
    const Case cases[] = {
        {100, 98, 50},   {100, 60, 15}, {100, 59, 14},
        {100, 44, 0},    {100, 17, 0}, // above the thumb's half length: clamped
        {100, 170, 100},               // past the end: clamped
        {1, 98, 1},                    // exactly half way rounds up
        {1, 97, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maximum << " y " << c.y);
        bar->SetMaximum(c.maximum);
        bar->SetPosition(c.position == 0 ? c.maximum : 0); // elsewhere, so the click must report
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, c.y));
        EXPECT_EQ(bar->Position(), c.position);
        EXPECT_EQ(bar->ThumbRect().top(), kTrackTop + c.position * kTravel / c.maximum);
        EXPECT_EQ(LastCommand(), std::make_pair(kScrollBarControlId, qintptr(c.position)));
    }
}

TEST_F(ScrollBar, DraggingReportsEachNewPositionOnce) {
    bar->SetPosition(0);
    parent.commands.clear();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(11, 98)); // 50
    QTest::mouseMove(bar, QPoint(11, 99));                      // 50.9 -> 51
    QTest::mouseMove(bar, QPoint(11, 99));                      // unchanged: not reported again
    QTest::mouseMove(bar, QPoint(11, 110));                     // 61.1 -> 61
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(11, 110));
    const std::vector<std::pair<int, qintptr>> expected{{100, 50}, {100, 51}, {100, 61}};
    EXPECT_EQ(parent.commands, expected);
    EXPECT_EQ(bar->Position(), 61);
    EXPECT_EQ(bar->CurrentMouseState(), CVixScrollCtrl::None);
}

TEST_F(ScrollBar, ArrowClicksJumpToTheEndsOfTheRange) {
    bar->SetMinimum(11);
    bar->SetMaximum(20);
    bar->SetPosition(15);
    parent.commands.clear();

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, 190));
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_EQ(bar->ThumbRect().top(), kTrackTop + kTravel);
    ASSERT_FALSE(parent.commands.empty());
    EXPECT_EQ(LastCommand(), std::make_pair(kScrollBarControlId, qintptr(20)));

    parent.commands.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, 8));
    EXPECT_EQ(bar->Position(), 11);
    EXPECT_EQ(bar->ThumbRect().top(), kTrackTop);
    ASSERT_FALSE(parent.commands.empty());
    for (const auto& command : parent.commands) {
        EXPECT_EQ(command, std::make_pair(kScrollBarControlId, qintptr(11)));
    }
}

TEST_F(ScrollBar, PaintsEachPartWithThePictureOfItsState) {
    bar->SetPosition(0);
    QImage shown = bar->grab().toImage();
    EXPECT_EQ(shown.pixelColor(11, 8), kFirst);
    EXPECT_EQ(shown.pixelColor(11, 190), kSecond);
    EXPECT_EQ(shown.pixelColor(11, 40), kThumb);
    EXPECT_EQ(shown.pixelColor(11, 120), kBackground);

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(11, 8));
    shown = bar->grab().toImage();
    EXPECT_EQ(shown.pixelColor(11, 8), kFirstPressed);
    EXPECT_EQ(shown.pixelColor(11, 190), kSecond);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(11, 8));
    EXPECT_EQ(bar->grab().toImage().pixelColor(11, 8), kFirst);

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(11, 44)); // on the thumb, centred already
    shown = bar->grab().toImage();
    EXPECT_EQ(shown.pixelColor(11, 40), kThumbPressed);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(11, 44));
}

TEST_F(ScrollBar, LeavingWhileHeldCancelsThePress) {
    bar->SetMinimum(0);
    bar->SetMaximum(10);
    bar->SetPosition(3);
    QTest::mouseMove(bar, QPoint(11, 100));
    EXPECT_EQ(bar->CurrentMouseState(), CVixScrollCtrl::Hovering);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(11, 190));
    EXPECT_EQ(bar->CurrentMouseState(), CVixScrollCtrl::Dragging);
    EXPECT_EQ(bar->PressedPart(), CVixScrollCtrl::SecondArrow);

    QTest::mouseMove(bar, QPoint(60, 190)); // off the bar, button still down
    EXPECT_EQ(bar->CurrentMouseState(), CVixScrollCtrl::None);
    EXPECT_EQ(bar->PressedPart(), CVixScrollCtrl::NoPart);
    EXPECT_EQ(bar->grab().toImage().pixelColor(11, 190), kSecond);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(60, 190));
    EXPECT_EQ(bar->Position(), 3) << "released away from the arrow: no jump";
}

} // namespace
