// The gallery run once against the generated skin beside the test program: every file is written,
// the skin pictures are copied unchanged, and the composed pictures show the controls' states
// and pop-ups where they belong.
#include "Gallery.h"

#include "app/MainWindowLayout.h"
#include "skin/Skin.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace torvik;
using namespace torvik::gallery;

namespace {

const char* const kComposedFiles[] = {
    "main-window.png", "buttons-states.png", "combo-menu.png",    "list.png",
    "sliders.png",     "colour-panel.png",   "statics-edits.png",
};

// Every picture the skin folder holds, by file name.
QStringList SkinPictureFiles() {
    QStringList files;
    for (const SkinFamilyFiles& family : SkinFiles()) {
        for (const char* file : family.files) {
            files << QString::fromUtf8(file);
        }
    }
    for (int level = 0; level <= 100; level += 10) {
        files << QStringLiteral("%1.bmp").arg(level);
    }
    files << "TQA2-1.bmp"
          << "TQA2-2.bmp"
          << "TQA2-3.bmp";
    return files;
}

QString GalleryName(const QString& skinFile) {
    return "skin-" + QFileInfo(skinFile).completeBaseName() + ".png";
}

// A sheet straight from its file, as the skin folder holds it.
QImage Sheet(SkinFamily family, int state) {
    for (const SkinFamilyFiles& files : SkinFiles()) {
        if (files.family == family) {
            const std::optional<QImage> sheet = LoadImageFile(
                Skin::Instance().Folder() + "/" + files.files.at(static_cast<std::size_t>(state)));
            return sheet ? sheet->convertToFormat(QImage::Format_RGB32) : QImage();
        }
    }
    return {};
}

QRgb Rgb(const QImage& image, QPoint point) {
    return image.pixel(point) & 0xFFFFFF;
}

class Gallery : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        report_ = std::make_unique<GalleryReport>(RenderGallery({folder_->path(), {}}));
    }
    static void TearDownTestSuite() {
        report_.reset();
        folder_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(QDir(Skin::Instance().Folder()).exists())
            << "no generated skin at " << Skin::Instance().Folder().toStdString()
            << " (build torvik_skin_files)";
    }

    static QImage Written(const QString& name) {
        return QImage(QDir(folder_->path()).filePath(name));
    }
    static const GalleryReport& Report() { return *report_; }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline std::unique_ptr<GalleryReport> report_;
};

TEST_F(Gallery, WritesEveryPictureAndEveryComposedFileWithoutProblems) {
    EXPECT_TRUE(Report().problems.isEmpty()) << Report().problems.join("\n").toStdString();
    QStringList expected;
    for (const QString& file : SkinPictureFiles()) {
        expected << GalleryName(file);
    }
    for (const char* file : kComposedFiles) {
        expected << file;
    }
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        const WrittenFile* file = Report().Find(name);
        ASSERT_NE(file, nullptr);
        const QImage written = Written(name);
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.size(), file->size);
        EXPECT_GT(QFileInfo(QDir(folder_->path()).filePath(name)).size(), 0);
    }
    EXPECT_EQ(Report().files.size(), static_cast<std::size_t>(expected.size()));
}

TEST_F(Gallery, SkinPicturesAreTheSkinFilesPixelForPixel) {
    for (const QString& file : SkinPictureFiles()) {
        SCOPED_TRACE(file.toStdString());
        const std::optional<QImage> source = LoadImageFile(Skin::Instance().Folder() + "/" + file);
        ASSERT_TRUE(source.has_value());
        const QImage written = Written(GalleryName(file));
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32),
                  source->convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(Gallery, MainWindowShowsEachButtonInTheStateItWasPutIn) {
    const QImage shot = Written("main-window.png").convertToFormat(QImage::Format_RGB32);
    const QImage normal = Sheet(SkinFamily::Main, 0);
    const QImage over = Sheet(SkinFamily::Main, 1);
    const QImage down = Sheet(SkinFamily::Main, 2);
    const QImage disabled = Sheet(SkinFamily::Main, 3);
    ASSERT_FALSE(normal.isNull());
    ASSERT_GE(shot.height(), normal.height());

    struct Expectation {
        const char* what;
        QPoint point;
        const QImage& sheet;
    };
    const Expectation expectations[] = {
        {"selected page button 1000", kPageButtons[0].rect.center(), down},
        {"hovered page button 1002", kPageButtons[2].rect.center(), over},
        {"pressed Apply 1042", kApplyButton.rect.center(), down},
        // Right of the caption, where only the picture shows.
        {"disabled profile button 1011",
         QPoint(kProfileButtons[4].rect.right() - 7, kProfileButtons[4].rect.top() + 10), disabled},
    };
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.what);
        // The states must look different there, or the check would prove nothing.
        ASSERT_NE(Rgb(e.sheet, e.point), Rgb(normal, e.point));
        EXPECT_EQ(Rgb(shot, e.point), Rgb(e.sheet, e.point));
    }
    EXPECT_EQ(Rgb(shot, QRect(187, 150, 182, 35).center()),
              Rgb(normal, QRect(187, 150, 182, 35).center()))
        << "page button 1001 was left alone";

    // Profile1 is selected: its caption is drawn in the selected colour over the pressed picture.
    const QRect profile1(25, 187, 140, 20);
    int captionPixels = 0;
    for (int y = profile1.top(); y <= profile1.bottom(); ++y) {
        for (int x = profile1.left(); x <= profile1.right(); ++x) {
            if (Rgb(shot, {x, y}) == 0xDDFF00 && Rgb(down, {x, y}) != 0xDDFF00) {
                ++captionPixels;
            }
        }
    }
    EXPECT_GT(captionPixels, 5);

    // The mouse page fills the page area.
    const QImage page = Sheet(SkinFamily::MousePage, 0);
    for (const QPoint inPage : {QPoint(5, 5), QPoint(400, 200), QPoint(770, 340)}) {
        EXPECT_EQ(Rgb(shot, inPage + QPoint(9, 209)), Rgb(page, inPage));
    }
}

