#include "pages/PageDialog.h"

namespace torvik {

PageDialog::PageDialog(QWidget* parent, SkinFamily background)
    : CVixImageDialog(parent), background_(background) {
    setWindowFlags(Qt::Widget);
}

void PageDialog::showEvent(QShowEvent* event) {
    // A page's sheet is read when the page is first shown: the hidden pages cost nothing at
    // start.
    if (!BackgroundImage()) {
        if (std::optional<QImage> sheet = Skin::Instance().SkinCopy(background_)) {
            SetBackgroundImage(*sheet);
        }
    }
    CVixImageDialog::showEvent(event);
}

} // namespace torvik
