#pragma once

#include "pages/popup/PopupKind.h"
#include "skin/CVixImageDialog.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <chrono>
#include <memory>

namespace torvik {

class CVixButton;
class CVixComboButton;
class CVixStatic;
class DeviceWorker;
class InputHookHandle;

// The modal pictured pop-up behind the warnings, the questions, the key capture and the three
// steps of the surface analysis. Its wording is part of its pictures; it only writes the countdown
// and the captured key's name. exec() returns 1 for OK, 2 for Cancel or Close.
//
// Kinds 152, 156 and 162 nest: the OK of 152 runs 156 over itself and the OK of 156 runs 162, so
// all three are open at once and close from the innermost outwards, each passing on 1 only when
// the inner one ended with 1.
class CPopDlg : public CVixImageDialog {
public:
    static constexpr int kOkId = 1076;
    static constexpr int kCancelId = 1077;
    static constexpr int kCloseId = 1078;
    static constexpr int kTimeId = 1079;
    static constexpr int kImageId = 1080;
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr const char* kSetHookFailed = "set hook failed.";

    // Lays the pop-up out at once, so it can be drawn without being run. worker is the device
    // thread the analysis starts on.
    CPopDlg(PopupKind kind, QWidget* owner, DeviceWorker* worker = nullptr);
    ~CPopDlg() override;

    // Kind 173: the function button the captured key goes to.
    void SetTargetCombo(CVixComboButton* combo);

    PopupKind Kind() const { return kind_; }
    // Kind 173: the last key seen, 0 before any.
    int CapturedKey() const { return capturedKey_; }

    // The countdown's tick (1000 ms) and the pause between showing "0" and moving on to the
    // result pop-up (500 ms); tests shorten both.
    static void SetCountdownTiming(std::chrono::milliseconds tick,
                                   std::chrono::milliseconds finishWait);

    bool OnCommand(int controlId) override;
    bool OnKeyEventMessage(int virtualKey, qintptr lParam) override;

    void done(int result) override;
    void reject() override;
    // As Cancel, also where Escape is refused (the key capture, the analysis being started).
    void EndAsCancelled() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void LayOut(const PopupLayout& layout);
    // Centred over (or inside) the owner's window as it stands now, else over the screen.
    void PlaceOverOwner();
    CVixButton* AddButton(int id, SkinFamily family, const QRect& rect);
    CVixStatic* AddField(int id, SkinFamily family, const QRect& rect);
    void Start();
    void Ok();
    void Cancel();
    // Starts the analysis on the device thread; the countdown follows once the mouse took it.
    void StartSurfaceAnalysis();
    void SurfaceAnalysisStarted(const QString& failure);
    void EnableButtons(bool enabled);
    // Runs the next pop-up of the analysis over this one and ends this one as it ended.
    void RunNext(PopupKind kind);
    void CountdownTick();

    const PopupKind kind_;
    DeviceWorker* worker_;
    QPointer<CVixComboButton> targetCombo_;
    int capturedKey_ = 0;
    bool started_ = false;
    bool starting_ = false; // the analysis's start is on the device thread
    CVixButton* ok_ = nullptr;
    CVixStatic* time_ = nullptr;
    CVixStatic* image_ = nullptr;
    QBasicTimer countdown_;  // timer 1
    QBasicTimer finishWait_; // after "0", before the result pop-up
    std::unique_ptr<InputHookHandle> keyboardHook_;
};

// The pop-up of a kind as it first appears, drawn without running it (no hook, no countdown).
QImage RenderPopup(PopupKind kind);

} // namespace torvik
