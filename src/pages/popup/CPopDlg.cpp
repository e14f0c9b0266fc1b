#include "pages/popup/CPopDlg.h"

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "pages/DeviceWorker.h"
#include "pages/keys/KeyNames.h"
#include "pages/keys/KeyReachNotice.h"
#include "pages/popup/PopupTexts.h"
#include "platform/services/InputHooks.h"
#include "profiles/Profile.h"
#include "skin/WarningMessage.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace torvik {

namespace {

constexpr int kCountdownStart = 10;
constexpr int kKeyNameFontHeight = 14;
// The countdown's field is 14 x 12 px between the picture's "Time left" and "s"; "10" in the
// labels' 15 px Arial does not fit there, in the skin face of 12 px it does.
constexpr int kCountdownFontHeight = 12;
const char* const kAnalysisFrames[] = {"TQA2-1.bmp", "TQA2-2.bmp", "TQA2-3.bmp"};

std::chrono::milliseconds countdownTick{1000};
std::chrono::milliseconds countdownFinishWait{500};

bool IsEnter(const QKeyEvent& event) {
    const bool plain = event.modifiers() == Qt::NoModifier ||
                       (event.key() == Qt::Key_Enter && event.modifiers() == Qt::KeypadModifier);
    return plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

} // namespace

CPopDlg::CPopDlg(PopupKind kind, QWidget* owner, DeviceWorker* worker)
    : CVixImageDialog(owner), kind_(kind), worker_(worker) {
    BecomeOwnedDialog();
    LayOut(LayoutOf(kind));
    PlaceOverOwner();
}

CPopDlg::~CPopDlg() = default;

void CPopDlg::SetTargetCombo(CVixComboButton* combo) {
    targetCombo_ = combo;
}

void CPopDlg::SetCountdownTiming(std::chrono::milliseconds tick,
                                 std::chrono::milliseconds finishWait) {
    countdownTick = tick;
    countdownFinishWait = finishWait;
}

void CPopDlg::LayOut(const PopupLayout& layout) {
    if (std::optional<QImage> background = Skin::Instance().SkinCopy(layout.family)) {
        SetBackgroundImage(*background);
    }
    ok_ = AddButton(kOkId, layout.family, layout.ok);
    CVixButton* cancel = AddButton(kCancelId, layout.family, layout.cancel);
    CVixButton* close = AddButton(kCloseId, layout.family, layout.close);
    time_ = AddField(kTimeId, layout.family, layout.time);
    image_ = AddField(kImageId, layout.family, layout.image);
    // The words are in the pictures; screen readers get them from the table they are drawn from.
    if (const PopupTexts* texts = FindPopupTexts(layout.family)) {
        setAccessibleName(texts->title);
        setAccessibleDescription(texts->message);
        DescribeControl(ok_, texts->ok);
        DescribeControl(cancel, texts->cancel != nullptr ? texts->cancel : "");
        DescribeControl(time_, texts->field != nullptr ? texts->field : "");
    }
    DescribeControl(close, kCloseCaption);

    if (kind_ == PopupKind::SurfaceAnalysisCountdown) {
        ok_->setEnabled(false);
        time_->SetFontHeight(kCountdownFontHeight);
        time_->SetText(QString::number(kCountdownStart));
        for (const char* frame : kAnalysisFrames) {
            // A missing frame stays an empty entry, so the others keep their numbers.
            image_->AddImage(Skin::Instance().LoadNamedPicture(frame).value_or(QImage()));
        }
    } else if (kind_ == PopupKind::AssignKey) {
        time_->SetFontHeight(kKeyNameFontHeight);
        time_->SetCentred(true);
    }
}

CVixButton* CPopDlg::AddButton(int id, SkinFamily family, const QRect& rect) {
    auto* button = new CVixButton(this);
    SetControlId(button, id);
    // The key capture keeps the focus for itself: every key, Tab too, is the key captured. Its
    // buttons are pressed by the pointer or by their accessible action.
    if (kind_ == PopupKind::AssignKey) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    if (rect.isEmpty()) {
        button->hide();
        return button;
    }
    button->setGeometry(rect);
    // The pressed look is the normal picture: these sheets' pressed states are not used.
    Skin& skin = Skin::Instance();
    button->SetImages(skin.SkinPicture(family, SkinState::Normal, rect),
                      skin.SkinPicture(family, SkinState::Hover, rect),
                      skin.SkinPicture(family, SkinState::Normal, rect), std::nullopt);
    return button;
}

CVixStatic* CPopDlg::AddField(int id, SkinFamily family, const QRect& rect) {
    auto* field = new CVixStatic(this);
    SetControlId(field, id);
    if (rect.isEmpty()) {
        field->hide();
        return field;
    }
    field->setGeometry(rect);
    field->SetBackgroundImage(Skin::Instance().SkinPicture(family, SkinState::Normal, rect));
    return field;
}

void CPopDlg::PlaceOverOwner() {
    if (InsideOwnerWindow()) {
        CentreInOwnerWindow();
        return;
    }
    QRect area;
    if (parentWidget() != nullptr) {
        area = parentWidget()->window()->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void CPopDlg::showEvent(QShowEvent* event) {
    CVixImageDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        Start();
    }
}

void CPopDlg::Start() {
    if (kind_ == PopupKind::SurfaceAnalysisCountdown) {
        countdown_.start(int(countdownTick.count()), this);
    } else if (kind_ == PopupKind::AssignKey) {
        keyboardHook_ = Hooks().InstallKeyboardHook(KeyEventPoster(this));
        if (!keyboardHook_) {
            ShowWarning(this, kSetHookFailed);
        } else {
            TellKeyReachOnce(this);
        }
    }
    // The keys start on the pop-up, not its first button: Enter is OK (waiting as OK does while
    // it is disabled) and Escape Cancel until Tab moves them to a button.
    setFocus();
}

bool CPopDlg::OnCommand(int controlId) {
    switch (controlId) {
    case kOkId:
        Ok();
        return true;
    case kCancelId:
    case kCloseId:
        Cancel();
        return true;
    default:
        return false;
    }
}

bool CPopDlg::OnKeyEventMessage(int virtualKey, qintptr /*lParam*/) {
    // Presses and releases alike: the last key event wins.
    capturedKey_ = virtualKey;
    time_->SetText(KeyName(virtualKey));
    return true;
}

void CPopDlg::Ok() {
    switch (kind_) {
    case PopupKind::SurfaceAnalysisStart:
        StartSurfaceAnalysis();
        return;
    case PopupKind::SurfaceAnalysisCountdown:
        RunNext(PopupKind::SurfaceAnalysisDone);
        return;
    case PopupKind::AssignKey:
        if (targetCombo_) {
            // The menu notification that opened this pop-up must not put "Single key assign..."
            // back over the key's name.
            targetCombo_->SetCaptionFollowsMenu(false);
            targetCombo_->SetCurrent(KeyName(capturedKey_), ButtonFunction::SingleKey,
                                     capturedKey_);
        }
        done(kResultOk);
        return;
    default:
        done(kResultOk);
    }
}

void CPopDlg::Cancel() {
    if (kind_ == PopupKind::AssignKey && targetCombo_) {
        targetCombo_->SetCaptionFollowsMenu(false);
    }
    done(kResultCancel);
}

void CPopDlg::StartSurfaceAnalysis() {
    if (worker_ == nullptr) {
        ShowWarning(this, kMouseNotFound);
        return;
    }
    // Nothing to press until the mouse has answered.
    starting_ = true;
    EnableButtons(false);
    worker_->Run(
        this,
        [](DeviceLink& link) {
            // Opened afresh whatever the link believes: the mouse may have gone since.
            if (link.OpenDevice()) {
                const bool refused = torvik::StartSurfaceAnalysis(link) != CommandStatus::Done &&
                                     link.MeasuredElsewhere();
                return refused ? QString(kMeasuringElsewhere) : QString();
            }
            link.CloseDevice();
            return OpenFailureMessage(link, kMouseNotFound);
        },
        [this](const QString& failure) { SurfaceAnalysisStarted(failure); });
}

void CPopDlg::SurfaceAnalysisStarted(const QString& failure) {
    starting_ = false;
    EnableButtons(true);
    if (failure.isEmpty()) {
        RunNext(PopupKind::SurfaceAnalysisCountdown);
        return;
    }
    // The pop-up stays, so the user can retry or cancel.
    ShowWarning(this, failure);
}

void CPopDlg::EnableButtons(bool enabled) {
    for (const int id : {kOkId, kCancelId, kCloseId}) {
        if (QWidget* button = FindControl(this, id)) {
            button->setEnabled(enabled);
        }
    }
}

void CPopDlg::RunNext(PopupKind kind) {
    CPopDlg next(kind, this, worker_);
    done(next.exec() == kResultOk ? kResultOk : kResultCancel);
}

void CPopDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == countdown_.timerId()) {
        CountdownTick();
    } else if (event->timerId() == finishWait_.timerId()) {
        finishWait_.stop();
        Ok();
    } else {
        CVixImageDialog::timerEvent(event);
    }
}

