// The five pages (783 x 349): mouse settings, sensor, lighting, macros, support.
#include "Skins.h"
#include "Theme.h"
#include "pages/PageCaptions.h"

#include <QPainterPath>

namespace skingen {

namespace {

using namespace colors;

// Each of the five layouts uses this size, and the item rectangles below are in pixels of this
// sheet, counted from its top left corner.
constexpr QSize kPageSize{783, 349};

// Builds the geometry that a track and its scale share, so both place a value at the same x. A
// tickEvery of 0 switches the plain ticks off, and an empty label list leaves the numbers out. The
// labels come by value and are moved into the result. The minimum must differ from the maximum,
// because ThumbCentre divides by their difference.
SliderGeometry Slider(int minimum, int maximum, int tickEvery,
                      std::vector<std::pair<int, QString>> labels, int thumbHeight = kThumbHeight) {
    return {.minimum = minimum,
            .maximum = maximum,
            .thumbWidth = kThumbWidth,
            .thumbHeight = thumbHeight,
            .tickEvery = tickEvery,
            .labels = std::move(labels)};
}

// Labels for short ranges where every step gets its number: 1 and 3 give "1", "2", "3". Both ends
// are included, and a minimum above the maximum gives an empty list.
std::vector<std::pair<int, QString>> EveryValue(int minimum, int maximum) {
    std::vector<std::pair<int, QString>> labels;
    for (int v = minimum; v <= maximum; ++v) {
        labels.emplace_back(v, QString::number(v));
    }
    return labels;
}

// PaintLabel puts an accent bar in the first 3 pixels of the rectangle and starts the text 9
// pixels in, so the text has 9 pixels less than the width given here.
Item Heading(QRect rect, const QString& text) {
    return {.kind = Kind::Label, .rect = rect, .text = text, .style = TextStyle::Heading};
}

// The style decides font, colour, alignment and wrapping. Of the styles used on these pages only
// Note breaks into lines; text in the others must fit on one line or the drawing throws.
Item Text(QRect rect, const QString& text, TextStyle style = TextStyle::Body) {
    return {.kind = Kind::Label, .rect = rect, .text = text, .style = style};
}

// --- Mouse settings page ---------------------------------------------------------------------

// The mouse seen from above, in a 100 x 200 frame scaled into `body`.
struct MouseFrame {
    // Where the mouse lies on the sheet. Its width stands for 100 frame units and its height for
    // 200, so the two axes may scale differently.
    QRectF body;
    // Frame units to sheet pixels. With a body at (316, 34) of 124 x 258, the point (50, 100)
    // becomes 316 + 62 = 378 and 34 + 129 = 163, the middle of the body.
    QPointF At(double x, double y) const {
        return {body.left() + x * body.width() / 100.0, body.top() + y * body.height() / 200.0};
    }
    // Here x and y are the centre of the box, not its corner, so parts that share a centre stay
    // concentric when their sizes change.
    QRectF Box(double x, double y, double width, double height) const {
        return {At(x - width / 2, y - height / 2),
                QSizeF(width * body.width() / 100.0, height * body.height() / 200.0)};
    }
};

// Runs clockwise from the top centre: three curves down the right side, then three up the left.
// The left points mirror the right ones about x = 50 (78 and 22, 93 and 7, 98 and 2), so a change
// on one side needs its mirror on the other to keep the shape even.
QPainterPath MouseOutline(const MouseFrame& m) {
    QPainterPath path;
    path.moveTo(m.At(50, 0));
    path.cubicTo(m.At(78, 0), m.At(93, 16), m.At(95, 52));
    path.cubicTo(m.At(97, 88), m.At(100, 125), m.At(98, 150));
    path.cubicTo(m.At(95, 186), m.At(77, 200), m.At(50, 200));
    path.cubicTo(m.At(23, 200), m.At(5, 186), m.At(2, 150));
    path.cubicTo(m.At(0, 125), m.At(3, 88), m.At(5, 52));
    path.cubicTo(m.At(7, 16), m.At(22, 0), m.At(50, 0));
    path.closeSubpath();
    return path;
}

// Paints from back to front, each part covering what lies under it, so the order of the blocks
// matters. The pen, brush and antialiasing hint stay changed on return; PaintItem saves and
// restores the painter around custom drawings.
void DrawMouseIllustration(QPainter& painter, const MouseFrame& m) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = MouseOutline(m);

