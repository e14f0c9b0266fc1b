#include "pages/CMouseSettingsDlg.h"

#include "pages/PageCaptions.h"
#include "pages/PageSliders.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/sliders/CVixSliderCtrl.h"

#include <algorithm>

namespace torvik {

namespace {

const std::array<QRect, kMouseButtonCount> kMarkerRects{{
    {258, 75, 24, 22},
    {473, 75, 26, 22},
    {258, 101, 24, 24},
    {258, 133, 24, 23},
    {258, 156, 24, 23},
    {473, 101, 26, 24},
}};
// "Bn7".."Bn9": made and hidden.
constexpr int kHiddenMarkerIds[] = {1036, 1039, 1041};
const std::array<QRect, 4> kReportRateRects{{
    {47, 305, 62, 22},
    {126, 305, 64, 22},
    {205, 305, 64, 22},
    {276, 305, 69, 22},
}};
constexpr std::uint16_t kStartReportInterval = 1; // 1000 Hz
const QRect kAccelerationEnableRect(540, 307, 63, 21);
const QRect kDoubleClickRect(560, 68, 176, 18);
const QRect kScrollSpeedRect(545, 169, 200, 18);
const QRect kAccelerationRect(545, 269, 200, 16);

} // namespace

CMouseSettingsDlg::CMouseSettingsDlg(QWidget* parent, const MacroCatalog& macros)
    : ProfilePage(parent, SkinFamily::MousePage), functions_(*this, macros) {
    for (int i = 0; i < kMouseButtonCount; ++i) {
        markers_[i] = AddControl<CVixButton>(this, kMarkerIds[i], kMarkerRects[i]);
        // The numbers only tell which button is which; pressing them does nothing.
        markers_[i]->setFocusPolicy(Qt::NoFocus);
        DescribeControl(markers_[i], captions::kButtonNumbers[i], ControlRole::Graphic);
    }
    for (const int id : kHiddenMarkerIds) {
        AddControl<CVixButton>(this, id)->hide();
    }
    for (std::size_t i = 0; i < reportRates_.size(); ++i) {
        reportRates_[i] = AddControl<CVixCheckBox>(this, kReportRateIds[i], kReportRateRects[i]);
        DescribeControl(reportRates_[i], captions::kReportRates[i], ControlRole::RadioButton);
    }
    CheckReportRate(kStartReportInterval);
    accelerationEnable_ =
        AddControl<CVixCheckBox>(this, kAccelerationEnableId, kAccelerationEnableRect);

    doubleClick_ = AddPageSlider(this, kDoubleClickId, kDoubleClickRect, {200, 1400, 200, 800});
    scrollSpeed_ = AddPageSlider(this, kScrollSpeedId, kScrollSpeedRect, {1, 6, 1, 1});
    acceleration_ = AddPageSlider(this, kAccelerationId, kAccelerationRect, {1, 3, 1, 2});
    acceleration_->setEnabled(false);
    DescribeControl(accelerationEnable_, captions::kAccelerationEnable);
    DescribeControl(doubleClick_, captions::kDoubleClickSpeed);
    DescribeControl(scrollSpeed_, captions::kScrollSpeed);
    DescribeControl(acceleration_, captions::kPointerAcceleration);

    RebuildMacroMenus();
}

std::vector<QWidget*> CMouseSettingsDlg::FocusOrder() const {
    // The six functions down the left, the pointer settings down the right, then the row of
    // report rates and the acceleration switch below.
    std::vector<QWidget*> order;
    for (int button = 0; button < kMouseButtonCount; ++button) {
        order.push_back(&functions_.Combo(button));
    }
    order.insert(order.end(), {doubleClick_, scrollSpeed_, acceleration_});
    order.insert(order.end(), reportRates_.begin(), reportRates_.end());
    order.push_back(accelerationEnable_);
    return order;
}

void CMouseSettingsDlg::CutPictures(int state) {
    const SkinFamily family = Background();
    functions_.CutPictures(family, state);
    for (CVixButton* marker : markers_) {
        marker->CutPicture(family, state);
    }
    for (CVixCheckBox* box : reportRates_) {
        box->CutPicture(family, state);
    }
    accelerationEnable_->CutPicture(family, state);
    if (state != SkinState::Normal) {
        return;
    }
    for (CVixSliderCtrl* slider : {doubleClick_, scrollSpeed_, acceleration_}) {
        CutPageSliderPictures(*slider, family);
    }
}

void CMouseSettingsDlg::LoadProfile(const Profile& profile) {
    functions_.Load(profile);
    // A rate the page does not offer leaves every box unchecked.
    CheckReportRate(profile.reportInterval);
    doubleClick_->SetPosition(profile.doubleClickValue);
    scrollSpeed_->SetPosition(profile.scrollLines);
    accelerationEnable_->SetChecked(profile.accelerationOn != 0);
    EnableAcceleration(profile.accelerationOn != 0);
    acceleration_->SetPosition(profile.accelerationLevel);
}

void CMouseSettingsDlg::StoreProfile(Profile& profile) {
    functions_.Store(profile);
    // With no box checked (a rate the page does not offer) the profile keeps its own.
    for (std::size_t i = 0; i < reportRates_.size(); ++i) {
        if (reportRates_[i]->IsChecked()) {
            profile.reportInterval = kReportIntervals[i];
            break;
        }
    }
    profile.doubleClickValue = static_cast<std::int16_t>(doubleClick_->Position());
    profile.scrollLines = static_cast<std::int16_t>(scrollSpeed_->Position());
    profile.accelerationOn = accelerationEnable_->IsChecked() ? 1 : 0;
    profile.accelerationLevel = static_cast<std::int16_t>(acceleration_->Position());
}

void CMouseSettingsDlg::CheckReportRate(std::uint16_t interval) {
    for (std::size_t i = 0; i < reportRates_.size(); ++i) {
        reportRates_[i]->SetChecked(kReportIntervals[i] == interval);
    }
}

void CMouseSettingsDlg::EnableAcceleration(bool on) {
    acceleration_->setEnabled(on);
    acceleration_->update();
}

bool CMouseSettingsDlg::OnCommand(int controlId) {
    const auto rate = std::find(kReportRateIds.begin(), kReportRateIds.end(), controlId);
    if (rate != kReportRateIds.end()) {
        // One group: the clicked box ends checked, also when it was checked before the click.
        CheckReportRate(kReportIntervals[rate - kReportRateIds.begin()]);
        return true;
    }
    if (controlId == kAccelerationEnableId) {
        EnableAcceleration(accelerationEnable_->IsChecked());
        return true;
    }
    return false;
}

bool CMouseSettingsDlg::OnSysCommand(int wParam, qintptr lParam) {
    // Slider values are read when the page is stored; marker hovers mean nothing here.
    return functions_.HandleChoice(wParam, static_cast<int>(lParam));
}

} // namespace torvik
