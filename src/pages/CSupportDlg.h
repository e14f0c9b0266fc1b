#pragma once

#include "pages/PageDialog.h"

#include <cstdint>
#include <optional>

namespace torvik {

class CVixStatic;
class DeviceLink;

inline constexpr const char* kProgramVersion = "1.44";
inline constexpr const char* kNoFirmwareVersion = "-.--";

// The support page: the program's and the mouse firmware's version numbers.
class CSupportDlg : public PageDialog {
public:
    static constexpr int kFirmwareVersionId = 1082;
    static constexpr int kSoftwareVersionId = 1081;

    explicit CSupportDlg(QWidget* parent);

    // Reads the mouse's firmware version (opening the mouse when needed) and shows it: "-.--"
    // without a mouse, "0.00" when the read fails. Nothing when no mouse answered.
    std::optional<std::uint16_t> ReadFirmwareVersion(DeviceLink& link);

    // The main window keeps the firmware text current as the mouse comes and goes.
    void SetFirmwareText(const QString& text);
    QString FirmwareText() const;

private:
    CVixStatic* AddVersionStatic(int id, const QRect& rect);

    CVixStatic* firmwareVersion_;
    CVixStatic* softwareVersion_;
};

} // namespace torvik
