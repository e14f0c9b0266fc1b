// The icon theme files torvik-skingen draws during the build.
#include "TestFiles.h"
#include "skin/ProgramIconImage.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace torvik;

TEST(GeneratedIcons, EveryThemeSizeAtOneAndTwiceItsPixelsIsThePictureTheProgramDraws) {
    int icons = 0;
    int sharpIcons = 0;
    QDirIterator it(TORVIK_ICON_THEME_DIR, {"torvik.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // <size>x<size>/apps/torvik.png, or <size>x<size>@2/apps/torvik.png at twice the pixels
        const QString folder =
            QDir(TORVIK_ICON_THEME_DIR).relativeFilePath(path).section('/', 0, 0);
        const int themeSize = folder.section('x', 0, 0).toInt();
        const bool sharp = folder.endsWith("@2");
        ASSERT_EQ(folder, QString(sharp ? "%1x%1@2" : "%1x%1").arg(themeSize))
            << path.toStdString();
        const int size = sharp ? 2 * themeSize : themeSize;
        sharpIcons += sharp ? 1 : 0;
        const QImage icon(path);
        ASSERT_EQ(icon.size(), QSize(size, size)) << path.toStdString();
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
                  ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32))
            << path.toStdString();
        ++icons;
    }
    EXPECT_GE(icons, 12) << "16 to 256 pixels at least";
    EXPECT_EQ(sharpIcons * 2, icons) << "each size also at twice its pixels";
}

TEST(GeneratedIcons, WrongRequestsWriteNothing) {
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"--icon", "48"}, 1},
        {{"--icon", "=icon.png"}, 1},
        {{"--icon", "big=icon.png"}, 1},
        {{"--icon", "0=icon.png"}, 1},
        {{"--icon", "4096=icon.png"}, 1},
        {{"--icon", "48=icon.bmp"}, 1},
        {{"--icon", "48=icon.png", "--out", "."}, 2},
    };
    for (const Case& c : cases) {
        const test::TempFolder folder;
        QProcess generator;
        generator.setWorkingDirectory(QString::fromStdString(folder.str()));
        generator.start(TORVIK_SKINGEN, c.arguments);
        ASSERT_TRUE(generator.waitForFinished(30000));
        const std::string arguments = c.arguments.join(' ').toStdString();
        EXPECT_EQ(generator.exitCode(), c.exitCode) << arguments;
        EXPECT_TRUE(QDir(QString::fromStdString(folder.str())).isEmpty()) << arguments;
    }
}
