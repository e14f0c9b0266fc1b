#include "pages/CColorSettingsDlg.h"

#include "pages/PageCaptions.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/LeadingNumber.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixCbnColorButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <algorithm>

namespace torvik {

namespace {

using Preview = CVixMouseStatic;

const std::array<QRect, 3> kZoneSwitchRects{{
    {46, 68, 154, 20},
    {46, 88, 168, 20},
    {46, 108, 82, 21},
}};
// The DPI zones' boxes and colour buttons are made but never shown.
const std::array<QRect, 4> kZoneCheckRects{{{106, 146, 108, 18}, {}, {}, {106, 164, 108, 19}}};
const std::array<QRect, 4> kColorButtonRects{{{73, 145, 17, 16}, {}, {}, {73, 166, 17, 16}}};
constexpr int kWheelIndex = 0; // of the zone boxes and colour buttons
constexpr int kLogoIndex = 3;
const std::array<QRect, 4> kEffectRects{{
    {46, 256, 81, 28},
    {46, 284, 81, 19},
    {46, 303, 81, 19},
    {46, 323, 81, 20},
}};
const QRect kColorShiftRect(544, 67, 86, 19);
const QRect kSolidColorRect(544, 87, 86, 20);
constexpr int kGridRows[] = {118, 145, 173, 202};
constexpr int kGridColumns[] = {550, 578, 605, 633, 661};
constexpr int kGridCell = 22;
const std::array<QRect, 3> kComponentRects{{
    {552, 266, 36, 15},
    {599, 266, 37, 15},
    {645, 266, 36, 15},
}};
const QRect kPreviewRect(270, 28, 190, 323);

constexpr int kComponentDigits = 3;
constexpr int kComponentMaximum = 255;

template <std::size_t N> int IndexOf(const std::array<int, N>& ids, int id) {
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

// Radio behaviour for a group of buttons: chosen alone selected; none when chosen is null.
template <std::size_t N>
void SelectOne(const std::array<CVixButton*, N>& group, const CVixButton* chosen) {
    for (CVixButton* button : group) {
        button->SetSelected(button == chosen);
    }
}

// The first selected button of the group, -1 for none.
template <std::size_t N> int SelectedIndex(const std::array<CVixButton*, N>& group) {
    const auto found = std::find_if(group.begin(), group.end(),
                                    [](const CVixButton* button) { return button->IsSelected(); });
    return found == group.end() ? -1 : static_cast<int>(found - group.begin());
}

// Profiles keep colours with red in the low byte; the page and the preview keep ARGB.
QRgb ArgbFromColorRef(std::uint32_t colorRef) {
    return ColorFromColorRef(colorRef).rgb();
}

std::uint32_t ColorRefFromArgb(QRgb argb) {
    return MakeColorRef(qRed(argb), qGreen(argb), qBlue(argb));
}

std::optional<QImage> SheetPicture(int state, const QRect& rect) {
    return Skin::Instance().SkinPicture(SkinFamily::LightingPage, state, rect);
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

CColorSettingsDlg::CColorSettingsDlg(QWidget* parent)
    : ProfilePage(parent, SkinFamily::LightingBackground),
      componentCheck_(*this, kComponentCheckPeriod, [this] { CheckComponents(); }) {
    for (std::size_t i = 0; i < zoneSwitch_.size(); ++i) {
        zoneSwitch_[i] = AddControl<CVixButton>(this, kZoneSwitchIds[i], kZoneSwitchRects[i]);
        DescribeControl(zoneSwitch_[i], captions::kZoneSwitches[i], ControlRole::RadioButton);
    }
    for (std::size_t i = 0; i < zoneChecks_.size(); ++i) {
        zoneChecks_[i] = AddControl<CVixCheckBox>(this, kZoneCheckIds[i], kZoneCheckRects[i]);
        colorButtons_[i] =
            AddControl<CVixCbnColorButton>(this, kColorButtonIds[i], kColorButtonRects[i]);
        zoneChecks_[i]->hide();
        colorButtons_[i]->hide();
    }
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        effects_[i] = AddControl<CVixButton>(this, kEffectIds[i], kEffectRects[i]);
        DescribeControl(effects_[i], captions::kEffects[i], ControlRole::RadioButton);
    }
    colorShift_ = AddControl<CVixButton>(this, kColorShiftId, kColorShiftRect);
    solidColor_ = AddControl<CVixButton>(this, kSolidColorId, kSolidColorRect);
    DescribeControl(colorShift_, captions::kColorShift, ControlRole::RadioButton);
    DescribeControl(solidColor_, captions::kSolidColor, ControlRole::RadioButton);
    for (std::size_t i = 0; i < grid_.size(); ++i) {
        const QRect cell(kGridColumns[i % 5], kGridRows[i / 5], kGridCell, kGridCell);
        grid_[i] = AddControl<CVixButton>(this, kGridIds[i], cell);
        DescribeControl(grid_[i], ColorName(kColorPanelSwatches[i].color));
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i] = AddControl<CVixEdit>(this, kComponentIds[i], kComponentRects[i]);
        DescribeControl(components_[i], captions::kComponents[i]);
        components_[i]->SetDigitsOnly(true);
    }
    preview_ = AddControl<CVixMouseStatic>(this, kPreviewId, kPreviewRect);
    // The two zones the page shows; the other two are never shown.
    for (const std::size_t zone : {std::size_t{0}, std::size_t{3}}) {
        const char* name = zone == 0 ? captions::kScrollWheelZone : captions::kLogoZone;
        DescribeControl(zoneChecks_[zone], name);
        DescribeControl(colorButtons_[zone], QString("%1 color").arg(name));
    }

    // The preview keeps its start state (no colour yet) until a profile is loaded.
    SelectOne(zoneSwitch_, zoneSwitch_[AllOn]);
    SelectOne(effects_, effects_[0]);
    solidColor_->SetSelected(true);

    // Enter and clicks are seen wherever on the page they land, before the control handles them.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

std::vector<QWidget*> CColorSettingsDlg::FocusOrder() const {
    // Down the left column (zones, then effects), then down the right one (colour mode, grid,
    // components).
    std::vector<QWidget*> order(zoneSwitch_.begin(), zoneSwitch_.end());
    for (const int zone : {kWheelIndex, kLogoIndex}) {
        order.insert(order.end(), {colorButtons_[zone], zoneChecks_[zone]});
    }
    order.insert(order.end(), effects_.begin(), effects_.end());
    order.insert(order.end(), {colorShift_, solidColor_});
    order.insert(order.end(), grid_.begin(), grid_.end());
    order.insert(order.end(), components_.begin(), components_.end());
    return order;
}

void CColorSettingsDlg::CutPictures(int state) {
    const SkinFamily family = SkinFamily::LightingPage;
    const auto cut = [&](const auto& buttons) {
        for (CVixButton* button : buttons) {
            button->CutPicture(family, state);
        }
    };
    cut(zoneSwitch_);
    cut(effects_);
    cut(std::array{colorShift_, solidColor_});
    cut(grid_);
    // A grid disabled before the first show needs its disabled look now; EnableGrid cuts it
    // for one disabled later.
    if (state == SkinState::Normal && !grid_[0]->isEnabled()) {
        for (CVixButton* cell : grid_) {
            cell->CutPicture(family, SkinState::Disabled);
        }
    }
    for (const int zone : {kWheelIndex, kLogoIndex}) {
        zoneChecks_[zone]->CutPicture(family, state);
        // The colour buttons take their pictures all at once: without hover first, then with it.
        if (state != SkinState::Normal) {
            const QRect rect = colorButtons_[zone]->geometry();
            colorButtons_[zone]->SetPictures(
                SheetPicture(SkinState::Normal, rect),
                state == SkinState::Hover ? SheetPicture(SkinState::Hover, rect) : std::nullopt,
                SheetPicture(SkinState::Pressed, rect),
                Skin::Instance().SkinCopy(SkinFamily::ColorPanel));
        }
    }
    if (state == SkinState::Normal) {
        for (CVixEdit* component : components_) {
            component->SetBackgroundImage(SheetPicture(SkinState::Normal, component->geometry()));
        }
        preview_->SetPicture(Skin::Instance().SkinCopy(SkinFamily::MousePicture));
    }
}

void CColorSettingsDlg::LoadProfile(const Profile& profile) {
    const std::uint32_t mode = profile.ledMode;
    CVixCheckBox& wheel = *zoneChecks_[kWheelIndex];
    CVixCheckBox& logo = *zoneChecks_[kLogoIndex];
    if (mode == kAllZonesOn) {
        ChooseZoneSwitch(AllOn);
    } else if (mode == kAllZonesOff) {
        ChooseZoneSwitch(AllOff);
    } else if ((mode & kChosenZones) != 0) {
        ChooseZoneSwitch(Chosen);
        wheel.SetChecked((mode & kWheelZoneBit) != 0);
        logo.SetChecked((mode & kLogoZoneBit) != 0);
        preview_->SetLit(Preview::Wheel, wheel.IsChecked());
        preview_->SetLit(Preview::Logo, logo.IsChecked());
    } else {
        // A mode the page does not offer: no switch, and the next store writes 0.
        SelectOne(zoneSwitch_, nullptr);
        ShowZoneControls(false);
    }

    std::uint32_t effect = profile.ledEffect;
    const bool shifting = (effect & kColorShiftBit) != 0;
    ChooseColorShift(shifting);
    if (shifting) {
        effect -= kColorShiftBit;
    }
    SelectOne(effects_, nullptr);
    if (effect >= 1 && effect <= effects_.size()) {
        ChooseEffect(static_cast<int>(effect) - 1);
    }

    const QRgb wheelColor = ArgbFromColorRef(profile.color1);
    const QRgb logoColor = ArgbFromColorRef(profile.color4);
    if (mode == kAllZonesOn) {
        ShowComponents(logoColor);
    } else if ((mode & kChosenZones) != 0) {
        ShowComponents(logo.IsChecked()    ? logoColor
                       : wheel.IsChecked() ? wheelColor
                                           : qRgb(0, 0, 0));
    }
    SetZoneColor(Preview::Wheel, wheelColor);
    SetZoneColor(Preview::Logo, logoColor);
}

void CColorSettingsDlg::StoreProfile(Profile& profile) {
    switch (SelectedIndex(zoneSwitch_)) {
    case AllOn:
        profile.ledMode = kAllZonesOn;
        break;
    case Chosen:
        profile.ledMode = kChosenZones |
                          (zoneChecks_[kWheelIndex]->IsChecked() ? kWheelZoneBit : 0) |
                          (zoneChecks_[kLogoIndex]->IsChecked() ? kLogoZoneBit : 0);
        break;
    default:
        profile.ledMode = kAllZonesOff;
        break;
    }
    profile.ledEffect = static_cast<std::uint32_t>(SelectedIndex(effects_) + 1) |
                        (colorShift_->IsSelected() ? kColorShiftBit : 0);
    profile.color1 = ColorRefFromArgb(preview_->ColorToStore(Preview::Wheel));
    profile.color4 = ColorRefFromArgb(preview_->ColorToStore(Preview::Logo));
}

bool CColorSettingsDlg::OnCommand(int controlId) {
    if (const int zone = IndexOf(kZoneSwitchIds, controlId); zone >= 0) {
        ChooseZoneSwitch(static_cast<ZoneSwitch>(zone));
        return true;
    }
    if (const int box = IndexOf(kZoneCheckIds, controlId); box >= 0) {
        // The box has toggled itself already; the DPI zones' boxes are never shown.
        if (box == kWheelIndex || box == kLogoIndex) {
            preview_->SetLit(box == kWheelIndex ? Preview::Wheel : Preview::Logo,
                             zoneChecks_[box]->IsChecked());
        }
        return true;
    }
    if (const int effect = IndexOf(kEffectIds, controlId); effect >= 0) {
        ChooseEffect(effect);
        return true;
    }
    if (controlId == kColorShiftId || controlId == kSolidColorId) {
        ChooseColorShift(controlId == kColorShiftId);
        return true;
    }
    if (const int cell = IndexOf(kGridIds, controlId); cell >= 0) {
        ChooseGridColor(cell);
        return true;
    }
    return false;
}

bool CColorSettingsDlg::OnSysCommand(int wParam, qintptr lParam) {
    const int button = IndexOf(kColorButtonIds, wParam);
    if (button == kWheelIndex || button == kLogoIndex) {
        // Whatever the zone switch; the entries keep their texts.
        SetZoneColor(button == kWheelIndex ? Preview::Wheel : Preview::Logo,
                     ArgbFromColorRef(static_cast<std::uint32_t>(lParam)));
        return true;
    }
    if (IndexOf(kComponentIds, wParam) >= 0 && lParam == kEditChanged) {
        componentCheck_.Start();
        return true;
    }
    return false;
}

void CColorSettingsDlg::ChooseZoneSwitch(ZoneSwitch choice) {
    SelectOne(zoneSwitch_, zoneSwitch_[choice]);
    ShowZoneControls(choice == Chosen);
    if (choice == Chosen) {
        // The user lights zones by checking them.
        for (CVixCheckBox* box : zoneChecks_) {
            box->SetChecked(false);
        }
    }
    preview_->SetLitAll(choice == AllOn);
}

void CColorSettingsDlg::ShowZoneControls(bool shown) {
    for (const int zone : {kWheelIndex, kLogoIndex}) {
        zoneChecks_[zone]->setVisible(shown);
        colorButtons_[zone]->setVisible(shown);
    }
}

void CColorSettingsDlg::ChooseEffect(int index) {
    SelectOne(effects_, effects_[index]);
    preview_->SetEffect(static_cast<Preview::Effect>(index));
}

void CColorSettingsDlg::ChooseColorShift(bool shifting) {
    colorShift_->SetSelected(shifting);
    solidColor_->SetSelected(!shifting);
    EnableGrid(!shifting);
    if (shifting) {
        preview_->StartColorShift();
    } else {
        preview_->StopColorShift();
    }
}

void CColorSettingsDlg::EnableGrid(bool enabled) {
    for (CVixButton* cell : grid_) {
        // Before the page is first shown CutPictures takes care of the disabled look.
        if (!enabled && cell->Pictures().normal && !cell->Pictures().disabled) {
            cell->CutPicture(SkinFamily::LightingPage, SkinState::Disabled);
        }
        cell->setEnabled(enabled);
    }
}

void CColorSettingsDlg::ShowComponents(QRgb argb) {
    const int values[] = {qRed(argb), qGreen(argb), qBlue(argb)};
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->setText(QString::number(values[i]));
    }
}

void CColorSettingsDlg::ChooseGridColor(int index) {
    const QRgb color = ArgbFromColorRef(kColorPanelSwatches[static_cast<std::size_t>(index)].color);
    // The saved colours stay; the entries pass the colour on at the next check.
    preview_->SetCurrentColor(Preview::Wheel, color);
    preview_->SetCurrentColor(Preview::Logo, color);
    ShowComponents(color);
}

void CColorSettingsDlg::SetZoneColor(CVixMouseStatic::Zone zone, QRgb argb) {
    preview_->SetCurrentColor(zone, argb);
    preview_->SetSavedColor(zone, argb);
}

void CColorSettingsDlg::CheckComponents() {
    if (std::none_of(components_.begin(), components_.end(),
                     [](const CVixEdit* edit) { return edit->isEnabled(); })) {
        return;
    }
    std::array<QString, 3> texts;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        CVixEdit& edit = *components_[i];
        if (edit.text().size() > kComponentDigits) {
            edit.setText(edit.text().right(kComponentDigits));
            edit.setCursorPosition(kComponentDigits);
        }
        if (LeadingNumber(edit.text()) > kComponentMaximum) {
            edit.setText(QString::number(kComponentMaximum));
            edit.setCursorPosition(kComponentDigits);
        }
        texts[i] = edit.text();
    }
    if (texts == componentTexts_) {
        return;
    }
    componentTexts_ = texts;
    // Text that is no number counts as 0.
    const auto component = [&](int i) {
        return static_cast<int>(LeadingNumber(texts[i]) & 0xFF);
    };
    const QRgb color = qRgb(component(0), component(1), component(2));
    switch (SelectedIndex(zoneSwitch_)) {
    case AllOn:
        preview_->SetCurrentColor(Preview::Wheel, color);
        preview_->SetCurrentColor(Preview::Logo, color);
        break;
    case Chosen:
        if (zoneChecks_[kWheelIndex]->IsChecked()) {
            SetZoneColor(Preview::Wheel, color);
        }
        if (zoneChecks_[kLogoIndex]->IsChecked()) {
            SetZoneColor(Preview::Logo, color);
        }
        break;
    default:
        break;
    }
}

void CColorSettingsDlg::showEvent(QShowEvent* event) {
    ProfilePage::showEvent(event);
    componentCheck_.Start();
}

void CColorSettingsDlg::timerEvent(QTimerEvent* event) {
    if (!componentCheck_.OnTimer(*event)) {
        ProfilePage::timerEvent(event);
    }
}

bool CColorSettingsDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a colour button with its panel open chooses the marked colour.
    const auto panelOpen = [watched](const CVixCbnColorButton* button) {
        return button == watched && button->Panel() != nullptr && button->Panel()->isVisible();
    };
    if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event)) &&
        std::none_of(colorButtons_.begin(), colorButtons_.end(), panelOpen)) {
        Profile* current = currentProfile_ ? currentProfile_() : nullptr;
        if (current != nullptr) {
            StoreProfile(*current);
        }
        // Enter means nothing else on the page; taken here, it is stored once, not again by
        // each parent it would reach.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        std::find(components_.begin(), components_.end(), watched) == components_.end()) {
        setFocus(Qt::MouseFocusReason);
    }
    return ProfilePage::eventFilter(watched, event);
}

} // namespace torvik
