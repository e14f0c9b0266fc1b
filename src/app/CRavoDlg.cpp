#include "app/CRavoDlg.h"

#include "app/MainWindowLayout.h"
#include "app/ProgramIcon.h"
#include "app/StartupProbe.h"
#include "app/TrayIcon.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "app/dialogs/CRenameDlg.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceTiming.h"
#include "pages/CColorSettingsDlg.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CMouseSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/popup/CPopDlg.h"
#include "platform/services/FileDialogs.h"
#include "platform/services/PointerSettingsBackend.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "skin/Skin.h"
#include "skin/WarningMessage.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace torvik {

namespace {

constexpr int kVersionFontHeight = 13;
const char* const kProfileMenuItems[] = {"Rename", "Save current settings", "Export Profile",
                                         "Import Profile", "Disable/Enable"};
namespace ProfileMenuItem {
constexpr int Rename = 1;
constexpr int Save = 2;
constexpr int Export = 3;
constexpr int Import = 4;
constexpr int DisableEnable = 5;
} // namespace ProfileMenuItem

} // namespace

CRavoDlg::CRavoDlg(DeviceLink& link, PointerSettingsBackend& pointerSettings)
    : link_(link), pointerSettings_(pointerSettings), arrivalPause_(DeviceTiming::kArrivalPause),
      applies_(link, pointerSettings) {
    const std::string folder = ProfileFolder();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        profiles_[slot] = std::make_unique<Profile>(CreateProfileRecord(slot, folder));
        LoadProfile(profiles_[slot]->filePath, *profiles_[slot]);
    }
    currentProfile_ = profiles_[0].get();
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(ProgramIcon());
    applies_.SetCallbacks({[this] { ShowWarning(this, kMouseNotFound); },
                           [this](bool busy) { ShowApplyProgress(busy); },
                           [this](const std::vector<UnwrittenProfile>& profiles) {
                               ShowWarning(this, UnwrittenProfilesText(profiles));
                           }});
}

CRavoDlg::~CRavoDlg() {
    // Queued Applies still run, but the window that would report on them is going.
    applies_.SetCallbacks({});
    applies_.WaitForAll();
    tray_.reset();
    if (macroPage_ != nullptr) {
        macroPage_->SaveMacros();
    }
}

void CRavoDlg::Initialise(std::unique_ptr<DeviceWatcher> watcher) {
    pointerSettings_.SetFullWindowDragging(true);
    BuildLayout();
    LoadSkinFont();
    BuildPages();
    ShowProfileOnPages(*currentProfile_);

    watcher_ = std::move(watcher);
    if (watcher_ == nullptr || watcher_->FileDescriptor() < 0) {
        ShowWarning(this, "RegisterDeviceNotification Failed!");
    } else {
        watcherNotifier_ =
            new QSocketNotifier(watcher_->FileDescriptor(), QSocketNotifier::Read, this);
        connect(watcherNotifier_, &QSocketNotifier::activated, this, [this] {
            for (const DeviceEvent& event : watcher_->Drain()) {
                OnDeviceChange(event);
            }
        });
    }
    pollTimer_.start(static_cast<int>(kPollPeriod.count()), this);
}

