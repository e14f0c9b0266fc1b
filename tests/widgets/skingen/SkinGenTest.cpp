// The skin folder drawn by torvik-skingen during the build.
#include "TestFiles.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "skin/Skin.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <array>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

const QString kOutput = TORVIK_GENERATED_SKIN_DIR;
const QString kSkins = kOutput + "/" + kSkinFolderName;

// A sharp picture scaled down differs from the 1x one by its strokes falling on other pixels (the
// heavy logo: 13 at most, in squares of 12 pixels); a label drawn 7 pixels off differs by 32.
constexpr int kTile = 12;
constexpr double kTileLimit = 20;

QImage Load(const QString& file) {
    const std::optional<QImage> image = LoadImageFile(kSkins + "/" + file);
    return image ? *image : QImage();
}

const SkinFamilyFiles& Family(SkinFamily family) {
    for (const SkinFamilyFiles& entry : SkinFiles()) {
        if (entry.family == family) {
            return entry;
        }
    }
    throw std::logic_error("family missing from the table");
}

QImage Sheet(SkinFamily family, int state) {
    return Load(Family(family).files[static_cast<std::size_t>(state)]);
}

// Controls' rectangles (x, y, width, height) that the windows cut from each family's sheets.
struct FamilyRects {
    SkinFamily family;
    std::vector<QRect> rects;
};

const std::vector<FamilyRects> kControlRects = {
    {SkinFamily::Main,
     {{65, 150, 122, 35},
      {655, 150, 97, 35},
      {649, 187, 142, 20},
      {9, 187, 16, 20},
      {38, 563, 89, 24},
      {678, 563, 54, 24},
      {214, 6, 22, 13},
      {9, 209, 783, 349}}},
    {SkinFamily::MousePage,
     {{57, 203, 182, 25}, {473, 101, 26, 24}, {276, 305, 69, 22}, {545, 269, 200, 16}}},
    {SkinFamily::SensorPage,
     {{43, 121, 736, 20}, {584, 14, 140, 26}, {424, 276, 329, 18}, {36, 207, 101, 107}}},
    {SkinFamily::LightingPage, {{46, 88, 168, 20}, {661, 202, 22, 22}, {645, 266, 36, 15}}},
    {SkinFamily::MacroPage, {{542, 165, 86, 25}, {282, 75, 200, 199}, {136, 285, 84, 26}}},
    {SkinFamily::SupportPage, {{504, 122, 141, 25}, {630, 314, 30, 13}}},
    {SkinFamily::Rename,
     {{273, 130, 55, 25}, {336, 130, 55, 25}, {376, 0, 21, 22}, {112, 44, 199, 15}}},
    {SkinFamily::ScrollBar, {{0, 0, 23, 16}, {0, 41, 23, 56}, {0, 206, 23, 16}}},
    {SkinFamily::LeftClickWarning, {{317, 150, 56, 24}, {348, 0, 27, 23}}},
    {SkinFamily::DeleteMacro, {{257, 150, 55, 24}, {317, 150, 57, 24}, {377, 0, 1, 23}}},
    {SkinFamily::SurfaceAnalysis1, {{224, 157, 104, 23}, {335, 157, 54, 23}, {376, 0, 21, 22}}},
    {SkinFamily::SurfaceAnalysis2, {{224, 157, 104, 23}, {290, 133, 14, 12}, {16, 62, 196, 95}}},
    {SkinFamily::SurfaceAnalysis3, {{305, 157, 84, 23}, {376, 0, 21, 22}}},
    {SkinFamily::ResetWarning, {{255, 147, 57, 27}, {314, 147, 59, 27}, {348, 0, 27, 23}}},
    {SkinFamily::AssignKey,
     {{274, 131, 54, 25}, {334, 131, 55, 25}, {378, 0, 19, 23}, {132, 99, 63, 16}}},
    {SkinFamily::FirmwareDialog, {{350, 2, 26, 22}, {83, 75, 152, 16}, {318, 150, 56, 25}}},
    {SkinFamily::Switching,
     {switching_layout::kSwitch.rect, switching_layout::kRuleList.rect,
      switching_layout::kOpenWindows.rect, switching_layout::kFallback.rect,
      switching_layout::kClose.rect, switching_layout::kStatus}},
};

// The colour panel's swatches: (left, top) to (right, bottom) exclusive, and their colours.
struct Swatch {
    QRect rect;
    QColor color;
};