    // Side buttons stand out of the left flank.
    painter.setPen(QPen(QColor(0x4A, 0x50, 0x58), 1.0));
    painter.setBrush(QColor(0x2A, 0x2E, 0x34));
    // Drawn before the body, whose fill then hides the inner part. The box reaches from x = -2 to
    // x = 5 in frame units, so only the strip outside the outline stays visible. Painted after the
    // body, the whole button would lie on top of it.
    painter.drawRoundedRect(m.Box(1.5, 106, 7, 18), 2, 2);
    painter.drawRoundedRect(m.Box(1.5, 127, 7, 18), 2, 2);

    // Both ends have the same y, so the shade changes from left to right only, with its lightest
    // point slightly left of the middle.
    QLinearGradient shade(m.At(0, 0), m.At(100, 0));
    shade.setColorAt(0.0, QColor(0x16, 0x18, 0x1C));
    shade.setColorAt(0.45, QColor(0x26, 0x2A, 0x30));
    shade.setColorAt(1.0, QColor(0x14, 0x16, 0x19));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(0x44, 0x4A, 0x53), 1.5));
    painter.drawPath(outline);

    // Seams: between the two main buttons, and between the buttons and the palm.
    painter.setPen(QPen(QColor(0x08, 0x09, 0x0B), 1.5));
    // Ends at 78 because the curved seam passes there: halfway along, the quadratic curve is at 70
    // / 4 + 86 / 2 + 70 / 4 = 78. Moving the curve's control point means moving this end too.
    painter.drawLine(m.At(50, 0.5), m.At(50, 78));
    QPainterPath seam;
    seam.moveTo(m.At(4, 70));
    seam.quadTo(m.At(50, 86), m.At(96, 70));
    // The body's gradient is still the brush. Without this, drawPath would fill the area between
    // the curve and the straight line joining its ends.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(seam);

    // Wheel with its grip, and the resolution button behind it.
    painter.setPen(QPen(QColor(0x08, 0x09, 0x0B), 1.5));
    painter.setBrush(QColor(0x0E, 0x10, 0x12));
    painter.drawRoundedRect(m.Box(50, 34, 16, 28), 4, 4);
    painter.setBrush(kAccentDim);
    painter.setPen(Qt::NoPen);
    // Has the same centre as the dark housing above but is narrower and shorter, which leaves a
    // dark rim on all sides.
    const QRectF wheel = m.Box(50, 34, 8, 22);
    painter.drawRoundedRect(wheel, 3, 3);
    painter.setPen(QPen(QColor(0x2E, 0x36, 0x00), 1.0));
    // The ridges are 3 sheet pixels apart, not frame units, so a taller mouse gets more ridges
    // rather than wider gaps. On the page's mouse the wheel runs from about 63.7 to 92.1, which
    // gives eight ridges, from 66.7 to 87.7.
    for (double y = wheel.top() + 3; y < wheel.bottom() - 2; y += 3) {
        painter.drawLine(QPointF(wheel.left() + 1, y), QPointF(wheel.right() - 1, y));
    }
    painter.setPen(QPen(QColor(0x08, 0x09, 0x0B), 1.0));
    painter.setBrush(QColor(0x30, 0x35, 0x3C));
    painter.drawRoundedRect(m.Box(50, 60, 9, 10), 2, 2);

    // The emblem on the palm.
    QPainterPath emblem;
    // A T with tapering bar and stem, even about x = 50: the bar narrows from 28 to 18 units and
    // the stem from 6 to 4.
    emblem.moveTo(m.At(36, 128));
    emblem.lineTo(m.At(64, 128));
    emblem.lineTo(m.At(59, 136));
    emblem.lineTo(m.At(53, 136));
    emblem.lineTo(m.At(52, 158));
    emblem.lineTo(m.At(48, 158));
    emblem.lineTo(m.At(47, 136));
    emblem.lineTo(m.At(41, 136));
    emblem.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3A, 0x44, 0x00));
    painter.drawPath(emblem);
}

