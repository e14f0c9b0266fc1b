/*
 * Builds a page of four link buttons and two version labels, and turns a firmware reading into
 * label text. One table supplies each button's id, place and target, so the constructor and the
 * click path share it: OnCommand asks LinkAddress for the address and opens it. The software
 * version is set during construction, while the firmware text comes in through SetFirmwareText.
 * ReadFirmwareVersion and FirmwareReadingText touch no page member, so the device read can run
 * apart from the widgets.
 */
#include "pages/CSupportDlg.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "pages/PageCaptions.h"
#include "platform/services/OpenAddress.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/lists/CVixStatic.h"

namespace torvik {

namespace {

enum class Site { Main, Support };

struct Link {
    int id;
    QRect rect;
    Site site;
    const char* path;
};

// Position matters: links_ and captions::kSupportLinks are matched to this table by index, and
// FocusOrder names fixed indexes. Entries run down the left column, then the right, so a reorder
// must change all of them together.
const std::array<Link, 4> kLinks{{
    {CSupportDlg::kFaqId,
     {140, 122, 124, 25},
     Site::Support,
     "/categories/20013662-frequently-asked-questions"},
    {CSupportDlg::kOnlineSupportId, {140, 274, 124, 24}, Site::Support, "/home"},
    {CSupportDlg::kCheckUpdatesId, {504, 122, 141, 25}, Site::Main, "/"},
    {CSupportDlg::kCheckFirmwareId,
     {508, 274, 137, 24},
     Site::Support,
     "/categories/20014118-software-manual-downloads"},
}};

const QRect kFirmwareVersionRect(630, 301, 30, 14);
const QRect kSoftwareVersionRect(630, 314, 30, 13);
constexpr int kVersionFontHeight = 13;

} // namespace

CSupportDlg::CSupportDlg(QWidget* parent)
    : PageDialog(parent, SkinFamily::SupportPage),
      firmwareVersion_(AddVersionStatic(kFirmwareVersionId, kFirmwareVersionRect)),
      softwareVersion_(AddVersionStatic(kSoftwareVersionId, kSoftwareVersionRect)) {
    for (std::size_t i = 0; i < kLinks.size(); ++i) {
        links_[i] = AddControl<CVixButton>(this, kLinks[i].id, kLinks[i].rect);
        DescribeControl(links_[i], captions::kSupportLinks[i]);
    }
    DescribeControl(firmwareVersion_, captions::kFirmwareVersion);
    DescribeControl(softwareVersion_, captions::kSoftwareVersion);
    softwareVersion_->SetText(kProgramVersion);
}

CVixStatic* CSupportDlg::AddVersionStatic(int id, const QRect& rect) {
    auto* label = AddControl<CVixStatic>(this, id, rect);
    label->SetFontHeight(kVersionFontHeight);
    return label;
}

std::vector<QWidget*> CSupportDlg::FocusOrder() const {
    // Row by row: the two links at the top, then the two below.
    return {links_[0], links_[2], links_[1], links_[3]};
}

void CSupportDlg::CutPictures(int state) {
    for (CVixButton* link : links_) {
        link->CutPicture(Background(), state);
    }
    // The buttons are cut for whichever state is passed in, but the labels have a single
    // background from the normal sheet, so other states stop here.
    if (state != SkinState::Normal) {
        return;
    }
    Skin& skin = Skin::Instance();
    for (CVixStatic* label : {firmwareVersion_, softwareVersion_}) {
        label->SetBackgroundImage(
            skin.SkinPicture(Background(), SkinState::Normal, label->geometry()));
    }
}

QString CSupportDlg::LinkAddress(int controlId) {
    for (const Link& link : kLinks) {
        if (link.id == controlId) {
            return link.site == Site::Main ? MainSiteAddress(link.path)
                                           : SupportSiteAddress(link.path);
        }
    }
    return {};
}

bool CSupportDlg::OnCommand(int controlId) {
    const QString address = LinkAddress(controlId);
    // An id outside the table gives an empty address and is left unhandled; 1073 matches the last
    // entry, gives a support-site address and returns true.
    if (address.isEmpty()) {
        return false;
    }
    // Handed over and forgotten: the page never waits for the browser.
    OpenAddress(address);
    return true;
}

FirmwareReading ReadFirmwareVersion(DeviceLink& link) {
    if (!link.EnsureOpen()) {
        return {};
    }
    std::uint16_t version = 0;
    if (ReadDeviceInfo(link, version) != CommandStatus::Done) {
        // Keeping opened true is what lets FirmwareReadingText tell a failed read, shown as
        // version 0, from no mouse.
        return {.opened = true, .version = std::nullopt};
    }
    return {.opened = true, .version = version};
}

QString FirmwareReadingText(const FirmwareReading& reading) {
    if (!reading.opened) {
        return kNoFirmwareVersion;
    }
    return QString::fromStdString(FirmwareVersionText(reading.version.value_or(0)));
}

void CSupportDlg::SetFirmwareText(const QString& text) {
    firmwareVersion_->SetText(text);
}

QString CSupportDlg::FirmwareText() const {
    return firmwareVersion_->GetText();
}

} // namespace torvik
