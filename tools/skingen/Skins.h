#pragma once

#include "Painters.h"
#include "skin/Skin.h"

#include <QImage>
#include <array>

// The layouts of the skin sheets and the single pictures. Rectangles are the controls' own
// (x, y, width, height) in the window, page or dialog they belong to. Each picture is drawn at a
// scale (1, or 2 for the sharp "@2x" pictures) in the skin's own pixels.
namespace skingen {

Layout MainWindowLayout();
Layout MousePageLayout();
Layout SensorPageLayout();
Layout LightingPageLayout();
Layout MacroPageLayout();
Layout SupportPageLayout();
Layout RenameLayout();
Layout FirmwareLayout();
Layout SwitchingLayout();
// The switching dialog without its GNOME setup button, for the background under it.
Layout SwitchingBackgroundLayout();
// The pictured pop-ups: left-click warning, delete-macro and reset questions, the three steps of
// the surface analysis and the key assignment.
Layout PopupLayout(torvik::SkinFamily family);

// Thumb of the single sliders, enabled or greyed.
QImage SliderThumb(bool enabled, int scale = 1);
// Thumb of resolution step 1..3 on the two three-thumb sliders.
QImage StepThumb(int step, int scale = 1);
QImage ScrollSheet(int state, int scale = 1);
QImage ColorPanelPicture(int scale = 1);
// The lighting preview: opaque, with see-through windows where the wheel and logo colours show.
QImage MousePicture(int scale = 1);
// Surface-quality picture of level 0..10 ("0.bmp" .. "100.bmp").
QImage SurfacePicture(int level, int scale = 1);
// Frame 1..3 of the surface-analysis animation ("TQA2-1.bmp" ..).
QImage AnalysisPicture(int frame, int scale = 1);

// Thumb sizes the slider tracks and scales are laid out for.
inline constexpr int kThumbWidth = 14;
inline constexpr int kThumbHeight = 16;
inline constexpr int kStepThumbHeight = 18;

// The twenty colours of the lighting page's grid and of the colour panel, row by row.
struct Rgb {
    int red;
    int green;
    int blue;
};
inline constexpr std::array<Rgb, 20> kGridColors = {{
    {255, 0, 0},   {255, 20, 0},   {255, 60, 0},   {255, 150, 0}, {255, 255, 0},
    {180, 255, 0}, {0, 255, 0},    {60, 255, 10},  {60, 255, 70}, {60, 255, 100},
    {0, 255, 255}, {60, 100, 255}, {20, 100, 255}, {0, 0, 255},   {80, 0, 255},
    {180, 0, 200}, {200, 0, 160},  {255, 0, 100},  {255, 0, 30},  {255, 10, 10},
}};

// Zones of the lighting preview that the page fills with colour, (left, top) to (right, bottom).
inline constexpr QRect kWheelZone{QPoint(73, 53), QPoint(107, 106)};
inline constexpr QRect kLogoZone{QPoint(61, 192), QPoint(124, 261)};

} // namespace skingen