// Leader from a marker's inner edge to a part of the mouse, with a dot on the part.
void DrawLeader(QPainter& painter, QPointF from, QPointF knee, QPointF to) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x5A, 0x61, 0x6B), 1.0));
    // The path is open, and with a brush set the triangle between the start, the knee and the end
    // would be filled.
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(knee);
    path.lineTo(to);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    // Drawn after the line so that the dot, 5 pixels across, covers its end.
    painter.drawEllipse(to, 2.5, 2.5);
}

// One frame unit is 1.24 pixels across and 1.29 down here. The leaders take their ends on the
// mouse from this same frame, so they follow the mouse when it is moved or resized; their starts
// and knees are fixed sheet positions.
const MouseFrame kPageMouse{QRectF(316, 34, 124, 258)};

// Works in sheet coordinates and ignores the rectangle it is given, so moving the item in
// MousePageLayout does not move the picture. The starts of the leaders must be kept in step by
// hand with the Marker rectangles in that layout. Each is level with the middle of its marker:
// marker 1 covers y 75 to 96 and its leader starts at 86.5. The half pixels let the one-pixel
// horizontal parts fill a single row instead of blurring over two.
void DrawMousePageArt(QPainter& painter, const QRect&) {
    DrawMouseIllustration(painter, kPageMouse);
    const MouseFrame& m = kPageMouse;
    // Markers: 1 (258, 75), 2 (473, 75), 3 (258, 101), 4 (258, 133), 5 (258, 156), 6 (473, 101).
    DrawLeader(painter, {282.5, 86.5}, {300.5, 86.5}, m.At(28, 40));
    DrawLeader(painter, {472.5, 86.5}, {455.5, 86.5}, m.At(72, 40));
    DrawLeader(painter, {282.5, 113.5}, {340.5, 113.5}, m.At(44, 44));
    DrawLeader(painter, {282.5, 144.5}, {296.5, 144.5}, m.At(1, 106));
    DrawLeader(painter, {282.5, 167.5}, {296.5, 167.5}, m.At(1, 127));
    DrawLeader(painter, {472.5, 113.5}, {430.5, 113.5}, m.At(55, 60));
}

// Draws the plate and then the digit, which has to fit inside the rectangle at 9 pixels or more,
// or DrawText throws.
void DrawNumberBadge(QPainter& painter, const QRect& r, const QString& digit) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x41, 0x47, 0x50), 1.0));
    painter.setBrush(QColor(0x17, 0x1A, 0x1E));
    // The half-pixel inset puts the centre of the one-pixel outline on the centre of the border
    // pixels, so its straight sides stay sharp and inside the rectangle.
    painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawText(painter, r, digit, Fonts::Bold(12), kTextDim, Qt::AlignCenter);
}

// Places a badge to the left of the combo whose top is given: 4 pixels of space, 17 of badge and 4
// more make up the combo's height of 25. The closure keeps its own copy of the digit, because it
// runs later, when the layout is rendered.
Item Badge(int comboTop, const QString& digit) {
    return {.kind = Kind::Custom,
            .rect = {33, comboTop + 4, 18, 17},
            .text = digit,
            .draw = [digit](QPainter& painter, const QRect& r) {
                DrawNumberBadge(painter, r, digit);
            }};
}

// --- Sensor page -----------------------------------------------------------------------------

