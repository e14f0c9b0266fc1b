// The main window: header, page tabs, profile row, the page frame and the bottom buttons.
#include "Skins.h"
#include "Theme.h"
#include "app/MainWindowLayout.h"

#include <QPainterPath>

namespace skingen {

namespace {

using namespace colors;

constexpr QSize kMainSize{800, 600};

// Draws at fixed window coordinates and takes no notice of the rectangle passed in, so moving the
// header in the layout would not move this picture.
void DrawHeader(QPainter& painter, const QRect&) {
    FillVertical(painter, QRect(1, 1, 798, 147), {0x0B, 0x0C, 0x0E}, {0x12, 0x14, 0x17});

    // Slanted bands on the right, the accent one thin.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Fills a parallelogram between rows 20 and 140 whose top edge is 60 pixels right of its
    // bottom edge; x is the bottom left corner. band(470, 90) spans 470..560 at the bottom and
    // 530..620 at the top. The last band reaches 722 + 60 + 18 = 800, the right edge of the
    // window, so there is no room for a larger x or width.
    const auto band = [&painter](int x, int width, const QColor& color) {
        QPainterPath path;
        path.moveTo(x + 60, 20);
        path.lineTo(x + 60 + width, 20);
        path.lineTo(x + width, 140);
        path.lineTo(x, 140);
        path.closeSubpath();
        painter.setBrush(color);
        painter.drawPath(path);
    };
    band(470, 90, {0x17, 0x1A, 0x1E});
    band(575, 60, {0x1B, 0x1E, 0x23});
    band(650, 6, kAccent);
    band(668, 40, {0x1F, 0x23, 0x28});
    band(722, 18, {0x17, 0x1A, 0x1E});
    painter.setRenderHint(QPainter::Antialiasing, false);

    QFont logo = Fonts::Heavy(58);
    logo.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    DrawText(painter, QRect(34, 38, 330, 62), "TORVIK", logo, kAccent,
             Qt::AlignLeft | Qt::AlignVCenter);
    QFont tagline = Fonts::Bold(12);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    DrawText(painter, QRect(38, 104, 330, 16), "OPTICAL GAMING MOUSE", tagline, kTextDim,
             Qt::AlignLeft | Qt::AlignVCenter);
    painter.fillRect(QRect(38, 126, 40, 2), kAccent);
}

void DrawWindowFrame(QPainter& painter, const QRect& r) {
    Frame(painter, r, kPanelEdge);
    // Accent corner brackets.
    const int arm = 14;
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        // QRect::right() is the last column inside, so the + 1 makes a bar end exactly there: with
        // an 800-pixel window right() is 799 and the bar covers 786..799. x and y are where the
        // arms start; their 2-pixel thickness is placed separately, with right() - 1 and bottom()
        // - 1.
        const int x = corner.x() == r.left() ? r.left() : r.right() - arm + 1;
        const int y = corner.y() == r.top() ? r.top() : r.bottom() - arm + 1;
        painter.fillRect(QRect(x, corner.y() == r.top() ? r.top() : r.bottom() - 1, arm, 2),
                         kAccent);
        painter.fillRect(QRect(corner.x() == r.left() ? r.left() : r.right() - 1, y, 2, arm),
                         kAccent);
    }
}

void DrawTabStrip(QPainter& painter, const QRect& r) {
    FillVertical(painter, r, {0x12, 0x14, 0x17}, {0x0E, 0x10, 0x12});
    // bottom() is the last row of the strip, 148 + 38 - 1 = 185, just below the tabs, which end at
    // row 184.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kPanelEdge);
}

// Dividers between the tabs; 514 is the middle of the gap before "Macro Settings". The others
// lie on a tab's first column, so they are drawn over the tabs and stay in every tab state.
void DrawTabDividers(QPainter& painter, const QRect& r) {
    for (const int x : {187, 369, 514, 655}) {
        painter.fillRect(QRect(x, r.top() + 10, 1, r.height() - 20), kPanelEdge);
    }
}

void DrawBottomBar(QPainter& painter, const QRect& r) {
    painter.fillRect(r, QColor(0x0F, 0x11, 0x13));
    // The line takes the bar's first row and comes second, because the fill covers that row too.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), kPanelEdge);
}

} // namespace

