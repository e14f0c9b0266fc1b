// The skin on scaled screens, with the generated skin folder: three offscreen screens of device
// pixel ratios 2 (the primary), 1 and 1.5.
#include "TestFiles.h"
#include "pages/lighting/CVixMouseStatic.h"
#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"
#include "skin/buttons/CVixButton.h"
#include "skin/lists/CVixScrollCtrl.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixProgressCtrl.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

// Expected pictures are read straight from this folder with FileRegion, so the tests compare what
// the skin classes draw with the files themselves.
const QString kSkins = QString(TORVIK_GENERATED_SKIN_DIR) + "/" + kSkinFolderName;
// Baked into the main sheet: the logo and the first page tab.
const QRect kLogo(34, 38, 330, 62);
const QRect kTab(65, 150, 122, 35);
// The surface gauge of the sensor page.
const QRect kGauge(36, 207, 101, 107);

// Returns null when no screen has that name. ShowOn uses the result unchecked, so the names given
// here have to match the ones in the file behind TORVIK_SCREENS_FILE.
QScreen* Screen(const char* name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

// QImage's == demands the same format on both sides but does not look at the device pixel ratio.
// Bringing both pictures to RGB32 therefore lets a shot of ratio 2 equal a plain region of a file,
// and leaves alpha out of the comparison.
QImage Opaque(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_RGB32);
}

// The rectangle counts the file's own pixels, so for an @2x sheet it has to go through Times
// first. A file that cannot be loaded gives a null image, which makes the comparison with a real
// picture fail.
QImage FileRegion(const QString& folder, const QString& file, const QRect& rect) {
    const std::optional<QImage> picture = LoadImageFile(folder + "/" + file);
    return picture ? Opaque(picture->copy(rect)) : QImage();
}

// Scales the corner and the size, not the two corners, because QRect's right and bottom lie one
// pixel inside the edge. kTab (65, 150, 122 x 35) times 2 is (130, 300, 244 x 70).
QRect Times(const QRect& rect, int scale) {
    return {rect.topLeft() * scale, rect.size() * scale};
}

// The window's own pixels, at its screen's ratio.
QImage Shot(QWidget& widget, const QRect& rect) {
    // The rectangle is in layout units while the result has the screen's pixels: kLogo, 330 x 62,
    // comes back as 660 x 124 at ratio 2.
    const QPixmap shot = widget.grab(rect);
    return Opaque(shot.toImage());
}

// Shows the window on the screen and waits until it has that screen's ratio.
bool ShowOn(QWidget& window, QScreen* screen) {
    // Asking for the id creates the native window. Before that windowHandle() is null and there is
    // nothing to give a screen to.
    window.winId();
    window.windowHandle()->setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(10, 10));
    window.show();
    // The new ratio arrives through events, which qWaitFor handles while it polls. After ten
    // seconds without it the result is false and the calling ASSERT ends the test.
    return QTest::qWaitFor([&] { return window.devicePixelRatioF() == screen->devicePixelRatio(); },
                           10000);
}

