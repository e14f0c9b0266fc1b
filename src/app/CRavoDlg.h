#pragma once

#include "app/ApplyRunner.h"
#include "platform/DeviceWatcher.h"
#include "profiles/Profile.h"
#include "skin/CVixImageDialog.h"

#include <QBasicTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace torvik {

class CFwOutOfDate;
class CMacroSettingsDlg;
class CSupportDlg;
class CVixButton;
class CVixComboButton;
class DeviceLink;
class PointerSettingsBackend;
class PageDialog;
class ProfilePage;
class SkinnedButton;
class TrayIcon;

// The program's only top-level window: the five pages, the five profiles with their buttons and
// menus, and Reset/OK/Apply/Cancel. It follows the mouse's own profile switching while it is in
// front, and the mouse being plugged in and out. Closing it only hides it; the tray icon brings
// it back and its menu's "Exit" ends the program.
class CRavoDlg : public CVixImageDialog {
public:
    static constexpr const char* kCaption = "TORVIK Software";
    static constexpr int kPageCount = 5;
    static constexpr int kProfileCount = 5;
    enum Page { MousePage, SensorPage, LightingPage, MacroPage, SupportPage };
    static constexpr int kFirstPageButtonId = 1000;    // 1000..1004
    static constexpr int kFirstProfileButtonId = 1007; // 1007..1011
    static constexpr int kProfile1MenuButtonId = 1020; // profile i: 1020 - i
    static constexpr int kLanguageButtonId = 1032;
    static constexpr int kResetButtonId = 1031;
    static constexpr int kOkButtonId = 1041;
    static constexpr int kApplyButtonId = 1042;
    static constexpr int kCancelButtonId = 1044;
    static constexpr int kVersionLabelId = 1080;
    static constexpr int kSensorSeparateXYId = 1018; // tells the sensor page a profile was loaded
    static constexpr std::chrono::milliseconds kPollPeriod{2000};
    static constexpr std::uint8_t kNoActiveSlot = 0xFF;

    // Builds the five profiles from their files in the profile folder.
    CRavoDlg(DeviceLink& link, PointerSettingsBackend& pointerSettings);
    // Waits for a running Apply, removes the tray icon and saves the macros.
    ~CRavoDlg() override;

    // The window's initialisation: layout, pages, device watching and the poll timer. The watcher
    // may be null (no arrival handling).
    void Initialise(std::unique_ptr<DeviceWatcher> watcher);
    // The rest of the start once the window has been painted: the tray icon, and the mouse's
    // firmware read for the support page and checked. Runs once.
    void FinishStart();

    // Shows the window and brings it to the front (tray click, a second start).
    void ShowWindow();
    void ShowPage(int page);
    void SwitchProfile(int index);
    // LoadProfile on the mouse, sensor and lighting pages, then re-skin the sensor page's steps.
    void ShowProfileOnPages(const Profile& profile);
    // True when a mouse answers with a firmware version older than the program supports.
    bool CheckFirmware();
    void ShowFirmwareDialog();
    // One tick of the active-profile poll.
    void PollActiveProfile();
    void OnDeviceChange(const DeviceEvent& event);
    void OnTrayClick();
    void OnProfileMenuItem(int profileIndex, int item);

    void Apply();
    void Ok();
    void Cancel();
    void ResetToDefault();
    void StartApply();

    // State, for the tray, the pop-ups and tests.
    Profile& ProfileAt(int index) { return *profiles_[index]; }
    Profile& CurrentProfile() { return *currentProfile_; }
    int CurrentProfileIndex() const;
    int ShownPage() const;
    PageDialog* PageAt(int page) const { return pages_[page]; }
    CSupportDlg* SupportPageDialog() const { return supportPage_; }
    CMacroSettingsDlg* MacroPageDialog() const { return macroPage_; }
    CFwOutOfDate* FirmwareDialog();
    CVixButton* ProfileButton(int index) const { return profileButtons_[index]; }
    CVixButton* PageButton(int page) const { return pageButtons_[page]; }
    TrayIcon* Tray() const { return tray_.get(); }
    ApplyRunner& Applies() { return applies_; }
    bool ApplyBusy() const { return applies_.Busy(); }
    std::uint8_t LastActiveSlot() const { return lastActiveSlot_; }
    DeviceLink& Link() { return link_; }
    // How long an arriving mouse is left to settle before it is opened.
    void SetArrivalPause(std::chrono::milliseconds pause) { arrivalPause_ = pause; }

protected:
    // The three profile pages (mouse, sensor, lighting); tests put recording pages in. The macro
    // page exists by then.
    virtual ProfilePage* CreateProfilePage(Page page);
    // The poll only runs while the window is the active window.
    virtual bool IsInFront() const;
    // Whether the desktop shows tray icons now: the hidden window's only way back and to "Exit".
    virtual bool TrayAvailable() const;
    // Ends the program (from the event loop, so the caller returns first).
    virtual void EndProgram();

    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter and Escape do nothing.
    void accept() override {}
    void reject() override {}

private:
    void BuildLayout();
    // A button cut from the main sheets.
    void AddMainButton(SkinnedButton& button);
    void EnableProfileButton(int index, bool enabled);
    void BuildPages();
    void StorePages();
    // Cancel, OK and the close box: into the tray, or, on a desktop without one, the end of the
    // program with everything saved.
    void LeaveWindow();
    void OpenArrivedMouse();
    // Shows the arrived mouse's firmware version, and the update dialog for an old one.
    void ReadArrivedVersion();
    void SetMenuTopmost(bool topmost);
    void ImportProfileInto(int index);
    void ExportProfileOf(int index);
    void RenameProfile(int profileNumber, const QString& name);
    void ShowApplyProgress(bool busy);

    DeviceLink& link_;
    PointerSettingsBackend& pointerSettings_;
    std::array<std::unique_ptr<Profile>, kProfileCount> profiles_;
    Profile* currentProfile_;
    std::array<CVixButton*, kPageCount> pageButtons_{};
    std::array<CVixButton*, kProfileCount> profileButtons_{};
    std::array<CVixComboButton*, kProfileCount> profileMenuButtons_{};
    std::vector<SkinnedButton*> mainButtons_;
    std::array<PageDialog*, kPageCount> pages_{};
    std::array<ProfilePage*, 3> profilePages_{}; // mouse, sensor, lighting
    CMacroSettingsDlg* macroPage_ = nullptr;
    CSupportDlg* supportPage_ = nullptr;
    CFwOutOfDate* firmwareDialog_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<DeviceWatcher> watcher_;
    QSocketNotifier* watcherNotifier_ = nullptr;
    QBasicTimer pollTimer_; // timer 1
    std::uint8_t lastActiveSlot_ = kNoActiveSlot;
    bool lastFirmwareOutOfDate_ = false;
    bool versionAfterApply_ = false; // a mouse arrived while an Apply ran
    std::chrono::milliseconds arrivalPause_;
    ApplyRunner applies_;
};

} // namespace torvik
