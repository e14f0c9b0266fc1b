#pragma once

#include "Board.h"
#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"

#include <QImage>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

// Building controls the way their windows do and photographing them.
namespace torvik::gallery {

// The control's picture for a state: its own rectangle (x, y, width, height) cut from the
// family's sheet of that state.
std::optional<QImage> Cut(SkinFamily family, int state, const QRect& rect);

// A window showing part of a page or window sheet: the crop of the family's normal sheet as its
// background. Controls are placed with Place, in the coordinates of the whole sheet, so their
// rectangles are the ones the real windows use.
class ContextHost {
public:
    ContextHost(SkinFamily family, const QRect& crop);

    CVixImageDialog* Window() const { return window_.get(); }
    const QRect& Crop() const { return crop_; }
    // Creates a control of type T on the host at its sheet rectangle.
    template <typename T> T* Place(const QRect& sheetRect) {
        auto* control = new T(window_.get());
        control->setGeometry(sheetRect.translated(-crop_.topLeft()));
        control->show();
        return control;
    }
    QImage Grab() const;

private:
    std::unique_ptr<CVixImageDialog> window_;
    QRect crop_;
};

// A crop rectangle around the control's rectangle, inside the sheet.
QRect AroundControl(SkinFamily family, const QRect& control, int margin);

// Pointer events delivered straight to a control, as the window system would deliver them; a press
// or release without a position is at the control's centre.
void SendEnter(QWidget* control);
void SendLeftPress(QWidget* control);
void SendLeftPress(QWidget* control, QPoint position);
void SendLeftRelease(QWidget* control);
void SendLeftRelease(QWidget* control, QPoint position);
void SendMove(QWidget* control, QPoint position);

// The host window with top-level pop-ups (menus, panels) painted over it at their screen
// positions relative to it. Parts: the host as "window" and each pop-up by its name.
struct Popup {
    QString name;
    QWidget* window;
};
Shot GrabWithPopups(const QString& caption, QWidget* host, const std::vector<Popup>& popups);

} // namespace torvik::gallery
