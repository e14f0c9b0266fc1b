#include "pages/PageDialog.h"

namespace torvik {

PageDialog::PageDialog(QWidget* parent, SkinFamily background)
    : CVixImageDialog(parent), background_(background) {
    setWindowFlags(Qt::Widget);
}

bool PageDialog::event(QEvent* event) {
    if (event->type() == MessageType::SysCommand) {
        const auto& message = static_cast<const SysCommandMessage&>(*event);
        if (message.WParam() == kMenuClosing) {
            SendSysCommand(parentWidget(), kMenuClosing, message.LParam());
            return true;
        }
    }
    return CVixImageDialog::event(event);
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
