#include "skin/sliders/CColorPanel.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace torvik {

namespace {

QRect ScreenRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

CColorPanel::CColorPanel(QWidget* owner, quint32 panelId)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      owner_(owner), panelId_(panelId) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("panel");
    setWindowTitle("panel");
    setGeometry(0, 0, 50, 50);
    hide();
}

void CColorPanel::SetPicture(std::optional<QImage> picture) {
    picture_ = std::move(picture);
    update();
}

void CColorPanel::ShowBelow(QPoint screenPosition) {
    move(screenPosition);
    if (picture_) {
        resize(LayoutSize(*picture_));
    }
    show();
    autoHideTimer_.start(static_cast<int>(autoHidePeriod_.count()), this);
}

const CColorButton* CColorPanel::SwatchAt(QPoint position) const {
    for (const CColorButton& swatch : swatches_) {
        if (swatch.Contains(position)) {
            return &swatch;
        }
    }
    return nullptr;
}

void CColorPanel::paintEvent(QPaintEvent* /*event*/) {
    if (!picture_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(rect(), ForDevice(*picture_, painter));
}

void CColorPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    update();
}

void CColorPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The swatches do not overlap, so at most one answers.
    if (const CColorButton* swatch = SwatchAt(event->position().toPoint())) {
        SendSysCommand(owner_, ControlId(this), swatch->color);
        hide();
    }
    pressed_ = false;
}

void CColorPanel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoHideTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (!PointerOverPanelOrOwner()) {
        autoHideTimer_.stop();
        hide();
    }
}

void CColorPanel::hideEvent(QHideEvent* event) {
    // A hidden panel has nothing left to check; the next ShowBelow starts the checks again.
    autoHideTimer_.stop();
    QWidget::hideEvent(event);
}

bool CColorPanel::PointerOverPanelOrOwner() const {
    const QPoint pointer = QCursor::pos();
    return ScreenRect(this).contains(pointer) ||
           (owner_ != nullptr && ScreenRect(owner_).contains(pointer));
}

} // namespace torvik
