// The small dialogs: rename, firmware out of date, automatic switching, and the pictured pop-ups.
// Their wording is part of the pictures; the dialogs only write the countdown and the captured key
// name.
#include "Skins.h"
#include "Theme.h"
#include "app/dialogs/SmallDialogTexts.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "pages/popup/PopupTexts.h"

#include <QPainterPath>
#include <stdexcept>

namespace skingen {

namespace {

using namespace colors;
using torvik::SkinFamily;

// Builds layout tables for the small dialogs: rectangles, texts and drawing callbacks that other
// code renders into sheets, so almost nothing is painted here directly. Each builder splits its
// items between the backdrop, the same in every state, and the controls, redrawn per state.
// DialogFrame comes first in each backdrop because it fills the whole sheet and the later items
// have to land on top of it. Popup supplies the shared frame, icon and message, and PopupLayout
// adds the controls and extras for the family it is given. The painting code is in lambdas stored
// in Custom items, which run only when a sheet is rendered.
enum class Icon { Warning, Question, Scan, Done, Key };

// Dialog base: dark body, accent-tinted frame, a title bar as high as the close button.
Item DialogFrame(QSize size, int titleHeight, const QString& title) {
    // The draw callback gets only the painter and the rectangle, so it captures the title height
    // and text by value; it runs after this function has returned.
    return {.kind = Kind::Custom,
            .rect = {QPoint(0, 0), size},
            .text = title,
            .draw = [titleHeight, title](QPainter& painter, const QRect& r) {
                // The body gradient starts on row titleHeight, which the edge line then covers.
                // With a title height of 23, the title band fills rows 1 to 22, the line is row 23
                // and the visible gradient begins at row 24. These fills use fixed coordinates, so
                // the item's rectangle has to start at (0, 0), as it does above.
                FillVertical(painter, r.adjusted(1, titleHeight, -1, -1), {0x15, 0x17, 0x1A},
                             {0x0E, 0x10, 0x12});
                painter.fillRect(QRect(1, 1, r.width() - 2, titleHeight - 1), kPanel);
                painter.fillRect(QRect(1, titleHeight, r.width() - 2, 1), kPanelEdge);
                painter.fillRect(QRect(1, 1, 3, titleHeight - 1), kAccent);
                Frame(painter, r, Mix(kAccent, kPanelEdge, 0.7));
                QFont font = Fonts::Bold(12);
                font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
                // The text starts at 12, clear of the accent bar, and ends 48 pixels short of the
                // right edge, which leaves room for a close cross up to 27 pixels wide.
                DrawText(painter, QRect(12, 1, r.width() - 60, titleHeight - 1), title, font, kText,
                         Qt::AlignLeft | Qt::AlignVCenter);
            }};
}

// Draws in two passes. The warning triangle stands alone and returns from the first switch; the
// other icons share a ringed disc, and the second switch adds their symbol. All offsets are from
// the centre and fixed, so a different rectangle moves the icon but does not scale it. The disc
// with half its pen reaches 19.25 pixels out, which fits the 44 pixel boxes used here.
void DrawIcon(QPainter& painter, const QRect& r, Icon icon) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Converting to QRectF first gives the true centre of an even-sized box: {18, 40, 44, 44}
    // gives (40, 62), whereas the integer QRect centre would be (39, 61).
    const QPointF c = QRectF(r).center();
    switch (icon) {
    case Icon::Warning: {
        QPainterPath triangle;
        triangle.moveTo(c + QPointF(0, -17));
        triangle.lineTo(c + QPointF(19, 16));
        triangle.lineTo(c + QPointF(-19, 16));
        triangle.closeSubpath();
        painter.setPen(QPen(kWarning, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kWarning);
        painter.drawPath(triangle);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The box runs from 8 above the centre to 16 below it, so the mark sits low, where the
        // triangle is wide enough to hold it.
        DrawText(painter, QRect(int(c.x()) - 10, int(c.y()) - 8, 20, 24), "!", Fonts::Heavy(22),
                 kWindow, Qt::AlignCenter);
        return;
    }
    case Icon::Question:
    case Icon::Done:
    case Icon::Scan:
    case Icon::Key:
        break;
    }
    painter.setPen(QPen(kAccent, 2.5));
    painter.setBrush(QColor(0x17, 0x1A, 0x1E));
    painter.drawEllipse(c, 18, 18);
    switch (icon) {
    case Icon::Question:
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawText(painter, QRect(int(c.x()) - 14, int(c.y()) - 14, 28, 28), "?", Fonts::Heavy(24),
                 kAccent, Qt::AlignCenter);
        return;
    case Icon::Done: {
        QPainterPath tick;
        tick.moveTo(c + QPointF(-9, 0));
        tick.lineTo(c + QPointF(-3, 7));
        tick.lineTo(c + QPointF(9, -7));
        // Replaces the ring's pen, and the brush is cleared as well because drawPath would
        // otherwise fill the open tick as if it were a closed shape.
        painter.setPen(QPen(kAccent, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        return;
    }
    case Icon::Scan:
        painter.setPen(QPen(kAccent, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c, 10, 10);
        painter.setBrush(kAccent);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(c, 4, 4);
        return;
    case Icon::Key:
        painter.setPen(QPen(kAccent, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(c.x() - 10, c.y() - 9, 20, 18), 3, 3);
        painter.drawLine(c + QPointF(-5, 4), c + QPointF(5, 4));
        return;
    // Already handled by the first switch; listed so that this one names every icon.
    case Icon::Warning:
        return;
    }
}

Item IconItem(QRect rect, Icon icon) {
    return {.kind = Kind::Custom, .rect = rect, .draw = [icon](QPainter& painter, const QRect& r) {
                DrawIcon(painter, r, icon);
            }};
}

Item Message(QRect rect, const QString& text) {
    return {.kind = Kind::Label, .rect = rect, .text = text, .style = TextStyle::Message};
}

Item Button(QRect rect, const QString& text) {
    return {.kind = Kind::Button, .rect = rect, .text = text};
}

Item Close(QRect rect) {
    return {.kind = Kind::Close, .rect = rect};
}

// A pop-up with its message beside an icon; `messageBottom` is where the buttons' area begins.
Layout Popup(QSize size, const QString& title, Icon icon, const QString& text, int messageBottom) {
    Layout layout{.size = size, .base = kWindow};
    layout.backdrop = {
        DialogFrame(size, 23, title),
        IconItem({18, 40, 44, 44}, icon),
        Message({78, 40, size.width() - 98, messageBottom - 40}, text),
    };
    return layout;
}

} // namespace

// The right-aligned label ends at 106, six pixels before the well at 112, and the hint shares the
// well's left edge and width. The rule spans columns 1 to 395, leaving the frame's own columns 0
// and 396 untouched.
Layout RenameLayout() {
    const QSize size{397, 165};
    Layout layout{.size = size, .base = kWindow};
    layout.backdrop = {
        DialogFrame(size, 22, torvik::rename_texts::kTitle),
        {.kind = Kind::Label,
         .rect = {14, 44, 92, 15},
         .text = torvik::rename_texts::kNameLabel,
         .style = TextStyle::BodyRight},
        // The name entry writes over this.
        {.kind = Kind::Well, .rect = {112, 44, 199, 15}},
        {.kind = Kind::Label,
         .rect = {112, 66, 199, 14},
         .text = torvik::rename_texts::kHint,
         .style = TextStyle::Small},
        {.kind = Kind::Rule, .rect = {1, 119, 395, 1}},
    };
    layout.controls = {
        Button({273, 130, 55, 25}, torvik::rename_texts::kOk),
        Button({336, 130, 55, 25}, torvik::rename_texts::kCancel),
        Close({376, 0, 21, 22}),
    };
    return layout;
}

// Places its items by hand instead of through Popup because the text is in two parts with the link
// between them: message to row 72, link from 75 to 91, advice from 98. The link is a control, so
// it changes with the state while the texts around it do not.
Layout FirmwareLayout() {
    const QSize size{376, 177};
    Layout layout{.size = size, .base = kWindow};
    layout.backdrop = {
        DialogFrame(size, 25, torvik::firmware_texts::kTitle),
        IconItem({20, 38, 44, 44}, Icon::Warning),
        Message({83, 36, 275, 36}, torvik::firmware_texts::kMessage),
        Message({83, 98, 275, 44}, torvik::firmware_texts::kAdvice),
    };
    layout.controls = {
        {.kind = Kind::Link, .rect = {83, 75, 152, 16}, .text = torvik::firmware_texts::kLink},
        Button({318, 150, 56, 25}, torvik::firmware_texts::kOk),
        Close({350, 2, 26, 22}),
    };
    return layout;
}

// Nearly all rectangles and texts come from the switching_layout constants, so a position is
// changed there and not in this table.
Layout SwitchingLayout() {
    namespace at = torvik::switching_layout;
    const auto heading = [](QRect rect, const QString& text) {
        return Item{.kind = Kind::Label, .rect = rect, .text = text, .style = TextStyle::Heading};
    };
    const auto label = [](QRect rect, const QString& text, TextStyle style) {
        return Item{.kind = Kind::Label, .rect = rect, .text = text, .style = style};
    };
    Layout layout{.size = at::kSize, .base = kWindow};
    // The notice at the top, the rules' rows, the picked application's icon and the status at
    // the bottom are written by the dialog.
    layout.backdrop = {
        DialogFrame(at::kSize, at::kTitleHeight, at::kTitleText),
        heading(at::kRulesHeading, at::kRulesHeadingText),
        {.kind = Kind::Well, .rect = at::kRuleWell},
        heading(at::kAddHeading, "ADD AN APPLICATION"),
        label(at::kApplicationLabel, at::kApplicationText, TextStyle::BodyRight),
        {.kind = Kind::Well, .rect = at::kApplicationWell},
        label(at::kProfileLabel, at::kProfileText, TextStyle::BodyRight),
        {.kind = Kind::Rule, .rect = at::kAddRule},
        label(at::kFallbackLabel, at::kFallbackText, TextStyle::Body),
        {.kind = Kind::Rule, .rect = at::kSettingsRule},
        {.kind = Kind::Rule, .rect = at::kFooterRule},
    };
    layout.controls = {
        {.kind = Kind::CheckBox, .rect = at::kSwitch.rect, .text = at::kSwitchText},
        {.kind = Kind::CheckBox,
         .rect = at::kFollowInBackground.rect,
         .text = at::kFollowInBackgroundText},
        {.kind = Kind::CheckBox, .rect = at::kNotifyChanges.rect, .text = at::kNotifyChangesText},
        Button(at::kRemove.rect, at::kRemoveText),
        {.kind = Kind::Combo, .rect = at::kOpenWindows.rect},
        {.kind = Kind::Combo, .rect = at::kProfile.rect},
        Button(at::kAdd.rect, at::kAddText),
        {.kind = Kind::Combo, .rect = at::kFallback.rect},
        Button(at::kClose.rect, at::kCloseText),
        Close(at::kCloseCross.rect),
        Button(at::kSetUpGnome.rect, at::kSetUpGnomeText),
    };
    return layout;
}

// The same sheet without the GNOME set-up button. The button is found by comparing rectangles,
// which works because both sides read the same constant; another control given an identical
// rectangle would be removed too.
Layout SwitchingBackgroundLayout() {
    Layout layout = SwitchingLayout();
    std::erase_if(layout.controls, [](const Item& control) {
        return control.rect == torvik::switching_layout::kSetUpGnome.rect;
    });
    return layout;
}

// Returns the layout of one pictured pop-up. Both ways of asking for an unsupported family end in
// the same logic_error: no texts found for it, or texts found but no case below. A new family
// therefore needs an entry in each place.
Layout PopupLayout(SkinFamily family) {
    const torvik::PopupTexts* found = torvik::FindPopupTexts(family);
    if (found == nullptr) {
        throw std::logic_error("not a pop-up family");
    }
    const torvik::PopupTexts& texts = *found;
    switch (family) {
    case SkinFamily::LeftClickWarning: {
        // A bottom of 140 leaves ten pixels between the message area and the button at row 150.
        // The close cross ends flush with the sheet, 348 + 27 = 375, and is as high as the title
        // bar.
        Layout layout = Popup({375, 184}, texts.title, Icon::Warning, texts.message, 140);
        layout.controls = {Button({317, 150, 56, 24}, texts.ok), Close({348, 0, 27, 23})};
        return layout;
    }
    case SkinFamily::DeleteMacro: {
        // The close button's width is ours to choose: 21, like the other pop-ups.
        Layout layout = Popup({398, 184}, texts.title, Icon::Question, texts.message, 140);
        layout.controls = {Button({257, 150, 55, 24}, texts.ok),
                           Button({317, 150, 57, 24}, texts.cancel), Close({377, 0, 21, 23})};
        return layout;
    }
    case SkinFamily::SurfaceAnalysis1: {
        Layout layout = Popup({397, 190}, texts.title, Icon::Scan, texts.message, 148);
        layout.controls = {Button({224, 157, 104, 23}, texts.ok),
                           Button({335, 157, 54, 23}, texts.cancel), Close({376, 0, 21, 22})};
        return layout;
    }
    case SkinFamily::SurfaceAnalysis2: {
        const QSize size{397, 190};
        Layout layout{.size = size, .base = kWindow};
        // Built without Popup, since the animation takes the place of the icon and the message is
        // a single strip above it. The four rules form a one-pixel border just outside the
        // picture: it covers columns 16 to 211 and rows 62 to 156, so the lines lie at 15 and 212,
        // and at 61 and 157. Moving the picture means moving all four.
        layout.backdrop = {
            DialogFrame(size, 23, texts.title),
            Message({22, 32, 360, 22}, texts.message),
            // The animation pictures are shown at (16, 62, 196 x 95).
            {.kind = Kind::Rule, .rect = {15, 61, 198, 1}},
            {.kind = Kind::Rule, .rect = {15, 157, 198, 1}},
            {.kind = Kind::Rule, .rect = {15, 61, 1, 97}},
            {.kind = Kind::Rule, .rect = {212, 61, 1, 97}},
            // The program counts down from 10 at (290, 133).
            {.kind = Kind::Label,
             .rect = {222, 129, 64, 20},
             .text = texts.field,
             .style = TextStyle::BodyRight},
            {.kind = Kind::Label, .rect = {308, 129, 14, 20}, .text = "s"},
        };
        // The same rectangles as in SurfaceAnalysis1, so the buttons and the cross stay in place
        // from one pop-up to the other.
        layout.controls = {Button({224, 157, 104, 23}, texts.ok),
                           Button({335, 157, 54, 23}, texts.cancel), Close({376, 0, 21, 22})};
        return layout;
    }
    case SkinFamily::SurfaceAnalysis3: {
        Layout layout = Popup({397, 190}, texts.title, Icon::Done, texts.message, 148);
        // The single button is wider but keeps the right edge of the cancel button in the two
        // pop-ups before it: 305 + 84 = 335 + 54 = 389.
        layout.controls = {Button({305, 157, 84, 23}, texts.ok), Close({376, 0, 21, 22})};
        return layout;
    }
    case SkinFamily::ResetWarning: {
        // The message area ends at 138 instead of 140 because these buttons are taller and start
        // higher, at row 147.
        Layout layout = Popup({375, 184}, texts.title, Icon::Warning, texts.message, 138);
        layout.controls = {Button({255, 147, 57, 27}, texts.ok),
                           Button({314, 147, 59, 27}, texts.cancel), Close({348, 0, 27, 23})};
        return layout;
    }
    case SkinFamily::AssignKey: {
        // The message stops at row 92 to leave room for the key row at 99. That row's label starts
        // at the message's left edge, 78, and ends at 126, six pixels before the cap.
        Layout layout = Popup({397, 166}, texts.title, Icon::Key, texts.message, 92);
        layout.backdrop.push_back({.kind = Kind::Label,
                                   .rect = {78, 99, 48, 16},
                                   .text = texts.field,
                                   .style = TextStyle::BodyRight});
        // The captured key's name is written centred over this cap.
        layout.backdrop.push_back(
            {.kind = Kind::Custom,
             .rect = {132, 99, 63, 16},
             .draw = [](QPainter& painter, const QRect& r) {
                 Box(painter, r, {0x2A, 0x2E, 0x35}, {0x15, 0x17, 0x1A}, {0x55, 0x5B, 0x64});
             }});
        layout.controls = {Button({274, 131, 54, 25}, texts.ok),
                           Button({334, 131, 55, 25}, texts.cancel), Close({378, 0, 19, 23})};
        return layout;
    }
    default:
        break;
    }
    // Reached by a family that has texts but no layout here.
    throw std::logic_error("not a pop-up family");
}

} // namespace skingen
