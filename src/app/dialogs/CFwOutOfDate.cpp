/*
 * Sets up a small skinned warning dialog and handles its three controls. The constructor places
 * the controls and gives them accessible names; ShowCentred positions and shows the dialog, and
 * OnCommand hides it again or opens the support address. Hiding keeps the object, so it can be
 * shown again.
 */
#include "app/dialogs/CFwOutOfDate.h"

#include "app/dialogs/SmallDialogSkin.h"
#include "app/dialogs/SmallDialogTexts.h"
#include "pages/popup/PopupTexts.h"
#include "platform/services/OpenAddress.h"
#include "skin/accessibility/SkinAccessibility.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace torvik {

CFwOutOfDate::CFwOutOfDate(QWidget* owner) : CVixImageDialog(owner) {
    SkinSmallDialog(
        *this, SkinFamily::FirmwareDialog,
        {{kCloseId, {350, 2, 26, 22}}, {kLinkId, {83, 75, 152, 16}}, {kOkId, {318, 150, 56, 25}}});
    setAccessibleName(firmware_texts::kTitle);
    setAccessibleDescription(
        QString("%1 %2").arg(firmware_texts::kMessage, firmware_texts::kAdvice));
    DescribeControl(FindControl(this, kLinkId), firmware_texts::kLink);
    DescribeControl(FindControl(this, kOkId), firmware_texts::kOk);
    DescribeControl(FindControl(this, kCloseId), kCloseCaption);
}

void CFwOutOfDate::ShowCentred() {
    if (isVisible()) {
        return;
    }
    // Drawn inside the owner, it is centred there and needs no screen position or window
    // activation.
    if (InsideOwnerWindow()) {
        CentreInOwnerWindow();
        show();
        return;
    }
    QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Without a screen the dialog is still shown, just not moved.
    if (screen != nullptr) {
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    show();
    activateWindow();
}

// Both Enter keys take the same path as a click on OK; other keys, Escape among them, go to the
// base class.
void CFwOutOfDate::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCommand(kOkId);
        return;
    }
    CVixImageDialog::keyPressEvent(event);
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

} // namespace torvik
