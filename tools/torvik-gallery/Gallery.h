#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace torvik::gallery {

// One picture or control placed on a written file, in that file's pixels. Parts of a composed
// shot (a menu beside its button) are listed too, as "<shot>: <part>".
struct PlacedShot {
    QString caption;
    QRect rect;
};

struct WrittenFile {
    QString fileName; // inside the output folder
    QSize size;
    std::vector<PlacedShot> shots;
};

struct GalleryReport {
    std::vector<WrittenFile> files;
    // Missing skin pictures and files that could not be written; empty on a clean run.
    QStringList problems;

    const WrittenFile* Find(const QString& fileName) const;
    const PlacedShot* FindShot(const QString& fileName, const QString& caption) const;
};

struct GalleryOptions {
    QString outputFolder;
    // The skin folder to show; empty: the one the program itself would load.
    QString skinFolder;
};

// Renders every skin picture and the skinned controls, in their states, into PNG files of the
// output folder (made when missing). Needs a QApplication; the controls are built, grabbed and
// destroyed within the call.
GalleryReport RenderGallery(const GalleryOptions& options);

} // namespace torvik::gallery