std::vector<Swatch> Swatches() {
    const int lefts[] = {1, 22, 42, 62, 82};
    const int rights[] = {21, 41, 61, 81, 101};
    const int tops[] = {1, 22, 42, 62};
    const int bottoms[] = {21, 41, 61, 81};
    const QColor colors[] = {
        {255, 0, 0},   {255, 20, 0},   {255, 60, 0},   {255, 150, 0}, {255, 255, 0},
        {180, 255, 0}, {0, 255, 0},    {60, 255, 10},  {60, 255, 70}, {60, 255, 100},
        {0, 255, 255}, {60, 100, 255}, {20, 100, 255}, {0, 0, 255},   {80, 0, 255},
        {180, 0, 200}, {200, 0, 160},  {255, 0, 100},  {255, 0, 30},  {255, 10, 10},
    };
    std::vector<Swatch> swatches;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            swatches.push_back({QRect(QPoint(lefts[column], tops[row]),
                                      QPoint(rights[column] - 1, bottoms[row] - 1)),
                                colors[row * 5 + column]});
        }
    }
    return swatches;
}

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(GeneratedSkin, EveryFileOfTheTableLoadsAndAFamilySharesOneSize) {
    for (const SkinFamilyFiles& family : SkinFiles()) {
        const QImage first = Load(family.files.front());
        ASSERT_FALSE(first.isNull()) << family.files.front();
        for (const char* file : family.files) {
            const QImage sheet = Load(file);
            ASSERT_FALSE(sheet.isNull()) << file;
            EXPECT_EQ(sheet.size(), first.size()) << file;
        }
    }
}

TEST(GeneratedSkin, TheSkinLoaderCutsEveryStateWithoutAFailure) {
    int failures = 0;
    Skin& skin = Skin::Instance();
    skin.Reset();
    skin.SetFolder(kSkins);
    skin.SetLoadFailureHandler([&failures] { ++failures; });
    for (const SkinFamilyFiles& family : SkinFiles()) {
        for (std::size_t state = 0; state < family.files.size(); ++state) {
            EXPECT_TRUE(skin.SkinPicture(family.family, static_cast<int>(state), 0, 0, 1, 1))
                << family.files[state];
        }
    }
    EXPECT_EQ(failures, 0);
    // The font beside the skin folder is the one the controls then ask for.
    EXPECT_EQ(LoadSkinFont(), QString("Cantarell"));
    skin.Reset();
    skin.SetFolder({});
    skin.SetLoadFailureHandler({});
}

TEST(GeneratedSkin, WindowsAndPagesHaveTheirSizes) {
    EXPECT_EQ(Sheet(SkinFamily::Main, SkinState::Normal).size(), QSize(800, 600));
    for (const SkinFamily page :
         {SkinFamily::MousePage, SkinFamily::SensorPage, SkinFamily::LightingBackground,
          SkinFamily::LightingPage, SkinFamily::MacroBackground, SkinFamily::MacroPage,
          SkinFamily::SupportPage}) {
        EXPECT_EQ(Sheet(page, SkinState::Normal).size(), QSize(783, 349)) << Family(page).files[0];
    }
    EXPECT_EQ(Sheet(SkinFamily::FirmwareDialog, SkinState::Normal).size(), QSize(376, 177));
    EXPECT_EQ(Sheet(SkinFamily::Switching, SkinState::Normal).size(), switching_layout::kSize);
    EXPECT_EQ(Load("Mouse.png").size(), QSize(190, 323)) << "the preview control's size";
    EXPECT_EQ(Load("ColorPanel.bmp").size(), QSize(102, 82));
    EXPECT_EQ(Sheet(SkinFamily::ScrollBar, SkinState::Normal).width(), 23) << "the cuts' width";
}

TEST(GeneratedSkin, EveryControlRectangleLiesInsideItsSheets) {
    for (const FamilyRects& entry : kControlRects) {
        const QImage sheet = Sheet(entry.family, SkinState::Normal);
        for (const QRect& rect : entry.rects) {
            EXPECT_TRUE(sheet.rect().contains(rect))
                << Family(entry.family).files[0] << " lacks " << rect.x() << "," << rect.y();
        }
    }
}

