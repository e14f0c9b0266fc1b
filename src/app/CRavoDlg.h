#pragma once

#include "app/ApplyRunner.h"
#include "app/AutomaticSwitching.h"
#include "app/DeviceFollower.h"
#include "app/MainWindowLayout.h"
#include "app/PageHost.h"
#include "app/ProfileMenuActions.h"
#include "app/dbus/ConfigService.h"
#include "app/dbus/ProfileNotifier.h"
#include "pages/DeviceWorker.h"
#include "platform/DeviceWatcher.h"
#include "profiles/Profile.h"
#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"
#include "switching/ProgramSettings.h"

#include <QByteArray>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QSessionManager;

namespace torvik {

class CFwOutOfDate;
class CMacroSettingsDlg;
class CSwitchingDlg;
class CVixButton;
class DeviceLink;
class PointerSettingsBackend;
class ProfilePage;
class SkinnedButton;
class TrayIcon;

// The program's only top-level window: the five pages, the five profiles with their buttons and
// menus, and Reset/OK/Apply/Cancel. It follows the mouse's own profile switching while it is in
// front, and the mouse being plugged in and out (DeviceFollower), and switches the mouse's profile
// by the application in front (AutomaticSwitching). What it knows of the mouse and its profiles
// other programs read on the session bus (ConfigService), and a switch not made in the window may
// be told in a desktop notification. Closing it only hides it; the tray icon brings it back and
// its menu's "Exit" ends the program.
class CRavoDlg : public CVixImageDialog {
public:
    static constexpr const char* kCaption = "TORVIK Software";
    static constexpr int kPageCount = PageHost::kPageCount;
    static constexpr int kProfileCount = 5;
    using Page = PageHost::Page;
    using enum PageHost::Page;
    // The controls' IDs, from the window's layout.
    static constexpr int kFirstPageButtonId = kPageButtons[0].id;           // page i: + i
    static constexpr int kFirstProfileButtonId = kProfileButtons[0].id;     // profile i: + i
    static constexpr int kProfile1MenuButtonId = kProfileMenuButtons[0].id; // profile i: - i
    static constexpr int kResetButtonId = kResetButton.id;
    static constexpr int kOkButtonId = kOkButton.id;
    static constexpr int kApplyButtonId = kApplyButton.id;
    static constexpr int kCancelButtonId = kCancelButton.id;
    static constexpr int kVersionLabelId = kVersionLabel.id;
    // The whole sheets the first paint needs (the other states' pictures are cut from their files):
    // the window's and the mouse page's backgrounds (the page shown first), its sliders' and the
    // macro page's scroll bar track. The program reads them ahead while Qt starts up.
    static constexpr std::array<SkinSheet, 5> kFirstPaintSheets = {{
        {SkinFamily::Main, SkinState::Normal},
        {SkinFamily::MousePage, SkinState::Normal},
        {SkinFamily::ScrollBar, SkinState::Normal},
        {SkinFamily::SliderNormal, SkinState::Normal},
        {SkinFamily::SliderDisabled, SkinState::Normal},
    }};

    // Builds the five profiles from their files in the profile folder.
    CRavoDlg(DeviceLink& link, PointerSettingsBackend& pointerSettings);
    // Waits for a running Apply, removes the tray icon and saves the macros; a failed save is
    // told in a message box, or on stderr after EndUnattended.
    ~CRavoDlg() override;

    // The window's initialisation: layout, pages, device watching and the poll timer. The watcher
    // may be null (no arrival handling).
    void Initialise(std::unique_ptr<DeviceWatcher> watcher);
    // The rest of the start once the window has been painted: the tray icon, automatic switching,
    // and the mouse's firmware read for the support page and checked (the answer comes later).
    // Runs once.
    void FinishStart();

    // Shows the window, minimised or not, and brings it to the front (tray click, a second
    // start).
    void ShowWindow();
    // ShowWindow for a later start of the program, with the activation token its launcher gave it
    // (empty when none). Natively on Wayland the compositor brings the window forward only with
    // such a token, and marks it as wanting attention for one of the program's own; on X11 it is
    // the launch's startup id, which the window takes over. Without one on X11 the window asks
    // for attention.
    void BringForward(const QByteArray& activationToken);
    // Into the desktop's task bar (Ctrl+M, the tray menu); nothing while the window is hidden.
    void Minimise();
    void ShowPage(int page);
    void SwitchProfile(int index);
    void ShowFirmwareDialog();
    // The automatic switching dialog, made when none is open and brought to the front; "Add"
    // binds profile 1..5 when one is given.
    void ShowSwitchingDialog(int profileNumber = 0);
    // Null while none is open.
    CSwitchingDlg* SwitchingDialog() const;
    void OnTrayClick();

    // The two settings of the settings file, each saved at once (a failed save is told).
    const ProgramSettings& Settings() const { return settings_; }
    void SetFollowInBackground(bool on);
    void SetNotifyProfileChanges(bool on);
    // Offers the window's state and its two methods on the bus the source gives, and sends the
    // notifications there: at once once the start has finished, else then, so connecting to the
    // bus does not hold up the first paint. A bus refused is told on standard error.
    void PublishOn(std::function<QDBusConnection()> busSource);
    // A select asked for over the bus: a profile that does not exist or is disabled is refused,
    // the others go as a rule's do.
    void SelectForCaller(uint profile, std::function<void(const ConfigService::Answer&)> answer);

