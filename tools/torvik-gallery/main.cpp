// torvik-gallery: renders the skin and every skinned control, in their states, into PNG files
// for review.
//   torvik-gallery [--skin SKIN_FOLDER] OUT_FOLDER
#include "Gallery.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv) {
    // Runs without a display; a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Renders the TORVIK skin and skinned controls into PNGs.");
    parser.addHelpOption();
    const QCommandLineOption skin("skin", "Skin folder (default: the program's own).", "folder");
    parser.addOption(skin);
    parser.addPositionalArgument("out", "Folder that receives the PNG files.");
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: torvik-gallery [--skin SKIN_FOLDER] OUT_FOLDER\n");
        return 2;
    }

    const torvik::gallery::GalleryReport report =
        torvik::gallery::RenderGallery({parser.positionalArguments().first(), parser.value(skin)});
    for (const auto& file : report.files) {
        std::printf("%s\n", qPrintable(file.fileName));
    }
    for (const QString& problem : report.problems) {
        std::fprintf(stderr, "torvik-gallery: %s\n", qPrintable(problem));
    }
    return report.problems.isEmpty() ? 0 : 1;
}
