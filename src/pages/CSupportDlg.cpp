#include "pages/CSupportDlg.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "skin/lists/CVixStatic.h"

namespace torvik {

namespace {

const QRect kFirmwareVersionRect(630, 301, 30, 14);
const QRect kSoftwareVersionRect(630, 314, 30, 13);
constexpr int kVersionFontHeight = 13;

} // namespace

CSupportDlg::CSupportDlg(QWidget* parent)
    : PageDialog(parent, SkinFamily::SupportPage),
      firmwareVersion_(AddVersionStatic(kFirmwareVersionId, kFirmwareVersionRect)),
      softwareVersion_(AddVersionStatic(kSoftwareVersionId, kSoftwareVersionRect)) {
    softwareVersion_->SetText(kProgramVersion);
}

std::optional<std::uint16_t> CSupportDlg::ReadFirmwareVersion(DeviceLink& link) {
    if (!link.deviceOpen() && !link.OpenDevice()) {
        SetFirmwareText(kNoFirmwareVersion);
        return std::nullopt;
    }
    std::uint16_t version = 0;
    const bool answered = ReadDeviceInfo(link, version) == CommandStatus::Done;
    if (!answered) {
        version = 0;
    }
    SetFirmwareText(QString::fromStdString(FirmwareVersionText(version)));
    return answered ? std::optional<std::uint16_t>(version) : std::nullopt;
}

void CSupportDlg::SetFirmwareText(const QString& text) {
    firmwareVersion_->SetText(text);
}

QString CSupportDlg::FirmwareText() const {
    return firmwareVersion_->GetText();
}

CVixStatic* CSupportDlg::AddVersionStatic(int id, const QRect& rect) {
    auto* label = new CVixStatic(this);
    SetControlId(label, id);
    label->setGeometry(rect);
    label->SetBackgroundImage(
        Skin::Instance().SkinPicture(SkinFamily::SupportPage, SkinState::Normal, rect));
    label->SetFontHeight(kVersionFontHeight);
    return label;
}

} // namespace torvik