// Mean difference per colour channel, 0..255.
double MeanDifference(const QImage& a, const QImage& b) {
    // Reads b at the coordinates of a, so both must have the same size and a must not be empty.
    // One pixel that differs by 3, 0 and 6 gives 9 / 3 = 3.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The skin is one instance shared by the whole process, so each test sets its folder first and
// leaves no folder or handler behind for the next.
class ScaledScreens : public testing::Test {
protected:
    void SetUp() override { UseFolder(kSkins); }
    void TearDown() override {
        Skin::Instance().Reset();
        Skin::Instance().SetFolder({});
        // The handler set in UseFolder captures this fixture. Left in place, a later load failure
        // would count into a destroyed object.
        Skin::Instance().SetLoadFailureHandler({});
    }
    // Can be called again inside a test, as the 1x test does for its two cases. That test then
    // expects FilesRead to list just the sheet read since, so the reset belongs to the change of
    // folder.
    void UseFolder(const QString& folder) {
        Skin::Instance().Reset();
        Skin::Instance().SetFolder(folder);
        Skin::Instance().SetLoadFailureHandler([this] { ++failures; });
    }

    // Counts over the whole test; a second UseFolder does not set it back to 0.
    int failures = 0;
};

// A window built as the program's are: the main sheet as its background, a page tab cut from it.
struct SkinnedWindow {
    // Needs the skin folder to be set already. A main sheet that cannot be loaded makes value()
    // throw, so the test fails here and not in some later comparison.
    SkinnedWindow() {
        window.SetBackgroundImage(Skin::Instance().SkinCopy(SkinFamily::Main).value());
        tab = new CVixButton(&window);
        // The tab covers kTab of the window, so a shot of that rectangle shows the button's
        // picture, while a shot of kLogo shows the background.
        tab->setGeometry(kTab);
        tab->CutPicture(SkinFamily::Main, SkinState::Normal);
    }
    CVixImageDialog window;
    CVixButton* tab;
};

TEST_F(ScaledScreens, PicturesAreCutAtTwiceTheRectangleAndLaidOutAtTheSkinsSize) {
    // The numbers below hold for scale 2 alone, so the test stops here if the screens were not set
    // up as expected.
    ASSERT_EQ(Skin::Instance().CutScale(), 2) << "the primary screen has the ratio 2";
    const std::optional<QImage> cut =
        Skin::Instance().SkinPicture(SkinFamily::Main, SkinState::Normal, kTab);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), kTab.size() * 2);
    // The ratio is what keeps the layout unchanged: 244 x 70 pixels at ratio 2 still take up 122 x
    // 35.
    EXPECT_EQ(cut->devicePixelRatio(), 2.0);
    EXPECT_EQ(Opaque(*cut), FileRegion(kSkins, "Main_Normal@2x.bmp", Times(kTab, 2)));

    // Each control laid out at a picture's size takes the size in the skin's pixels.
    SkinnedWindow skinned;
    EXPECT_EQ(skinned.window.size(), QSize(800, 600));
    QWidget owner;
    CColorPanel panel(&owner, 1);
    panel.SetPicture(Skin::Instance().SkinCopy(SkinFamily::ColorPanel));
    panel.ShowBelow(QPoint(0, 0));
    EXPECT_EQ(panel.size(), QSize(102, 82));
    QWidget list;
    list.resize(200, 100);
    auto* bar = new CVixScrollCtrl(&list);
    PlaceScrollBar(*bar, MacroScrollImages(), 20);
    // The bar is 23 wide and sits at the right edge of the list, 200 - 23 = 177, over the full
    // height of 100.
    EXPECT_EQ(bar->geometry(), QRect(177, 0, 23, 100));
    EXPECT_EQ(failures, 0);
}

