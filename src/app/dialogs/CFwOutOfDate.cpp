#include "app/dialogs/CFwOutOfDate.h"

#include "app/dialogs/SmallDialogSkin.h"
#include "platform/services/OpenAddress.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace torvik {

CFwOutOfDate::CFwOutOfDate(QWidget* owner) : CVixImageDialog(owner) {
    SkinSmallDialog(
        *this, SkinFamily::FirmwareDialog,
        {{kCloseId, {350, 2, 26, 22}}, {kLinkId, {83, 75, 152, 16}}, {kOkId, {318, 150, 56, 25}}});
}

void CFwOutOfDate::ShowCentred() {
    if (isVisible()) {
        return;
    }
    QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    show();
    activateWindow();
}

bool CFwOutOfDate::OnCommand(int controlId) {
    switch (controlId) {
    case kOkId:
    case kCloseId:
        hide();
        return true;
    case kLinkId:
        OpenAddress(SupportSiteAddress("/"));
        return true;
    default:
        return false;
    }
}

void CFwOutOfDate::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CVixImageDialog::mousePressEvent(event);
        return;
    }
    // The window manager moves the window where it can; otherwise follow the pointer here.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
        return;
    }
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void CFwOutOfDate::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton) != 0) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        return;
    }
    CVixImageDialog::mouseMoveEvent(event);
}

void CFwOutOfDate::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragOffset_.reset();
    }
    CVixImageDialog::mouseReleaseEvent(event);
}

} // namespace torvik
