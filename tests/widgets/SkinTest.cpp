/*
 * Checks the skin: finding its sheets, cutting rectangles from them, and drawing pictures and
 * text. The SkinFolder fixture writes a small sheet for each family and state, coloured so that a
 * pixel tells its file, and points the one shared Skin at that folder. Tests then ask for cuts,
 * whole sheets or pieces and compare them, counting load failures through a handler. Because the
 * Skin outlives each test, SetUp and TearDown reset it, and some tests call Reset again to make it
 * read afresh.
 */
#include "skin/Skin.h"

#include "TestFiles.h"
#include "skin/CVixImageDialog.h"
#include "skin/buttons/CVixButton.h"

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
        // The index follows the order of SkinFiles, while the tests compare it with the number of
        // a SkinFamily, so the table and the enumeration must keep the same order.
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
        // The handler holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        Skin::Instance().SetLoadFailureHandler([this] { ++failures; });
    }
    void TearDown() override {
        Skin::Instance().Reset();
        Skin::Instance().SetFolder({});
        Skin::Instance().SetLoadFailureHandler({});
    }

    // The same sheets at twice the size: state s is the grey (s + 1) * 40 + 10, the marker a 2 x 2
    // block at (20, 10) with the blue 200, so a cut shows which of the two files it came from.
    void WriteSharpSheets() {
        int familyIndex = 0;
        for (const SkinFamilyFiles& family : SkinFiles()) {
            for (std::size_t state = 0; state < family.files.size(); ++state) {
                QImage sheet(80, 40, QImage::Format_RGB32);
                const int grey = 40 * int(state + 1) + 10;
                sheet.fill(QColor::fromRgb(grey, grey, grey));
                QPainter(&sheet).fillRect(20, 10, 2, 2, QColor::fromRgb(familyIndex, 0, 200));
                sheet.save(QString::fromStdString(folder / "") +
                               ScaledFileName(family.files[state], 2),
                           "BMP");
            }
            ++familyIndex;
        }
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
    // The last two arguments are the right and bottom edges, not a size: 20 - 8 = 12 and 10 - 4 =
    // 6. The marker therefore lands at (10 - 8, 5 - 4) = (2, 1), and the pressed sheet, state 2,
    // has the grey 3 * 40 = 120.
    EXPECT_EQ(cut->size(), QSize(12, 6));
    EXPECT_EQ(cut->pixelColor(0, 0), QColor::fromRgb(120, 120, 120));
    EXPECT_EQ(cut->pixelColor(2, 1), QColor::fromRgb(int(SkinFamily::SensorPage), 0, 255))
        << "the marker at (10, 5)";
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, CutsFromTheFileAreCutsOfTheLoadedSheet) {
    // The second rectangle runs past the right and bottom edges of the 40 x 20 sheet and the third
    // starts before its left and top edges, so both ways of cutting must treat the area outside
    // alike.
    const QRect rects[] = {{8, 4, 12, 6}, {30, 15, 20, 10}, {-3, -2, 6, 4}};
    std::vector<QImage> fromFile;
    for (const QRect& rect : rects) {
        fromFile.push_back(
            Skin::Instance().SkinPicture(SkinFamily::MacroPage, SkinState::Hover, rect).value());
    }
    // Loading the sheet makes the cuts come from it.
    const SkinSheet hover[] = {{SkinFamily::MacroPage, SkinState::Hover}};
    // Reset keeps the folder, so the preload reads the same file again; without a preloaded sheet
    // the second round would only repeat the cuts from the file.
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
    // A state the family has no file for is different from a file that cannot be read: it gives
    // nothing and leaves the failure count alone.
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

    // A cut from the loaded sheet shares its pixels, and keeps them when the skin lets it go.
    const QImage cut = Skin::Instance()
                           .SkinPicture(SkinFamily::ColorPanel, SkinState::Normal, 8, 4, 20, 10)
                           .value();
    Skin::Instance().Reset();
    EXPECT_EQ(cut.size(), QSize(12, 6));
    EXPECT_EQ(cut.pixelColor(2, 1), QColor::fromRgb(int(SkinFamily::ColorPanel), 0, 255));
    EXPECT_EQ(cut.pixelColor(0, 0), QColor::fromRgb(40, 40, 40));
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
    // The one report covers the whole Skin, not each sheet: the missing pressed sheet used it up,
    // and the unreadable hover sheet adds nothing until the next Reset.
    EXPECT_EQ(failures, 1) << "reported once";
}

