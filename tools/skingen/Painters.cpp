/*
 * Turns a Layout into a finished picture. RenderSheet starts from RenderBackdrop, which fills the
 * base colour and paints the backdrop items in the normal look, then adds the controls in the look
 * of one state and finally the overlay. Every item goes through PaintItem, which picks the painter
 * for its kind; these painters share a few helpers for boxes, frames, carets and text. Nothing is
 * stored between calls, but pens, brushes and fonts stay set on the painter, so code that changes
 * hints or clipping saves and restores it. Text that does not fit even at the smallest size throws
 * and ends the rendering.
 */
#include "Painters.h"

#include "Theme.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace skingen {

namespace {

// In pixels. DrawText and DrawWrapped shrink a font one pixel at a time and still try this size
// before they give up.
constexpr int kSmallestText = 9;

using namespace colors;

// Taking a QColor here lets callers pass a braced red, green and blue list directly.
void Fill(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(rect, color);
}

// Colours of a raised control in each look: fill top, fill bottom, edge, label.
struct Tone {
    QColor top;
    QColor bottom;
    QColor edge;
    QColor label;
};

// The normal and hover fills are lighter at the top, as if lit from above. Pressed turns this
// round, so the control looks pushed in, and disabled uses one flat colour. The hover edge is 65
// percent accent and 35 percent grey.
Tone RaisedTone(Look look) {
    switch (look) {
    case Look::Normal:
        return {{0x2A, 0x2E, 0x35}, {0x1B, 0x1E, 0x22}, {0x41, 0x47, 0x50}, kText};
    case Look::Hover:
        return {{0x38, 0x3E, 0x47},
                {0x25, 0x29, 0x2F},
                Mix(kAccent, {0x41, 0x47, 0x50}, 0.35),
                kTextBright};
    case Look::Pressed:
        return {{0x0C, 0x0E, 0x10}, {0x16, 0x19, 0x1D}, kAccent, kAccent};
    case Look::Disabled:
        return {{0x18, 0x1A, 0x1D}, {0x18, 0x1A, 0x1D}, {0x27, 0x2A, 0x2F}, kTextOff};
    }
    return {};
}

// Fields the program writes into look sunken rather than raised.
Tone FieldTone(Look look) {
    switch (look) {
    case Look::Normal:
        return {{0x1C, 0x1F, 0x24}, {0x15, 0x17, 0x1A}, {0x36, 0x3B, 0x42}, kTextDim};
    case Look::Hover:
        return {{0x25, 0x29, 0x2F},
                {0x1B, 0x1E, 0x22},
                Mix(kAccent, {0x36, 0x3B, 0x42}, 0.35),
                kAccent};
    case Look::Pressed:
        return {{0x0B, 0x0C, 0x0E}, {0x11, 0x13, 0x16}, kAccent, kAccent};
    case Look::Disabled:
        return {{0x13, 0x14, 0x17}, {0x13, 0x14, 0x17}, {0x23, 0x26, 0x2A}, kTextOff};
    }
    return {};
}

// Returns the starting font; the drawing functions may make it smaller. The extra spacing of
// headings and titles is absolute, so it stays at one pixel when the size shrinks.
QFont StyleFont(TextStyle style) {
    switch (style) {
    case TextStyle::Heading: {
        QFont font = Fonts::Bold(12);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        return font;
    }
    case TextStyle::Title: {
        QFont font = Fonts::Bold(12);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        return font;
    }
    case TextStyle::Message:
        return Fonts::Regular(14);
    case TextStyle::Small:
    case TextStyle::SmallRight:
        return Fonts::Regular(11);
    case TextStyle::Centre:
        return Fonts::Bold(12);
    case TextStyle::Body:
    case TextStyle::BodyRight:
    case TextStyle::Note:
        return Fonts::Regular(12);
    }
    return Fonts::Regular(12);
}

// Used only for labels that bring no colour of their own. Styles not named here get the ordinary
// text colour.
QColor StyleColor(TextStyle style) {
    switch (style) {
    case TextStyle::Note:
    case TextStyle::Small:
    case TextStyle::SmallRight:
        return kTextDim;
    case TextStyle::Title:
        return kAccent;
    default:
        return kText;
    }
}

void PaintLabel(QPainter& painter, const Item& item) {
    // A default QColor is invalid, so an item that sets no colour falls back to its style. The
    // step captions of the sensor page use this to get their own colours.
    const QColor color = item.color.isValid() ? item.color : StyleColor(item.style);
    const QFont font = StyleFont(item.style);
    switch (item.style) {
    case TextStyle::Heading:
        // The bar is 3 x 10 pixels and centred in height: in a rectangle 18 high it starts 4 rows
        // down. The text begins at 9, which leaves 6 pixels between them.
        Fill(painter,
             QRect(item.rect.left(), item.rect.top() + (item.rect.height() - 10) / 2, 3, 10),
             kAccent);
        DrawText(painter, item.rect.adjusted(9, 0, 0, 0), item.text, font, color,
                 Qt::AlignLeft | Qt::AlignVCenter);
        return;
    case TextStyle::Note:
    case TextStyle::Message:
        // Only these two styles wrap. The others are drawn as a single line that shrinks when it
        // is too long.
        DrawWrapped(painter, item.rect, item.text, font, color);
        return;
    case TextStyle::BodyRight:
    case TextStyle::SmallRight:
        DrawText(painter, item.rect, item.text, font, color, Qt::AlignRight | Qt::AlignVCenter);
        return;
    case TextStyle::Centre:
        DrawText(painter, item.rect, item.text, font, color, Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    case TextStyle::Body:
    case TextStyle::Small:
    case TextStyle::Title:
        DrawText(painter, item.rect, item.text, font, color, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
}

void PaintButton(QPainter& painter, const Item& item, Look look) {
    const Tone tone = RaisedTone(look);
    const QRect r = item.rect;
    Box(painter, r, tone.top, tone.bottom, tone.edge);
    if (look == Look::Pressed) {
        // Inset: a shadow under the top edge, the label one pixel lower.
        Fill(painter, QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), QColor(0, 0, 0));
    } else if (look != Look::Disabled) {
        // One lighter row under the top edge makes the button look raised. A disabled button gets
        // neither this nor the shadow and stays flat.
        Fill(painter, QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), tone.top.lighter(125));
    }
    const int shift = look == Look::Pressed ? 1 : 0;
    // The shift is added to top and bottom alike, so the label moves without losing room: a button
    // 26 high gives its text 22 rows in every look.
    DrawText(painter, r.adjusted(4, 2 + shift, -4, -2 + shift), item.text, Fonts::Bold(13),
             tone.label, Qt::AlignCenter);
}

// The normal and disabled looks paint no background, so whatever is already on the sheet shows
// behind the label.
void PaintTab(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    QColor label = kTextDim;
    switch (look) {
    case Look::Normal:
        break;
    case Look::Hover:
        // The fill stops exactly where the line begins: two rows are left out here for the hover
        // line, and three below for the pressed one.
        FillVertical(painter, r.adjusted(0, 0, 0, -2), {0x22, 0x26, 0x2B}, {0x1A, 0x1D, 0x21});
        Fill(painter, QRect(r.left(), r.bottom() - 1, r.width(), 2), {0x5A, 0x61, 0x6B});
        label = kTextBright;
        break;
    case Look::Pressed:
        FillVertical(painter, r.adjusted(0, 0, 0, -3), {0x1E, 0x22, 0x27}, {0x26, 0x2B, 0x31});
        Fill(painter, QRect(r.left(), r.bottom() - 2, r.width(), 3), kAccent);
        label = kAccent;
        break;
    case Look::Disabled:
        label = kTextOff;
        break;
    }
    // The same three rows are kept free in every look, so the label does not jump when the state
    // changes.
    DrawText(painter, r.adjusted(6, 0, -6, -3), item.text, Fonts::Bold(14), label, Qt::AlignCenter);
}

// Draws the box without any caption. PaintMenuButton uses it too and adds a caret, so a change
// here shows in both kinds.
void PaintCaptionBox(QPainter& painter, const QRect& r, Look look) {
    switch (look) {
    case Look::Normal:
        Box(painter, r, {0x20, 0x23, 0x28}, {0x18, 0x1A, 0x1E}, {0x32, 0x37, 0x3E});
        break;
    case Look::Hover:
        Box(painter, r, {0x2C, 0x31, 0x38}, {0x21, 0x25, 0x2A}, {0x5E, 0x66, 0x71});
        break;
    case Look::Pressed:
        Box(painter, r, {0x0E, 0x10, 0x12}, {0x12, 0x14, 0x17}, Mix(kAccent, kPanelEdge, 0.45));
        // Covers the bottom edge that Box has just drawn, and the row above it, so it has to come
        // second.
        Fill(painter, QRect(r.left() + 1, r.bottom() - 1, r.width() - 2, 2), kAccent);
        break;
    case Look::Disabled: {
        Box(painter, r, {0x10, 0x11, 0x13}, {0x10, 0x11, 0x13}, {0x20, 0x23, 0x27});
        // Sparse diagonal hatching says "switched off" without hiding the grey caption.
        painter.save();
        // The hatching lines start and end outside the box; the clip cuts them off one pixel
        // inside the edge. The restore below removes the clip again, which would otherwise cut off
        // later items.
        painter.setClipRect(r.adjusted(1, 1, -1, -1));
        painter.setPen(QColor(0x19, 0x1B, 0x1E));
        // Starts one box height to the left, because each line leans to the right by that much on
        // its way up; starting at the left edge would leave the upper left corner bare. A box 100
        // wide and 25 high at x = 0 gets lines from -25 to 95.
        for (int x = r.left() - r.height(); x < r.right(); x += 6) {
            painter.drawLine(x, r.bottom(), x + r.height(), r.top());
        }
        painter.restore();
        break;
    }
    }
}

// Text and carets of a control: brighter on hover, the accent when pressed, grey when disabled.
QColor LookColor(Look look, const QColor& normal) {
    switch (look) {
    case Look::Normal:
        return normal;
    case Look::Hover:
        return kTextBright;
    case Look::Pressed:
        return kAccent;
    case Look::Disabled:
        return kTextOff;
    }
    // Reached only by a value that matches none of the cases.
    return normal;
}

void PaintMenuButton(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    PaintCaptionBox(painter, r, look);
    // A caret 7 wide has 4 rows (7, 5, 3 and 1 pixels), hence the 4 in the vertical centring.
    Caret(painter, QPoint(r.left() + (r.width() - 1) / 2, r.top() + (r.height() - 4) / 2), 7,
          LookColor(look, kTextDim));
}

void PaintCombo(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    const Tone tone = FieldTone(look);
    Box(painter, r, tone.top, tone.bottom, tone.edge);
    // The arrow zone depends on the width: the function combos, 182 wide, get 24 pixels, and the
    // 54-pixel combo of the sensor page gets 15. A combo with left 57 and width 182 has its last
    // column at 238, so the divider stands at 214.
    const int zone = r.width() >= 90 ? 24 : 15;
    const int split = r.right() - zone;
    Fill(painter, QRect(split, r.top() + 4, 1, r.height() - 8),
         look == Look::Pressed ? kAccentDim : tone.edge);
    // Goes with the zone: 9 pixels in the wide one, 7 in the narrow one. Both are odd, so the
    // caret ends in a single pixel.
    const int caretWidth = zone >= 20 ? 9 : 7;
    Caret(painter,
          QPoint(split + (r.right() - split) / 2 + 1, r.top() + (r.height() - caretWidth / 2) / 2),
          caretWidth, LookColor(look, kTextDim));
}

// Draws just the square of a check box; the pressed look is the ticked one. The box should be
// square, since the mark takes its scale from the width alone.
void Indicator(QPainter& painter, const QRect& box, Look look) {
    switch (look) {
    case Look::Normal:
        Box(painter, box, {0x0C, 0x0D, 0x10}, {0x14, 0x16, 0x19}, {0x55, 0x5B, 0x64});
        break;
    case Look::Hover:
        Box(painter, box, {0x14, 0x16, 0x19}, {0x1C, 0x1F, 0x23}, kAccent);
        break;
    case Look::Pressed: {
        Box(painter, box, kAccent, kAccent.darker(115), kAccent);
        // The check mark, smoothed: it is the one diagonal shape of the box.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(kWindow, 2.0);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const QPointF o = box.topLeft();
        // The mark is laid out for a box of 14 pixels and scaled from there: at 14 its corner is
        // at (6, 9.5), at 7 it would be at (3, 4.75).
        const double s = box.width() / 14.0;
        QPainterPath mark;
        mark.moveTo(o + QPointF(3.5 * s, 7.0 * s));
        mark.lineTo(o + QPointF(6.0 * s, 9.5 * s));
        mark.lineTo(o + QPointF(10.5 * s, 4.5 * s));
        painter.drawPath(mark);
        painter.restore();
        break;
    }
    case Look::Disabled:
        Box(painter, box, {0x12, 0x13, 0x15}, {0x12, 0x13, 0x15}, {0x2A, 0x2D, 0x32});
        break;
    }
}

void PaintCheckBox(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    // Leaves at least one row free above and below: a rectangle 22 high gives the full 14, one of
    // 15 gives 13.
    const int size = std::min(14, r.height() - 2);
    // Without a caption the square is centred instead of standing at the left, and the function
    // returns before DrawText, which cannot place an empty text.
    if (item.text.isEmpty()) {
        Indicator(
            painter,
            QRect(r.left() + (r.width() - size) / 2, r.top() + (r.height() - size) / 2, size, size),
            look);
        return;
    }
    Indicator(painter, QRect(r.left() + 2, r.top() + (r.height() - size) / 2, size, size), look);
    // Pressed means ticked here, so the caption turns bright instead of taking the accent that
    // LookColor would give.
    const QColor label = look == Look::Pressed ? kTextBright : LookColor(look, kText);
    // The text starts after a margin of 2, the square and a gap of 6, which is 22 pixels for a
    // square of 14.
    DrawText(painter, r.adjusted(size + 8, 0, -1, 0), item.text, Fonts::Regular(13), label,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintRadio(QPainter& painter, const Item& item, Look look) {
    // Choices are rows 20 pixels high; a taller rectangle keeps its row at the bottom, where the
    // next choice follows.
    const QRect r =
        item.rect.height() > 24 ? item.rect.adjusted(0, item.rect.height() - 20, 0, 0) : item.rect;
    // The halves put the outline on pixel centres. In a row 19 high the ring begins 3.5 pixels
    // down.
    const QRectF ring(r.left() + 2.5, r.top() + (r.height() - 13) / 2 + 0.5, 12, 12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor edge = QColor(0x55, 0x5B, 0x64);
    if (look == Look::Hover || look == Look::Pressed) {
        edge = kAccent;
    } else if (look == Look::Disabled) {
        edge = QColor(0x2A, 0x2D, 0x32);
    }
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(look == Look::Hover ? QColor(0x1C, 0x1F, 0x23) : QColor(0x0C, 0x0D, 0x10));
    painter.drawEllipse(ring);
    if (look == Look::Pressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        // Three pixels off each side of the 12-pixel ring leave a dot 6 pixels across.
        painter.drawEllipse(ring.adjusted(3, 3, -3, -3));
    }
    painter.restore();
    DrawText(painter, r.adjusted(21, 0, -1, 0), item.text, Fonts::Regular(13),
             LookColor(look, kText), Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintMarker(QPainter& painter, const Item& item, Look look) {
    // The inset keeps the antialiased outline fully inside the item: a marker of 24 x 22 gets a
    // badge of 21 x 19.
    const QRectF badge = QRectF(item.rect).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor fill{0x17, 0x1A, 0x1E};
    QColor edge = kAccentDim;
    QColor digit = kAccent;
    if (look == Look::Hover) {
        fill = kAccent;
        edge = kAccent;
        digit = kWindow;
    } else if (look == Look::Pressed) {
        fill = QColor(0x4A, 0x56, 0x00);
        edge = kAccent;
        digit = kTextBright;
    } else if (look == Look::Disabled) {
        fill = QColor(0x14, 0x15, 0x18);
        edge = QColor(0x2A, 0x2D, 0x32);
        digit = kTextOff;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(badge, 4, 4);
    painter.restore();
    const int shift = look == Look::Pressed ? 1 : 0;
    // Pressed moves the digit down one pixel, as on the buttons, while the badge itself stays
    // where it is.
    DrawText(painter, item.rect.adjusted(1, 1 + shift, -1, -1 + shift), item.text, Fonts::Heavy(13),
             digit, Qt::AlignCenter);
}

void PaintClose(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    QColor cross = kTextDim;
    switch (look) {
    case Look::Normal:
        Fill(painter, r, kPanel);
        break;
    case Look::Hover:
        Fill(painter, r, kDanger);
        cross = kTextBright;
        break;
    case Look::Pressed:
        Fill(painter, r, kDanger.darker(150));
        // A dark top row gives the pressed look its sunken effect, so it must follow the fill. The
        // cross moves down one pixel as well.
        Fill(painter, QRect(r.left(), r.top(), r.width(), 1), QColor(0, 0, 0));
        cross = kTextBright;
        break;
    case Look::Disabled:
        Fill(painter, r, kPanel);
        cross = kTextOff;
        break;
    }
    // Two pixel-stepped diagonals, two pixels thick: sharp at any size.
    const int size = 8;
    const int shift = look == Look::Pressed ? 1 : 0;
    const int left = r.left() + (r.width() - size) / 2;
    const int top = r.top() + (r.height() - size) / 2 + shift;
    // Row i paints columns i and i + 1 and, mirrored, 7 - i and 8 - i, so the cross is 9 wide and
    // 8 high. Row 0 fills columns 0, 1, 7 and 8; in rows 3 and 4 the diagonals meet on columns 3
    // to 5.
    for (int i = 0; i < size; ++i) {
        Fill(painter, QRect(left + i, top + i, 1, 1), cross);
        Fill(painter, QRect(left + i + 1, top + i, 1, 1), cross);
        Fill(painter, QRect(left + size - 1 - i, top + i, 1, 1), cross);
        Fill(painter, QRect(left + size - i, top + i, 1, 1), cross);
    }
}

void PaintLink(QPainter& painter, const Item& item, Look look) {
    QColor color = kAccent;
    if (look == Look::Hover) {
        color = kTextBright;
    } else if (look == Look::Pressed) {
        color = kAccentDim;
    } else if (look == Look::Disabled) {
        color = kTextOff;
    }
    const QRect r = item.rect;
    const QFont font = Fonts::Bold(13);
    // The last two rows are kept from the text, so the underline in the bottom row does not touch
    // it.
    DrawText(painter, r.adjusted(0, 0, 0, -2), item.text, font, color,
             Qt::AlignLeft | Qt::AlignVCenter);
    // The underline follows the caption's advance at 13 pixels and is cut at the width of the
    // rectangle.
    const int width = QFontMetrics(font).horizontalAdvance(item.text);
    Fill(painter, QRect(r.left(), r.bottom(), std::min(width, r.width()), 1), color);
}

// The looks differ in the rings around the colour. Two one-pixel rings leave 18 x 18 of a 22-pixel
// swatch; the pressed look has a two-pixel accent ring and a gap, which leaves 16 x 16.
void PaintSwatch(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    switch (look) {
    case Look::Normal:
        Frame(painter, r, {0x3A, 0x3F, 0x47});
        Frame(painter, r.adjusted(1, 1, -1, -1), kWindow);
        Fill(painter, r.adjusted(2, 2, -2, -2), item.color);
        break;
    case Look::Hover:
        Frame(painter, r, kTextBright);
        Frame(painter, r.adjusted(1, 1, -1, -1), kWindow);
        Fill(painter, r.adjusted(2, 2, -2, -2), item.color.lighter(108));
        break;
    case Look::Pressed:
        Frame(painter, r, kAccent);
        Frame(painter, r.adjusted(1, 1, -1, -1), kAccent);
        Frame(painter, r.adjusted(2, 2, -2, -2), kWindow);
        Fill(painter, r.adjusted(3, 3, -3, -3), item.color);
        break;
    case Look::Disabled:
        Frame(painter, r, {0x24, 0x27, 0x2B});
        Frame(painter, r.adjusted(1, 1, -1, -1), kWindow);
        // Three quarters grey keep a trace of the colour: pure red (255, 0, 0) becomes (86, 24,
        // 27).
        Fill(painter, r.adjusted(2, 2, -2, -2), Mix(item.color, {0x1E, 0x20, 0x24}, 0.75));
        break;
    }
}

void PaintColorPick(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    const Tone tone = FieldTone(look);
    Box(painter, r, tone.top, tone.bottom,
        look == Look::Hover ? kTextBright : (look == Look::Pressed ? kAccent : tone.edge));
    const QRect inner = r.adjusted(3, 3, -3, -3);
    // The right and lower quarters take what the division leaves over, so no gap appears at odd
    // sizes. A rectangle of 17 x 16 has an inside of 11 x 10, split into 5 and 6 across and 5 and
    // 5 down.
    const int halfWidth = inner.width() / 2;
    const int halfHeight = inner.height() / 2;
    const bool off = look == Look::Disabled;
    const auto shade = [off](const QColor& c) {
        // Fades the four fixed colours by the same mix as a disabled swatch.
        return off ? Mix(c, {0x1E, 0x20, 0x24}, 0.75) : c;
    };
    Fill(painter, QRect(inner.left(), inner.top(), halfWidth, halfHeight), shade({255, 40, 40}));
    Fill(painter,
         QRect(inner.left() + halfWidth, inner.top(), inner.width() - halfWidth, halfHeight),
         shade({255, 220, 0}));
    Fill(painter,
         QRect(inner.left(), inner.top() + halfHeight, halfWidth, inner.height() - halfHeight),
         shade({40, 120, 255}));
    Fill(painter,
         QRect(inner.left() + halfWidth, inner.top() + halfHeight, inner.width() - halfWidth,
               inner.height() - halfHeight),
         shade({40, 230, 90}));
}

void PaintGauge(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    // Pressed is the full gauge, and every other look is the empty one.
    if (look != Look::Pressed) {
        Fill(painter, r, kWell);
        // Level lines where the fill stops for each level (the gauge fills whole rows).
        for (int level = 1; level < 10; ++level) {
            // The division drops the remainder, so the lines are not all equally far apart: a
            // height of 107 gives 10 rows for level 1, 21 for level 2 and 32 for level 3.
            // DrawGaugeScale uses the same formula for its ticks; change both together.
            const int filled = r.height() * level / 10;
            Fill(painter, QRect(r.left() + 3, r.bottom() + 1 - filled, r.width() - 6, 1),
                 {0x1E, 0x21, 0x26});
        }
        return;
    }
    // The fill is drawn from its top rows upward from the gauge's bottom, so every row below
    // the bright top edge is the same: the bar looks right at any level.
    QLinearGradient across(r.left(), 0, r.right(), 0);
    across.setColorAt(0.0, QColor(0x2C, 0x34, 0x00));
    across.setColorAt(0.5, QColor(0x9F, 0xB8, 0x00));
    across.setColorAt(1.0, QColor(0x2C, 0x34, 0x00));
    painter.fillRect(r, across);
    // Thin dark columns read as a lit meter; being the same in every row they do not depend on
    // how high the fill is drawn.
    for (int x = r.left() + 4; x < r.right() - 3; x += 8) {
        Fill(painter, QRect(x, r.top(), 1, r.height()), QColor(0x1A, 0x1F, 0x00));
    }
    // Drawn last, over the gradient and the columns: the two bright rows are the top edge of the
    // bar at any level.
    Fill(painter, QRect(r.left(), r.top(), r.width(), 2), kAccent);
}

void PaintStepTag(QPainter& painter, const Item& item, Look look) {
    const QRect r = item.rect;
    // The two value rows of the step column: X on top (separate mode), Y or both below.
    const QRect upper(r.left() + 5, r.top() + 7, r.width() - 5, 21);
    const QRect lower(r.left() + 5, r.top() + 38, r.width() - 5, 20);
    // The coloured stripe reaches from the top of the upper row to the bottom of the lower one,
    // rows 7 to 57, in every look.
    Fill(painter, QRect(r.left(), r.top() + 7, 3, 51), item.color);
    const QFont font = Fonts::Heavy(13);
    // Pressed stands for separate X and Y values. The other looks name only the lower row and
    // leave the upper one as the backdrop has it.
    if (look == Look::Pressed) {
        DrawText(painter, upper, "X", font, item.color, Qt::AlignCenter);
        DrawText(painter, lower, "Y", font, item.color, Qt::AlignCenter);
    } else {
        DrawText(painter, lower, "XY", font, item.color, Qt::AlignCenter);
    }
}

// Paints just the bottom row of the rectangle; the space above stays free for the value.
void PaintValueLine(QPainter& painter, const QRect& r) {
    Fill(painter, QRect(r.left(), r.bottom(), r.width(), 1), {0x45, 0x4B, 0x54});
}

void PaintSliderTrack(QPainter& painter, const Item& item) {
    const QRect r = item.rect;
    const SliderGeometry& s = item.slider;
    // The groove runs under the thumb's centre line, a little past the end positions.
    const int left = r.left() + s.thumbWidth / 2 - 4;
    const int right = r.right() - s.thumbWidth / 2 + 4;
    // Taken from the thumb's height, not the track's, so tracks 18 and 20 pixels high have their
    // groove at the same depth.
    const int top = r.top() + s.thumbHeight / 2 - 2;
    Box(painter, QRect(left, top, right - left + 1, 4), {0x05, 0x06, 0x07}, {0x05, 0x06, 0x07},
        {0x4A, 0x50, 0x59});
    // Lightens the upper of the two rows inside the edge, which gives the groove some depth.
    Fill(painter, QRect(left + 1, top + 1, right - left - 1, 1), {0x26, 0x2A, 0x30});
}

void PaintScale(QPainter& painter, const Item& item) {
    const QRect r = item.rect;
    const SliderGeometry& s = item.slider;
    const int top = r.bottom() + 2;
    // The check also keeps the division below from dividing by zero. The first tick is the minimum
    // rounded up to a multiple: for 50 and a step of 1000, (50 + 999) / 1000 * 1000 = 1000. The
    // rounding holds for ranges that begin at zero or above.
    if (s.tickEvery > 0) {
        // Ticks on round values: the multiples of the tick step inside the range.
        const int first = (s.minimum + s.tickEvery - 1) / s.tickEvery * s.tickEvery;
        for (int v = first; v <= s.maximum; v += s.tickEvery) {
            Fill(painter, QRect(ThumbCentre(r, s, v) - 1, top, 2, 2), {0x3E, 0x44, 0x4C});
        }
    }
    const QFont font = Fonts::Regular(11);
    const QFontMetrics metrics(font);
    for (const auto& [value, text] : s.labels) {
        const int centre = ThumbCentre(r, s, value);
        // Painted after the ticks and twice as high, so a labelled value that is also a tick shows
        // the longer mark.
        Fill(painter, QRect(centre - 1, top, 2, 4), kTextDim);
        const int width = metrics.horizontalAdvance(text) + 4;
        // A number at the end of a long track keeps inside the sheet (its width in the skin's
        // pixels, whatever the scale it is drawn at).
        const QPaintDevice& sheet = *painter.device();
        const int sheetWidth = qRound(sheet.width() / sheet.devicePixelRatio());
        // The number is centred under its mark and then pushed back inside the sheet if needed. It
        // must not be wider than the sheet, since std::clamp needs its lower limit below or equal
        // to the upper one.
        const int left = std::clamp(centre - width / 2, 0, sheetWidth - width);
        DrawText(painter, QRect(left, top + 5, width, 13), text, font, kTextDim, Qt::AlignCenter);
    }
}

} // namespace

// Any number other than 1, 2 or 3 gives the normal look, so 0 and unexpected values need no check
// by the caller.
Look LookOfState(int state) {
    switch (state) {
    case 1:
        return Look::Hover;
    case 2:
        return Look::Pressed;
    case 3:
        return Look::Disabled;
    default:
        return Look::Normal;
    }
}

// The one place where a value becomes an x position; tracks and scales depend on it. With a thumb
// 10 wide on a track of 201, the middle value gives 191 * 0.5 = 95.5, cut to 95, plus 5, so 100
// from the left edge. The maximum and minimum must differ, because their difference is the
// divisor.
int ThumbCentre(const QRect& track, const SliderGeometry& slider, int value) {
    // Single precision and truncation, as the sliders place their thumbs.
    const float ratio = static_cast<float>(value - slider.minimum) /
                        static_cast<float>(slider.maximum - slider.minimum);
    const int offset =
        static_cast<int>(static_cast<float>(track.width() - slider.thumbWidth) * ratio);
    return track.left() + offset + slider.thumbWidth / 2;
}

// An amount of 0 gives a and 1 gives b. Channels are rounded to the nearest whole number: from 32
// to 64 at 0.35 is 43.2, so 43. Alpha is not carried over, and the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double amountOfB) {
    const auto blend = [amountOfB](int x, int y) {
        return static_cast<int>(std::lround(x + (y - x) * amountOfB));
    };
    return QColor(blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue()));
}

void FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom) {
    // One solid colour per row keeps every row exact, whatever the gradient code would dither.
    const int rows = rect.height();
    for (int row = 0; row < rows; ++row) {
        // Dividing by rows - 1 makes the last row exactly the bottom colour: five rows get 0,
        // 0.25, 0.5, 0.75 and 1. A single row takes the top colour, which avoids a division by
        // zero, and an empty rectangle draws nothing.
        const double t = rows > 1 ? static_cast<double>(row) / (rows - 1) : 0.0;
        painter.fillRect(QRect(rect.left(), rect.top() + row, rect.width(), 1),
                         Mix(top, bottom, t));
    }
}

// Unlike Box, this fills the corner pixels as well and leaves the inside alone, so callers can
// nest frames by shrinking the rectangle one pixel at a time.
void Frame(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

// The four corner pixels are left untouched, so the backdrop shows through and the corners look
// slightly rounded. Fill and edges do not overlap, so their order does not matter.
void Box(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom,
         const QColor& edge) {
    FillVertical(painter, rect.adjusted(1, 1, -1, -1), top, bottom);
    painter.fillRect(QRect(rect.left() + 1, rect.top(), rect.width() - 2, 1), edge);
    painter.fillRect(QRect(rect.left() + 1, rect.bottom(), rect.width() - 2, 1), edge);
    painter.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), edge);
    painter.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), edge);
}

// A triangle pointing down, each row two pixels narrower than the one above: a width of 9 gives
// rows of 9, 7, 5, 3 and 1. Odd widths are even about the given centre.
void Caret(QPainter& painter, QPoint topCentre, int width, const QColor& color) {
    for (int row = 0; width - 2 * row > 0; ++row) {
        const int rowWidth = width - 2 * row;
        painter.fillRect(QRect(topCentre.x() - rowWidth / 2, topCentre.y() + row, rowWidth, 1),
                         color);
    }
}

// Tries the font at its own size and then one pixel smaller each time, until the ink lies inside
// the rectangle. The font is a copy, so the caller's stays as it was, and it must carry a pixel
// size. Of the alignment only the horizontal part is read; the vertical place is always the
// middle. An empty text never passes the fit test, because its ink is a null rectangle, so callers
// have to leave it out.
void DrawText(QPainter& painter, const QRect& rect, const QString& text, QFont font,
              const QColor& color, Qt::Alignment alignment) {
    for (int size = font.pixelSize();; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        // Left-aligned lines share their pen origin, so lists line up; a glyph reaching left of
        // its origin moves the line just enough. Centred and right-aligned lines are placed by
        // their ink.
        const QRect tight = metrics.tightBoundingRect(text);
        // The pen origin is the left edge unless the first glyph reaches over it: with ink
        // starting at -2 the line moves 2 pixels to the right.
        int x = rect.left() + std::max(0, -tight.left());
        if (alignment & Qt::AlignRight) {
            x = rect.right() - tight.right();
        } else if (alignment & Qt::AlignHCenter) {
            x = rect.left() + (rect.width() - tight.width()) / 2 - tight.left();
        }
        // Centres the height of the capitals, not the ink, so captions with and without descenders
        // share a baseline. In 18 rows with capitals 9 high it lies 13 below the top.
        int baseline = rect.top() + (rect.height() + metrics.capHeight()) / 2;
        QRect ink = tight.translated(x, baseline);
        // Descenders or tall ascenders: move the line just inside, when its ink can fit.
        if (ink.height() <= rect.height()) {
            int move = 0;
            if (ink.bottom() > rect.bottom()) {
                move = rect.bottom() - ink.bottom();
            } else if (ink.top() < rect.top()) {
                move = rect.top() - ink.top();
            }
            baseline += move;
            ink.translate(0, move);
        }
        if (rect.contains(ink)) {
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(x, baseline, text);
            return;
        }
        // Tested after the attempt, so the smallest size gets its chance. The message gives the
        // ink at that size beside the room available, which shows how much a caption or its
        // rectangle has to change.
        if (size <= kSmallestText) {
            throw std::runtime_error(
                QString("text \"%1\" needs %2 x %3 pixels, its place at (%4, %5) is %6 x %7")
                    .arg(text)
                    .arg(ink.width())
                    .arg(ink.height())
                    .arg(rect.left())
                    .arg(rect.top())
                    .arg(rect.width())
                    .arg(rect.height())
                    .toStdString());
        }
    }
}

// Fills each line with words as long as the advance width allows and starts a new paragraph at
// every line feed. Runs of spaces count as one. When the result does not fit, everything is broken
// again at the next smaller size, since the breaks change with it.
void DrawWrapped(QPainter& painter, const QRect& rect, const QString& text, QFont font,
                 const QColor& color) {
    for (int size = font.pixelSize();; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        QStringList lines;
        bool wordTooWide = false;
        for (const QString& paragraph : text.split('\n')) {
            QString line;
            for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
                const QString candidate = line.isEmpty() ? word : line + ' ' + word;
                if (metrics.horizontalAdvance(candidate) <= rect.width()) {
                    line = candidate;
                    continue;
                }
                if (line.isEmpty()) {
                    wordTooWide = true;
                    line = word;
                } else {
                    lines << line;
                    line = word;
                }
            }
            // Stores the last line of the paragraph, which the word loop has not added yet. An
            // empty paragraph adds an empty line, so a doubled line feed leaves a blank one.
            lines << line;
        }
        const int lineHeight = metrics.height() + 2;
        // The two pixels between lines are not needed after the last one: three lines of a font 15
        // high take 3 * 17 - 2 = 49.
        const int height = static_cast<int>(lines.size()) * lineHeight - 2;
        if (!wordTooWide && height <= rect.height()) {
            painter.setFont(font);
            painter.setPen(color);
            // Text starts at the top of the rectangle, one ascent down to the first baseline;
            // spare room stays below.
            int baseline = rect.top() + metrics.ascent();
            for (const QString& line : lines) {
                painter.drawText(rect.left(), baseline, line);
                baseline += lineHeight;
            }
            return;
        }
        if (size <= kSmallestText) {
            throw std::runtime_error("text does not fit its place: \"" + text.toStdString() + "\"");
        }
    }
}