void CRavoDlg::BuildLayout() {
    if (std::optional<QImage> background = Skin::Instance().SkinCopy(SkinFamily::Main)) {
        SetBackgroundImage(*background);
    }
    for (int page = 0; page < kPageCount; ++page) {
        auto* button = AddControl<CVixButton>(this, kPageButtons[page].id, kPageButtons[page].rect);
        AddMainButton(*button);
        pageButtons_[page] = button;
    }
    for (int i = 0; i < kProfileCount; ++i) {
        auto* button = AddControl<CVixButton>(this, kProfileButtons[i].id, kProfileButtons[i].rect);
        AddMainButton(*button);
        button->SetCaption(QString::fromStdU16String(profiles_[i]->name));
        profileButtons_[i] = button;
        EnableProfileButton(i, profiles_[i]->enabled != 0);

        // The arrow is part of the picture; the menu button draws no caption over it.
        auto* menuButton = AddControl<CVixComboButton>(this, kProfileMenuButtons[i].id,
                                                       kProfileMenuButtons[i].rect);
        AddMainButton(*menuButton);
        menuButton->SetDrawCaption(false);
        for (int item = 0; item < int(std::size(kProfileMenuItems)); ++item) {
            menuButton->AddItem(item + 1, kProfileMenuItems[item]);
        }
        profileMenuButtons_[i] = menuButton;
    }
    profileButtons_[0]->SetSelected(true);

    auto* language = new CVixComboButton(this);
    SetControlId(language, kLanguageButtonId);
    language->hide();

    for (const PlacedControl& control : kBottomButtons) {
        AddMainButton(*AddControl<CVixButton>(this, control.id, control.rect));
    }

    auto* version = new CVixStatic(this);
    SetControlId(version, kVersionLabelId);
    version->setGeometry(kVersionLabel);
    version->SetBackgroundImage(
        Skin::Instance().SkinPicture(SkinFamily::Main, SkinState::Normal, kVersionLabel));
    version->SetFontHeight(kVersionFontHeight);
    version->SetText(kProgramVersion);
}

void CRavoDlg::AddMainButton(SkinnedButton& button) {
    // Pressed is also the look of the selected tab and profile; hover follows the first paint.
    button.CutPicture(SkinFamily::Main, SkinState::Normal);
    button.CutPicture(SkinFamily::Main, SkinState::Pressed);
    mainButtons_.push_back(&button);
}

void CRavoDlg::EnableProfileButton(int index, bool enabled) {
    CVixButton& button = *profileButtons_[index];
    // The disabled sheet is read only once a profile is disabled.
    if (!enabled && !button.Pictures().disabled) {
        button.CutPicture(SkinFamily::Main, SkinState::Disabled);
    }
    button.setEnabled(enabled);
}

void CRavoDlg::BuildPages() {
    // First, so that the mouse page's menus offer the macros from the start.
    macroPage_ = new CMacroSettingsDlg(this);
    profilePages_[MousePage] = CreateProfilePage(MousePage);
    profilePages_[SensorPage] = CreateProfilePage(SensorPage);
    profilePages_[LightingPage] = CreateProfilePage(LightingPage);
    macroPage_->SetBindingsRefresh([this] {
        profilePages_[MousePage]->StoreProfile(*currentProfile_);
        profilePages_[MousePage]->LoadProfile(*currentProfile_);
    });
    supportPage_ = new CSupportDlg(this);
    pages_ = {profilePages_[MousePage], profilePages_[SensorPage], profilePages_[LightingPage],
              macroPage_, supportPage_};
    for (QWidget* page : pages_) {
        page->setGeometry(kPageArea);
        page->setVisible(page == pages_[MousePage]);
    }
    pageButtons_[MousePage]->SetSelected(true);
}

void CRavoDlg::FinishStart() {
    if (tray_ != nullptr) {
        return;
    }
    for (SkinnedButton* button : mainButtons_) {
        button->CutPicture(SkinFamily::Main, SkinState::Hover);
    }
    pages_[ShownPage()]->FinishPictures();
    tray_ = std::make_unique<TrayIcon>(this, [this] { OnTrayClick(); });
    tray_->Show();
    // One read serves the support page's version text and the firmware check.
    const std::optional<std::uint16_t> version = supportPage_->ReadFirmwareVersion(link_);
    lastFirmwareOutOfDate_ = version && IsFirmwareOutOfDate(*version);
    if (lastFirmwareOutOfDate_) {
        ShowFirmwareDialog();
    }
}

ProfilePage* CRavoDlg::CreateProfilePage(Page page) {
    switch (page) {
    case MousePage:
        return new CMouseSettingsDlg(this, *macroPage_);
    case SensorPage:
        return new CSensorDlg(this, link_);
    default: {
        auto* lighting = new CColorSettingsDlg(this);
        // Enter on the page stores it into the profile shown.
        lighting->SetCurrentProfile([this] { return currentProfile_; });
        return lighting;
    }
    }
}

bool CRavoDlg::IsInFront() const {
    return isActiveWindow();
}

