/*
 * Runs the whole gallery: prepares the shared skin, has each picture rendered, saves it as a PNG
 * and returns a report that can be searched by file name and caption. The folder is set and the
 * skin reset before the failure handler is installed, and rendering comes after that, so sheets
 * that fail during it are reported. A picture that cannot be saved becomes a problem line and the
 * run goes on.
 */
#include "Gallery.h"

#include "Shots.h"
#include "skin/Skin.h"

#include <QDir>

namespace torvik::gallery {

const WrittenFile* GalleryReport::Find(const QString& fileName) const {
    for (const WrittenFile& file : files) {
        if (file.fileName == fileName) {
            return &file;
        }
    }
    return nullptr;
}

// Null for an unknown file as well as an unknown caption; of repeated captions the first wins. The
// result points into files, so changing that vector can invalidate it.
const PlacedShot* GalleryReport::FindShot(const QString& fileName, const QString& caption) const {
    const WrittenFile* file = Find(fileName);
    if (file == nullptr) {
        return nullptr;
    }
    for (const PlacedShot& shot : file->shots) {
        if (shot.caption == caption) {
            return &shot;
        }
    }
    return nullptr;
}

GalleryReport RenderGallery(const GalleryOptions& options) {
    GalleryReport report;
    Skin& skin = Skin::Instance();
    if (!options.skinFolder.isEmpty()) {
        skin.SetFolder(options.skinFolder);
    }
    skin.Reset();
    // A missing sheet is reported once by the skin; the program would stop, the gallery goes on
    // and shows what it can.
    skin.SetLoadFailureHandler([&report, &skin] {
        report.problems << QStringLiteral("a skin sheet did not load from %1").arg(skin.Folder());
    });
    LoadSkinFont();

    if (!QDir().mkpath(options.outputFolder)) {
        report.problems << QStringLiteral("cannot make %1").arg(options.outputFolder);
        return report;
    }
    const QDir out(options.outputFolder);
    const FileSink write = [&report, &out](RenderedFile file) {
        if (file.image.isNull() || !file.image.save(out.filePath(file.fileName), "PNG")) {
            report.problems << QStringLiteral("cannot write %1").arg(out.filePath(file.fileName));
            return;
        }
        report.files.push_back({file.fileName, file.image.size(), std::move(file.shots)});
    };

    RenderSkinPictures(write, report.problems);
    // Each of these returns a single file, written in this order, whereas RenderSkinPictures is
    // handed the sink itself.
    for (RenderedFile (*render)() :
         {RenderMainWindow, RenderButtonStates, RenderComboMenu, RenderList, RenderSliders,
          RenderColourPanel, RenderStaticsAndEdits}) {
        write(render());
    }
    skin.SetLoadFailureHandler(nullptr);
    return report;
}

} // namespace torvik::gallery