// The look reaches only the kinds that are controls. Panels, wells, lines, tracks, scales, labels,
// rules and custom drawings come out the same in every state.
void PaintItem(QPainter& painter, const Item& item, Look look) {
    switch (item.kind) {
    case Kind::Button:
        PaintButton(painter, item, look);
        return;
    case Kind::Tab:
        PaintTab(painter, item, look);
        return;
    case Kind::CaptionBox:
        PaintCaptionBox(painter, item.rect, look);
        return;
    case Kind::MenuButton:
        PaintMenuButton(painter, item, look);
        return;
    case Kind::Combo:
        PaintCombo(painter, item, look);
        return;
    case Kind::CheckBox:
        PaintCheckBox(painter, item, look);
        return;
    case Kind::Radio:
        PaintRadio(painter, item, look);
        return;
    case Kind::Marker:
        PaintMarker(painter, item, look);
        return;
    case Kind::Close:
        PaintClose(painter, item, look);
        return;
    case Kind::Link:
        PaintLink(painter, item, look);
        return;
    case Kind::Swatch:
        PaintSwatch(painter, item, look);
        return;
    case Kind::ColorPick:
        PaintColorPick(painter, item, look);
        return;
    case Kind::Gauge:
        PaintGauge(painter, item, look);
        return;
    case Kind::StepTag:
        PaintStepTag(painter, item, look);
        return;
    case Kind::StepValue:
        // The line under the upper value shows only in the pressed look; the other looks paint
        // nothing and leave the backdrop.
        if (look == Look::Pressed) {
            PaintValueLine(painter, item.rect);
        }
        return;
    case Kind::Panel:
        Box(painter, item.rect, kPanel, kPanel, kPanelEdge);
        return;
    case Kind::Well:
        Fill(painter, item.rect.adjusted(1, 1, -1, -1), kWell);
        Frame(painter, item.rect, kWellEdge);
        return;
    case Kind::ValueLine:
        PaintValueLine(painter, item.rect);
        return;
    case Kind::SliderTrack:
        PaintSliderTrack(painter, item);
        return;
    case Kind::Scale:
        PaintScale(painter, item);
        return;
    case Kind::Label:
        PaintLabel(painter, item);
        return;
    case Kind::Rule:
        Fill(painter, item.rect, item.color.isValid() ? item.color : kPanelEdge);
        return;
    case Kind::Custom:
        painter.save();
        // Called without a check, so every Custom item has to bring its draw function. The save
        // and restore around it let that function change pens, hints or clipping freely.
        item.draw(painter, item.rect);
        painter.restore();
        return;
    }
}

