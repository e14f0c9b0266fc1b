#pragma once

#include "skin/CVixImageDialog.h"

#include <QPoint>
#include <optional>

namespace torvik {

// Tells the user that the mouse's firmware is too old and links to the support site. Modeless:
// made hidden with the main window, shown when the firmware check fails, hidden by OK or Close.
class CFwOutOfDate : public CVixImageDialog {
public:
    static constexpr int kCloseId = 1097;
    static constexpr int kOkId = 1098;
    static constexpr int kLinkId = 1099;

    explicit CFwOutOfDate(QWidget* owner);

    // Shows the dialog in the middle of the screen; nothing when it is already showing.
    void ShowCentred();

    bool OnCommand(int controlId) override;

protected:
    // A press on the background drags the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPoint> dragOffset_; // pointer to window origin, while dragging by hand
};

} // namespace torvik
