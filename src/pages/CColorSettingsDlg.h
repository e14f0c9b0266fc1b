#pragma once

#include "pages/EntryCheck.h"
#include "pages/PageDialog.h"
#include "pages/lighting/CVixMouseStatic.h"

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

namespace torvik {

class CVixButton;
class CVixCbnColorButton;
class CVixCheckBox;
class CVixEdit;

// The lighting page: which light zones are on, the effect, fixed or shifting colour, and the
// colours of the wheel and logo zones, with a live preview. The controls and the preview hold the
// values until the page is stored into a profile. Nothing is sent to the mouse from here.
class CColorSettingsDlg : public ProfilePage {
public:
    // Zone switch "ON", "OFF", "Select".
    static constexpr std::array<int, 3> kZoneSwitchIds{1027, 1028, 1029};
    // "Scroll Wheel", "DPI Indicator", "DPI Buttons", "LogoType"; the middle two are never shown.
    static constexpr std::array<int, 4> kZoneCheckIds{1030, 1031, 1032, 1033};
    // Colour buttons "1" to "4", beside the zone checks.
    static constexpr std::array<int, 4> kColorButtonIds{1034, 1035, 1036, 1037};
    // "Solid", "Blinking", "Pulsating", "Breathing": effects 1 to 4.
    static constexpr std::array<int, 4> kEffectIds{1043, 1049, 1055, 1061};
    static constexpr int kColorShiftId = 1062;
    static constexpr int kSolidColorId = 1063;
    // The colour grid, row by row; each sets the colour of the same colour panel swatch.
    static constexpr std::array<int, 20> kGridIds{1038, 1039, 1040, 1041, 1042, 1044, 1045,
                                                  1046, 1047, 1048, 1050, 1051, 1052, 1053,
                                                  1054, 1056, 1057, 1058, 1059, 1060};
    // Red, green and blue, 0..255.
    static constexpr std::array<int, 3> kComponentIds{1082, 1083, 1084};
    static constexpr int kPreviewId = 1085;
    static constexpr std::chrono::milliseconds kComponentCheckPeriod{100};

    // ledMode: all zones on, all off, or the chosen zones (plus their bits).
    static constexpr std::uint32_t kAllZonesOn = 15;
    static constexpr std::uint32_t kAllZonesOff = 0;
    static constexpr std::uint32_t kChosenZones = 16;
    static constexpr std::uint32_t kWheelZoneBit = 1;
    static constexpr std::uint32_t kLogoZoneBit = 8;
    // ledEffect: the effect (1..4) plus this when the colour shifts.
    static constexpr std::uint32_t kColorShiftBit = 16;

    explicit CColorSettingsDlg(QWidget* parent);

    void LoadProfile(const Profile& profile) override;
    void StoreProfile(Profile& profile) override;
    std::vector<QWidget*> FocusOrder() const override;
    // Where Enter on the page stores it: the main window's current profile. Enter does nothing
    // while this is unset or gives null.
    void SetCurrentProfile(std::function<Profile*()> current) {
        currentProfile_ = std::move(current);
    }

    CVixMouseStatic& Preview() const { return *preview_; }
    // One tick of the component entries' check: cuts bad entries and passes a changed colour on.
    void CheckComponents();
    // The check runs while the page is shown; hidden, only once after an entry changed.
    bool ComponentCheckRunning() const { return componentCheck_.Running(); }

protected:
    void CutPictures(int state) override;
    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    // Enter anywhere on the page, and clicks beside the entries.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum ZoneSwitch { AllOn, AllOff, Chosen };

    void ChooseZoneSwitch(ZoneSwitch choice);
    // No zone switch selected, as after a mode the page does not offer.
    void ClearZoneSwitch();
    void ShowZoneControls(bool shown);
    void ChooseEffect(int index);
    void ChooseColorShift(bool shifting);
    void EnableGrid(bool enabled);
    void ShowComponents(QRgb argb);
    void ChooseGridColor(int index);
    // Current and saved colour of the zone.
    void SetZoneColor(CVixMouseStatic::Zone zone, QRgb argb);

    std::array<CVixButton*, 3> zoneSwitch_{};
    std::array<CVixCheckBox*, 4> zoneChecks_{};
    std::array<CVixCbnColorButton*, 4> colorButtons_{};
    std::array<CVixButton*, 4> effects_{};
    CVixButton* colorShift_;
    CVixButton* solidColor_;
    std::array<CVixButton*, 20> grid_{};
    std::array<CVixEdit*, 3> components_{};
    CVixMouseStatic* preview_;

    EntryCheck componentCheck_;             // timer 1
    std::array<QString, 3> componentTexts_; // as seen at the last change
    std::function<Profile*()> currentProfile_;
};

} // namespace torvik