Layout MainWindowLayout() {
    Layout layout{.size = kMainSize, .base = kWindow};
    // Header and frame share the outer pixels, and the frame comes after the header in the list.
    // The four rules close a box: 8 + 785 - 1 = 792 and 208 + 351 - 1 = 558 are the column and row
    // of the right and lower ones.
    layout.backdrop = {
        {.kind = Kind::Custom, .rect = {0, 0, 800, 148}, .draw = DrawHeader},
        {.kind = Kind::Label,
         .rect = {14, 6, 130, 13},
         .text = "TORVIK Software",
         .style = TextStyle::Small},
        {.kind = Kind::Label,
         .rect = {150, 6, 60, 13},
         .text = torvik::kVersionCaption,
         .style = TextStyle::SmallRight},
        {.kind = Kind::Custom, .rect = {1, 148, 798, 38}, .draw = DrawTabStrip},
        {.kind = Kind::Rule, .rect = {8, 208, 785, 1}},
        {.kind = Kind::Rule, .rect = {8, 558, 785, 1}},
        {.kind = Kind::Rule, .rect = {8, 208, 1, 351}},
        {.kind = Kind::Rule, .rect = {792, 208, 1, 351}},
        {.kind = Kind::Custom, .rect = {1, 560, 798, 39}, .draw = DrawBottomBar},
        {.kind = Kind::Custom, .rect = {0, 0, 800, 600}, .draw = DrawWindowFrame},
    };
    // The profile row has no gaps, so a changed width means moving the neighbours: the first menu
    // button starts at 9 and is 16 wide, its caption box runs from 25 up to 165, and there the
    // next button starts. The tabs join likewise, except for the gap between 510 and 519.
    layout.controls = {
        {.kind = Kind::Tab, .rect = {65, 150, 122, 35}, .text = torvik::kPageCaptions[0]},
        {.kind = Kind::Tab, .rect = {187, 150, 182, 35}, .text = torvik::kPageCaptions[1]},
        {.kind = Kind::Tab, .rect = {369, 150, 141, 35}, .text = torvik::kPageCaptions[2]},
        {.kind = Kind::Tab, .rect = {519, 150, 136, 35}, .text = torvik::kPageCaptions[3]},
        {.kind = Kind::Tab, .rect = {655, 150, 97, 35}, .text = torvik::kPageCaptions[4]},
        // Profile buttons: the program writes the profile names on them.
        {.kind = Kind::CaptionBox, .rect = {25, 187, 140, 20}},
        {.kind = Kind::CaptionBox, .rect = {182, 187, 139, 20}},
        {.kind = Kind::CaptionBox, .rect = {337, 187, 140, 20}},
        {.kind = Kind::CaptionBox, .rect = {492, 187, 141, 20}},
        {.kind = Kind::CaptionBox, .rect = {649, 187, 142, 20}},
        {.kind = Kind::MenuButton, .rect = {9, 187, 16, 20}},
        {.kind = Kind::MenuButton, .rect = {165, 187, 17, 20}},
        {.kind = Kind::MenuButton, .rect = {321, 187, 16, 20}},
        {.kind = Kind::MenuButton, .rect = {477, 187, 15, 20}},
        {.kind = Kind::MenuButton, .rect = {633, 187, 16, 20}},
        {.kind = Kind::Button, .rect = {38, 563, 89, 24}, .text = torvik::kBottomCaptions[0]},
        {.kind = Kind::Button, .rect = {555, 563, 56, 24}, .text = torvik::kBottomCaptions[1]},
        {.kind = Kind::Button, .rect = {617, 563, 55, 24}, .text = torvik::kBottomCaptions[2]},
        {.kind = Kind::Button, .rect = {678, 563, 54, 24}, .text = torvik::kBottomCaptions[3]},
    };
    // Uses the tab strip's rectangle, from which the dividers take their rows; their columns are
    // fixed.
    layout.overlay = {{.kind = Kind::Custom, .rect = {1, 148, 798, 38}, .draw = DrawTabDividers}};
    return layout;
}

} // namespace skingen