TEST(GeneratedSkin, DialogsCloseButtonSitsInTheTopRightCorner) {
    // A dialog takes the size of its picture, so the picture ends where its close button does.
    const std::vector<std::pair<SkinFamily, QRect>> closes = {
        {SkinFamily::Rename, {376, 0, 21, 22}},
        {SkinFamily::LeftClickWarning, {348, 0, 27, 23}},
        {SkinFamily::SurfaceAnalysis1, {376, 0, 21, 22}},
        {SkinFamily::SurfaceAnalysis2, {376, 0, 21, 22}},
        {SkinFamily::SurfaceAnalysis3, {376, 0, 21, 22}},
        {SkinFamily::ResetWarning, {348, 0, 27, 23}},
        {SkinFamily::AssignKey, {378, 0, 19, 23}},
        {SkinFamily::FirmwareDialog, {350, 2, 26, 22}},
        {SkinFamily::Switching, switching_layout::kCloseCross.rect},
    };
    for (const auto& [family, close] : closes) {
        EXPECT_EQ(Sheet(family, SkinState::Normal).width(), close.right() + 1)
            << Family(family).files[0];
    }
}

TEST(GeneratedSkin, ControlsChangeWithTheirState) {
    const QRect tab(187, 150, 182, 35);
    const QRect popupOk(224, 157, 104, 23);
    const QRect swatch(550, 118, 22, 22);
    const QImage normal = Sheet(SkinFamily::Main, SkinState::Normal).copy(tab);
    const QImage hover = Sheet(SkinFamily::Main, SkinState::Hover).copy(tab);
    const QImage pressed = Sheet(SkinFamily::Main, SkinState::Pressed).copy(tab);
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
    EXPECT_NE(normal, pressed);
    EXPECT_NE(Sheet(SkinFamily::SurfaceAnalysis1, SkinState::Normal).copy(popupOk),
              Sheet(SkinFamily::SurfaceAnalysis1, SkinState::Hover).copy(popupOk));
    EXPECT_NE(Sheet(SkinFamily::LightingPage, SkinState::Normal).copy(swatch),
              Sheet(SkinFamily::LightingPage, SkinState::Disabled).copy(swatch));
    // Outside the controls every state shows the same page.
    const QRect heading(30, 12, 200, 18);
    EXPECT_EQ(Sheet(SkinFamily::MousePage, SkinState::Normal).copy(heading),
              Sheet(SkinFamily::MousePage, SkinState::Disabled).copy(heading));
}

TEST(GeneratedSkin, BackgroundSheetsLeaveTheHiddenControlsOut) {
    // The zone check box is hidden until "Select": the page background must not show it.
    const QRect zoneBox(106, 146, 108, 18);
    const QImage background = Sheet(SkinFamily::LightingBackground, SkinState::Normal);
    EXPECT_NE(background.copy(zoneBox), Sheet(SkinFamily::LightingPage, 0).copy(zoneBox));
    const QRect stopRecord(542, 165, 86, 25);
    EXPECT_NE(Sheet(SkinFamily::MacroBackground, 0).copy(stopRecord),
              Sheet(SkinFamily::MacroPage, 0).copy(stopRecord));
    // The GNOME setup button shows only on GNOME; around it the switching background is the
    // normal sheet, pixel for pixel.
    const QRect setUpGnome = switching_layout::kSetUpGnome.rect;
    QImage switchingBackground = Sheet(SkinFamily::SwitchingBackground, 0);
    QImage switchingSheet = Sheet(SkinFamily::Switching, SkinState::Normal);
    EXPECT_NE(switchingBackground.copy(setUpGnome), switchingSheet.copy(setUpGnome));
    for (QImage* sheet : {&switchingBackground, &switchingSheet}) {
        QPainter(sheet).fillRect(setUpGnome, Qt::magenta);
    }
    EXPECT_EQ(switchingBackground, switchingSheet);
}

