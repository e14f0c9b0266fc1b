#pragma once

#include "skin/lists/CVixEdit.h"

namespace torvik {

// The sensor page's entry for a short signed number, in the skin font of height 14. Typing takes
// the digits, "-" and backspace, and a keystroke that would leave more than three characters
// ("-30", "100") is taken back, caret and selection included. Which number is valid and where the
// minus may go is the owner's business.
class CZUMNUMEdit : public CVixEditBase {
public:
    static constexpr int kMaxLength = 3;

    explicit CZUMNUMEdit(QWidget* parent = nullptr);

    // The skin font of height 13, normal weight; repaints.
    void SetSmallFont();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lets the line edit apply the keystroke, then takes it back when the text grew too long.
    void ApplyKeepingLength(QKeyEvent* event);
};

} // namespace torvik