void CRavoDlg::ShowWindow() {
    show();
    raise();
    activateWindow();
}

int CRavoDlg::ShownPage() const {
    for (int page = 0; page < kPageCount; ++page) {
        if (pages_[page] != nullptr && pages_[page]->isVisibleTo(this)) {
            return page;
        }
    }
    return -1;
}

int CRavoDlg::CurrentProfileIndex() const {
    for (int i = 0; i < kProfileCount; ++i) {
        if (profiles_[i].get() == currentProfile_) {
            return i;
        }
    }
    return -1;
}

void CRavoDlg::StorePages() {
    for (ProfilePage* page : profilePages_) {
        page->StoreProfile(*currentProfile_);
    }
}

void CRavoDlg::ShowPage(int page) {
    if (pages_[page]->isVisibleTo(this)) {
        return;
    }
    for (CVixButton* button : pageButtons_) {
        button->SetSelected(false);
    }
    pageButtons_[page]->SetSelected(true);
    for (QWidget* shown : pages_) {
        shown->hide();
    }
    StorePages();
    pages_[page]->show();
    pages_[page]->FinishPictures();
    pages_[page]->TabChosen();
}

void CRavoDlg::SwitchProfile(int index) {
    StorePages();
    for (CVixButton* button : profileButtons_) {
        button->SetSelected(false);
    }
    profileButtons_[index]->SetSelected(true);
    currentProfile_ = profiles_[index].get();
    ShowProfileOnPages(*currentProfile_);
}

void CRavoDlg::ShowProfileOnPages(const Profile& profile) {
    for (ProfilePage* page : profilePages_) {
        page->LoadProfile(profile);
    }
    SendSysCommand(profilePages_[SensorPage], kSensorSeparateXYId, 0);
}

bool CRavoDlg::CheckFirmware() {
    // While an Apply talks to the mouse another command would mix up its answers; the version
    // found when that Apply was started still holds.
    if (applies_.Busy()) {
        return lastFirmwareOutOfDate_;
    }
    std::uint16_t version = 0;
    lastFirmwareOutOfDate_ = (link_.deviceOpen() || link_.OpenDevice()) &&
                             ReadDeviceInfo(link_, version) == CommandStatus::Done &&
                             IsFirmwareOutOfDate(version);
    return lastFirmwareOutOfDate_;
}

CFwOutOfDate* CRavoDlg::FirmwareDialog() {
    // Made when first needed; most starts never show it.
    if (firmwareDialog_ == nullptr) {
        firmwareDialog_ = new CFwOutOfDate(this);
    }
    return firmwareDialog_;
}

void CRavoDlg::ShowFirmwareDialog() {
    FirmwareDialog()->ShowCentred();
}

void CRavoDlg::PollActiveProfile() {
    if (!link_.deviceOpen() || !IsInFront() || applies_.Busy()) {
        return;
    }
    std::uint8_t slot = 0;
    if (ReadActiveProfile(link_, slot) != CommandStatus::Done || slot == lastActiveSlot_) {
        return;
    }
    lastActiveSlot_ = slot;
    for (int i = 0; i < kProfileCount; ++i) {
        if (profiles_[i]->slot == slot) {
            SwitchProfile(i);
            break;
        }
    }
    pointerSettings_.Apply(ApplyWindowsMouseSettings(*currentProfile_));
}

void CRavoDlg::OnDeviceChange(const DeviceEvent& event) {
    if (!DevicePathMatches(event.path)) {
        return;
    }
    if (event.kind == DeviceEvent::Kind::Removal) {
        if (link_.deviceOpen()) {
            link_.CloseDevice();
            supportPage_->SetFirmwareText(kNoFirmwareVersion);
        }
        return;
    }
    if (!link_.deviceOpen()) {
        // The mouse needs a moment after it appears before it answers; the window keeps running.
        QTimer::singleShot(arrivalPause_, this, [this] { OpenArrivedMouse(); });
    }
}

