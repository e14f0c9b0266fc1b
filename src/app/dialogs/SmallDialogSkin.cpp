/*
 * Reads each button's pictures from the skin sheets at the same rectangle that places it in the
 * dialog, so moving a button also moves where its pictures are cut.
 */
#include "app/dialogs/SmallDialogSkin.h"

#include "skin/buttons/CVixButton.h"

namespace torvik {

void SkinSmallDialog(CVixImageDialog& dialog, SkinFamily family,
                     std::initializer_list<DialogButton> buttons) {
    dialog.BecomeOwnedDialog();
    Skin& skin = Skin::Instance();
    // Without a sheet copy for the family the background is left alone and the buttons are still
    // made.
    if (std::optional<QImage> background = skin.SkinCopy(family)) {
        dialog.SetBackgroundImage(*background);
    }
    for (const DialogButton& entry : buttons) {
        auto* button = new CVixButton(&dialog);
        SetControlId(button, entry.id);
        button->setGeometry(entry.rect);
        button->SetImages(skin.SkinPicture(family, SkinState::Normal, entry.rect),
                          skin.SkinPicture(family, SkinState::Hover, entry.rect),
                          skin.SkinPicture(family, SkinState::Pressed, entry.rect), std::nullopt);
    }
}

} // namespace torvik