// Creates the picture in device pixels but lets the painter keep working in skin pixels: 783 x 349
// at scale 2 becomes 1566 x 698. A new QImage is not cleared, so it has to be filled before
// anything is drawn on it.
QImage Canvas(QSize size, QImage::Format format, int scale) {
    QImage picture(size * scale, format);
    picture.setDevicePixelRatio(scale);
    return picture;
}

QImage RenderBackdrop(const Layout& layout, int scale) {
    QImage sheet = Canvas(layout.size, QImage::Format_RGB32, scale);
    sheet.fill(layout.base);
    QPainter painter(&sheet);
    // Items are painted in list order, so a later one covers an earlier one where they overlap.
    for (const Item& item : layout.backdrop) {
        PaintItem(painter, item, Look::Normal);
    }
    return sheet;
}

QImage RenderSheet(const Layout& layout, int state, int scale) {
    // Each state starts from a freshly painted backdrop, so nothing of another state's controls is
    // left and the sheets differ only where the controls do.
    QImage sheet = RenderBackdrop(layout, scale);
    QPainter painter(&sheet);
    // One look serves the whole sheet: state 2, for example, shows every control pressed at once.
    const Look look = LookOfState(state);
    for (const Item& item : layout.controls) {
        PaintItem(painter, item, look);
    }
    // Comes after the controls so that it lies on top of them, and it looks the same in every
    // state.
    for (const Item& item : layout.overlay) {
        PaintItem(painter, item, Look::Normal);
    }
    return sheet;
}

} // namespace skingen
