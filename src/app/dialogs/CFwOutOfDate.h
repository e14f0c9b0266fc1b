#pragma once

#include "skin/CVixImageDialog.h"

namespace torvik {

// Tells the user that the mouse's firmware is too old and links to the support site. Modeless:
// made hidden with the main window, shown when the firmware check fails, hidden by OK or Close.
class CFwOutOfDate : public CVixImageDialog {
public:
    static constexpr int kCloseId = 1097;
    static constexpr int kOkId = 1098;
    static constexpr int kLinkId = 1099;

    explicit CFwOutOfDate(QWidget* owner);

    // Shows the dialog in the middle of the screen (of the owner's window when drawn inside it);
    // nothing when it is already showing.
    void ShowCentred();

    bool OnCommand(int controlId) override;

protected:
    // Enter is OK (a focused button takes its own); Escape closes as Close does.
    void keyPressEvent(QKeyEvent* event) override;
    // A press anywhere on the background drags the window.
    bool IsDragArea(QPoint /*position*/) const override { return true; }
};

} // namespace torvik
