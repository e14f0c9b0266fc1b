#include "pages/CSensorDlg.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "pages/DeviceWorker.h"
#include "pages/PageCaptions.h"
#include "pages/PageSliders.h"
#include "pages/popup/CPopDlg.h"
#include "skin/WarningMessage.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixStatic.h"
#include "skin/lists/CZUMNUMEdit.h"
#include "skin/lists/LeadingNumber.h"
#include "skin/sliders/CVixProgressCtrl.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QTimerEvent>
#include <utility>

namespace torvik {

namespace {

const QRect kSeparateXYRect(35, 73, 16, 17);
const QRect kDefinedModeRect(584, 14, 140, 26);
const QRect kXAxisRect(43, 102, 736, 18);
const QRect kYAxisRect(43, 121, 736, 20);
const QRect kPointSpeedRect(444, 209, 288, 18);
const QRect kLiftDistanceRect(424, 276, 329, 18);
const QRect kQualityGaugeRect(36, 207, 101, 107);
const QRect kSurfaceRect(233, 210, 96, 49);
const QRect kAnalyzeRect(230, 295, 104, 26);
const QRect kAngleSnapRect(698, 37, 54, 21);
const QRect kDefinedValueRect(706, 69, 44, 18);
const std::array<QRect, 3> kStepXRects{{{280, 36, 52, 21}, {366, 36, 52, 21}, {454, 36, 52, 21}}};
const std::array<QRect, 3> kStepXYRects{{{281, 67, 51, 20}, {367, 67, 51, 20}, {455, 67, 51, 20}}};
const std::array<QRect, 3> kColumnRects{{{241, 29, 35, 64}, {337, 29, 26, 64}, {426, 29, 25, 64}}};
// "Test" and "Save": made and hidden.
constexpr int kHiddenButtonIds[] = {1020, 1019};

constexpr SliderSetup kPointSpeedSetup{1, 10, 1, 6};
constexpr SliderSetup kLiftDistanceSetup{1, 32, 1, 1};
constexpr int kResolutionMinimum = 50;
constexpr int kResolutionMaximum = 10000;
constexpr int kResolutionStep = 50;
constexpr std::array<int, CVixSliderCtrl3D::kThumbs> kResolutionStart{3000, 5000, 7000};
constexpr int kStepFontHeight = 13;
constexpr int kSurfaceLevels = 10;

// The defined-mode value a text stands for: its leading number cut to a signed byte.
std::int8_t DefinedValueOf(const QString& text) {
    return static_cast<std::int8_t>(LeadingNumber(text) & 0xFF);
}

void SetLabelText(CVixStatic& label, int value) {
    const QString text = QString::number(value);
    if (label.GetText() != text) {
        label.SetText(text);
    }
}

} // namespace

CSensorDlg::CSensorDlg(QWidget* parent, DeviceWorker& worker)
    : ProfilePage(parent, SkinFamily::SensorPage), worker_(worker),
      editCheck_(*this, kEditCheckPeriod, [this] { CheckDefinedValue(); }) {
    separate_ = AddControl<CVixCheckBox>(this, kSeparateXYId, kSeparateXYRect);
    definedMode_ = AddControl<CVixCheckBox>(this, kDefinedModeId, kDefinedModeRect);
    DescribeControl(separate_, captions::kSeparateXY);
    DescribeControl(definedMode_, captions::kDefinedMode);

    for (CVixSliderCtrl3D** axis : {&xAxis_, &yAxis_}) {
        const bool x = axis == &xAxis_;
        *axis = AddControl<CVixSliderCtrl3D>(this, x ? kXAxisId : kYAxisId,
                                             x ? kXAxisRect : kYAxisRect);
        (*axis)->SetMinimum(kResolutionMinimum);
        (*axis)->SetMaximum(kResolutionMaximum);
        (*axis)->SetStep(kResolutionStep);
        const char* axisName = x ? captions::kXAxis : captions::kYAxis;
        DescribeControl(*axis, axisName);
        QStringList thumbs;
        for (const char* step : captions::kSteps) {
            thumbs << QString("%1 %2").arg(step, axisName);
        }
        DescribeParts(*axis, thumbs);
        for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
            (*axis)->SetThumb(thumb, kResolutionStart[thumb - 1], false);
        }
    }
    pointSpeed_ = AddPageSlider(this, kPointSpeedId, kPointSpeedRect, kPointSpeedSetup);
    liftDistance_ = AddPageSlider(this, kLiftDistanceId, kLiftDistanceRect, kLiftDistanceSetup);

