#include "skin/CVixImageDialog.h"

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

} // namespace torvik