void CRavoDlg::OpenArrivedMouse() {
    // Opened meanwhile by a tray click or an Apply, it still needs its version read.
    if (!link_.deviceOpen() && !link_.OpenDevice()) {
        return;
    }
    // A running Apply owns the mouse until it ends; the version is read then.
    if (applies_.Busy()) {
        versionAfterApply_ = true;
        return;
    }
    ReadArrivedVersion();
}

void CRavoDlg::ReadArrivedVersion() {
    std::uint16_t version = 0;
    if (ReadDeviceInfo(link_, version) != CommandStatus::Done) {
        supportPage_->SetFirmwareText(kNoFirmwareVersion);
        return;
    }
    supportPage_->SetFirmwareText(QString::fromStdString(FirmwareVersionText(version)));
    if (IsFirmwareOutOfDate(version)) {
        ShowFirmwareDialog();
    }
}

void CRavoDlg::OnTrayClick() {
    ShowWindow();
    if (CheckFirmware()) {
        ShowFirmwareDialog();
    }
}

bool CRavoDlg::OnCommand(int controlId) {
    const int page = controlId - kFirstPageButtonId;
    if (page >= 0 && page < kPageCount) {
        ShowPage(page);
        return true;
    }
    const int profile = controlId - kFirstProfileButtonId;
    if (profile >= 0 && profile < kProfileCount) {
        SwitchProfile(profile);
        return true;
    }
    switch (controlId) {
    case kResetButtonId:
        ResetToDefault();
        return true;
    case kOkButtonId:
        Ok();
        return true;
    case kApplyButtonId:
        Apply();
        return true;
    case kCancelButtonId:
        Cancel();
        return true;
    default:
        return false;
    }
}

bool CRavoDlg::OnSysCommand(int wParam, qintptr lParam) {
    const int profile = kProfile1MenuButtonId - wParam;
    if (profile >= 0 && profile < kProfileCount) {
        OnProfileMenuItem(profile, static_cast<int>(lParam));
        return true;
    }
    if (wParam == kMenuClosing) {
        if (lParam == 0 || lParam == 1) {
            SetMenuTopmost(lParam == 1);
        }
        return true;
    }
    if (tray_ != nullptr && tray_->MenuId() != 0 && wParam == tray_->MenuId()) {
        if (lParam == TrayIcon::kConfigMouseItem) {
            OnTrayClick();
        } else if (lParam == TrayIcon::kExitItem) {
            EndProgram();
        }
        return true;
    }
    return false;
}

void CRavoDlg::SetMenuTopmost(bool topmost) {
    // Changed on the native window: the widget flag would hide and re-show the window.
    if (QWindow* window = windowHandle()) {
        window->setFlag(Qt::WindowStaysOnTopHint, topmost);
    }
}

void CRavoDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == pollTimer_.timerId()) {
        PollActiveProfile();
        return;
    }
    CVixImageDialog::timerEvent(event);
}

void CRavoDlg::paintEvent(QPaintEvent* event) {
    CVixImageDialog::paintEvent(event);
    if (tray_ == nullptr) {
        ReportFirstPaint();
        // The tray icon and the mouse (whose answer takes 50 ms) come once the window is up.
        QTimer::singleShot(0, this, [this] { FinishStart(); });
    }
}

void CRavoDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (macroPage_ == nullptr || !macroPage_->IsRecording()) {
        LeaveWindow();
    }
}

void CRavoDlg::LeaveWindow() {
    hide();
    // Checked each time: a tray host may have gone since the start. Without one nothing could
    // bring the window back or reach "Exit"; ending saves the macros and finishes the Applies,
    // and starting the program again brings it back.
    if (!TrayAvailable()) {
        EndProgram();
    }
}

