#include "pages/PageDialog.h"

namespace torvik {

PageDialog::PageDialog(QWidget* parent, SkinFamily background)
    : CVixImageDialog(parent), background_(background) {
    setWindowFlags(Qt::Widget);
}

void PageDialog::showEvent(QShowEvent* event) {
    if (cut_ == Cut::Nothing) {
        cut_ = Cut::Shown;
        if (std::optional<QImage> sheet = Skin::Instance().SkinCopy(background_)) {
            SetBackgroundImage(*sheet);
        }
        CutPictures(SkinState::Normal);
        CutPictures(SkinState::Pressed);
    }
    CVixImageDialog::showEvent(event);
}

void PageDialog::FinishPictures() {
    if (cut_ == Cut::Shown) {
        cut_ = Cut::All;
        CutPictures(SkinState::Hover);
    }
}

} // namespace torvik