TEST_F(Gallery, ColourPanelIsComposedRightBelowItsButton) {
    const PlacedShot* panel = Report().FindShot(
        "colour-panel.png", "colour button 1034 clicked, panel open below it: panel");
    ASSERT_NE(panel, nullptr);
    const QImage shot = Written("colour-panel.png").convertToFormat(QImage::Format_RGB32);
    const QImage picture = Sheet(SkinFamily::ColorPanel, 0);
    ASSERT_EQ(panel->rect.size(), picture.size());
    EXPECT_EQ(shot.copy(panel->rect), picture);

    // Directly above the panel's left edge: the button that opened it. The page's background
    // sheet has no button there, so only a button drawn in the right place matches.
    const QRect button(73, 145, 17, 16);
    const QImage normal = Sheet(SkinFamily::LightingPage, 0);
    ASSERT_NE(normal.copy(button), Sheet(SkinFamily::LightingBackground, 0).copy(button));
    const QPoint buttonTopLeft = panel->rect.topLeft() - QPoint(0, button.height());
    EXPECT_EQ(shot.copy(QRect(buttonTopLeft, button.size())), normal.copy(button));
}

TEST_F(Gallery, ComboMenuAndSubMenuAreComposedAtTheirScreenPlaces) {
    const QString caption =
        "menu open, sub-menu of \"Default Commands\" open, pointer on \"Right Click\"";
    const PlacedShot* menu = Report().FindShot("combo-menu.png", caption + ": menu");
    const PlacedShot* sub = Report().FindShot("combo-menu.png", caption + ": sub-menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(sub, nullptr);
    const QImage shot = Written("combo-menu.png").convertToFormat(QImage::Format_RGB32);
    constexpr QRgb kWhite = 0xFFFFFF;

    // Both frames whole; the sub-menu lies over the menu's right edge, so it was drawn last.
    for (const QRect& r : {menu->rect, sub->rect}) {
        EXPECT_EQ(Rgb(shot, r.topLeft()), kWhite);
        EXPECT_EQ(Rgb(shot, r.bottomRight()), kWhite);
        EXPECT_EQ(Rgb(shot, r.topLeft() + QPoint(2, 2)), 0x000000u);
    }
    EXPECT_LT(sub->rect.left(), menu->rect.right());
    EXPECT_GT(sub->rect.right(), menu->rect.right());
    const QPoint subEdgeOverMenu = sub->rect.topLeft() + QPoint(0, 6);
    EXPECT_TRUE(menu->rect.contains(subEdgeOverMenu));
    EXPECT_EQ(Rgb(shot, subEdgeOverMenu), kWhite);

    // The menu hangs from the button, overlapping its bottom edge by 2 pixels: right of the
    // caption, the rows above the menu are the button's normal picture.
    const QRect combo(57, 41, 182, 25);
    const QImage normal = Sheet(SkinFamily::MousePage, 0);
    for (int up = 3; up <= 20; up += 4) {
        const QPoint inShot = menu->rect.topLeft() + QPoint(170, -up);
        const QPoint inSheet = combo.topLeft() + QPoint(170, combo.height() - 2 - up);
        EXPECT_EQ(Rgb(shot, inShot), Rgb(normal, inSheet)) << "row " << up << " above the menu";
    }
}

} // namespace
