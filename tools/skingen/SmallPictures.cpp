// Pictures used whole: slider thumbs, the scroll bar, the colour panel, the lighting preview's
// mouse, the surface-quality pictures and the analysis animation.
#include "Skins.h"
#include "Theme.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace skingen {

namespace {

using namespace colors;

// The format has no alpha, so whatever the drawing leaves bare shows the base colour. Callers pass
// the colour of the surface the picture will lie on.
QImage Opaque(QSize size, const QColor& base, int scale) {
    QImage image = Canvas(size, QImage::Format_RGB32, scale);
    image.fill(base);
    return image;
}

// Stacks one-pixel rows upwards, each two pixels narrower than the one below. Width 9 at (12, 10)
// gives rows of 9, 7, 5, 3 and 1 pixels: the lowest covers x = 8 to 16 at y = 10, the tip is the
// single pixel (12, 6). An odd width is needed for a one-pixel tip; width 8 would end in a row of
// 2.
void CaretUp(QPainter& painter, QPoint bottomCentre, int width, const QColor& color) {
    for (int row = 0; width - 2 * row > 0; ++row) {
        const int rowWidth = width - 2 * row;
        painter.fillRect(
            QRect(bottomCentre.x() - rowWidth / 2, bottomCentre.y() - row, rowWidth, 1), color);
    }
}

// Scroll bar pieces in the sheets: arrows at the ends, the thumb at (0, 41, 23 x 56).
constexpr QSize kScrollSize{23, 222};
constexpr QRect kUpArrow{0, 0, 23, 16};
// 206 + 16 = 222, so the arrow ends on the last row of the sheet; a change of kScrollSize has to
// move it too.
constexpr QRect kDownArrow{0, 206, 23, 16};
constexpr QRect kScrollThumb{0, 41, 23, 56};

void ScrollTrack(QPainter& painter) {
    // The same in every row: the bar stretches it to the list's height.
    painter.fillRect(QRect(0, 0, 23, 222), QColor(0x0E, 0x10, 0x12));
    painter.fillRect(QRect(0, 0, 1, 222), kPanelEdge);
    painter.fillRect(QRect(10, 0, 3, 222), QColor(0x1A, 0x1D, 0x21));
}

// The box is inset by 2 on the left and 1 on the other sides, so the track's edge line in column 0
// stays visible. For a 23 x 16 arrow it covers x = 2 to 21 and y = 1 to 14, which is why the marks
// are centred on x = 12 and not on the middle of the sheet.
void ScrollPiece(QPainter& painter, const QRect& r, bool pressed) {
    const QColor edge = pressed ? kAccent : QColor(0x41, 0x47, 0x50);
    if (pressed) {
        Box(painter, r.adjusted(2, 1, -1, -1), {0x0C, 0x0E, 0x10}, {0x16, 0x19, 0x1D}, edge);
    } else {
        Box(painter, r.adjusted(2, 1, -1, -1), {0x2A, 0x2E, 0x35}, {0x1B, 0x1E, 0x22}, edge);
    }
}

} // namespace

QImage SliderThumb(bool enabled, int scale) {
    QImage image = Opaque({kThumbWidth, kThumbHeight}, kPage, scale);
    QPainter painter(&image);
    const QRect r(0, 0, kThumbWidth, kThumbHeight);
    if (enabled) {
        Box(painter, r, {0xEC, 0xEE, 0xF0}, {0xA4, 0xA9, 0xB0}, {0x05, 0x06, 0x07});
        // The mark is centred in the 14 x 16 thumb: 6 pixels free on the left and right, 3 above
        // and below. It has to move when the thumb size changes.
        painter.fillRect(QRect(6, 3, 2, 10), kAccentDim);
    } else {
        Box(painter, r, {0x4A, 0x4E, 0x55}, {0x36, 0x3A, 0x40}, {0x1C, 0x1E, 0x21});
        painter.fillRect(QRect(6, 3, 2, 10), QColor(0x2A, 0x2D, 0x32));
    }
    return image;
}

