#include "skin/ProgramIconImage.h"

#include <QPainter>
#include <QPainterPath>

namespace torvik {

namespace {

constexpr QRgb kAccent = 0xFFDDFF00;
constexpr QRgb kBody = 0xFF1E1E1E;

} // namespace

QImage ProgramIconImage(int size) {
    // An image, not a pixmap: the build-time generator draws it without a window system.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 32.0;
    // A mouse seen from above: rounded body, the split between the two main buttons, the wheel.
    QPainterPath body;
    body.addRoundedRect(QRectF(7 * unit, 2 * unit, 18 * unit, 28 * unit), 9 * unit, 9 * unit);
    painter.setPen(QPen(QColor::fromRgba(kAccent), 2 * unit));
    painter.setBrush(QColor::fromRgba(kBody));
    painter.drawPath(body);
    painter.drawLine(QPointF(16 * unit, 2 * unit), QPointF(16 * unit, 13 * unit));
    painter.drawLine(QPointF(7 * unit, 13 * unit), QPointF(25 * unit, 13 * unit));
    painter.setBrush(QColor::fromRgba(kAccent));
    painter.drawRoundedRect(QRectF(14.5 * unit, 5 * unit, 3 * unit, 5 * unit), unit, unit);
    return image;
}

} // namespace torvik
