/*
 * Puts controls on a window backed by a crop of a skin sheet, drives them with synthetic pointer
 * events and takes pictures of the result. The host window is shown on construction, and controls
 * are then placed on it in sheet coordinates. Events are sent synchronously: the control has
 * handled one when the call returns, so a picture may follow at once. Pop-ups are windows of their
 * own, so their pictures are merged with the host's by global position.
 */
#include "Staging.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace torvik::gallery {

std::optional<QImage> Cut(SkinFamily family, int state, const QRect& rect) {
    return Skin::Instance().SkinPicture(family, state, rect);
}

QRect AroundControl(SkinFamily family, const QRect& control, int margin) {
    const QImage* sheet = Skin::Instance().WholeSkin(family);
    const QRect around = control.adjusted(-margin, -margin, margin, margin);
    return sheet != nullptr ? around.intersected(sheet->rect()) : around;
}

ContextHost::ContextHost(SkinFamily family, const QRect& crop)
    : window_(std::make_unique<CVixImageDialog>()), crop_(crop) {
    // If no picture can be cut, the window still takes the crop's size, so controls placed
    // relative to the crop keep their room.
    if (std::optional<QImage> background = Cut(family, SkinState::Normal, crop)) {
        window_->SetBackgroundImage(*background);
    } else {
        window_->setFixedSize(crop.size());
    }
    // On screen, so that pop-ups opened from its controls land at real screen positions.
    window_->move(120, 90);
    window_->show();
}

QImage ContextHost::Grab() const {
    return window_->grab().toImage();
}

namespace {

QPoint Centre(const QWidget* control) {
    return QPoint(control->width() / 2, control->height() / 2);
}

void SendMouse(QWidget* control, QEvent::Type type, QPoint position, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(position), QPointF(control->mapToGlobal(position)), button,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

} // namespace

void SendEnter(QWidget* control) {
    const QPointF centre(Centre(control));
    QEnterEvent event(centre, centre, QPointF(control->mapToGlobal(Centre(control))));
    QCoreApplication::sendEvent(control, &event);
}

void SendLeftPress(QWidget* control) {
    SendLeftPress(control, Centre(control));
}

void SendLeftPress(QWidget* control, QPoint position) {
    SendMouse(control, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);
}

void SendLeftRelease(QWidget* control) {
    SendLeftRelease(control, Centre(control));
}

void SendLeftRelease(QWidget* control, QPoint position) {
    // Qt reports the buttons held after the event, so a release names the left button as its cause
    // but none as held.
    SendMouse(control, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
}

void SendMove(QWidget* control, QPoint position) {
    // No button is held, so the control sees plain hovering and not a drag.
    SendMouse(control, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
}

Shot GrabWithPopups(const QString& caption, QWidget* host, const std::vector<Popup>& popups) {
    const QPoint hostOrigin = host->mapToGlobal(QPoint(0, 0));
    QRect bounds(QPoint(0, 0), host->size());
    std::vector<QRect> placed;
    for (const Popup& popup : popups) {
        placed.emplace_back(popup.window->mapToGlobal(QPoint(0, 0)) - hostOrigin,
                            popup.window->size());
        bounds |= placed.back();
    }
    Shot shot{caption, QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied), 1, {}};
    // A new QImage has undefined pixels; areas that neither the host nor a pop-up covers must come
    // out transparent.
    shot.image.fill(Qt::transparent);
    QPainter painter(&shot.image);
    // Moves the top left of the bounds to 0, 0. A pop-up starting 10 pixels left of the host gives
    // bounds from x -10 and a shift of 10: the host is drawn at x 10 and the pop-up at x 0.
    const QPoint shift = -bounds.topLeft();
    painter.drawImage(shift, host->grab().toImage());
    shot.parts.push_back({"window", QRect(shift, host->size())});
    for (std::size_t i = 0; i < popups.size(); ++i) {
        // In the order given: a sub-menu after its menu lies on top, as on screen.
        painter.drawImage(placed[i].topLeft() + shift, popups[i].window->grab().toImage());
        shot.parts.push_back({popups[i].name, placed[i].translated(shift)});
    }
    return shot;
}

} // namespace torvik::gallery
