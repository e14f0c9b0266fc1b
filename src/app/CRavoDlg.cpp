#include "app/CRavoDlg.h"

#include "app/ProgramIcon.h"
#include "app/StartupFiles.h"
#include "app/StartupProbe.h"
#include "app/TrayIcon.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "app/dialogs/CSwitchingDlg.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "macros/MacroIds.h"
#include "pages/CColorSettingsDlg.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CMouseSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/popup/CPopDlg.h"
#include "platform/activewindow/SocketPeer.h"
#include "platform/services/PointerSettingsBackend.h"
#include "platform/services/WaylandAttention.h"
#include "platform/services/X11StartupNotification.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "skin/Skin.h"
#include "skin/WarningMessage.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"
#include "switching/SwitchingRulesFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <iostream>
#include <utility>

namespace torvik {

namespace {

constexpr int kVersionFontHeight = 13;

// On GNOME's Wayland session, the switching dialog asks the shell about the program's extension,
// from a thread of its own. On GNOME's X11 session the X server tells the front window itself.
bool UsesGnomeExtension() {
    return CurrentDesktopIs(QStringLiteral("GNOME")) && !WaylandSocketPath().empty();
}

std::function<GnomeExtensionStatus()> GnomeExtensionStatusAsker() {
    if (!UsesGnomeExtension()) {
        return {};
    }
    return [] {
        return GnomeExtensionStatusOf(QDBusConnection::sessionBus());
    };
}

std::function<GnomeExtensionSetup()> GnomeExtensionSetter() {
    if (!UsesGnomeExtension()) {
        return {};
    }
    return [] {
        return SetUpGnomeExtension(QDBusConnection::sessionBus(), GnomeExtensionSourceFolder());
    };
}

} // namespace

CRavoDlg::CRavoDlg(DeviceLink& link, PointerSettingsBackend& pointerSettings)
    : pointerSettings_(pointerSettings), worker_(link), applies_(worker_, pointerSettings),
      follower_(worker_, applies_, FollowerWindow()),
      switching_(worker_, applies_, SwitchingWindow()),
      profileMenus_(profiles_, ProfileMenuWindow()),
      service_({.selectProfile =
                    [this](uint profile, std::function<void(const ConfigService::Answer&)> answer) {
                        SelectForCaller(profile, std::move(answer));
                    },
                .showWindow =
                    [this](const QByteArray& token) {
                        BringForward(token);
                    }}) {
    RemoveLeftoversOfKilledWrites();
    const std::string folder = ProfileFolder();
    for (int slot = 0; slot < kProfileCount; ++slot) {
        profiles_[slot] = std::make_unique<Profile>(CreateProfileRecord(slot, folder));
        const std::string& path = profiles_[slot]->filePath;
        if (const FileResult read = LoadProfile(path, *profiles_[slot]);
            !read && read.status != FileResult::Status::Missing) {
            unreadProfiles_.push_back(read.Describe(path));
        }
    }
    currentProfile_ = profiles_[0].get();
    ProgramSettingsLoad settings = LoadProgramSettings(ProgramSettingsPath());
    settings_ = std::move(settings.settings);
    settingsMessage_ = std::move(settings.message);
    follower_.SetFollowInBackground(settings_.followInBackground);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    applies_.SetCallbacks(ApplyReports(false));
}

ApplyRunner::Callbacks CRavoDlg::ApplyReports(bool ending) {
    const auto tell = [this, ending](const QString& text) {
        Tell(text, ending, !unattended_);
    };
    ApplyRunner::Callbacks reports{
        .mouseNotFound = tell,
        .busyChanged = nullptr,
        .profilesNotSaved =
            [tell, ending](const std::vector<UnsavedProfile>& profiles) {
                tell(UnsavedProfilesText(profiles, ending));
            },
        .profilesNotWritten =
            [tell](const std::vector<UnwrittenProfile>& profiles) {
                tell(UnwrittenProfilesText(profiles));
            },
        .macrosNotSaved = nullptr,
    };
    // An ending window saves the macros once more and tells that; its cursor and the switching
    // no longer matter.
    if (!ending) {
        reports.busyChanged = [this](bool busy) {
            ShowApplyProgress(busy);
            if (!busy) {
                switching_.AppliesEnded();
            }
        };
        reports.macrosNotSaved = [this] {
            TellMacrosNotSaved(false, true);
        };
        reports.selected = [this](std::uint8_t slot) {
            MouseRuns(slot, {.kind = SwitchCause::Kind::Window, .application = {}});
        };
    }
    return reports;
}

DeviceFollower::Window CRavoDlg::FollowerWindow() {
    return {.isInFront = [this] { return IsInFront(); },
            .activeSlotChanged =
                [this](std::uint8_t slot) {
                    // Not the slot an Apply or a switch left: the mouse's own profile button.
                    if (slot != currentProfile_->slot) {
                        switching_.UserSwitched();
                    }
                    FollowActiveSlot(slot);
                },
            .showFirmwareText = [this](const QString& text) { ShowFirmwareText(text); },
            .showFirmwareOutOfDate = [this] { ShowFirmwareDialog(); },
            .activeSlotRead =
                [this](std::uint8_t slot) {
                    MouseRuns(slot, {.kind = SwitchCause::Kind::MouseButton, .application = {}});
                },
            .mouseState =
                [this](bool connected, std::optional<std::uint16_t> version) {
                    MouseState(connected, version);
                }};
}

ProfileMenuActions::Window CRavoDlg::ProfileMenuWindow() {
    return {.dialogOwner = this,
            .showName = [this](int index) { ShowProfileName(index); },
            .showEnabled = [this](int index) { ShowProfileEnabled(index); },
            .showOnPages = [this](const Profile& profile) { pages_->ShowProfile(profile); },
            .currentProfile = [this] { return currentProfile_; },
            .showSwitching =
                [this](int number) {
                    ShowSwitchingDialog(number);
                }};
}

AutomaticSwitching::Window CRavoDlg::SwitchingWindow() {
    return {.profileEnabled =
                [this] {
                    std::array<bool, kProfileCount> enabled{};
                    for (int i = 0; i < kProfileCount; ++i) {
                        enabled[i] = profiles_[i]->enabled != 0;
                    }
                    return enabled;
                },
            .currentProfile = [this] { return CurrentProfileIndex() + 1; },
            .slotOf = [this](int profile) { return profiles_[profile - 1]->slot; },
            .follow =
                [this](std::uint8_t slot, const SwitchCause& cause) {
                    follower_.NoteActiveSlot(slot);
                    FollowActiveSlot(slot);
                    MouseRuns(slot, cause);
                },
            .tell = [this](const QString& text) { Tell(text, false, true); },
            .rulesRead =
                [this] {
                    service_.SetAutomaticSwitching(switching_.Rules().enabled);
                }};
}

void CRavoDlg::ShowFirmwareText(const QString& text) {
    pages_->SupportPageDialog()->SetFirmwareText(text);
}

void CRavoDlg::ShowProfileName(int index) {
    profileButtons_[index]->SetCaption(QString::fromStdU16String(profiles_[index]->name));
    PublishProfiles();
}

void CRavoDlg::ShowProfileEnabled(int index) {
    EnableProfileButton(index, profiles_[index]->enabled != 0);
    PublishProfiles();
}

void CRavoDlg::PublishProfiles() {
    QList<BusProfile> profiles;
    for (int i = 0; i < kProfileCount; ++i) {
        profiles.push_back({.number = uint(i + 1),
                            .enabled = profiles_[i]->enabled != 0,
                            .name = QString::fromStdU16String(profiles_[i]->name)});
    }
    service_.SetProfiles(profiles);
}

void CRavoDlg::MouseState(bool connected, std::optional<std::uint16_t> version) {
    service_.SetConnected(connected);
    service_.SetFirmwareVersion(
        connected && version ? QString::fromStdString(FirmwareVersionText(*version)) : QString());
    if (!connected) {
        // A mouse plugged in again may run another profile: unknown until it is read.
        service_.SetActiveProfile(0);
    }
}

void CRavoDlg::MouseRuns(std::uint8_t slot, const SwitchCause& cause) {
    int index = -1;
    for (int i = 0; i < kProfileCount; ++i) {
        if (profiles_[i]->slot == slot) {
            index = i;
        }
    }
    const uint before = service_.ActiveProfile();
    const uint now = uint(index + 1);
    service_.SetActiveProfile(now);
    // The first read after a start or a plug is no switch.
    if (before != 0 && now != before && index >= 0 && settings_.notifyProfileChanges &&
        cause.kind != SwitchCause::Kind::Window) {
        notifier_.Notify(index + 1, QString::fromStdU16String(profiles_[index]->name), cause);
    }
}

void CRavoDlg::SelectForCaller(uint profile,
                               std::function<void(const ConfigService::Answer&)> answer) {
    if (profile < 1 || profile > uint(kProfileCount)) {
        answer({ConfigService::kUnknownProfile,
                QStringLiteral("There is no profile %1; the profiles are 1 to %2.")
                    .arg(profile)
                    .arg(kProfileCount)});
        return;
    }
    const Profile& chosen = *profiles_[profile - 1];
    if (chosen.enabled == 0) {
        answer({ConfigService::kProfileDisabled,
                QStringLiteral("Profile %1 (%2) is disabled; enable it in its profile menu first.")
                    .arg(profile)
                    .arg(QString::fromStdU16String(chosen.name))});
        return;
    }
    using Outcome = AutomaticSwitching::SelectOutcome;
    switching_.SelectForCaller(
        int(profile), [profile, answer = std::move(answer)](Outcome outcome) {
            switch (outcome) {
            case Outcome::Selected:
                answer({});
                return;
            case Outcome::Measuring:
                answer({ConfigService::kNotSelected,
                        QString(kMeasuringElsewhere) +
                            QStringLiteral(" Profile %1 was not selected.").arg(profile)});
                return;
            case Outcome::Superseded:
                answer({ConfigService::kNotSelected,
                        QStringLiteral("Profile %1 was not selected: another profile was chosen "
                                       "before the mouse got it.")
                            .arg(profile)});
                return;
            case Outcome::Failed:
                break;
            }
            answer({ConfigService::kNotSelected,
                    QStringLiteral("Profile %1 was not selected: the mouse is not connected or did "
                                   "not answer.")
                        .arg(profile)});
        });
}

void CRavoDlg::SetFollowInBackground(bool on) {
    ProgramSettings settings = settings_;
    settings.followInBackground = on;
    ChangeSettings(settings);
}

void CRavoDlg::SetNotifyProfileChanges(bool on) {
    ProgramSettings settings = settings_;
    settings.notifyProfileChanges = on;
    ChangeSettings(settings);
}

void CRavoDlg::ChangeSettings(const ProgramSettings& settings) {
    settings_ = settings;
    follower_.SetFollowInBackground(settings_.followInBackground);
    const std::string path = ProgramSettingsPath();
    if (const FileResult saved = SaveProgramSettings(path, settings_); !saved) {
        // The setting holds for this run all the same.
        Tell(QStringLiteral("The settings could not be saved: ") +
                 QString::fromStdString(saved.Describe(path)),
             false, true);
    }
}

void CRavoDlg::PublishOn(std::function<QDBusConnection()> busSource) {
    busSource_ = std::move(busSource);
    if (tray_ != nullptr) {
        Publish();
    }
}

void CRavoDlg::Publish() {
    if (!busSource_) {
        return;
    }
    const QDBusConnection bus = std::exchange(busSource_, nullptr)();
    notifier_.SetConnection(bus);
    service_.Publish(bus, [](const QString& reason) {
        std::cerr << "torvik: the D-Bus interface is off: " << reason.toStdString() << "\n";
    });
}

CRavoDlg::~CRavoDlg() {
    // Queued Applies still run; what they could not save is told on its own.
    applies_.SetCallbacks(ApplyReports(true));
    applies_.WaitForAll();
    tray_.reset();
    if (pages_ && !pages_->MacroPageDialog()->SaveMacros()) {
        TellMacrosNotSaved(true, !unattended_);
    }
}

void CRavoDlg::EndUnattended() {
    unattended_ = true;
    EndProgram();
}

void CRavoDlg::SaveForSession(QSessionManager& manager) {
    if (!pages_ || pages_->MacroPageDialog()->SaveMacros()) {
        return;
    }
    const bool canAsk = manager.allowsInteraction();
    TellMacrosNotSaved(false, canAsk);
    if (canAsk) {
        manager.release();
    }
}

void CRavoDlg::TellMacrosNotSaved(bool ending, bool canAsk) {
    Tell(pages_->MacroPageDialog()->SaveFailureText(ending), ending, canAsk);
}

void CRavoDlg::Tell(const QString& text, bool ending, bool canAsk) {
    if (canAsk) {
        // The window may be hidden in the tray or going: the message stands on its own then.
        ShowWarning(ending || !isVisible() ? nullptr : this, text);
    } else {
        std::cerr << "torvik: " << text.toStdString() << "\n";
    }
}

void CRavoDlg::Initialise(std::unique_ptr<DeviceWatcher> watcher) {
    pointerSettings_.SetFullWindowDragging(true);
    BuildLayout();
    BuildPages();
    pages_->ShowProfile(*currentProfile_);
    // The window has no caption and so no minimise box.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
            &CRavoDlg::Minimise);
    AddPageKeys();
    if (!follower_.Start(std::move(watcher))) {
        ShowWarning(this, "RegisterDeviceNotification Failed!");
    }
}

