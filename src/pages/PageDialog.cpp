#include "pages/PageDialog.h"

namespace torvik {

PageDialog::PageDialog(QWidget* parent, SkinFamily background)
    : CVixImageDialog(parent), background_(background) {
    setWindowFlags(Qt::Widget);
}

void PageDialog::showEvent(QShowEvent* event) {
    if (!picturesCut_) {
        picturesCut_ = true;
        if (std::optional<QImage> sheet = Skin::Instance().SkinCopy(background_)) {
            SetBackgroundImage(*sheet);
        }
        CutPictures();
    }
    CVixImageDialog::showEvent(event);
}

} // namespace torvik
