#pragma once

#include "Gallery.h"

#include <QImage>
#include <QString>
#include <vector>

// Laying shots out on a dark canvas, each under a small caption, so that one file shows a control
// in all its states side by side.
namespace torvik::gallery {

struct ShotPart {
    QString name;
    QRect rect; // in the shot's own pixels, before zooming
};

struct Shot {
    QString caption;
    QImage image;
    // Nearest-neighbour enlargement, for controls only a few pixels high.
    int zoom = 1;
    std::vector<ShotPart> parts;
};

struct Section {
    QString title;
    std::vector<Shot> shots;
};

struct Composition {
    QImage image;
    std::vector<PlacedShot> shots;
};

// Sections top to bottom, each a title and its shots left to right, wrapping at maxWidth.
Composition Compose(const QString& title, const std::vector<Section>& sections,
                    int maxWidth = 1200);

// Small caption text in the gallery's own face (not the skin's), light on the dark canvas.
QFont CaptionFont(bool bold = false);
inline constexpr QRgb kCanvasColor = 0xFF26292E;
inline constexpr QRgb kCaptionColor = 0xFFC8CCD2;
inline constexpr QRgb kTitleColor = 0xFFFFFFFF;
inline constexpr QRgb kFrameColor = 0xFF5A6069;

} // namespace torvik::gallery
