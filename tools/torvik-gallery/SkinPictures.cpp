/*
 * Hands each skin picture to the sink as its own PNG-named file with one shot covering it: first
 * the files listed per family, then the number-named ones, with a picture that fails to load noted
 * as a problem and skipped.
 */
#include "Shots.h"
#include "skin/Skin.h"

#include <QFileInfo>

namespace torvik::gallery {

namespace {

// Pictures the pages load by name rather than as sheets: the surface quality per level and the
// frames of the analysis animation.
QStringList NamedPictures() {
    QStringList names;
    for (int level = 0; level <= 100; level += 10) {
        names << QStringLiteral("%1.bmp").arg(level);
    }
    for (int frame = 1; frame <= 3; ++frame) {
        names << QStringLiteral("TQA2-%1.bmp").arg(frame);
    }
    return names;
}

void RenderPicture(const QString& file, const FileSink& sink, QStringList& problems) {
    const QString path = Skin::Instance().Folder() + "/" + file;
    std::optional<QImage> picture = LoadImageFile(path);
    if (!picture) {
        problems << QStringLiteral("missing or unreadable picture: %1").arg(path);
        return;
    }
    // Taken before the picture is moved out below: the braced values are evaluated left to right,
    // so rect() read in the third one would see a moved-from image.
    const QRect whole = picture->rect();
    sink({"skin-" + QFileInfo(file).completeBaseName() + ".png",
          std::move(*picture),
          {{file, whole}}});
}

} // namespace

void RenderSkinPictures(const FileSink& sink, QStringList& problems) {
    for (const SkinFamilyFiles& family : SkinFiles()) {
        for (const char* file : family.files) {
            RenderPicture(QString::fromUtf8(file), sink, problems);
        }
    }
    for (const QString& file : NamedPictures()) {
        RenderPicture(file, sink, problems);
    }
}

} // namespace torvik::gallery
