#include "skin/CVixImageDialog.h"

#include <QMouseEvent>
#include <QPainter>

namespace torvik {

CVixImageDialog::CVixImageDialog(QWidget* parent) : QDialog(parent) {}

void CVixImageDialog::SetBackgroundImage(const QImage& picture) {
    background_ = picture;
    setFixedSize(picture.size());
    update();
}

bool CVixImageDialog::event(QEvent* event) {
    return DispatchMessage(event, *this) || QDialog::event(event);
}

void CVixImageDialog::paintEvent(QPaintEvent* event) {
    if (!background_) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), *background_);
}

void CVixImageDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && IsDragArea(event->position().toPoint())) {
        drag_.Press(*this, event->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(event);
}

void CVixImageDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.Move(*this, event->globalPosition().toPoint(), event->buttons())) {
        QDialog::mouseMoveEvent(event);
    }
}

void CVixImageDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_.Release();
    }
    QDialog::mouseReleaseEvent(event);
}

} // namespace torvik
