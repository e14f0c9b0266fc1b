#pragma once

#include "pages/PageDialog.h"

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

    // Reads the firmware version once: "-.--" without a mouse, "0.00" when the read fails.
    CSupportDlg(QWidget* parent, DeviceLink& link);

    // The main window keeps the firmware text current as the mouse comes and goes.
    void SetFirmwareText(const QString& text);
    QString FirmwareText() const;

private:
    CVixStatic* AddVersionStatic(int id, const QRect& rect);

    CVixStatic* firmwareVersion_;
    CVixStatic* softwareVersion_;
};

} // namespace torvik