TEST_F(SkinFolder, AButtonsOtherStatesAreCutWhenFirstWantedAndAnUnusableSheetIsToldAtOnce) {
    struct Case {
        const char* name;
        const char* file;
        int state;
        const char* damage; // nullptr: the file is removed
    };
    // The three files fail at different points: one cannot be opened, one does not begin like a
    // bitmap, and one has the letters BM but ends after four bytes.
    const Case cases[] = {
        {"missing", "Main_Over.bmp", SkinState::Hover, nullptr},
        {"no picture", "Main_Down.bmp", SkinState::Pressed, "not a bitmap"},
        {"truncated", "Main_Disable.bmp", SkinState::Disabled, "BM\x36\x04"},
    };
    for (const Case& c : cases) {
        failures = 0;
        // Reset also allows the failure to be reported again; without it only the first case would
        // count one.
        Skin::Instance().Reset();
        const QString path = QString::fromStdString(folder / c.file);
        QFile::remove(path);
        if (c.damage != nullptr) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
            file.write(c.damage);
        }
        CVixButton button(nullptr);
        button.setGeometry(8, 4, 12, 6);
        button.CutPicture(SkinFamily::Main, c.state);
        EXPECT_EQ(failures, 1) << c.name << ": told before the picture is wanted";
        EXPECT_FALSE(button.Pictures().hover || button.Pictures().pressed ||
                     button.Pictures().disabled)
            << c.name;
        EXPECT_EQ(failures, 1) << c.name;
    }

    // A usable sheet is cut from only once the picture is wanted: a sheet changed in between
    // gives its new pixels.
    failures = 0;
    Skin::Instance().Reset();
    CVixButton button(nullptr);
    button.setGeometry(8, 4, 12, 6);
    button.CutPicture(SkinFamily::SensorPage, SkinState::Hover);
    QImage changed(40, 20, QImage::Format_RGB32);
    changed.fill(QColor::fromRgb(7, 8, 9));
    // The file is replaced between CutPicture and the first call of Pictures, so the new colour
    // below can appear only if the pixels are read at that call and not kept from the earlier
    // check.
    ASSERT_TRUE(changed.save(QString::fromStdString(folder / "Sensor_Over.bmp"), "BMP"));
    ASSERT_TRUE(button.Pictures().hover);
    EXPECT_EQ(button.Pictures().hover->size(), QSize(12, 6));
    EXPECT_EQ(button.Pictures().hover->pixelColor(0, 0), QColor::fromRgb(7, 8, 9));
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, ASheetWithACoveredAreaKeepsThePiecesAroundItAndCutsAsTheWholeSheet) {
    // The whole sheet's cuts, before the covered area is set.
    const QRect rects[] = {{8, 4, 12, 6}, {0, 0, 40, 3},  {0, 17, 40, 3},
                           {0, 3, 5, 14}, {35, 3, 5, 14}, {4, 2, 10, 10}};
    std::vector<QImage> whole;
    for (const QRect& rect : rects) {
        whole.push_back(Skin::Instance().SkinPicture(SkinFamily::Main, 0, rect).value());
    }
    const QImage sheet = Skin::Instance().SkinCopy(SkinFamily::Main).value();
    for (const bool preloaded : {false, true}) {
        Skin::Instance().Reset();
        // The area covers x 5 to 34 and y 3 to 16 of the 40 x 20 sheet. It has to be set before
        // the sheet is read, by Preload or by SheetPieces, because it decides what is kept.
        Skin::Instance().SetCoveredArea(SkinFamily::Main, QRect(5, 3, 30, 14));
        if (preloaded) {
            const SkinSheet main[] = {{SkinFamily::Main, SkinState::Normal}};
            Skin::Instance().Preload(main);
        }
        std::vector<SheetPiece> pieces = Skin::Instance().SheetPieces(SkinFamily::Main);
        // The area is cleared before the first assertion that can leave the test, so that it
        // cannot stay behind in the shared Skin. What was already read remains in pieces, as
        // WholeSkin shows below by giving nullptr.
        Skin::Instance().SetCoveredArea(SkinFamily::Main, QRect());
        ASSERT_EQ(pieces.size(), 4u) << preloaded;
        int kept = 0;
        for (const SheetPiece& piece : pieces) {
            EXPECT_EQ(piece.picture, sheet.copy(QRect(piece.at, piece.picture.size())))
                << preloaded << " piece at " << piece.at.x() << "," << piece.at.y();
            kept += piece.picture.width() * piece.picture.height();
        }
        // This is 800 - 420 = 380 pixels: strips of 40 x 3 above and below and of 5 x 14 at each
        // side give 120 + 120 + 70 + 70. Pieces that overlap would raise the sum, and a gap would
        // lower it.
        EXPECT_EQ(kept, 40 * 20 - 30 * 14) << preloaded << ": the covered area is not kept";
        EXPECT_EQ(Skin::Instance().WholeSkin(SkinFamily::Main), nullptr) << preloaded;
        // Inside a piece, across pieces, and into the covered area.
        for (std::size_t i = 0; i < std::size(rects); ++i) {
            // The rectangles (8, 4, 12, 6) and (4, 2, 10, 10) need covered pixels, which no piece
            // holds, yet the cuts must equal those of the whole sheet.
            EXPECT_EQ(Skin::Instance().SkinPicture(SkinFamily::Main, 0, rects[i]), whole[i])
                << preloaded << " rectangle " << i;
        }

        CVixImageDialog window;
        // The pieces are moved into the window, so every check on them has to come before this
        // line. The window can get the full 40 x 20 because they reach the sheet's right and
        // bottom edges.
        window.SetBackgroundPieces(std::move(pieces));
        EXPECT_EQ(window.size(), QSize(40, 20)) << preloaded;
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The points all lie outside the covered area, (4, 10) in the last column left of it,
        // since the window was given no pixels for the inside.
        for (const QPoint at : {QPoint(0, 0), QPoint(2, 2), QPoint(39, 19), QPoint(4, 10),
                                QPoint(36, 10), QPoint(20, 1)}) {
            EXPECT_EQ(shot.pixel(at), sheet.pixel(at))
                << preloaded << " " << at.x() << "," << at.y();
        }
        EXPECT_EQ(failures, 0) << preloaded;
    }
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

TEST(SkinScale, PicturesOfScaledScreensAreTheSharpFiles) {
    EXPECT_EQ(ScaledFileName("Main_Normal.bmp", 2), "Main_Normal@2x.bmp");
    EXPECT_EQ(ScaledFileName("fw out of date Push.bmp", 2), "fw out of date Push@2x.bmp");
    EXPECT_EQ(ScaledFileName("Mouse.png", 2), "Mouse@2x.png");
    EXPECT_EQ(ScaledFileName("Mouse.png", 1), "Mouse.png");
    struct Case {
        const char* scaleFactor;
        const char* screenFactors;
        int scale;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1}, {"1", nullptr, 1},    {"2", nullptr, 2},
        {"1.25", nullptr, 2},  {nullptr, "2;1", 2},  {nullptr, "DP-1=1;HDMI-1=2", 1},
        {"0.5", "2", 1},       {"much", nullptr, 1}, {nullptr, "HDMI-1=1.5", 2},
    };
    // Fractions go up to the next whole number, so 1.25 and 1.5 give 2, and text that is no number
    // gives 1. In a list the first entry decides: 2;1 gives 2, but DP-1=1;HDMI-1=2 gives 1.
    for (const Case& c : cases) {
        const test::ScopedEnv scaleFactor("QT_SCALE_FACTOR", c.scaleFactor);
        const test::ScopedEnv screenFactors("QT_SCREEN_SCALE_FACTORS", c.screenFactors);
        EXPECT_EQ(PictureScaleFromEnvironment(), c.scale)
            << (c.scaleFactor ? c.scaleFactor : "-") << " "
            << (c.screenFactors ? c.screenFactors : "-");
    }
}