void DrawGaugeScale(QPainter& painter, const QRect& gauge) {
    const QFont font = Fonts::Regular(11);
    // The ticks use the same whole-number formula as the level lines in PaintGauge, so they meet
    // the filled rows exactly. For a gauge with top 207 and height 107, level 10 gives y = 207,
    // level 5 gives 314 - 53 = 261, and level 0 gives 314.
    for (const int level : {0, 5, 10}) {
        const int y = gauge.bottom() + 1 - gauge.height() * level / 10;
        // Level 0 lies one row below the gauge, so its tick is pulled up to the last row, 313 in
        // the example.
        painter.fillRect(QRect(gauge.left() - 6, std::min(y, gauge.bottom()), 4, 1), kTextDim);
        // Centres the 13-pixel number on its tick but keeps the end numbers near the gauge: in the
        // same example 10 moves from 201 down to 205 and 0 from 308 up to 303. The gauge must be
        // at least 9 pixels high, or the lower limit would exceed the upper one, which std::clamp
        // does not allow.
        const int top = std::clamp(y - 6, gauge.top() - 2, gauge.bottom() - 10);
        DrawText(painter, QRect(gauge.left() - 30, top, 22, 13), QString::number(level), font,
                 kTextDim, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// --- Support page ----------------------------------------------------------------------------

void DrawHelpIcon(QPainter& painter, const QRect& r) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the centre of the rectangle is used. The ring has a fixed size, radius 34 plus half its
    // 3-pixel pen, so the item needs about 71 pixels each way.
    const QPointF centre = QRectF(r).center();
    painter.setPen(QPen(kAccent, 3.0));
    painter.setBrush(QColor(0x17, 0x1A, 0x1E));
    painter.drawEllipse(centre, 34, 34);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawText(painter, QRect(int(centre.x()) - 30, int(centre.y()) - 30, 60, 60), "?",
             Fonts::Heavy(44), kAccent, Qt::AlignCenter);
}

void DrawUpdateIcon(QPainter& painter, const QRect& r) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(r).center();
    painter.setPen(QPen(kAccent, 3.0));
    painter.setBrush(QColor(0x17, 0x1A, 0x1E));
    painter.drawEllipse(c, 34, 34);
    // A download arrow onto a tray.
    QPainterPath arrow;
    // All points are offsets from the centre: a shaft 10 wide and a head 26 wide, with the tip 12
    // below. The tray's base is at 19, which leaves a gap under the tip.
    arrow.moveTo(c + QPointF(-5, -20));
    arrow.lineTo(c + QPointF(5, -20));
    arrow.lineTo(c + QPointF(5, -2));
    arrow.lineTo(c + QPointF(13, -2));
    arrow.lineTo(c + QPointF(0, 12));
    arrow.lineTo(c + QPointF(-13, -2));
    arrow.lineTo(c + QPointF(-5, -2));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawPath(arrow);
    // Flat caps end the tray's sides exactly at their points, and mitred joins keep its two lower
    // corners square.
    painter.setPen(QPen(kAccent, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The accent brush of the arrow is still set and would fill the open tray.
    painter.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(c + QPointF(-17, 10));
    tray.lineTo(c + QPointF(-17, 19));
    tray.lineTo(c + QPointF(17, 19));
    tray.lineTo(c + QPointF(17, 10));
    painter.drawPath(tray);
}

} // namespace

Layout MousePageLayout() {
    Layout layout{.size = kPageSize, .base = kPage};
    // The tops passed to Badge repeat the tops of the six function combos in the controls below;
    // change them in pairs. Each SliderTrack and the Scale after it repeat the same rectangle and
    // range, since both work out positions from them and a difference would put the marks beside
    // the thumb's real stops.
    layout.backdrop = {
        Heading({30, 12, 220, 18}, torvik::captions::kButtonAssignment),
        Badge(41, torvik::captions::kButtonNumbers[0]),
        Badge(74, torvik::captions::kButtonNumbers[1]),
        Badge(107, torvik::captions::kButtonNumbers[2]),
        Badge(139, torvik::captions::kButtonNumbers[3]),
        Badge(171, torvik::captions::kButtonNumbers[4]),
        Badge(203, torvik::captions::kButtonNumbers[5]),
        {.kind = Kind::Custom, .rect = {283, 20, 190, 280}, .draw = DrawMousePageArt},
        Heading({47, 282, 220, 18}, torvik::captions::kReportRate),
        {.kind = Kind::Rule, .rect = {515, 20, 1, 310}},
        Heading({540, 40, 220, 18}, torvik::captions::kDoubleClickSpeed),
        {.kind = Kind::SliderTrack,
         .rect = {560, 68, 176, 18},
         .slider = Slider(200, 1400, 200, {})},
        {.kind = Kind::Scale,
         .rect = {560, 68, 176, 18},
         .slider = Slider(200, 1400, 200, {{200, "Slow"}, {1400, "Fast"}})},
        Heading({540, 142, 220, 18}, torvik::captions::kScrollSpeed),
        {.kind = Kind::SliderTrack, .rect = {545, 169, 200, 18}, .slider = Slider(1, 6, 0, {})},
        {.kind = Kind::Scale,
         .rect = {545, 169, 200, 18},
         .slider = Slider(1, 6, 0, EveryValue(1, 6))},
        Heading({540, 242, 220, 18}, torvik::captions::kPointerAcceleration),
        {.kind = Kind::SliderTrack, .rect = {545, 269, 200, 16}, .slider = Slider(1, 3, 0, {})},
        {.kind = Kind::Scale,
         .rect = {545, 269, 200, 16},
         .slider = Slider(1, 3, 0, EveryValue(1, 3))},
    };
    // These are painted over the backdrop once per state, all in the same look. A caption has to
    // fit what its control leaves: a check box 62 pixels wide and 22 high spends 22 on the box
    // with its gaps and 1 at the right, so 39 remain.
    layout.controls = {
        // Function combos: the program writes the chosen function.
        {.kind = Kind::Combo, .rect = {57, 41, 182, 25}},
        {.kind = Kind::Combo, .rect = {57, 74, 182, 25}},
        {.kind = Kind::Combo, .rect = {57, 107, 182, 25}},
        {.kind = Kind::Combo, .rect = {57, 139, 182, 25}},
        {.kind = Kind::Combo, .rect = {57, 171, 182, 25}},
        {.kind = Kind::Combo, .rect = {57, 203, 182, 25}},
        {.kind = Kind::Marker,
         .rect = {258, 75, 24, 22},
         .text = torvik::captions::kButtonNumbers[0]},
        {.kind = Kind::Marker,
         .rect = {473, 75, 26, 22},
         .text = torvik::captions::kButtonNumbers[1]},
        {.kind = Kind::Marker,
         .rect = {258, 101, 24, 24},
         .text = torvik::captions::kButtonNumbers[2]},
        {.kind = Kind::Marker,
         .rect = {258, 133, 24, 23},
         .text = torvik::captions::kButtonNumbers[3]},
        {.kind = Kind::Marker,
         .rect = {258, 156, 24, 23},
         .text = torvik::captions::kButtonNumbers[4]},
        {.kind = Kind::Marker,
         .rect = {473, 101, 26, 24},
         .text = torvik::captions::kButtonNumbers[5]},
        {.kind = Kind::CheckBox,
         .rect = {47, 305, 62, 22},
         .text = torvik::captions::kReportRates[0]},
        {.kind = Kind::CheckBox,
         .rect = {126, 305, 64, 22},
         .text = torvik::captions::kReportRates[1]},
        {.kind = Kind::CheckBox,
         .rect = {205, 305, 64, 22},
         .text = torvik::captions::kReportRates[2]},
        {.kind = Kind::CheckBox,
         .rect = {276, 305, 69, 22},
         .text = torvik::captions::kReportRates[3]},
        {.kind = Kind::CheckBox,
         .rect = {540, 307, 63, 21},
         .text = torvik::captions::kAccelerationEnable},
    };
    return layout;
}

Layout SensorPageLayout() {
    // Shared by the frame, the scale and the gauge control, so the three cannot drift apart.
    const QRect gauge{36, 207, 101, 107};
    Layout layout{.size = kPageSize, .base = kPage};
    // The X and Y tracks have the same left edge, width and range, so the one scale below the Y
    // track serves both. Its ticks fall on 1000, 2000 and so on up to 10000, while 50 gets its
    // mark from the label list. The frame is one pixel larger than the gauge on each side, so its
    // edge stays visible around the control.
    layout.backdrop = {
        Heading({35, 10, 190, 18}, "RESOLUTION (DPI)"),
        Text({35, 33, 195, 34}, "Three steps, set with the numbered thumbs on the X and Y rows.",
             TextStyle::Note),
        Text({57, 73, 180, 17}, torvik::captions::kSeparateXY),
        {.kind = Kind::Label,
         .rect = {241, 10, 91, 16},
         .text = torvik::captions::kSteps[0],
         .color = kStep1,
         .style = TextStyle::Centre},
        {.kind = Kind::Label,
         .rect = {337, 10, 81, 16},
         .text = torvik::captions::kSteps[1],
         .color = kStep2,
         .style = TextStyle::Centre},
        {.kind = Kind::Label,
         .rect = {426, 10, 80, 16},
         .text = torvik::captions::kSteps[2],
         .color = kStep3,
         .style = TextStyle::Centre},
        // Values the program writes: "Step1xy" .. "Step3xy" rows.
        {.kind = Kind::ValueLine, .rect = {281, 67, 51, 20}},
        {.kind = Kind::ValueLine, .rect = {367, 67, 51, 20}},
        {.kind = Kind::ValueLine, .rect = {455, 67, 51, 20}},
        {.kind = Kind::Rule, .rect = {545, 14, 1, 78}},
        Text({584, 37, 108, 21}, torvik::captions::kAngleSnapping, TextStyle::BodyRight),
        Text({584, 69, 116, 18}, torvik::captions::kDefinedValue, TextStyle::BodyRight),
        {.kind = Kind::Well, .rect = {706, 69, 44, 18}},
        Text({20, 102, 18, 18}, torvik::captions::kXAxis, TextStyle::Centre),
        Text({20, 121, 18, 20}, torvik::captions::kYAxis, TextStyle::Centre),
        {.kind = Kind::SliderTrack,
         .rect = {43, 102, 736, 18},
         .slider = Slider(50, 10000, 0, {}, kStepThumbHeight)},
        {.kind = Kind::SliderTrack,
         .rect = {43, 121, 736, 20},
         .slider = Slider(50, 10000, 0, {}, kStepThumbHeight)},
        {.kind = Kind::Scale,
         .rect = {43, 121, 736, 20},
         .slider = Slider(50, 10000, 1000,
                          {{50, "50"},
                           {2000, "2000"},
                           {4000, "4000"},
                           {6000, "6000"},
                           {8000, "8000"},
                           {10000, "10000"}},
                          kStepThumbHeight)},
        {.kind = Kind::Rule, .rect = {20, 170, 743, 1}},
        Heading({36, 182, 200, 18}, torvik::captions::kSurfaceQuality),
        {.kind = Kind::Panel, .rect = gauge.adjusted(-1, -1, 1, 1)},
        {.kind = Kind::Custom,
         .rect = gauge,
         .draw =
             [gauge](QPainter& painter, const QRect&) {
                 // The ticks and numbers lie to the left of the gauge, outside the item's own
                 // rectangle; this works because PaintItem does not clip custom drawings.
                 DrawGaugeScale(painter, gauge);
             }},
        {.kind = Kind::Panel, .rect = {232, 209, 98, 51}},
        {.kind = Kind::Rule, .rect = {395, 182, 1, 150}},
        Heading({424, 182, 250, 18}, torvik::captions::kPointerSpeed),
        {.kind = Kind::SliderTrack, .rect = {444, 209, 288, 18}, .slider = Slider(1, 10, 0, {})},
        {.kind = Kind::Scale,
         .rect = {444, 209, 288, 18},
         .slider = Slider(1, 10, 0, EveryValue(1, 10))},
        Heading({424, 252, 250, 18}, torvik::captions::kLiftOffDistance),
        {.kind = Kind::SliderTrack, .rect = {424, 276, 329, 18}, .slider = Slider(1, 32, 0, {})},
        {.kind = Kind::Scale,
         .rect = {424, 276, 329, 18},
         .slider = Slider(1, 32, 1, {{1, "1"}, {8, "8"}, {16, "16"}, {24, "24"}, {32, "32"}})},
    };
    // The first check box has no text: its caption is in the backdrop and keeps one colour in
    // every state. The StepTag rectangles begin at y = 29, and PaintStepTag puts its letters 7 and
    // 38 pixels lower, at 36 and 67. Those are the tops of the StepValue rows here and the
    // ValueLine rows in the backdrop, so the three have to move together.
    layout.controls = {
        {.kind = Kind::CheckBox, .rect = {35, 73, 16, 17}},
        {.kind = Kind::CheckBox,
         .rect = {584, 14, 140, 26},
         .text = torvik::captions::kDefinedMode},
        {.kind = Kind::Combo, .rect = {698, 37, 54, 21}},
        {.kind = Kind::Gauge, .rect = gauge},
        {.kind = Kind::Button,
         .rect = {230, 295, 104, 26},
         .text = torvik::captions::kAnalyzeSurface},
        // Step columns and the "Step1x" .. "Step3x" rows of separate X and Y mode.
        {.kind = Kind::StepTag, .rect = {241, 29, 35, 64}, .color = kStep1},
        {.kind = Kind::StepTag, .rect = {337, 29, 26, 64}, .color = kStep2},
        {.kind = Kind::StepTag, .rect = {426, 29, 25, 64}, .color = kStep3},
        {.kind = Kind::StepValue, .rect = {280, 36, 52, 21}},
        {.kind = Kind::StepValue, .rect = {366, 36, 52, 21}},
        {.kind = Kind::StepValue, .rect = {454, 36, 52, 21}},
    };
    return layout;
}

Layout LightingPageLayout() {
    Layout layout{.size = kPageSize, .base = kPage};
    layout.backdrop = {
        Heading({46, 42, 200, 18}, "LIGHT ZONES"),
        Heading({46, 230, 200, 18}, "EFFECT"),
        {.kind = Kind::Rule, .rect = {248, 24, 1, 306}},
        {.kind = Kind::Rule, .rect = {482, 24, 1, 306}},
        Heading({544, 42, 220, 18}, "COLOR MODE"),
        Heading({544, 231, 220, 16}, "RGB"),
        Text({552, 251, 36, 13}, torvik::captions::kComponents[0], TextStyle::Small),
        Text({599, 251, 37, 13}, torvik::captions::kComponents[1], TextStyle::Small),
        Text({645, 251, 36, 13}, torvik::captions::kComponents[2], TextStyle::Small),
        // The red, green and blue entries write over these.
        {.kind = Kind::Well, .rect = {552, 266, 36, 15}},
        {.kind = Kind::Well, .rect = {599, 266, 37, 15}},
        {.kind = Kind::Well, .rect = {645, 266, 36, 15}},
    };
    // The effect choices differ in height, and PaintRadio sets a row taller than 24 pixels at the
    // bottom of its rectangle. The first one, 28 high from 256, is therefore drawn from 264,
    // directly above the next at 284.
    layout.controls = {
        {.kind = Kind::Radio,
         .rect = {46, 68, 154, 20},
         .text = torvik::captions::kZoneSwitches[0]},
        {.kind = Kind::Radio,
         .rect = {46, 88, 168, 20},
         .text = torvik::captions::kZoneSwitches[1]},
        {.kind = Kind::Radio,
         .rect = {46, 108, 82, 21},
         .text = torvik::captions::kZoneSwitches[2]},
        {.kind = Kind::CheckBox,
         .rect = {106, 146, 108, 18},
         .text = torvik::captions::kScrollWheelZone},
        {.kind = Kind::CheckBox, .rect = {106, 164, 108, 19}, .text = torvik::captions::kLogoZone},
        {.kind = Kind::ColorPick, .rect = {73, 145, 17, 16}},
        {.kind = Kind::ColorPick, .rect = {73, 166, 17, 16}},
        {.kind = Kind::Radio, .rect = {46, 256, 81, 28}, .text = torvik::captions::kEffects[0]},
        {.kind = Kind::Radio, .rect = {46, 284, 81, 19}, .text = torvik::captions::kEffects[1]},
        {.kind = Kind::Radio, .rect = {46, 303, 81, 19}, .text = torvik::captions::kEffects[2]},
        {.kind = Kind::Radio, .rect = {46, 323, 81, 20}, .text = torvik::captions::kEffects[3]},
        {.kind = Kind::Radio, .rect = {544, 67, 86, 19}, .text = torvik::captions::kColorShift},
        {.kind = Kind::Radio, .rect = {544, 87, 86, 20}, .text = torvik::captions::kSolidColor},
    };
    // The colour grid: four rows of five.
    constexpr int kRows[] = {118, 145, 173, 202};
    // The steps between positions vary by a pixel (28, 27, 28, 28), so they are listed rather than
    // computed.
    constexpr int kColumns[] = {550, 578, 605, 633, 661};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The colours are stored row by row: row 2, column 3 is entry 13. The table needs at
            // least 20 entries, as the index runs from 0 to 19.
            const Rgb c = kGridColors[static_cast<std::size_t>(row * 5 + column)];
            layout.controls.push_back({.kind = Kind::Swatch,
                                       .rect = {kColumns[column], kRows[row], 22, 22},
                                       .color = QColor(c.red, c.green, c.blue)});
        }
    }
    return layout;
}

