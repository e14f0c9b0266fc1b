#pragma once

#include "pages/PageDialog.h"
#include "profiles/ProgramVersion.h"

#include <array>
#include <cstdint>
#include <optional>

namespace torvik {

class CVixButton;
class CVixStatic;
class DeviceLink;

inline constexpr const char* kNoFirmwareVersion = "-.--";

// What the mouse said of its firmware when asked.
struct FirmwareReading {
    bool opened = false;                  // a mouse was open or could be opened
    std::optional<std::uint16_t> version; // nothing when it did not answer
};

// Opens the mouse when needed and reads its firmware version (on the device thread).
FirmwareReading ReadFirmwareVersion(DeviceLink& link);
// The support page's text for a reading: "-.--" without a mouse, "0.00" when the read failed.
QString FirmwareReadingText(const FirmwareReading& reading);

// The support page: links to the maker's help and download pages, and the program's and the
// mouse firmware's version numbers.
class CSupportDlg : public PageDialog {
public:
    static constexpr int kFaqId = 1086;
    static constexpr int kOnlineSupportId = 1071;
    static constexpr int kCheckUpdatesId = 1072;
    static constexpr int kCheckFirmwareId = 1073;
    static constexpr int kFirmwareVersionId = 1082;
    static constexpr int kSoftwareVersionId = 1081;

    explicit CSupportDlg(QWidget* parent);
    std::vector<QWidget*> FocusOrder() const override;

    // The main window keeps the firmware text current as the mouse comes and goes.
    void SetFirmwareText(const QString& text);
    QString FirmwareText() const;

    // The address a link button opens; empty for another control.
    static QString LinkAddress(int controlId);

protected:
    void CutPictures(int state) override;
    bool OnCommand(int controlId) override;

private:
    CVixStatic* AddVersionStatic(int id, const QRect& rect);

    std::array<CVixButton*, 4> links_{};
    CVixStatic* firmwareVersion_;
    CVixStatic* softwareVersion_;
};

} // namespace torvik
