#pragma once

#include "skin/Skin.h"

#include <QImage>
#include <QString>

namespace skingen {

// Writes picture to path as a PNG (with alpha) or a 24-bit BMP, by the path's ending, at 96 dots
// per inch whatever the machine's setting. Throws std::runtime_error on failure.
void Save(const QImage& picture, const QString& path);

// The picture of one state of a skin family, at the scale (1 or 2).
QImage FamilyPicture(torvik::SkinFamily family, int state, int scale = 1);

// Writes the skin folder and the font folder into `folder`: TORVIK_Skins with every sheet of
// the skin and the pictures the pages load by name, each also at twice its size as "NAME@2x.bmp"
// ("Mouse@2x.png"), and RAVOLINE_Skins/NeoSansStd-Regular.otf,
// a copy of Cantarell-Regular.otf from `fontFolder`. Throws std::runtime_error on failure.
void WriteSkinFolders(const QString& folder, const QString& fontFolder);

} // namespace skingen