bool CRavoDlg::TrayAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CRavoDlg::EndProgram() {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void CRavoDlg::OnProfileMenuItem(int profileIndex, int item) {
    Profile& profile = *profiles_[profileIndex];
    switch (item) {
    case ProfileMenuItem::Rename: {
        CRenameDlg dialog(profileIndex + 1, this,
                          [this](int number, const QString& name) { RenameProfile(number, name); });
        dialog.exec();
        break;
    }
    case ProfileMenuItem::Save:
        SaveProfile(profile, profile.filePath);
        break;
    case ProfileMenuItem::Export:
        ExportProfileOf(profileIndex);
        break;
    case ProfileMenuItem::Import:
        ImportProfileInto(profileIndex);
        break;
    case ProfileMenuItem::DisableEnable:
        if (profileIndex > 0) {
            profile.enabled = profile.enabled != 0 ? 0 : 1;
            EnableProfileButton(profileIndex, profile.enabled != 0);
        }
        break;
    default:
        break;
    }
}

void CRavoDlg::RenameProfile(int profileNumber, const QString& name) {
    profiles_[profileNumber - 1]->name = name.toStdU16String();
    profileButtons_[profileNumber - 1]->SetCaption(name);
}

void CRavoDlg::ExportProfileOf(int index) {
    const Profile& profile = *profiles_[index];
    const std::optional<QString> chosen = Dialogs().AskSavePath(
        this, QString::fromStdString(ProposedExportPath(profile, ProgramFolder())),
        "Ravo Mouse Profile(*.profile)|*.profile||");
    if (chosen) {
        SaveProfile(profile, ExportFilePath(chosen->toStdString()));
    }
}

void CRavoDlg::ImportProfileInto(int index) {
    Profile& profile = *profiles_[index];
    const std::optional<QString> chosen =
        Dialogs().AskOpenPath(this, QString::fromStdString(ProposedImportPath(ProgramFolder())),
                              "Mouse Profile(*.profile)|*.profile||");
    if (!chosen) {
        return;
    }
    LoadProfile(chosen->toStdString(), profile);
    // Only the profile the pages show is put on them: another profile's values there would be
    // stored into the current profile at the next switch.
    if (&profile == currentProfile_) {
        ShowProfileOnPages(profile);
    }
    profileButtons_[index]->SetCaption(QString::fromStdU16String(profile.name));
}

void CRavoDlg::Apply() {
    if (CheckFirmware()) {
        ShowFirmwareDialog();
        return;
    }
    StartApply();
}

void CRavoDlg::Ok() {
    if (CheckFirmware()) {
        ShowFirmwareDialog();
        return;
    }
    StartApply();
    LeaveWindow();
}

void CRavoDlg::Cancel() {
    LeaveWindow();
}

void CRavoDlg::ResetToDefault() {
    if (CheckFirmware()) {
        ShowFirmwareDialog();
        return;
    }
    CPopDlg confirm(PopupKind::ResetWarning, this, &link_);
    if (confirm.exec() != 1) {
        return;
    }
    for (int i = 0; i < kProfileCount; ++i) {
        if (i > 0) {
            profiles_[i]->enabled = 1;
            EnableProfileButton(i, true);
        }
        profiles_[i]->name = u"Profile" + std::u16string(1, char16_t(u'1' + i));
        profileButtons_[i]->SetCaption(QString::fromStdU16String(profiles_[i]->name));
    }
    ResetToDefaults(*currentProfile_);
    ShowProfileOnPages(*currentProfile_);
    for (const std::unique_ptr<Profile>& profile : profiles_) {
        ResetToDefaults(*profile);
    }
    StartApply();
}

void CRavoDlg::StartApply() {
    // Taken when the Apply starts, which is now unless an earlier one still runs.
    applies_.Start([this] {
        StorePages();
        // The saved names are the names the window goes on showing and copying.
        macroPage_->MakeMacroNamesUnique();
        ApplySnapshot snapshot{.profiles = {},
                               .currentSlot = currentProfile_->slot,
                               .pointerSettings = ApplyWindowsMouseSettings(*currentProfile_),
                               .macros = macroPage_->Macros().Snapshot()};
        for (int i = 0; i < kProfileCount; ++i) {
            snapshot.profiles[i] = *profiles_[i];
        }
        return snapshot;
    });
}

void CRavoDlg::ShowApplyProgress(bool busy) {
    // The window stays usable while the mouse is written; the cursor tells that work goes on.
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        if (std::exchange(versionAfterApply_, false) && link_.deviceOpen()) {
            ReadArrivedVersion();
        }
    }
}

} // namespace torvik
