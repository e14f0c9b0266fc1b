#include "skin/Skin.h"

#include "TestFiles.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

// A skin folder where every sheet of state s is filled with the grey (s + 1) * 40 and carries
// a marker pixel at (10, 5) coloured by its family, so a cut shows where it came from.
class SkinFolder : public testing::Test {
protected:
    void SetUp() override {
        int familyIndex = 0;
        for (const SkinFamilyFiles& family : SkinFiles()) {
            for (std::size_t state = 0; state < family.files.size(); ++state) {
                QImage sheet(40, 20, QImage::Format_RGB32);
                sheet.fill(
                    QColor::fromRgb(40 * int(state + 1), 40 * int(state + 1), 40 * int(state + 1)));
                sheet.setPixelColor(10, 5, QColor::fromRgb(familyIndex, 0, 255));
                sheet.save(QString::fromStdString(folder / family.files[state]), "BMP");
            }
            ++familyIndex;
        }
        Skin::Instance().Reset();
        Skin::Instance().SetFolder(QString::fromStdString(folder.str()));
        Skin::Instance().SetLoadFailureHandler([this] { ++failures; });
    }
    void TearDown() override {
        Skin::Instance().Reset();
        Skin::Instance().SetFolder({});
        Skin::Instance().SetLoadFailureHandler({});
    }

    test::TempFolder folder;
    int failures = 0;
};

TEST(SkinFiles, SeventyFilesWithTheirStates) {
    std::size_t files = 0;
    for (const SkinFamilyFiles& family : SkinFiles()) {
        files += family.files.size();
    }
    EXPECT_EQ(files, 70u);
    EXPECT_STREQ(SkinFiles().front().files[2], "Main_Down.bmp");
    EXPECT_STREQ(SkinFiles().end()[-2].files[2], "Switching_Down.bmp");
    EXPECT_STREQ(SkinFiles().back().files.front(), "Switching_BK.bmp");
    EXPECT_EQ(SkinFiles().back().files.size(), 1u) << "a background has no states";
}

TEST_F(SkinFolder, CutsTheRectangleOfTheStatesSheet) {
    const std::optional<QImage> cut =
        Skin::Instance().SkinPicture(SkinFamily::SensorPage, SkinState::Pressed, 8, 4, 20, 10);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), QSize(12, 6));
    EXPECT_EQ(cut->pixelColor(0, 0), QColor::fromRgb(120, 120, 120));
    EXPECT_EQ(cut->pixelColor(2, 1), QColor::fromRgb(int(SkinFamily::SensorPage), 0, 255))
        << "the marker at (10, 5)";
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, CutsFromTheFileAreCutsOfTheLoadedSheet) {
    const QRect rects[] = {{8, 4, 12, 6}, {30, 15, 20, 10}, {-3, -2, 6, 4}};
    std::vector<QImage> fromFile;
    for (const QRect& rect : rects) {
        fromFile.push_back(
            Skin::Instance().SkinPicture(SkinFamily::MacroPage, SkinState::Hover, rect).value());
    }
    // Loading the sheet makes the cuts come from it.
    const SkinSheet hover[] = {{SkinFamily::MacroPage, SkinState::Hover}};
    Skin::Instance().Reset();
    Skin::Instance().Preload(hover);
    for (std::size_t i = 0; i < std::size(rects); ++i) {
        EXPECT_EQ(Skin::Instance().SkinPicture(SkinFamily::MacroPage, SkinState::Hover, rects[i]),
                  fromFile[i])
            << i;
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, PreloadedSheetsAreTheSheetsAndAMissingOneIsReportedAtItsFirstCut) {
    QFile::remove(QString::fromStdString(folder / "Support_Normal.bmp"));
    const SkinSheet sheets[] = {{SkinFamily::ColorPanel, SkinState::Normal},
                                {SkinFamily::SupportPage, SkinState::Normal}};
    Skin::Instance().Preload(sheets);
    EXPECT_EQ(failures, 0) << "the reading thread reports nothing";
    const QImage* panel = Skin::Instance().WholeSkin(SkinFamily::ColorPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pixelColor(10, 5), QColor::fromRgb(int(SkinFamily::ColorPanel), 0, 255));
    EXPECT_FALSE(
        Skin::Instance().SkinPicture(SkinFamily::SupportPage, SkinState::Normal, 0, 0, 5, 5));
    EXPECT_EQ(failures, 1);
}

TEST_F(SkinFolder, StatesOutsideTheFamilyGiveNothingAndNoMessage) {
    EXPECT_FALSE(
        Skin::Instance().SkinPicture(SkinFamily::ScrollBar, SkinState::Disabled, 0, 0, 5, 5));
    EXPECT_TRUE(
        Skin::Instance().SkinPicture(SkinFamily::ScrollBar, SkinState::Pressed, 0, 0, 5, 5));
    EXPECT_FALSE(Skin::Instance().SkinPicture(SkinFamily::Main, -1, 0, 0, 5, 5));
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, WholeSheetsAndCopies) {
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::ColorPanel);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet, Skin::Instance().WholeSkin(SkinFamily::ColorPanel))
        << "loaded once, the same sheet";
    const std::optional<QImage> copy = Skin::Instance().SkinCopy(SkinFamily::ColorPanel);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *sheet);
}