    gauge_ = AddControl<CVixProgressCtrl>(this, kQualityGaugeId, kQualityGaugeRect);
    gauge_->SetVertical(true);
    gauge_->SetMinimum(0);
    gauge_->SetMaximum(kSurfaceLevels);
    gauge_->SetValue(0);
    DescribeControl(pointSpeed_, captions::kPointerSpeed);
    DescribeControl(liftDistance_, captions::kLiftOffDistance);
    DescribeControl(gauge_, captions::kSurfaceQuality);
    surface_ = AddControl<CVixStatic>(this, kSurfaceId, kSurfaceRect);

    analyze_ = AddControl<CVixButton>(this, kAnalyzeId, kAnalyzeRect);
    DescribeControl(analyze_, captions::kAnalyzeSurface);
    for (const int id : kHiddenButtonIds) {
        AddControl<CVixButton>(this, id)->hide();
    }

    angleSnap_ = AddControl<CZUMComboButton>(this, kAngleSnapId, kAngleSnapRect);
    angleSnap_->SetCaptionFont();
    DescribeControl(angleSnap_, captions::kAngleSnapping);
    for (int level = 0; level < kAngleSnapLevels; ++level) {
        angleSnap_->AddItem(level, QString::number(level));
    }
    angleSnap_->SetCurrent("0", 0, 0);

    definedValue_ = AddControl<CZUMNUMEdit>(this, kDefinedValueId, kDefinedValueRect);
    DescribeControl(definedValue_, captions::kDefinedValue);

    for (std::size_t i = 0; i < stepXY_.size(); ++i) {
        columns_[i] = AddControl<CVixStatic>(this, kColumnIds[i], kColumnRects[i]);
        stepX_[i] = AddControl<CVixStatic>(this, kStepXIds[i], kStepXRects[i]);
        stepXY_[i] = AddControl<CVixStatic>(this, kStepXYIds[i], kStepXYRects[i]);
        for (CVixStatic* label : {stepX_[i], stepXY_[i]}) {
            label->SetFontHeight(kStepFontHeight);
            label->SetCentred(true);
        }
        stepX_[i]->hide();
    }
    RefreshStepLabels();
}

std::vector<QWidget*> CSensorDlg::FocusOrder() const {
    // The defined mode at the top right, the resolution steps across the page, then the surface
    // analysis on the left before the pointer speed and lift-off distance on the right.
    return {definedMode_, angleSnap_, definedValue_, separate_,    xAxis_,
            yAxis_,       analyze_,   pointSpeed_,   liftDistance_};
}

void CSensorDlg::CutPictures(int state) {
    const SkinFamily family = Background();
    for (SkinnedButton* button :
         std::initializer_list<SkinnedButton*>{separate_, definedMode_, analyze_, angleSnap_}) {
        button->CutPicture(family, state);
    }
    Skin& skin = Skin::Instance();
    if (state == SkinState::Pressed) {
        // A higher level shows more of the pressed sheet, from the bottom up.
        gauge_->SetFill(skin.SkinPicture(family, SkinState::Pressed, kQualityGaugeRect));
        columnsCut_ = true;
        ReskinStepColumns();
        return;
    }
    if (state != SkinState::Normal) {
        return;
    }
    for (CVixSliderCtrl3D* axis : {xAxis_, yAxis_}) {
        axis->SetPictures(skin.SkinPicture(family, SkinState::Normal, axis->geometry()),
                          skin.SkinCopy(SkinFamily::SliderThumb1),
                          skin.SkinCopy(SkinFamily::SliderThumb2),
                          skin.SkinCopy(SkinFamily::SliderThumb3));
    }
    for (CVixSliderCtrl* slider : {pointSpeed_, liftDistance_}) {
        CutPageSliderPictures(*slider, family);
    }
    gauge_->SetBackground(skin.SkinPicture(family, SkinState::Normal, kQualityGaugeRect));
    // Given here rather than at start: an entry resolves its font at once, which costs the start
    // a few milliseconds for a page that may never be shown.
    definedValue_->SetSmallFont();
    definedValue_->SetBackgroundImage(
        skin.SkinPicture(family, SkinState::Normal, kDefinedValueRect));
    // Picture n stands for a quality of n x 10 %.
    surface_->SetBackgroundImage(skin.LoadNamedPicture("0.bmp"));
    for (int level = 0; level <= kSurfaceLevels; ++level) {
        surface_->AddImage(
            skin.LoadNamedPicture(QString("%1.bmp").arg(level * 10)).value_or(QImage()));
    }
}

