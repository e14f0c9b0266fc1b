#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// A sheet is described as a table of regions; a few shared painters draw each kind of region in
// the look of the sheet's state. Every sheet of a family comes from the same table, so a control
// cut at its rectangle lines up in every state.
namespace skingen {

// The state order of the skin families: normal, hover, pressed, disabled.
enum class Look { Normal, Hover, Pressed, Disabled };
Look LookOfState(int state);

enum class Kind {
    // Controls, drawn in the look of the state.
    Button,     // push button with its label
    Tab,        // page tab; the pressed look is the selected page
    CaptionBox, // button the program writes its caption on (profile buttons)
    MenuButton, // narrow drop-down button beside a profile button
    Combo,      // drop-down field; the program writes the current choice
    CheckBox,   // square box and its label; the pressed look is the checked box
    Radio,      // round box and its label; the pressed look is the chosen one
    Marker,     // numbered badge pointing at a button of the mouse
    Close,      // a dialog's close cross
    Link,       // underlined web link
    Swatch,     // colour grid button in `color`
    ColorPick,  // button that opens the colour panel
    Gauge,      // surface-quality gauge; the pressed look is its fill
    StepTag,    // resolution step column in `color`; the pressed look is separate X and Y
    StepValue,  // value line shown in separate X and Y mode only (pressed look)
    // Backdrop, the same in every state.
    Panel,       // framed card
    Well,        // sunken field the program writes into
    ValueLine,   // underline for a value the program writes
    SliderTrack, // groove a slider's thumb runs on
    Scale,       // ticks and numbers under a slider
    Label,       // text in one of the text styles
    Rule,        // one-pixel divider, horizontal or vertical by the rectangle's shape
    Custom,      // a drawing of its own (`draw`)
};

enum class TextStyle {
    Heading,    // section title with the accent bar
    Body,       // label, left
    BodyRight,  // label, right-aligned
    Centre,     // label, centred
    Note,       // dim wrapped text
    Message,    // a dialog's wrapped message
    Title,      // a dialog's title bar
    Small,      // fine print, left
    SmallRight, // fine print, right-aligned
};

// Where a slider's thumb centre stands for a value, as the slider controls compute it: the
// thumb's left edge runs from the track's left edge to its right edge minus the thumb width.
struct SliderGeometry {
    int minimum = 0;
    int maximum = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;
    int tickEvery = 0;                           // value step of the small ticks, 0 for none
    std::vector<std::pair<int, QString>> labels; // values with a number under them
};
int ThumbCentre(const QRect& track, const SliderGeometry& slider, int value);

struct Item {
    Kind kind;
    QRect rect;
    QString text = {};
    QColor color = {}; // swatch and step colours; a label's colour when set
    TextStyle style = TextStyle::Body;
    SliderGeometry slider = {};
    std::function<void(QPainter&, const QRect&)> draw = {};
};

struct Layout {
    QSize size;
    QColor base;
    std::vector<Item> backdrop = {}; // in every state, and alone in a background sheet
    std::vector<Item> controls = {}; // in the look of the sheet's state
    // In every state, over the controls: lines on a control's edge that its own pictures keep.
    std::vector<Item> overlay = {};
};

// A blank picture of `size` skin pixels at `scale` device pixels each: painters draw on it in
// the skin's pixels, so every picture is the same drawing at each scale.
QImage Canvas(QSize size, QImage::Format format, int scale);

// The sheet of a state (0..3) as an opaque picture.
QImage RenderSheet(const Layout& layout, int state, int scale = 1);
// The backdrop alone, for the families with a separate background sheet.
QImage RenderBackdrop(const Layout& layout, int scale = 1);
void PaintItem(QPainter& painter, const Item& item, Look look);

// Text that must show whole: the font shrinks (down to 9 pixels) until the ink fits the
// rectangle, and a text that still does not fit is an error, never silently clipped.
// Single lines are centred on their capital height.
void DrawText(QPainter& painter, const QRect& rect, const QString& text, QFont font,
              const QColor& color, Qt::Alignment alignment);
// Wrapped at spaces (and at "\n"), left-aligned, from the top of the rectangle.
void DrawWrapped(QPainter& painter, const QRect& rect, const QString& text, QFont font,
                 const QColor& color);

// Pixel-exact helpers for the single pictures.
void FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom);
void Frame(QPainter& painter, const QRect& rect, const QColor& color);
// A framed box whose corner pixels are left as they were, which reads as a one-pixel rounding.
void Box(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom,
         const QColor& edge);
// A down-pointing caret of the given width (odd), drawn row by row.
void Caret(QPainter& painter, QPoint topCentre, int width, const QColor& color);
QColor Mix(const QColor& a, const QColor& b, double amountOfB);

} // namespace skingen
