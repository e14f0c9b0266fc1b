#pragma once

#include "pages/PageDialog.h"
#include "pages/functions/FunctionCombos.h"

#include <array>

namespace torvik {

class CVixButton;
class CVixCheckBox;
class CVixSliderCtrl;
class MacroCatalog;

// The mouse settings page: the functions of the six buttons, the report rate, and the desktop's
// double-click speed, wheel lines and pointer acceleration kept with each profile. The controls
// hold the values until the main window stores them into a profile.
class CMouseSettingsDlg : public ProfilePage {
public:
    // Report rate boxes 125, 250, 500 and 1000 Hz.
    static constexpr std::array<int, 4> kReportRateIds{1028, 1027, 1029, 1030};
    static constexpr std::array<std::uint16_t, 4> kReportIntervals{8, 4, 2, 1}; // ms
    static constexpr int kDoubleClickId = 1014;
    static constexpr int kScrollSpeedId = 1015;
    static constexpr int kAccelerationId = 1016;
    static constexpr int kAccelerationEnableId = 1040;
    // The numbers 1..6 on the mouse picture.
    static constexpr std::array<int, kMouseButtonCount> kMarkerIds{1032, 1033, 1013,
                                                                   1034, 1037, 1035};

    // macros: the macro page's list, which the button menus offer.
    CMouseSettingsDlg(QWidget* parent, const MacroCatalog& macros);

    void LoadProfile(const Profile& profile) override;
    void StoreProfile(Profile& profile) override;
    std::vector<QWidget*> FocusOrder() const override;
    // The macro page's list may have changed while another page was shown.
    void TabChosen() override { RebuildMacroMenus(); }
    void RebuildMacroMenus() { functions_.RebuildMacroMenus(); }

protected:
    void CutPictures(int state) override;
    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;

private:
    // Checks the box of this interval alone; none for an interval no box offers.
    void CheckReportRate(std::uint16_t interval);
    void EnableAcceleration(bool on);

    FunctionCombos functions_;
    std::array<CVixButton*, kMouseButtonCount> markers_{};
    std::array<CVixCheckBox*, 4> reportRates_{};
    CVixCheckBox* accelerationEnable_;
    CVixSliderCtrl* doubleClick_;
    CVixSliderCtrl* scrollSpeed_;
    CVixSliderCtrl* acceleration_;
};

} // namespace torvik
