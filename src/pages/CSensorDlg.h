#pragma once

#include "pages/EntryCheck.h"
#include "pages/PageDialog.h"

#include <array>
#include <chrono>

namespace torvik {

class CVixButton;
class CVixCheckBox;
class CVixProgressCtrl;
class CVixSliderCtrl;
class CVixSliderCtrl3D;
class CVixStatic;
class CZUMComboButton;
class CZUMNUMEdit;
class DeviceWorker;

// The sensor page: three resolution steps with linked or separate X and Y values, pointer speed,
// lift-off distance, angle snapping, the defined mode, and the surface-quality analysis. The
// controls hold the values until the main window stores them into a profile.
class CSensorDlg : public ProfilePage {
public:
    // Also the main window's re-skin request after a load (system command, lParam 0).
    static constexpr int kSeparateXYId = 1018;
    static constexpr int kDefinedModeId = 1087;
    static constexpr int kXAxisId = 1022;
    static constexpr int kYAxisId = 1023;
    static constexpr int kPointSpeedId = 1024;
    static constexpr int kLiftDistanceId = 1025;
    static constexpr int kQualityGaugeId = 1026;
    static constexpr int kSurfaceId = 1027;
    static constexpr int kAnalyzeId = 1021;
    static constexpr int kAngleSnapId = 1095;
    static constexpr int kDefinedValueId = 1088;
    // Steps 1..3: the X value (shown in separate mode only), the Y (or common) value, and the
    // decoration behind each step's column.
    static constexpr std::array<int, 3> kStepXIds{1089, 1091, 1092};
    static constexpr std::array<int, 3> kStepXYIds{1090, 1093, 1094};
    static constexpr std::array<int, 3> kColumnIds{1096, 1097, 1098};
    static constexpr int kAngleSnapLevels = 16;
    static constexpr int kDefinedValueLimit = 30;
    static constexpr std::chrono::milliseconds kEditCheckPeriod{70};

    static constexpr const char* kAnalysisNotRead =
        "The surface analysis could not be read: the mouse did not answer.";

    // worker: the device thread the surface analysis runs on.
    CSensorDlg(QWidget* parent, DeviceWorker& worker);

    void LoadProfile(const Profile& profile) override;
    void StoreProfile(Profile& profile) override;
    std::vector<QWidget*> FocusOrder() const override;

    // One check of the defined-mode entry (normally every 70 ms): at most "-" and two digits or
    // two digits, no leading zero, a value from -30 to 30.
    void CheckDefinedValue();
    bool EditCheckRunning() const { return editCheck_.Running(); }

protected:
    void CutPictures(int state) override;
    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool Separate() const;
    // Copies the three thumbs of one resolution slider onto the other without notifications.
    void FollowSlider(const CVixSliderCtrl3D& from, CVixSliderCtrl3D& to);
    void CopyXToY();
    // The step columns from the pressed sheet in separate mode, else from the normal one.
    void ReskinStepColumns();
    void RefreshStepLabels();
    void AnalyzeSurface();
    // The analysis's result: the level, or what to tell the user when it could not be read.
    void ShowAnalysis(int level, const QString& failure);
    void ShowSurfaceLevel(int level);

    DeviceWorker& worker_;
    CVixCheckBox* separate_;
    CVixCheckBox* definedMode_;
    CVixSliderCtrl3D* xAxis_;
    CVixSliderCtrl3D* yAxis_;
    CVixSliderCtrl* pointSpeed_;
    CVixSliderCtrl* liftDistance_;
    CVixProgressCtrl* gauge_;
    CVixStatic* surface_;
    CVixButton* analyze_;
    CZUMComboButton* angleSnap_;
    CZUMNUMEdit* definedValue_;
    std::array<CVixStatic*, 3> stepX_{};
    std::array<CVixStatic*, 3> stepXY_{};
    std::array<CVixStatic*, 3> columns_{};
    bool columnsCut_ = false; // the step columns have their pictures
    EntryCheck editCheck_;
};

} // namespace torvik