void CRavoDlg::AddPageKeys() {
    // Shift+Tab comes as Backtab, with or without Shift reported.
    const std::pair<QList<QKeySequence>, int> keys[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1},
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         kPageCount - 1},
    };
    for (const auto& [sequences, step] : keys) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(sequences);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int page = (pages_->ShownPage() + step) % kPageCount;
            pages_->ShowPage(page, *currentProfile_, Qt::ShortcutFocusReason);
        });
    }
    // After the page tabs: the profile row from left to right, the page, the bottom buttons.
    std::vector<QWidget*> profileRow;
    for (int i = 0; i < kProfileCount; ++i) {
        profileRow.push_back(FindControl(this, kProfileMenuButtons[i].id));
        profileRow.push_back(profileButtons_[i]);
    }
    std::vector<QWidget*> bottom;
    for (const PlacedControl& control : kBottomButtons) {
        bottom.push_back(FindControl(this, control.id));
    }
    pages_->SetFocusFrame(std::move(profileRow), std::move(bottom));
}

void CRavoDlg::BuildLayout() {
    if (std::vector<SheetPiece> background = Skin::Instance().SheetPieces(SkinFamily::Main);
        !background.empty()) {
        SetBackgroundPieces(std::move(background));
    }
    for (int page = 0; page < kPageCount; ++page) {
        auto* button = AddControl<CVixButton>(this, kPageButtons[page].id, kPageButtons[page].rect);
        AddMainButton(*button);
        DescribeControl(button, kPageCaptions[page], ControlRole::PageTab);
        pageButtons_[page] = button;
    }
    for (int i = 0; i < kProfileCount; ++i) {
        auto* button = AddControl<CVixButton>(this, kProfileButtons[i].id, kProfileButtons[i].rect);
        AddMainButton(*button);
        // Named by the profile's name it shows; the current profile is the checked one.
        DescribeControl(button, QString(), ControlRole::RadioButton);
        profileButtons_[i] = button;
        ShowProfileName(i);
        ShowProfileEnabled(i);

        // The arrow is part of the picture; the menu button draws no caption over it.
        auto* menuButton = AddControl<CVixComboButton>(this, kProfileMenuButtons[i].id,
                                                       kProfileMenuButtons[i].rect);
        AddMainButton(*menuButton);
        menuButton->SetDrawCaption(false);
        DescribeControl(menuButton, QString("Profile %1 menu").arg(i + 1));
        for (int item = 0; item < int(std::size(ProfileMenuActions::kItems)); ++item) {
            menuButton->AddItem(item + 1, ProfileMenuActions::kItems[item]);
        }
        // Made as wide as its narrow button, the menu has no room for a row: it fits its texts.
        CVixMenu* menu = menuButton->Menu();
        menu->setGeometry(0, 0, menu->TextWidth(menu->Id()) + CVixMenu::kRowTextMargins, 0);
    }
    profileButtons_[0]->SetSelected(true);

    auto* language = new CVixComboButton(this);
    SetControlId(language, kLanguageButtonId);
    language->hide();

    for (std::size_t i = 0; i < kBottomButtons.size(); ++i) {
        auto* button = AddControl<CVixButton>(this, kBottomButtons[i].id, kBottomButtons[i].rect);
        DescribeControl(button, kBottomCaptions[i]);
        AddMainButton(*button);
    }

    auto* version = new CVixStatic(this);
    SetControlId(version, kVersionLabelId);
    version->setGeometry(kVersionLabel.rect);
    version->SetBackgroundImage(
        Skin::Instance().SkinPicture(SkinFamily::Main, SkinState::Normal, kVersionLabel.rect));
    version->SetFontHeight(kVersionFontHeight);
    version->SetText(kProgramVersion);
    DescribeControl(version, kVersionCaption);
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
    auto* macroPage = new CMacroSettingsDlg(this);
    ProfilePage* mousePage = CreateProfilePage(MousePage, *macroPage);
    macroPage->SetBindingsRefresh([this, mousePage] {
        mousePage->StoreProfile(*currentProfile_);
        mousePage->LoadProfile(*currentProfile_);
    });
    macroPage->SetProfileMacroIds([this] {
        std::vector<std::int32_t> ids;
        for (const std::unique_ptr<Profile>& profile : profiles_) {
            const std::vector<std::int32_t> held = MacroIdsReferredTo(*profile);
            ids.insert(ids.end(), held.begin(), held.end());
        }
        return ids;
    });
    pages_.emplace(
        mousePage, macroPage,
        PageHost::LaterPages{
            .profilePage = [this,
                            macroPage](Page page) { return CreateProfilePage(page, *macroPage); },
            .supportPage = [this] { return new CSupportDlg(this); },
        },
        pageButtons_);
}

