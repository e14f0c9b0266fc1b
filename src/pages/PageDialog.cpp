#include "pages/PageDialog.h"

namespace torvik {

PageDialog::PageDialog(QWidget* parent, SkinFamily background) : CVixImageDialog(parent) {
    setWindowFlags(Qt::Widget);
    if (std::optional<QImage> sheet = Skin::Instance().SkinCopy(background)) {
        SetBackgroundImage(*sheet);
    }
}

} // namespace torvik