TEST_F(SkinFolder, AtScaleTwoAPictureIsCutAgainFromTheSharpSheetOnce) {
    WriteSharpSheets();
    const QImage cut = Skin::Instance()
                           .SkinPicture(SkinFamily::SensorPage, SkinState::Pressed, 8, 4, 20, 10)
                           .value();
    EXPECT_EQ(cut.devicePixelRatio(), 1.0) << "the screen has the ratio 1";
    // The rectangle from (8, 4) to (20, 10) doubles to (16, 8) to (40, 20), which is 24 x 12
    // pixels, and the marker block at (20, 10) falls on (4, 2) to (5, 3). The grey 3 * 40 + 10 =
    // 130 can come only from the sharp sheet.
    const QImage sharp = Skin::Instance().AtScale(cut, 2);
    EXPECT_EQ(sharp.size(), QSize(24, 12));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.pixelColor(0, 0), QColor::fromRgb(130, 130, 130));
    for (const QPoint marker : {QPoint(4, 2), QPoint(5, 3)}) {
        EXPECT_EQ(sharp.pixelColor(marker), QColor::fromRgb(int(SkinFamily::SensorPage), 0, 200));
    }
    // Equal cache keys mean that two images share the same pixel data, so a second cut, even one
    // with equal pixels, would show here.
    EXPECT_EQ(Skin::Instance().AtScale(cut, 2).cacheKey(), sharp.cacheKey()) << "cut once";
    const QImage again = Skin::Instance()
                             .SkinPicture(SkinFamily::SensorPage, SkinState::Pressed, 8, 4, 20, 10)
                             .value();
    EXPECT_EQ(Skin::Instance().AtScale(again, 2).cacheKey(), sharp.cacheKey())
        << "once also for a window that cuts the same rectangle again";
    EXPECT_EQ(Skin::Instance().AtScale(sharp, 2).cacheKey(), sharp.cacheKey());
    EXPECT_EQ(Skin::Instance().AtScale(cut, 1).cacheKey(), cut.cacheKey());

    const SkinSheet panel[] = {{SkinFamily::ColorPanel, SkinState::Normal}};
    Skin::Instance().Preload(panel, 2);
    const QImage sheet = Skin::Instance().SkinCopy(SkinFamily::ColorPanel).value();
    EXPECT_EQ(Skin::Instance().AtScale(sheet, 2).size(), QSize(80, 40));
    // The count takes in both Preload with scale 2 and the AtScale call above: together they may
    // read the sharp sheet only once.
    EXPECT_EQ(
        Skin::Instance().FilesRead().count(QString::fromStdString(folder / "ColorPanel@2x.bmp")), 1)
        << "the preloaded sheet";
    QImage named(3, 3, QImage::Format_RGB32);
    named.fill(Qt::red);
    named.save(QString::fromStdString(folder / "50.bmp"), "BMP");
    named.scaled(6, 6).save(QString::fromStdString(folder / "50@2x.bmp"), "BMP");
    const QImage byName = Skin::Instance().LoadNamedPicture("50.bmp").value();
    EXPECT_EQ(Skin::Instance().AtScale(byName, 2).size(), QSize(6, 6));

    QImage own(4, 4, QImage::Format_RGB32);
    own.fill(Qt::green);
    EXPECT_EQ(Skin::Instance().AtScale(own, 2).cacheKey(), own.cacheKey())
        << "a picture not from the skin is drawn as it is";
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, AtScaleTwoASharpSheetOfAnotherSizeLeavesTheSkinsOwnPicture) {
    WriteSharpSheets();
    // This replaces the good 80 x 40 sheet written just before. Its pixels are never set, as only
    // the size matters: 30 x 30 is not twice 40 x 20.
    QImage(30, 30, QImage::Format_RGB32)
        .save(QString::fromStdString(folder / "Main_Over@2x.bmp"), "BMP");
    const QImage cut =
        Skin::Instance().SkinPicture(SkinFamily::Main, SkinState::Hover, 8, 4, 20, 10).value();
    const QImage sharp = Skin::Instance().AtScale(cut, 2);
    EXPECT_EQ(sharp.devicePixelRatio(), 1.0);
    EXPECT_EQ(sharp.size(), QSize(12, 6));
    EXPECT_EQ(sharp.pixelColor(2, 1), QColor::fromRgb(int(SkinFamily::Main), 0, 255));
    EXPECT_EQ(failures, 0);
}