TEST_F(ScaledScreens, AWindowDrawsFromTheSheetsOfItsScreenAlsoWhenMovedToAnother) {
    SkinnedWindow skinned;
    struct Step {
        const char* screen;
        int scale;
        const char* sheet;
    };
    // Going back to the first screen shows that the change works in both directions. The last step
    // has to be a 2x one, because the upscale check after the loop takes its shot there.
    const Step steps[] = {
        {"sharp", 2, "Main_Normal@2x.bmp"},
        {"plain", 1, "Main_Normal.bmp"},
        {"sharp", 2, "Main_Normal@2x.bmp"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(ShowOn(skinned.window, Screen(step.screen))) << step.screen;
        // The logo is drawn by the window's background and the tab by the button, so both ways of
        // drawing have to follow the screen.
        for (const QRect& baked : {kLogo, kTab}) {
            EXPECT_EQ(Shot(skinned.window, baked),
                      FileRegion(kSkins, step.sheet, Times(baked, step.scale)))
                << step.screen << " " << baked.x();
        }
    }
    // What the window shows at 2x is no upscale of the skin's own pictures.
    const QImage upscaled =
        FileRegion(kSkins, "Main_Normal.bmp", kLogo)
            .scaled(kLogo.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The equality above would also hold if the @2x sheet were just an enlarged 1x sheet. A mean
    // difference over 1.0 shows that it has detail of its own.
    EXPECT_GT(MeanDifference(Shot(skinned.window, kLogo), upscaled), 1.0);
    EXPECT_EQ(failures, 0);
}

TEST_F(ScaledScreens, FractionalRatiosDrawTheSharpPicturesScaledDown) {
    // In this table each ratio above 1 takes the 2x pictures, 3.0 included.
    for (const auto& [ratio, scale] :
         std::vector<std::pair<qreal, int>>{{1.0, 1}, {1.25, 2}, {1.5, 2}, {2.0, 2}, {3.0, 2}}) {
        EXPECT_EQ(PictureScale(ratio), scale) << ratio;
    }
    SkinnedWindow skinned;
    ASSERT_TRUE(ShowOn(skinned.window, Screen("between")));
    const QImage shown = Shot(skinned.window, kLogo);
    // 330 x 62 at ratio 1.5 is 495 x 93.
    ASSERT_EQ(shown.size(), kLogo.size() * 3 / 2);
    const auto at = [&shown](const QImage& picture) {
        return picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    // Smooth scaling while painting need not give the same pixels as QImage::scaled, so the test
    // compares distances and not pixels. Both candidates are brought to the size of the shot, and
    // the right one must be less than half as far away.
    const double fromSharp =
        MeanDifference(shown, at(FileRegion(kSkins, "Main_Normal@2x.bmp", Times(kLogo, 2))));
    const double fromOwn = MeanDifference(shown, at(FileRegion(kSkins, "Main_Normal.bmp", kLogo)));
    EXPECT_LT(fromSharp, fromOwn / 2) << "the sharp sheet scaled down, not the 1x scaled up";
}

TEST_F(ScaledScreens, TheGaugeCutsItsSharpFillInTheSkinsPixels) {
    CVixProgressCtrl gauge;
    gauge.setGeometry(QRect(QPoint(0, 0), kGauge.size()));
    gauge.SetVertical(true);
    gauge.SetBackground(
        Skin::Instance().SkinPicture(SkinFamily::SensorPage, SkinState::Normal, kGauge));
    gauge.SetFill(Skin::Instance().SkinPicture(SkinFamily::SensorPage, SkinState::Pressed, kGauge));
    gauge.SetValue(40);
    ASSERT_TRUE(ShowOn(gauge, Screen("sharp")));
    // 40 % of the height, from the bottom up, shows the fill's first rows.
    const int filled = kGauge.height() * 40 / 100;
    // 107 * 40 / 100 is 42 in whole numbers, so the filled part starts at row 65 and runs to the
    // bottom.
    const QRect shownPart(0, kGauge.height() - filled, kGauge.width(), filled);
    // Starts at the top of the fill picture, not 42 rows above its end: row 65 of the gauge shows
    // row 0 of the fill. In the 2x sheet that is (72, 414, 202 x 84).
    const QRect fillPart(kGauge.left(), kGauge.top(), kGauge.width(), filled);
    EXPECT_EQ(Shot(gauge, shownPart), FileRegion(kSkins, "Sensor_Down@2x.bmp", Times(fillPart, 2)));
}

TEST_F(ScaledScreens, TheLightingPreviewIsComposedAtItsScreensRatio) {
    CVixMouseStatic preview;
    preview.resize(190, 323);
    preview.SetPicture(Skin::Instance().SkinCopy(SkinFamily::MousePicture));
    ASSERT_TRUE(ShowOn(preview, Screen("sharp")));
    const QImage shown = preview.Render();
    ASSERT_EQ(shown.size(), QSize(380, 646));
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    // Where the mouse picture is opaque it covers the zones: its own sharp pixels show.
    const QImage sharp = LoadImageFile(kSkins + "/Mouse@2x.png").value();
    // Both sides are read as ARGB32, in which an opaque pixel keeps its exact colour.
    const QImage composed = shown.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < sharp.height(); ++y) {
        for (int x = 0; x < sharp.width(); ++x) {
            if (qAlpha(sharp.pixel(x, y)) == 255) {
                ++opaque;
                // Stops at the first wrong pixel; an EXPECT could report a failure for each of
                // many thousands.
                ASSERT_EQ(composed.pixel(x, y), sharp.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // Without this the loop would also pass for a picture that has hardly an opaque pixel to
    // compare.
    EXPECT_GT(opaque, sharp.width() * sharp.height() / 2);
}

// Fills the folder as a skin made for 1x only: the generated skin's 1x sheets, linked.
bool LinkOwnPictures(const test::TempFolder& folder) {
    // Takes just the names that SkinFiles lists and adds no @2x name. QFile::link does not replace
    // an existing file, so the folder must not hold these names yet.
    for (const SkinFamilyFiles& family : SkinFiles()) {
        for (const char* file : family.files) {
            if (!QFile::link(kSkins + "/" + file, QString::fromStdString(folder / file))) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(ScaledScreens, AFolderMadeFor1xIsDrawnFromItsOwnPicturesWithoutAFailure) {
    struct Case {
        const char* name;
        bool wrongSharpFile; // a 1x picture named as the sharp one
    };
    for (const Case& c : {Case{"no sharp files", false}, Case{"a sharp file of 1x size", true}}) {
        const test::TempFolder folder;
        ASSERT_TRUE(LinkOwnPictures(folder)) << c.name;
        if (c.wrongSharpFile) {
            ASSERT_TRUE(QFile::link(kSkins + "/Main_Normal.bmp",
                                    QString::fromStdString(folder / "Main_Normal@2x.bmp")));
        }
        UseFolder(QString::fromStdString(folder.str()));
        const SkinSheet first[] = {{SkinFamily::Main, SkinState::Normal}};
        // Asks for scale 2 although the folder has no usable 2x sheet. Both cases expect the same
        // list, so the wrongly sized @2x file must not show up among the files read.
        Skin::Instance().Preload(first, 2);
        EXPECT_EQ(Skin::Instance().FilesRead(),
                  QStringList(QString::fromStdString(folder / "Main_Normal.bmp")))
            << c.name << ": the start reads the 1x sheet it will draw";
        SkinnedWindow skinned;
        EXPECT_EQ(skinned.window.size(), QSize(800, 600)) << c.name;
        EXPECT_EQ(skinned.window.BackgroundImage()->devicePixelRatio(), 1.0) << c.name;
        EXPECT_EQ(Opaque(*skinned.window.BackgroundImage()),
                  FileRegion(kSkins, "Main_Normal.bmp", QRect(0, 0, 800, 600)))
            << c.name;
        // Uses the hover sheet, which Preload was not asked for, so the fallback is also checked
        // for a sheet loaded on demand.
        const std::optional<QImage> cut =
            Skin::Instance().SkinPicture(SkinFamily::Main, SkinState::Hover, kTab);
        ASSERT_TRUE(cut) << c.name;
        EXPECT_EQ(cut->devicePixelRatio(), 1.0) << c.name;
        EXPECT_EQ(Opaque(*cut), FileRegion(kSkins, "Main_Over.bmp", kTab)) << c.name;
        ASSERT_TRUE(ShowOn(skinned.window, Screen("sharp"))) << c.name;
        // The shot still has the screen's 244 x 70 pixels; they are the 1x tab enlarged.
        EXPECT_EQ(Shot(skinned.window, kTab).size(), kTab.size() * 2) << c.name;
        const QImage& background = *skinned.window.BackgroundImage();
        // Equal cache keys mean that both images share the same pixel data, so AtScale handed back
        // the picture without making another.
        EXPECT_EQ(Skin::Instance().AtScale(background, 2).cacheKey(), background.cacheKey())
            << c.name << ": drawn from the picture it has, not from a copy cut again";
        EXPECT_EQ(failures, 0) << c.name;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform while it is constructed. The
    // offscreen platform takes the three screens from the file and needs no display.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TORVIK_SCREENS_FILE);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