void CSensorDlg::LoadProfile(const Profile& profile) {
    separate_->SetChecked(profile.separateXY != 0);
    definedMode_->SetChecked(profile.definedMode != 0);
    pointSpeed_->SetPosition(profile.pointerSpeed);
    liftDistance_->SetPosition(profile.liftOffDistance);
    ShowSurfaceLevel(profile.surfaceQuality);
    // Each changed thumb reports itself: in linked mode X is copied onto Y, then Y back onto X,
    // so the Y values win.
    const std::array<int, 3> xValues{profile.dpi1X, profile.dpi2X, profile.dpi3X};
    const std::array<int, 3> yValues{profile.dpi1Y, profile.dpi2Y, profile.dpi3Y};
    for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
        xAxis_->SetThumb(thumb, xValues[thumb - 1], true);
    }
    for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
        yAxis_->SetThumb(thumb, yValues[thumb - 1], true);
    }
    definedValue_->setText(QString::number(profile.definedModeValue));
    // A level the combo does not offer leaves it as it was.
    const QString snapText = angleSnap_->FindItemText(profile.angleSnap);
    if (!snapText.isEmpty()) {
        angleSnap_->SetCurrent(snapText, profile.angleSnap, 0);
    }
}

void CSensorDlg::StoreProfile(Profile& profile) {
    profile.separateXY = separate_->IsChecked() ? 1 : 0;
    profile.definedMode = definedMode_->IsChecked() ? 1 : 0;
    profile.pointerSpeed = static_cast<std::uint8_t>(pointSpeed_->Position());
    profile.liftOffDistance = static_cast<std::uint8_t>(liftDistance_->Position());
    profile.surfaceQuality = static_cast<std::int16_t>(gauge_->Value());
    profile.dpi1X = static_cast<std::int16_t>(xAxis_->ThumbValue(1));
    profile.dpi2X = static_cast<std::int16_t>(xAxis_->ThumbValue(2));
    profile.dpi3X = static_cast<std::int16_t>(xAxis_->ThumbValue(3));
    profile.dpi1Y = static_cast<std::int16_t>(yAxis_->ThumbValue(1));
    profile.dpi2Y = static_cast<std::int16_t>(yAxis_->ThumbValue(2));
    profile.dpi3Y = static_cast<std::int16_t>(yAxis_->ThumbValue(3));
    profile.definedModeValue = DefinedValueOf(definedValue_->text());
    profile.angleSnap = static_cast<std::uint8_t>(angleSnap_->CurrentFunction());
}

bool CSensorDlg::Separate() const {
    return separate_->IsChecked();
}

void CSensorDlg::FollowSlider(const CVixSliderCtrl3D& from, CVixSliderCtrl3D& to) {
    for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
        to.SetThumb(thumb, from.ThumbValue(thumb), false);
    }
}

void CSensorDlg::CopyXToY() {
    // Read first: in linked mode each Y report copies the whole Y row back onto X, which would
    // give X the old Y values of the thumbs not yet copied.
    std::array<int, CVixSliderCtrl3D::kThumbs> x{};
    for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
        x[thumb - 1] = xAxis_->ThumbValue(thumb);
    }
    for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
        yAxis_->SetThumb(thumb, x[thumb - 1], true);
    }
}

void CSensorDlg::ReskinStepColumns() {
    const bool separate = Separate();
    for (CVixStatic* label : stepX_) {
        label->setVisible(separate);
    }
    // Before the page is first shown there is nothing to re-skin: the first cut follows the mode.
    if (columnsCut_) {
        const int state = separate ? SkinState::Pressed : SkinState::Normal;
        Skin& skin = Skin::Instance();
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            for (CVixStatic* control : {columns_[i], stepX_[i], stepXY_[i]}) {
                control->SetBackgroundImage(
                    skin.SkinPicture(Background(), state, control->geometry()));
            }
        }
    }
    update();
}

