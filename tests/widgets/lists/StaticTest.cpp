/*
 * Exercises a label widget by sizing it, grabbing it into an image and reading pixels back, or by
 * asking it for its text. The picture tests feed it blocks of one colour, so a single pixel tells
 * which picture was drawn. The drawing test for text paints on black and searches the result with
 * two scanning helpers, one for where ink lies and one for its colour. The last test puts the
 * label in a parent that records commands and checks what a double click sends there. Each test
 * builds its own label, so the order of tests does not matter.
 */
#include "ListTestSupport.h"
#include "skin/ControlMessages.h"
#include "skin/lists/CVixStatic.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;
using test::RecordingParent;
using test::Solid;

namespace {

QImage Solid(QColor color) {
    // At 8x4 the block is smaller than the 40x20 label, so a match at the label's far corner shows
    // stretching, not a copy at the origin.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

const QColor kBackground(60, 60, 60);
const QColor kPictures[] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};

// Any ink on the black fill: {leftmost, rightmost} column, or {-1, -1}.
std::pair<int, int> InkColumns(const QImage& shown) {
    std::pair<int, int> found{-1, -1};
    // Columns go left to right: the first inked one is kept, the second value is overwritten each
    // time. Ink in columns 3, 4 and 9 gives {3, 9}.
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixelColor(x, y) != Qt::black) {
                found.first = found.first < 0 ? x : found.first;
                found.second = x;
                // Leaves the row loop only; one inked pixel settles a column.
                break;
            }
        }
    }
    return found;
}

// Whether some pixel is (nearly) fully covered by ink of this colour; the edges of antialiased
// glyphs are blends.
bool HasInkOf(const QImage& shown, QColor color) {
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // For yellow (255, 255, 0), a pixel of (230, 230, 0) is 50 away and counts; a half
            // blend with black, (128, 128, 0), is 254 away and does not.
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) <=
                90) {
                return true;
            }
        }
    }
    return false;
}

TEST(Static, ShowsThePictureOfItsIndexOverTheBackground) {
    CVixStatic label;
    label.resize(40, 20);
    label.SetBackgroundImage(Solid(kBackground));
    for (const QColor& color : kPictures) {
        label.AddImage(Solid(color));
    }
    const std::pair<int, QColor> cases[] = {
        {0, kPictures[0]}, {2, kPictures[2]},
        {1, kPictures[1]}, {3, kBackground}, // past the end: the background alone
        {-1, kBackground},
    };
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        label.SetImageIndex(index);
        const QImage shown = label.grab().toImage();
        // Stretched over the whole control.
        EXPECT_EQ(shown.pixelColor(0, 0), expected);
        EXPECT_EQ(shown.pixelColor(20, 10), expected);
        EXPECT_EQ(shown.pixelColor(39, 19), expected);
    }
}

TEST(Static, FillsWithItsBackgroundColourUnderEverything) {
    CVixStatic label;
    label.resize(40, 20);
    // Read as alpha, red, green, blue. The three components differ, so swapped channels would
    // show.
    label.SetBackgroundColor(0xFF102030);
    EXPECT_EQ(label.grab().toImage().pixelColor(20, 10), QColor(0x10, 0x20, 0x30));
    label.AddImage(Solid(kPictures[1]));
    EXPECT_EQ(label.grab().toImage().pixelColor(20, 10), kPictures[1]);
}

TEST(Static, SetTextReplacesTheFirstTextAndShowsIt) {
    CVixStatic label;
    label.AddText("one");
    label.AddText("two");
    // The second text is current here, so the checks after SetText prove that it writes entry 0
    // and selects it, whichever entry was current.
    label.SetTextIndex(1);
    EXPECT_EQ(label.GetText(), "two");
    label.SetText("three");
    EXPECT_EQ(label.TextIndex(), 0);
    EXPECT_EQ(label.GetText(), "three");
    label.SetTextIndex(1);
    EXPECT_EQ(label.GetText(), "two") << "the second text stays";
    label.SetTextIndex(2);
    EXPECT_EQ(label.GetText(), "");

    CVixStatic empty;
    empty.SetText("only");
    EXPECT_EQ(empty.GetText(), "only");
}

TEST(Static, DrawsItsTextLeftOrCentredAndNothingForAnIndexOutsideTheList) {
    CVixStatic label;
    label.resize(200, 24);
    // The fill must be exactly black, since InkColumns counts every other colour as ink.
    label.SetBackgroundColor(0xFF000000);
    label.SetTextColor(0x00FFFF00); // 0x00RRGGBB: yellow
    const QColor yellow(255, 255, 0);
    label.SetText("IIII");
    EXPECT_EQ(label.Font().pixelSize(), 15);

    QImage shown = label.grab().toImage();
    EXPECT_TRUE(HasInkOf(shown, yellow)) << "drawn in the text colour";
    const auto [left, leftEnd] = InkColumns(shown);
    ASSERT_GE(left, 0);
    EXPECT_LT(left, 5);

    label.SetCentred(true);
    const auto [centredLeft, centredRight] = InkColumns(label.grab().toImage());
    ASSERT_GE(centredLeft, 0);
    // The label is 200 wide, so the ink's middle belongs near 100; the tolerance leaves room for
    // the blank margins of the glyphs.
    EXPECT_NEAR((centredLeft + centredRight) / 2.0, 100.0, 3.0);
    EXPECT_EQ(centredRight - centredLeft, leftEnd - left) << "the same text, moved";

    label.SetTextIndex(1);
    EXPECT_EQ(InkColumns(label.grab().toImage()).first, -1) << "no text past the end";
}

TEST(Static, ALeftDoubleClickIsReportedWithItsId) {
    RecordingParent parent;
    parent.resize(100, 60);
    auto* label = new CVixStatic(&parent);
    SetControlId(label, 1041);
    label->setGeometry(10, 10, 40, 20);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // The right button goes first, while the list is still empty, so a wrong report could not be
    // mistaken for the left button's.
    QTest::mouseDClick(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(parent.commands.empty());
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(parent.commands,
              (std::vector<std::pair<int, qintptr>>{{1041, kStaticDoubleClicked}}));
}

} // namespace