void CPopDlg::CountdownTick() {
    const int n = time_->GetText().toInt();
    if (n < 1) {
        // The result pop-up is open by now; this pop-up only comes back to life behind it.
        ok_->setEnabled(true);
        countdown_.stop();
        return;
    }
    time_->SetText(QString::number(n - 1));
    image_->SetImageIndex((kCountdownStart + 1 - n) % std::size(kAnalysisFrames));
    if (n == 1) {
        // The tick keeps running while the result pop-up is open; its next turn enables OK.
        finishWait_.start(int(countdownFinishWait.count()), this);
    }
}

bool CPopDlg::event(QEvent* event) {
    // The key capture sees keys only through its hook: none may act on the dialog (Enter, Escape
    // and Tab are keys to capture).
    if (kind_ == PopupKind::AssignKey &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        return true;
    }
    return CVixImageDialog::event(event);
}

void CPopDlg::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        // As the OK button: nothing while it is disabled (the countdown is still running).
        if (ok_->isEnabled()) {
            Ok();
        }
        return;
    }
    CVixImageDialog::keyPressEvent(event); // Escape rejects
}

void CPopDlg::reject() {
    // Escape and the window's close command; the key capture ends only by its buttons, the
    // analysis's first step not while the mouse is being asked to start.
    if (kind_ != PopupKind::AssignKey && !starting_) {
        done(kResultCancel);
    }
}

void CPopDlg::EndAsCancelled() {
    Cancel();
}

void CPopDlg::done(int result) {
    countdown_.stop();
    finishWait_.stop();
    CVixImageDialog::done(result);
}

QImage RenderPopup(PopupKind kind) {
    CPopDlg popup(kind, nullptr);
    return popup.grab().toImage();
}

} // namespace torvik