void CSensorDlg::RefreshStepLabels() {
    for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
        SetLabelText(*stepX_[thumb - 1], xAxis_->ThumbValue(thumb));
        SetLabelText(*stepXY_[thumb - 1], yAxis_->ThumbValue(thumb));
    }
}

void CSensorDlg::CheckDefinedValue() {
    if (!definedValue_->isEnabled()) {
        return;
    }
    QString text = definedValue_->text();
    const bool negative = text.startsWith(u'-');
    const int caret = negative ? 3 : 2;
    text.truncate(caret);
    if (text.size() >= 2 && text.startsWith(u'0')) {
        text.remove(0, 1);
    }
    const int value = DefinedValueOf(text);
    if (value < -kDefinedValueLimit) {
        text = QString::number(-kDefinedValueLimit);
    } else if (value > kDefinedValueLimit) {
        text = QString::number(kDefinedValueLimit);
    }
    // Written only when it changes, so a settled entry is not repainted on every tick.
    if (definedValue_->text() != text) {
        definedValue_->setText(text);
    }
    const int position = std::min<int>(caret, static_cast<int>(text.size()));
    if (definedValue_->cursorPosition() != position || definedValue_->hasSelectedText()) {
        definedValue_->setCursorPosition(position);
    }
}

void CSensorDlg::AnalyzeSurface() {
    // The picture keeps the last level until a new one is read.
    const int previous = surface_->ImageIndex();
    gauge_->SetValue(0);
    // From its start to its read the mouse measures: the window's other commands wait, and the
    // link's claim keeps other programs' away.
    worker_.HoldCommands();
    CPopDlg analysis(PopupKind::SurfaceAnalysisStart, this, &worker_);
    if (analysis.exec() != CPopDlg::kResultOk) {
        // Given up: other programs need not wait for a read that never comes.
        worker_.Run(
            this, [](DeviceLink& link) { link.EndAnalysis(); }, [] {});
        worker_.ReleaseCommands();
        return;
    }
    worker_.Run(
        this,
        [](DeviceLink& link) -> std::pair<int, QString> {
            const bool open = link.deviceOpen() || link.OpenDevice();
            std::uint8_t quality = 0;
            if (open && ReadSurfaceAnalysis(link, quality) == CommandStatus::Done) {
                return {SurfaceQualityLevel(quality), QString()};
            }
            return {0,
                    open ? QString(kAnalysisNotRead) : OpenFailureMessage(link, kAnalysisNotRead)};
        },
        [this, previous](const std::pair<int, QString>& result) {
            worker_.ReleaseCommands();
            ShowAnalysis(result.second.isEmpty() ? result.first : previous, result.second);
        });
}

void CSensorDlg::ShowAnalysis(int level, const QString& failure) {
    ShowSurfaceLevel(level);
    if (!failure.isEmpty()) {
        ShowWarning(this, failure);
    }
}

void CSensorDlg::ShowSurfaceLevel(int level) {
    gauge_->SetValue(level);
    surface_->SetImageIndex(level);
}

bool CSensorDlg::OnCommand(int controlId) {
    switch (controlId) {
    case kSeparateXYId:
        // Both ways the Y row starts again from the X row.
        CopyXToY();
        ReskinStepColumns();
        return true;
    case kAnalyzeId:
        AnalyzeSurface();
        return true;
    default:
        return false;
    }
}

bool CSensorDlg::OnSysCommand(int wParam, qintptr lParam) {
    switch (wParam) {
    case kXAxisId:
    case kYAxisId:
        if (!Separate()) {
            if (wParam == kXAxisId) {
                FollowSlider(*xAxis_, *yAxis_);
            } else {
                FollowSlider(*yAxis_, *xAxis_);
            }
        }
        RefreshStepLabels();
        return true;
    case kSeparateXYId:
        ReskinStepColumns();
        return false;
    case kDefinedValueId:
        // A change made while the page is hidden (a load) is still settled on the next tick.
        if (lParam == kEditChanged) {
            editCheck_.Start();
        }
        return true;
    default:
        return false;
    }
}

void CSensorDlg::showEvent(QShowEvent* event) {
    ProfilePage::showEvent(event);
    editCheck_.Start();
}

void CSensorDlg::timerEvent(QTimerEvent* event) {
    if (!editCheck_.OnTimer(*event)) {
        ProfilePage::timerEvent(event);
    }
}

} // namespace torvik