TEST_F(SkinFolder, AtScaleOneNoSharpFileIsRead) {
    // The sharp files do exist here, so their absence from FilesRead shows that they were not read
    // and not merely missing.
    WriteSharpSheets();
    const SkinSheet first[] = {{SkinFamily::Main, SkinState::Normal}};
    Skin::Instance().Preload(first);
    CVixImageDialog window;
    window.SetBackgroundImage(Skin::Instance().SkinCopy(SkinFamily::Main).value());
    auto* button = new CVixButton(&window);
    button->setGeometry(8, 4, 12, 6);
    for (const int state : {SkinState::Normal, SkinState::Hover, SkinState::Pressed}) {
        button->CutPicture(SkinFamily::Main, state);
    }
    EXPECT_EQ(window.grab().size(), QSize(40, 20));
    ASSERT_TRUE(Skin::Instance().LoadNamedPicture("Slider1.bmp"));

    const QStringList read = Skin::Instance().FilesRead();
    EXPECT_EQ(read.filter("@2x").size(), 0) << read.join(' ').toStdString();
    // Without these two checks an empty list would also pass the one above.
    EXPECT_TRUE(read.contains(QString::fromStdString(folder / "Main_Normal.bmp")));
    EXPECT_TRUE(read.contains(QString::fromStdString(folder / "Main_Over.bmp")));
    EXPECT_EQ(failures, 0);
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
    // The free space is halved and added to the rectangle's corner: (95 - 20) / 2 = 37 gives x 42,
    // and (40 - 10) / 2 = 15 gives y 25. Negative space works the same way, (40 - 42) / 2 = -1
    // giving y 9.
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
                // Antialiased edges blend with the black ground, so any other colour counts as
                // ink, but at least one pixel must have the full text colour.
                accentSeen = accentSeen || canvas.pixelColor(x, y) == QColor(0xDD, 0xFF, 0x00);
            }
        }
    }
    EXPECT_GE(leftmostInk, 30);
    // The rectangle starts at x 30; the few columns allowed leave room for the gap a font keeps
    // before the letter M.
    EXPECT_LE(leftmostInk, 33);
    EXPECT_TRUE(accentSeen);
}

} // namespace
