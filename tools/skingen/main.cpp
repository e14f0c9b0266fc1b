// torvik-skingen: draws the skin folder at build time.
//   torvik-skingen --fonts FONT_FOLDER --out FOLDER
// FONT_FOLDER holds Cantarell-Regular.otf, -Bold.otf and -ExtraBold.otf (Debian fonts-cantarell);
// FOLDER receives TORVIK_Skins/ and RAVOLINE_Skins/.
#include "SkinSet.h"
#include "Theme.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace {

// An empty font configuration: only the fonts the generator adds exist, and no rendering rule
// of the machine (hinting, sub-pixel order, substitutions) changes a pixel.
bool IsolateFontConfiguration(const QTemporaryDir& folder) {
    const QString path = folder.filePath("fonts.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "  <cachedir>" +
               folder.filePath("cache").toUtf8() + "</cachedir>\n</fontconfig>\n");
    file.close();
    qputenv("FONTCONFIG_FILE", path.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit()); // offscreen Qt asks for one
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Runs during the build, with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir fontConfiguration;
    if (!fontConfiguration.isValid() || !IsolateFontConfiguration(fontConfiguration)) {
        std::fprintf(stderr, "torvik-skingen: cannot write a font configuration\n");
        return 1;
    }
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the TORVIK skin pictures and copies the skin font.");
    parser.addHelpOption();
    const QCommandLineOption fonts("fonts", "Folder of the Cantarell font files.", "folder");
    const QCommandLineOption out("out", "Folder that receives TORVIK_Skins and RAVOLINE_Skins.",
                                 "folder");
    parser.addOption(fonts);
    parser.addOption(out);
    parser.process(application);
    if (!parser.isSet(fonts) || !parser.isSet(out)) {
        std::fprintf(stderr, "usage: torvik-skingen --fonts FONT_FOLDER --out FOLDER\n");
        return 2;
    }

    QString error;
    if (!skingen::Fonts::Load(parser.value(fonts), &error)) {
        std::fprintf(stderr, "torvik-skingen: %s\n", qPrintable(error));
        return 1;
    }
    try {
        skingen::WriteSkinFolders(parser.value(out), parser.value(fonts));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "torvik-skingen: %s\n", failure.what());
        return 1;
    }
    return 0;
}