TEST(GeneratedSkin, ColourPanelSwatchesFillExactlyTheirRectangles) {
    const QImage panel = Load("ColorPanel.bmp");
    ASSERT_FALSE(panel.isNull());
    for (const Swatch& swatch : Swatches()) {
        const QRect r = swatch.rect;
        for (const QPoint p :
             {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            EXPECT_EQ(panel.pixelColor(p), swatch.color) << p.x() << "," << p.y();
        }
        // The pixel just right of a swatch belongs to no swatch and shows something else.
        EXPECT_NE(panel.pixelColor(r.right() + 1, r.center().y()), swatch.color)
            << r.right() + 1 << "," << r.center().y();
    }
}

TEST(GeneratedSkin, PreviewIsOpaqueExceptTheZoneWindows) {
    const QImage mouse = Load("Mouse.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(mouse.hasAlphaChannel());
    const QRect wheel(QPoint(73, 53), QPoint(107, 106));
    const QRect logo(QPoint(61, 192), QPoint(124, 261));
    EXPECT_EQ(qAlpha(mouse.pixel(wheel.center())), 0);
    EXPECT_EQ(qAlpha(mouse.pixel(logo.center())), 0);
    int seeThrough = 0;
    for (int y = 0; y < mouse.height(); ++y) {
        for (int x = 0; x < mouse.width(); ++x) {
            if (qAlpha(mouse.pixel(x, y)) == 255) {
                continue;
            }
            ++seeThrough;
            ASSERT_TRUE(wheel.contains(x, y) || logo.contains(x, y))
                << "see-through at " << x << "," << y << " shows black, not a zone colour";
        }
    }
    EXPECT_GT(seeThrough, 500);
}

TEST(GeneratedSkin, PicturesLoadedByNameHaveTheirControlsSizes) {
    for (int level = 0; level <= 100; level += 10) {
        EXPECT_EQ(Load(QString("%1.bmp").arg(level)).size(), QSize(96, 49)) << level;
    }
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(Load(QString("TQA2-%1.bmp").arg(frame)).size(), QSize(196, 95)) << frame;
    }
    EXPECT_NE(Load("0.bmp"), Load("100.bmp"));
    EXPECT_NE(Load("TQA2-1.bmp"), Load("TQA2-2.bmp"));
    // Thumbs are drawn from the slider's top: they must fit the lowest slider they serve.
    EXPECT_LE(Load("Slider_Normal.bmp").height(), 16);
    EXPECT_EQ(Load("Slider_Normal.bmp").size(), Load("Slider_Disable.bmp").size());
    EXPECT_LE(Load("Slider1.bmp").height(), 18);
    EXPECT_EQ(Load("Slider1.bmp").size(), Load("Slider3.bmp").size());
}

// The largest difference of the mean colour (per channel, 0..255) of the two pictures over any
// square of `tile` pixels: small where both show the same drawing, whose strokes only fall on
// slightly other pixels at another size; large where a part of it moved.
double WorstTileDifference(const QImage& a, const QImage& b, int tile) {
    double worst = 0;
    for (int top = 0; top < a.height(); top += tile) {
        for (int left = 0; left < a.width(); left += tile) {
            std::array<double, 4> sum{};
            int count = 0;
            for (int y = top; y < std::min(top + tile, a.height()); ++y) {
                for (int x = left; x < std::min(left + tile, a.width()); ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    sum[0] += qRed(p) - qRed(q);
                    sum[1] += qGreen(p) - qGreen(q);
                    sum[2] += qBlue(p) - qBlue(q);
                    sum[3] += qAlpha(p) - qAlpha(q);
                    ++count;
                }
            }
            for (const double channel : sum) {
                worst = std::max(worst, std::abs(channel) / count);
            }
        }
    }
    return worst;
}

TEST(GeneratedSkin, EverySharpPictureIsTheSameDrawingAtTwiceTheSize) {
    const QStringList own =
        QDir(kSkins).entryList(QDir::Files).filter(QRegularExpression("^(?!.*@2x\\.).*$"));
    ASSERT_EQ(own.size(), 70 + 11 + 3);
    for (const QString& file : own) {
        const QImage picture = Load(file).convertToFormat(QImage::Format_ARGB32);
        const QImage sharp = Load(ScaledFileName(file, 2)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(sharp.size(), picture.size() * 2) << file.toStdString();
        const QImage reduced =
            sharp.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(WorstTileDifference(reduced, picture, kTile), kTileLimit) << file.toStdString();
    }
}

TEST(GeneratedSkin, ASecondRunWritesTheSameBytes) {
    test::TempFolder folder;
    QProcess generator;
    generator.start(TORVIK_SKINGEN, {"--fonts", TORVIK_SKIN_FONT_DIR, "--out",
                                     QString::fromStdString(folder.str())});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    const QString again = QString::fromStdString(folder.str());
    const QStringList files = FilesUnder(again);
    EXPECT_EQ(files.size(), (70 + 11 + 3) * 2 + 1)
        << "the table, the surface pictures and the animation, each at 1x and 2x, and the font";
    EXPECT_EQ(files, FilesUnder(kOutput).filter(QRegularExpression("^(TORVIK|RAVOLINE)_Skins/")));
    for (const QString& file : files) {
        EXPECT_EQ(Bytes(again + "/" + file), Bytes(kOutput + "/" + file)) << file.toStdString();
    }
    EXPECT_EQ(Bytes(again + "/" + kSkinFontPath),
              Bytes(QString(TORVIK_SKIN_FONT_DIR) + "/Cantarell-Regular.otf"));
}