Layout MacroPageLayout() {
    Layout layout{.size = kPageSize, .base = kPage};
    // The two literals of the note join into one string, and DrawWrapped chooses the line breaks,
    // so the wording can change as long as it still fits 215 x 100.
    layout.backdrop = {
        Heading({42, 50, 200, 18}, torvik::captions::kMacros),
        Heading({282, 50, 200, 18}, torvik::captions::kEvents),
        // The list and the event editor draw their rows over these.
        {.kind = Kind::Well, .rect = {42, 75, 200, 199}},
        {.kind = Kind::Well, .rect = {282, 75, 200, 199}},
        {.kind = Kind::Rule, .rect = {512, 24, 1, 300}},
        Heading({543, 46, 220, 18}, "RECORDING"),
        Text({543, 210, 215, 100},
             "Right-click an event to record before or after it, to insert mouse buttons and "
             "delays, or to delete it.",
             TextStyle::Note),
    };
    // Both record buttons are painted in every state, one above the other, so each has its own
    // place on the sheet and they must not overlap.
    layout.controls = {
        {.kind = Kind::Button, .rect = {39, 285, 83, 26}, .text = torvik::captions::kNewMacro},
        {.kind = Kind::Button, .rect = {136, 285, 84, 26}, .text = torvik::captions::kDelete},
        {.kind = Kind::CheckBox, .rect = {543, 72, 87, 18}, .text = torvik::captions::kRecordDelay},
        {.kind = Kind::CheckBox, .rect = {543, 95, 87, 19}, .text = torvik::captions::kRecordHold},
        {.kind = Kind::Button, .rect = {542, 127, 86, 25}, .text = torvik::captions::kStartRecord},
        // "Stop Record" takes the place of "Start Record"; its pictures wait here.
        {.kind = Kind::Button, .rect = {542, 165, 86, 25}, .text = torvik::captions::kStopRecord},
    };
    return layout;
}

