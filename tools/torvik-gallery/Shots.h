#pragma once

#include "Gallery.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The renderers of the gallery's files, one per file (the skin pictures: one per picture).
namespace torvik::gallery {

struct RenderedFile {
    QString fileName;
    QImage image;
    std::vector<PlacedShot> shots;
};
using FileSink = std::function<void(RenderedFile)>;

// Every sheet of every family in each state, and the pictures loaded by name, unchanged;
// a picture that does not load is a problem, not a file.
void RenderSkinPictures(const FileSink& sink, QStringList& problems);

RenderedFile RenderMainWindow();
RenderedFile RenderButtonStates();
RenderedFile RenderComboMenu();
RenderedFile RenderList();
RenderedFile RenderSliders();
RenderedFile RenderColourPanel();
RenderedFile RenderStaticsAndEdits();

} // namespace torvik::gallery