void CRavoDlg::FinishStart() {
    if (tray_ != nullptr) {
        return;
    }
    for (SkinnedButton* button : mainButtons_) {
        button->CutPicture(SkinFamily::Main, SkinState::Hover);
    }
    pages_->FinishShownPictures();
    pages_->BuildAllPages();
    // Drawn, not read: the first paint need not wait for it.
    setWindowIcon(ProgramIcon());
    tray_ = std::make_unique<TrayIcon>(this, [this] { OnTrayClick(); });
    tray_->Show();
    switching_.Start(SwitchingRulesPath());
    service_.SetAutomaticSwitching(switching_.Rules().enabled);
    Publish();
    // One read serves the support page's version text and the firmware check.
    follower_.ReadStartVersion();
    // Told once the start is done, so the message does not hold up the rest of it.
    QString unread = UnreadFilesText(unreadProfiles_, pages_->MacroPageDialog()->LoadReport());
    if (!settingsMessage_.empty()) {
        unread += (unread.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                  QString::fromStdString(settingsMessage_);
    }
    if (!unread.isEmpty()) {
        QTimer::singleShot(0, this, [this, unread] { ShowWarning(this, unread); });
    }
}

ProfilePage* CRavoDlg::CreateProfilePage(Page page, CMacroSettingsDlg& macroPage) {
    switch (page) {
    case MousePage:
        return new CMouseSettingsDlg(this, macroPage);
    case SensorPage:
        return new CSensorDlg(this, worker_);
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
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CRavoDlg::BringForward(const QByteArray& activationToken) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Without the launcher's token the compositor keeps the window behind; one of the
        // program's own makes it mark the window as wanting attention instead.
        const QByteArray token =
            !activationToken.isEmpty()
                ? activationToken
                : UnbackedActivationToken(QGuiApplication::desktopFileName().toUtf8());
        if (!token.isEmpty()) {
            // Qt's Wayland backend sends the compositor this token with the next activation.
            qputenv("XDG_ACTIVATION_TOKEN", token);
        }
        ShowWindow();
        // Used or not, it must not reach the programs started from here (the browser).
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    const bool tookOver = !activationToken.isEmpty() && TakeOverX11Startup(*this, activationToken);
    ShowWindow();
    if (!tookOver) {
        QApplication::alert(this);
    }
}

void CRavoDlg::Minimise() {
    if (isVisible()) {
        showMinimized();
    }
}

int CRavoDlg::CurrentProfileIndex() const {
    for (int i = 0; i < kProfileCount; ++i) {
        if (profiles_[i].get() == currentProfile_) {
            return i;
        }
    }
    return -1;
}

void CRavoDlg::ShowPage(int page) {
    pages_->ShowPage(page, *currentProfile_);
}

void CRavoDlg::SwitchProfile(int index) {
    pages_->StoreProfile(*currentProfile_);
    for (CVixButton* button : profileButtons_) {
        button->SetSelected(false);
    }
    profileButtons_[index]->SetSelected(true);
    currentProfile_ = profiles_[index].get();
    pages_->ShowProfile(*currentProfile_);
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

void CRavoDlg::ShowSwitchingDialog(int profileNumber) {
    if (switchingDialog_ == nullptr) {
        // The dialog only writes the rules file: switching reads it again by itself.
        switchingDialog_ = new CSwitchingDlg(
            this, {.path = SwitchingRulesPath(),
                   .openApplications = [this] { return switching_.OpenApplications(); },
                   .reachText = [this] { return switching_.ReachText(); },
                   .profile =
                       [this](int number) {
                           const Profile& profile = *profiles_[number - 1];
                           return SwitchingProfile{QString::fromStdU16String(profile.name),
                                                   profile.enabled != 0};
                       },
                   .gnomeExtensionStatus = GnomeExtensionStatusAsker(),
                   .setUpGnomeExtension = GnomeExtensionSetter(),
                   .settings = [this] { return settings_; },
                   .changeSettings =
                       [this](const ProgramSettings& settings) {
                           ChangeSettings(settings);
                       }});
    }
    switchingDialog_->PreselectProfile(profileNumber);
    // Drawn inside the window where dialogs cannot place themselves: the window must show.
    if (switchingDialog_->InsideOwnerWindow() && !isVisible()) {
        ShowWindow();
    }
    switchingDialog_->show();
    switchingDialog_->raise();
    switchingDialog_->activateWindow();
}

CSwitchingDlg* CRavoDlg::SwitchingDialog() const {
    return switchingDialog_;
}

void CRavoDlg::FollowActiveSlot(std::uint8_t slot) {
    for (int i = 0; i < kProfileCount; ++i) {
        if (profiles_[i]->slot == slot) {
            SwitchProfile(i);
            break;
        }
    }
    pointerSettings_.Apply(ApplyWindowsMouseSettings(*currentProfile_));
}

void CRavoDlg::OnTrayClick() {
    ShowWindow();
    follower_.CheckFirmware([this](bool outOfDate) {
        if (outOfDate) {
            ShowFirmwareDialog();
        }
    });
}

void CRavoDlg::IfFirmwareCurrent(std::function<void()> action) {
    follower_.CheckFirmware([this, action = std::move(action)](bool outOfDate) {
        if (outOfDate) {
            ShowFirmwareDialog();
        } else {
            action();
        }
    });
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
        switching_.UserSwitched();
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
        profileMenus_.Run(profile, static_cast<int>(lParam));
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
        } else if (lParam == TrayIcon::kMinimiseItem) {
            Minimise();
        } else if (lParam == TrayIcon::kSwitchingItem) {
            ShowSwitchingDialog();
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
    if (!pages_ || !pages_->MacroPageDialog()->IsRecording()) {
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
    QTimer::singleShot(0, this, [] {
        // Every dialog open ends as cancelled (an analysis reads nothing and lets the Applies go),
        // then every event loop ends, a modal one too. quit() would close the windows instead,
        // which a pop-up or a recording refuses.
        CVixImageDialog::EndModalDialogs();
        QCoreApplication::exit(0);
    });
}

void CRavoDlg::Apply() {
    IfFirmwareCurrent([this] { StartApply(); });
}

void CRavoDlg::Ok() {
    IfFirmwareCurrent([this] {
        StartApply();
        LeaveWindow();
    });
}

void CRavoDlg::Cancel() {
    LeaveWindow();
}

void CRavoDlg::ResetToDefault() {
    IfFirmwareCurrent([this] { ConfirmReset(); });
}

void CRavoDlg::ConfirmReset() {
    CPopDlg confirm(PopupKind::ResetWarning, this);
    if (confirm.exec() != 1) {
        return;
    }
    for (int i = 0; i < kProfileCount; ++i) {
        if (i > 0) {
            profiles_[i]->enabled = 1;
            EnableProfileButton(i, true);
        }
        profiles_[i]->name = u"Profile" + std::u16string(1, char16_t(u'1' + i));
        ShowProfileName(i);
    }
    ResetToDefaults(*currentProfile_);
    pages_->ShowProfile(*currentProfile_);
    for (const std::unique_ptr<Profile>& profile : profiles_) {
        ResetToDefaults(*profile);
    }
    StartApply();
}

void CRavoDlg::StartApply() {
    // Taken when the Apply starts, which is now unless an earlier one still runs.
    applies_.Start([this] {
        // The saved names are the names the window goes on showing and copying: made before the
        // pages copy the bound macros into the profile.
        CMacroSettingsDlg& macroPage = *pages_->MacroPageDialog();
        macroPage.MakeMacroNamesUnique();
        pages_->StoreProfile(*currentProfile_);
        ApplySnapshot snapshot{.profiles = {},
                               .currentSlot = currentProfile_->slot,
                               .pointerSettings = ApplyWindowsMouseSettings(*currentProfile_),
                               .macros = macroPage.Macros().Snapshot()};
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
    }
    // Screen readers hear the same: busy while the mouse is written, and when that ended (a
    // failure follows as a warning).
    QAccessible::State changed;
    changed.busy = true;
    AnnounceState(this, changed);
}

} // namespace torvik
