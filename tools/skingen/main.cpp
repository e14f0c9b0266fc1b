// torvik-skingen: draws the skin folder and the program's icon files at build time.
//   torvik-skingen --fonts FONT_FOLDER --out FOLDER
//   torvik-skingen --icon SIZE=FILE [--icon SIZE=FILE ...]
// FONT_FOLDER holds Cantarell-Regular.otf, -Bold.otf and -ExtraBold.otf (Debian fonts-cantarell);
// FOLDER receives TORVIK_Skins/ and RAVOLINE_Skins/. Each --icon writes one PNG.
#include "ProgramIcons.h"
#include "SkinSet.h"
#include "Theme.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <stdexcept>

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
    parser.setApplicationDescription(
        "Draws the TORVIK skin pictures and copies the skin font, or draws the program icon.");
    parser.addHelpOption();
    const QCommandLineOption fonts("fonts", "Folder of the Cantarell font files.", "folder");
    const QCommandLineOption out("out", "Folder that receives TORVIK_Skins and RAVOLINE_Skins.",
                                 "folder");
    const QCommandLineOption icon("icon", "Draws the program icon at SIZE pixels into FILE.",
                                  "SIZE=FILE");
    parser.addOption(fonts);
    parser.addOption(out);
    parser.addOption(icon);
    parser.process(application);
    // One job per run: the build draws the skin and the icons as separate steps.
    const bool drawIcons = parser.isSet(icon) && !parser.isSet(fonts) && !parser.isSet(out);
    const bool drawSkin = !parser.isSet(icon) && parser.isSet(fonts) && parser.isSet(out);
    if (!drawIcons && !drawSkin) {
        std::fprintf(stderr, "usage: torvik-skingen --fonts FONT_FOLDER --out FOLDER\n"
                             "       torvik-skingen --icon SIZE=FILE [--icon SIZE=FILE ...]\n");
        return 2;
    }

    try {
        if (drawIcons) {
            skingen::WriteProgramIcons(parser.values(icon));
        } else {
            QString error;
            if (!skingen::Fonts::Load(parser.value(fonts), &error)) {
                throw std::runtime_error(error.toStdString());
            }
            skingen::WriteSkinFolders(parser.value(out), parser.value(fonts));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "torvik-skingen: %s\n", failure.what());
        return 1;
    }
    return 0;
}