Layout SupportPageLayout() {
    Layout layout{.size = kPageSize, .base = kPage};
    // Each icon is centred in its rectangle, which stands between two buttons of the controls: the
    // first has its centre at x = 140 + 62 = 202, the middle of the buttons above and below it.
    // The version captions are right-aligned, so they end at the same column, 623, whatever their
    // length.
    layout.backdrop = {
        Heading({140, 40, 230, 18}, "HELP"),
        Text({140, 64, 230, 40},
             "Answers to common questions, and a direct line to our support team.",
             TextStyle::Note),
        {.kind = Kind::Custom, .rect = {140, 160, 124, 100}, .draw = DrawHelpIcon},
        {.kind = Kind::Rule, .rect = {391, 40, 1, 250}},
        Heading({504, 40, 240, 18}, "UPDATES"),
        Text({504, 64, 240, 40}, "New software for the desktop and new firmware for the mouse.",
             TextStyle::Note),
        {.kind = Kind::Custom, .rect = {506, 160, 141, 100}, .draw = DrawUpdateIcon},
        // The program writes both version numbers after these.
        Text({440, 301, 184, 14}, torvik::captions::kFirmwareVersion, TextStyle::SmallRight),
        Text({440, 314, 184, 13}, torvik::captions::kSoftwareVersion, TextStyle::SmallRight),
    };
    layout.controls = {
        {.kind = Kind::Button,
         .rect = {140, 122, 124, 25},
         .text = torvik::captions::kSupportLinks[0]},
        {.kind = Kind::Button,
         .rect = {140, 274, 124, 24},
         .text = torvik::captions::kSupportLinks[1]},
        {.kind = Kind::Button,
         .rect = {504, 122, 141, 25},
         .text = torvik::captions::kSupportLinks[2]},
        {.kind = Kind::Button,
         .rect = {508, 274, 137, 24},
         .text = torvik::captions::kSupportLinks[3]},
    };
    return layout;
}

} // namespace skingen