QImage StepThumb(int step, int scale) {
    const QColor colors[] = {kStep1, kStep2, kStep3};
    // Only the colour index is clamped, which keeps it inside the array; the digit below is drawn
    // from the step as passed.
    const QColor color = colors[std::clamp(step, 1, 3) - 1];
    QImage image = Opaque({kThumbWidth, kStepThumbHeight}, kPage, scale);
    QPainter painter(&image);
    Box(painter, QRect(0, 0, kThumbWidth, kStepThumbHeight), color.lighter(115), color.darker(125),
        QColor(0x05, 0x06, 0x07));
    DrawText(painter, QRect(1, 1, kThumbWidth - 2, kStepThumbHeight - 2), QString::number(step),
             Fonts::Heavy(13), kWindow, Qt::AlignCenter);
    return image;
}

// State 0 is the track alone, state 1 the pressed look, and any other state the normal look. The
// track is drawn first because the pieces go on top of it.
QImage ScrollSheet(int state, int scale) {
    QImage image = Opaque(kScrollSize, kWindow, scale);
    QPainter painter(&image);
    ScrollTrack(painter);
    if (state == 0) {
        return image; // the bare track is the bar's background
    }
    // "Scroll_Down.bmp" holds the pieces' normal look, "Scroll_Over.bmp" their pressed look.
    const bool pressed = state == 1;
    const QColor mark = pressed ? kAccent : kText;
    ScrollPiece(painter, kUpArrow, pressed);
    CaretUp(painter, QPoint(12, 10), 9, mark);
    ScrollPiece(painter, kDownArrow, pressed);
    Caret(painter, QPoint(12, 211), 9, mark);
    ScrollPiece(painter, kScrollThumb, pressed);
    for (int i = -1; i <= 1; ++i) {
        // Three grip lines at y = 64, 68 and 72, around the middle of the thumb, whose box runs
        // from y = 42 to 95.
        painter.fillRect(QRect(8, 68 + 4 * i, 9, 1), pressed ? kAccent : kTextDim);
    }
    return image;
}

QImage ColorPanelPicture(int scale) {
    // Swatches fill (1 + 20 c, 1 + 20 r) except that the first column is one pixel wider: the
    // columns x = 21, 41, 61, 81 and the rows y = 21, 41, 61 belong to no swatch.
    QImage image = Opaque({102, 82}, kWindow, scale);
    QPainter painter(&image);
    Frame(painter, QRect(0, 0, 102, 82), QColor(0x8A, 0x90, 0x99));
    constexpr int kLeft[] = {1, 22, 42, 62, 82};
    // kRight and kBottom hold the first pixel past a swatch. A QRect made from two points includes
    // both corners, hence the - 1 below: column 0 covers x = 1 to 20 and column 1 covers x = 22 to
    // 40.
    constexpr int kRight[] = {21, 41, 61, 81, 101};
    constexpr int kTop[] = {1, 22, 42, 62};
    constexpr int kBottom[] = {21, 41, 61, 81};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The colours lie row by row, five to a row: row 2, column 3 is entry 13, pure blue.
            const Rgb c = kGridColors[static_cast<std::size_t>(row * 5 + column)];
            painter.fillRect(QRect(QPoint(kLeft[column], kTop[row]),
                                   QPoint(kRight[column] - 1, kBottom[row] - 1)),
                             QColor(c.red, c.green, c.blue));
        }
    }
    return image;
}