    void Apply();
    void Ok();
    void Cancel();
    void ResetToDefault();
    // The pop-up asking whether to reset, then the reset and its Apply.
    void ConfirmReset();
    void StartApply();
    // Ends the program where no one may be there to answer a message box (a signal, the end of
    // the session): as "Exit" does, but a failed save at the end is told on stderr.
    void EndUnattended();
    // The session is ending and may end the program without another word: the macros are saved
    // now. A failed save is told in a message box when the session lets the program ask.
    void SaveForSession(QSessionManager& manager);

    // State, for the tray, the pop-ups and tests.
    Profile& ProfileAt(int index) { return *profiles_[index]; }
    Profile& CurrentProfile() { return *currentProfile_; }
    int CurrentProfileIndex() const;
    PageHost& Pages() { return *pages_; }
    DeviceFollower& Follower() { return follower_; }
    AutomaticSwitching& Switching() { return switching_; }
    ProfileMenuActions& ProfileMenus() { return profileMenus_; }
    CFwOutOfDate* FirmwareDialog();
    CVixButton* ProfileButton(int index) const { return profileButtons_[index]; }
    TrayIcon* Tray() const { return tray_.get(); }
    ApplyRunner& Applies() { return applies_; }
    DeviceWorker& Worker() { return worker_; }
    ConfigService& Service() { return service_; }
    ProfileNotifier& Notifier() { return notifier_; }

protected:
    // The three profile pages (mouse, sensor, lighting); tests put recording pages in. The mouse
    // page offers the macro page's macros.
    virtual ProfilePage* CreateProfilePage(Page page, CMacroSettingsDlg& macroPage);
    // The poll only runs while the window is the active window.
    virtual bool IsInFront() const;
    // Whether the desktop shows tray icons now: the hidden window's only way back and to "Exit".
    virtual bool TrayAvailable() const;
    // Ends the program from the event loop, so the caller returns first: the open dialogs as
    // cancelled, then the event loops; the destructor finishes the Applies and saves the macros.
    virtual void EndProgram();

    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window has no caption: a press on its own background outside the pages drags it.
    // Presses the pages leave unused come here too, and a drag from inside a page would surprise.
    bool IsDragArea(QPoint position) const override { return !kPageArea.contains(position); }
    // Enter and Escape do nothing.
    void accept() override {}
    void reject() override {}

private:
    // What the follower and the profile menus change on the window.
    DeviceFollower::Window FollowerWindow();
    ProfileMenuActions::Window ProfileMenuWindow();
    AutomaticSwitching::Window SwitchingWindow();
    // What the Applies report, and how; ending: the window is going, the queued Applies still run.
    ApplyRunner::Callbacks ApplyReports(bool ending);
    void ShowFirmwareText(const QString& text);
    void ShowProfileName(int index);
    void ShowProfileEnabled(int index);
    void BuildLayout();
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp switch pages; the window's Tab order.
    void AddPageKeys();
    // A button cut from the main sheets.
    void AddMainButton(SkinnedButton& button);
    void EnableProfileButton(int index, bool enabled);
    void BuildPages();
    // Cancel, OK and the close box: into the tray, or, on a desktop without one, the end of the
    // program with everything saved.
    void LeaveWindow();
    // The mouse switched to the profile in this slot.
    void FollowActiveSlot(std::uint8_t slot);
    // The mouse runs the profile in this slot, as found or made by cause: the bus hears of a
    // change, and the user too when they asked for it and the window did not make it.
    void MouseRuns(std::uint8_t slot, const SwitchCause& cause);
    void MouseState(bool connected, std::optional<std::uint16_t> version);
    // The profiles' numbers, names and enabled states for the bus.
    void PublishProfiles();
    // Takes the settings and saves them.
    void ChangeSettings(const ProgramSettings& settings);
    void Publish();
    void SetMenuTopmost(bool topmost);
    void ShowApplyProgress(bool busy);
    // A failed save of the macros; ending: the unsaved changes go with the program.
    void TellMacrosNotSaved(bool ending, bool canAsk);
    // A message over the window while it shows, standing on its own while it is hidden or going;
    // on standard error when no one can be asked to close it.
    void Tell(const QString& text, bool ending, bool canAsk);
    // Checks the firmware first: an old one shows the firmware dialog instead of going on.
    void IfFirmwareCurrent(std::function<void()> action);

    PointerSettingsBackend& pointerSettings_;
    ProfileRecords profiles_;
    Profile* currentProfile_;
    std::array<CVixButton*, kPageCount> pageButtons_{};
    std::array<CVixButton*, kProfileCount> profileButtons_{};
    std::vector<SkinnedButton*> mainButtons_;
    std::optional<PageHost> pages_;
    CFwOutOfDate* firmwareDialog_ = nullptr;
    QPointer<CSwitchingDlg> switchingDialog_; // deletes itself when closed
    std::unique_ptr<TrayIcon> tray_;
    // Before the Applies and the follower, which hand it their jobs.
    DeviceWorker worker_;
    ApplyRunner applies_;
    DeviceFollower follower_;
    AutomaticSwitching switching_;
    ProfileMenuActions profileMenus_;
    ProgramSettings settings_;
    std::string settingsMessage_; // why the settings file could not be used, told at the start
    std::function<QDBusConnection()> busSource_; // until the start has finished
    ConfigService service_;
    ProfileNotifier notifier_;
    bool unattended_ = false;
    // "PATH: REASON" of each profile file the start could not read, told once it has finished.
    std::vector<std::string> unreadProfiles_;
};

} // namespace torvik
