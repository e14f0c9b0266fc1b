/*
 * Filters keystrokes for a short number field in two stages. keyPressEvent refuses unwanted
 * characters and editing shortcuts outright, then ApplyKeepingLength lets the line edit apply the
 * rest and restores the old state if the result is too long.
 */
#include "skin/lists/CZUMNUMEdit.h"

#include "skin/Skin.h"

#include <QKeyEvent>
#include <algorithm>

namespace torvik {

namespace {
constexpr int kFontHeight = 14;
constexpr int kSmallFontHeight = 13;

bool Accepted(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'-';
}
} // namespace

CZUMNUMEdit::CZUMNUMEdit(QWidget* parent)
    : CVixEditBase(SkinFont(LoadSkinFont(), kFontHeight), parent) {}

void CZUMNUMEdit::SetSmallFont() {
    setFont(SkinFont(LoadSkinFont(), kSmallFontHeight));
    update();
}

void CZUMNUMEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    // Pasting, cutting and undoing come as typed control characters, refused like letters.
    const bool editingShortcut =
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    // Keys without printable text, such as backspace and the arrows, pass through. Accepting a
    // refused key keeps it from going on to the parent.
    if ((printable && !std::all_of(typed.begin(), typed.end(), Accepted)) || editingShortcut) {
        event->accept();
        return;
    }
    ApplyKeepingLength(event);
}

void CZUMNUMEdit::ApplyKeepingLength(QKeyEvent* event) {
    const QString before = text();
    const int caret = cursorPosition();
    const int selectionFrom = selectionStart();
    const int selectionLength = int(selectedText().size());
    // The parent hears of the keystroke only once it is kept: never of a fourth character.
    SetReportingChanges(false);
    QLineEdit::keyPressEvent(event);
    if (text() != before && text().size() > kMaxLength) {
        setText(before);
        // setSelection leaves the caret at the far end of the given length, so the anchor must be
        // the end opposite the caret. With characters 1 to 3 selected and the caret at 1, the
        // anchor is 3 and the length -2.
        if (selectionLength > 0) {
            const int anchor =
                caret == selectionFrom ? selectionFrom + selectionLength : selectionFrom;
            setSelection(anchor, caret - anchor);
        } else {
            setCursorPosition(caret);
        }
    }
    SetReportingChanges(true);
    // Compares with the text before the key, so caret moves and restored text are not reported.
    if (text() != before) {
        ReportChange();
    }
}

} // namespace torvik