// Paints from back to front: backdrop, side buttons, body, seams, window frames. Then it cuts the
// windows clear and shades the wheel. The cut has to follow all opaque painting, or later strokes
// would fill the windows again, and the shading has to follow the cut, or it would be erased with
// the rest.
QImage MousePicture(int scale) {
    constexpr QSize kSize(190, 323);
    QImage image = Canvas(kSize, QImage::Format_ARGB32_Premultiplied, scale);
    QPainter painter(&image);
    QRadialGradient glow(QPointF(92, 170), 170);
    glow.setColorAt(0.0, QColor(0x1D, 0x21, 0x26));
    glow.setColorAt(1.0, QColor(0x0E, 0x10, 0x12));
    painter.fillRect(QRect(QPoint(), kSize), glow);
    painter.setRenderHint(QPainter::Antialiasing);

    // Body: the wheel and the emblem sit on its centre line.
    const QRectF body(16.5, 10.5, 150, 304);
    // Maps body coordinates, 0 to 100 across and 0 to 200 down, to picture pixels: at(50, 0) is
    // (91.5, 10.5), the top of the body. Values outside the range reach past the body, as the side
    // buttons do with x = -2.
    const auto at = [&body](double x, double y) {
        return QPointF(body.left() + x * body.width() / 100.0,
                       body.top() + y * body.height() / 200.0);
    };
    // The left half mirrors the right with x replaced by 100 - x, for example 78 and 22, or 95 and
    // 5. A change on one side needs its twin on the other to keep the body symmetrical.
    QPainterPath outline;
    outline.moveTo(at(50, 0));
    outline.cubicTo(at(78, 0), at(93, 16), at(95, 52));
    outline.cubicTo(at(97, 88), at(100, 125), at(98, 150));
    outline.cubicTo(at(95, 186), at(77, 200), at(50, 200));
    outline.cubicTo(at(23, 200), at(5, 186), at(2, 150));
    outline.cubicTo(at(0, 125), at(3, 88), at(5, 52));
    outline.cubicTo(at(7, 16), at(22, 0), at(50, 0));
    outline.closeSubpath();

    painter.setPen(QPen(QColor(0x4A, 0x50, 0x58), 1.0));
    painter.setBrush(QColor(0x2A, 0x2E, 0x34));
    // Drawn before the body, whose fill then hides their inner part, so that only a sliver sticks
    // out on the left.
    painter.drawRoundedRect(QRectF(at(-2, 98), at(4, 116)), 2, 2);
    painter.drawRoundedRect(QRectF(at(-2, 120), at(4, 138)), 2, 2);

    QLinearGradient shade(at(0, 0), at(100, 0));
    shade.setColorAt(0.0, QColor(0x15, 0x17, 0x1B));
    shade.setColorAt(0.42, QColor(0x2B, 0x30, 0x37));
    shade.setColorAt(1.0, QColor(0x12, 0x14, 0x17));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(0x4C, 0x53, 0x5C), 1.5));
    painter.drawPath(outline);

    painter.setPen(QPen(QColor(0x07, 0x08, 0x0A), 1.5));
    // The two lines stop at y = 53 and start again at y = 107, the outer edges of the wheel's
    // frame.
    painter.drawLine(QPointF(90.5, 12), QPointF(90.5, 53));
    painter.drawLine(QPointF(90.5, 107), QPointF(90.5, 128));
    QPainterPath seam;
    seam.moveTo(at(4, 72));
    seam.quadTo(at(50, 90), at(96, 72));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(seam);

    // Resolution button behind the wheel.
    painter.setPen(QPen(QColor(0x07, 0x08, 0x0A), 1.0));
    painter.setBrush(QColor(0x33, 0x38, 0x40));
    painter.drawRoundedRect(QRectF(84.5, 113.5, 12, 14), 3, 3);

    // Frames of the two windows the page lights.
    const QRectF wheel(76, 56, 29, 48);
    painter.setPen(QPen(QColor(0x05, 0x06, 0x07), 3.0));
    painter.setBrush(Qt::NoBrush);
    // A 3-pixel pen on a rectangle grown by 1.5 puts the whole stroke outside the window: its
    // inner edge lies on the wheel rectangle, so the cut does not thin the frame.
    painter.drawRoundedRect(wheel.adjusted(-1.5, -1.5, 1.5, 1.5), 8, 8);

    QPainterPath emblem;
    const QPointF logo(61, 192);
    // Offsets from the top left corner of kLogoZone. With them the emblem spans x = 66 to 120 and
    // y = 204 to 253, inside the zone that the page fills with colour; a point outside the zone
    // would open a window with no colour behind it.
    const QPointF emblemPoints[] = {{5, 12},  {59, 12}, {50, 25},   {37.5, 25},
                                    {35, 61}, {29, 61}, {26.5, 25}, {14, 25}};
    emblem.moveTo(logo + emblemPoints[0]);
    for (const QPointF& p : emblemPoints) {
        emblem.lineTo(logo + p);
    }
    emblem.closeSubpath();
    painter.setPen(QPen(QColor(0x05, 0x06, 0x07), 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Here the pen runs along the outline itself, so the cut removes the inner half of the stroke
    // and leaves a frame about 1.5 pixels wide.
    painter.drawPath(emblem);

    // Cut the windows: where they are clear, the zone colours behind the picture show.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clear mode erases wherever the shape covers, whatever the brush colour, but a brush must be
    // set for the inside to count. A pen would widen the windows into their frames.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(wheel, 7, 7);
    painter.drawPath(emblem);

    // The wheel's grip and roundness, half transparent so the colour stays visible.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Lines at y = 59, 63 and so on to 99. Leaving out 79 and 83 keeps the rows between 75 and 87
    // free of lines.
    for (int y = 59; y < 102; y += 4) {
        if (y == 79 || y == 83) {
            continue; // a clear band across the middle shows the pure colour
        }
        painter.fillRect(QRect(79, y, 23, 1), QColor(0, 0, 0, 90));
    }
    for (int i = 0; i < 6; ++i) {
        // The alpha falls from 140 at the rim to 140 - 22 * 5 = 30 six columns in. More than seven
        // steps would make it negative, which is no valid colour.
        const QColor edge(0, 0, 0, 140 - 22 * i);
        painter.fillRect(QRect(76 + i, 57, 1, 46), edge);
        painter.fillRect(QRect(104 - i, 57, 1, 46), edge);
    }
    // Painting has to end before the image is converted. It was painted with premultiplied alpha
    // and is returned with straight alpha.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage SurfacePicture(int level, int scale) {
    constexpr QSize kSize(96, 49);
    QImage image = Opaque(kSize, kWell, scale);
    QPainter painter(&image);
    Frame(painter, QRect(QPoint(), kSize), kWellEdge);
    // The starting colour stands for level 0, which lights no segment and takes its text colour
    // separately. Level 4 gives "40%" in the warning colour, with the segments at x = 8, 16, 24
    // and 32 lit.
    QColor color = kTextOff;
    if (level >= 7) {
        color = kAccent;
    } else if (level >= 4) {
        color = kWarning;
    } else if (level >= 1) {
        color = kDanger;
    }
    DrawText(painter, QRect(4, 3, 88, 27), QString::number(level * 10) + "%", Fonts::Heavy(22),
             level == 0 ? kTextDim : color, Qt::AlignCenter);
    // Ten segments, one per level.
    for (int i = 0; i < 10; ++i) {
        const QRect segment(8 + 8 * i, 34, 7, 8);
        painter.fillRect(segment, i < level ? color : QColor(0x1E, 0x21, 0x26));
    }
    return image;
}

QImage AnalysisPicture(int frame, int scale) {
    QImage image = Opaque({196, 95}, kWell, scale);
    QPainter painter(&image);
    // The surface: a fine grid.
    for (int x = 6; x < 196; x += 12) {
        painter.fillRect(QRect(x, 0, 1, 95), QColor(0x16, 0x19, 0x1C));
    }
    for (int y = 5; y < 95; y += 12) {
        painter.fillRect(QRect(0, y, 196, 1), QColor(0x16, 0x19, 0x1C));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF sensor(98, 50);
    // Three rings around the sensor; the frame lights one of them, so the pictures shown in turn
    // send a wave outwards.
    for (int ring = 1; ring <= 3; ++ring) {
        // Radii of 18, 32 and 46 become ellipses twice as wide as high. The largest reaches 73.6
        // pixels sideways and 36.8 up and down from the sensor, so it still fits the 196 x 95
        // picture.
        const double radius = 14.0 * ring + 4.0;
        const QColor color = ring == frame ? kAccent : QColor(0x3A, 0x44, 0x00);
        painter.setPen(QPen(color, ring == frame ? 2.5 : 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(sensor, radius * 1.6, radius * 0.8);
    }
    // The mouse above it, seen from the top.
    QPainterPath mouse;
    // Filled and drawn after the rings, so it hides the parts of them that run beneath it.
    mouse.addRoundedRect(QRectF(84, 22, 28, 50), 13, 13);
    painter.setPen(QPen(QColor(0x4C, 0x53, 0x5C), 1.5));
    painter.setBrush(QColor(0x24, 0x28, 0x2E));
    painter.drawPath(mouse);
    painter.setPen(QPen(QColor(0x07, 0x08, 0x0A), 1.5));
    painter.drawLine(QPointF(98, 23), QPointF(98, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawEllipse(sensor, 2.5, 2.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawText(painter, QRect(4, 78, 188, 14), "SCANNING", Fonts::Bold(10), kTextDim,
             Qt::AlignRight | Qt::AlignVCenter);
    return image;
}

} // namespace skingen
