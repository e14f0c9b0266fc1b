// The icon theme files torvik-skingen draws during the build.
#include "TestFiles.h"
#include "skin/ProgramIconImage.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace torvik;

TEST(GeneratedIcons, EveryThemeSizeIsThePictureTheProgramDraws) {
    int icons = 0;
    QDirIterator it(TORVIK_ICON_THEME_DIR, {"torvik.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // <size>x<size>/apps/torvik.png
        const QString folder =
            QDir(TORVIK_ICON_THEME_DIR).relativeFilePath(path).section('/', 0, 0);
        const int size = folder.section('x', 0, 0).toInt();
        ASSERT_EQ(folder, QString("%1x%1").arg(size)) << path.toStdString();
        const QImage icon(path);
        ASSERT_EQ(icon.size(), QSize(size, size)) << path.toStdString();
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
                  ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32))
            << path.toStdString();
        ++icons;
    }
    EXPECT_GE(icons, 6) << "16 to 256 pixels at least";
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