TEST_F(SkinFolder, MissingSheetReportsTheFailureOnceOnTheFirstCut) {
    QFile::remove(QString::fromStdString(folder / "Support_Down.bmp"));
    QFile(QString::fromStdString(folder / "Support_Over.bmp"))
        .open(QIODevice::WriteOnly | QIODevice::Truncate);
    Skin::Instance().Reset();

    EXPECT_TRUE(
        Skin::Instance().SkinPicture(SkinFamily::SupportPage, SkinState::Normal, 0, 0, 5, 5));
    EXPECT_EQ(failures, 0) << "nothing is reported before a missing picture is cut";
    EXPECT_FALSE(
        Skin::Instance().SkinPicture(SkinFamily::SupportPage, SkinState::Pressed, 0, 0, 5, 5));
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(
        Skin::Instance().SkinPicture(SkinFamily::SupportPage, SkinState::Hover, 0, 0, 5, 5))
        << "an empty file is no picture either";
    EXPECT_EQ(failures, 1) << "reported once";
}

TEST_F(SkinFolder, FurtherPicturesByName) {
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QString::fromStdString(folder / "50.bmp"), "BMP");
    ASSERT_TRUE(Skin::Instance().LoadNamedPicture("50.bmp"));
    EXPECT_EQ(Skin::Instance().LoadNamedPicture("50.bmp")->pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(Skin::Instance().LoadNamedPicture("60.bmp"));
    EXPECT_FALSE(LoadImageFile(QString::fromStdString(folder.str())));
}

TEST(SkinText, OriginCentresWithIntegerDivision) {
    struct Case {
        QSize text;
        bool centreH, centreV;
        QPoint origin;
    };
    // Rectangle (5, 10) to (100, 50): 95 wide, 40 high.
    const Case cases[] = {
        {{20, 10}, false, false, {5, 10}},
        {{20, 10}, true, false, {42, 10}},
        {{20, 10}, true, true, {42, 25}},
        {{121, 10}, true, false, {-8, 10}}, // 26 too wide: 13 left of the rectangle
        {{20, 41}, false, true, {5, 10}},   // -1 / 2 rounds toward zero
        {{20, 42}, false, true, {5, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkinTextOrigin(c.text, c.centreH, c.centreV, 5, 10, 100, 50), c.origin)
            << c.text.width() << "x" << c.text.height();
    }
}

TEST(SkinText, DrawsInTheColourAtTheOrigin) {
    QImage canvas(120, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    const QFont font = SkinFont("Liberation Sans", 15);
    DrawSkinText(painter, "MMMM", QColor(0xDD, 0xFF, 0x00), false, true, 30, 0, 120, 40, &font);
    painter.end();
    int leftmostInk = canvas.width();
    bool accentSeen = false;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixelColor(x, y) != QColor(Qt::black)) {
                leftmostInk = std::min(leftmostInk, x);
                accentSeen = accentSeen || canvas.pixelColor(x, y) == QColor(0xDD, 0xFF, 0x00);
            }
        }
    }
    EXPECT_GE(leftmostInk, 30);
    EXPECT_LE(leftmostInk, 33);
    EXPECT_TRUE(accentSeen);
}

} // namespace
