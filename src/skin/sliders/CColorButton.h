#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

namespace torvik {

// A colour as the profile and the lighting page keep it: red in bits 0-7, green 8-15, blue 16-23.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeColorRef(int red, int green, int blue) {
    return static_cast<ColorRef>(red & 0xFF) | static_cast<ColorRef>(green & 0xFF) << 8 |
           static_cast<ColorRef>(blue & 0xFF) << 16;
}

inline QColor ColorFromColorRef(ColorRef color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A colour as a screen reader says it: "Red 255, green 20, blue 0".
inline QString ColorName(ColorRef color) {
    return QString("Red %1, green %2, blue %3")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

// One swatch of the colour panel: the colour it stands for and where it is hit, in panel client
// pixels with right and bottom exclusive.
struct CColorButton {
    ColorRef color;
    int left;
    int top;
    int right;
    int bottom;

    constexpr bool Contains(QPoint point) const {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
};

// The twenty swatches of "ColorPanel.bmp", row by row, four rows of five. The first column is 20
// pixels wide and the others 19, so the columns x = 21, 41, 61, 81 and the rows y = 21, 41, 61
// are gaps that belong to no swatch. The lighting page's own grid uses the same colours.
inline constexpr std::array<CColorButton, 20> kColorPanelSwatches{{
    {MakeColorRef(255, 0, 0), 1, 1, 21, 21},      {MakeColorRef(255, 20, 0), 22, 1, 41, 21},
    {MakeColorRef(255, 60, 0), 42, 1, 61, 21},    {MakeColorRef(255, 150, 0), 62, 1, 81, 21},
    {MakeColorRef(255, 255, 0), 82, 1, 101, 21},  {MakeColorRef(180, 255, 0), 1, 22, 21, 41},
    {MakeColorRef(0, 255, 0), 22, 22, 41, 41},    {MakeColorRef(60, 255, 10), 42, 22, 61, 41},
    {MakeColorRef(60, 255, 70), 62, 22, 81, 41},  {MakeColorRef(60, 255, 100), 82, 22, 101, 41},
    {MakeColorRef(0, 255, 255), 1, 42, 21, 61},   {MakeColorRef(60, 100, 255), 22, 42, 41, 61},
    {MakeColorRef(20, 100, 255), 42, 42, 61, 61}, {MakeColorRef(0, 0, 255), 62, 42, 81, 61},
    {MakeColorRef(80, 0, 255), 82, 42, 101, 61},  {MakeColorRef(180, 0, 200), 1, 62, 21, 81},
    {MakeColorRef(200, 0, 160), 22, 62, 41, 81},  {MakeColorRef(255, 0, 100), 42, 62, 61, 81},
    {MakeColorRef(255, 0, 30), 62, 62, 81, 81},   {MakeColorRef(255, 10, 10), 82, 62, 101, 81},
}};

} // namespace torvik
