#pragma once

#include "platform/activewindow/ActiveWindowWatcher.h"
#include "platform/activewindow/GnomeShellExtension.h"
#include "skin/CVixImageDialog.h"
#include "switching/ProgramSettings.h"
#include "switching/SwitchingRules.h"
#include "switching/SwitchingRulesUpdate.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace torvik {

class CVixButton;
class CVixCheckBox;
class CVixComboButton;
class CVixEdit;
class SwitchingRuleList;
class SwitchingRulesWriter;

// What the dialog shows of one of the five profiles.
struct SwitchingProfile {
    QString name;
    bool enabled = true;
};

// "Automatic Switching": the rules that give an application's windows one of the mouse's
// profiles, the switch that turns them on and off, the profile of any other application, and
// whether the program follows the mouse in the background and tells each switch.
// Every change is made at once to the rules file as it is then, off the user-interface thread and
// under the lock torvikctl takes too; the running program picks the file up by itself. Changes
// made to the file meanwhile by others (torvikctl, an editor) are shown as they come. Modeless; it
// deletes itself once closed and its last change is made.
class CSwitchingDlg : public CVixImageDialog {
public:
    static constexpr const char* kTitle = "Automatic Switching";
    // The fallback menu's first item; the profiles are items 1..5 in every profile menu.
    static constexpr int kLeaveProfileItem = 10;
    static constexpr const char* kLeaveProfileText = "Leave the profile as it is";
    // The open windows' menu when there are none: choosing it does nothing.
    static constexpr int kNoWindowsItem = 1000;

    struct Setup {
        std::string path; // the rules file
        // The other applications with windows now, asked each time the menu of open windows
        // opens; may be empty.
        std::function<std::vector<OpenApplication>()> openApplications;
        // Why the desktop cannot tell the front window; empty where it can. Asked whenever the
        // dialog is drawn: a desktop may refuse later.
        std::function<QString()> reachText;
        // Profile 1..5 as the main window has it now.
        std::function<SwitchingProfile(int profileNumber)> profile;
        // On GNOME: the state of the program's GNOME Shell extension, and its setup. Both wait
        // for the shell, so they run off the user-interface thread. Empty elsewhere.
        std::function<GnomeExtensionStatus()> gnomeExtensionStatus;
        std::function<GnomeExtensionSetup()> setUpGnomeExtension;
        // The program's settings as they are now, and a change the user made to them; without
        // them the two check boxes are greyed.
        std::function<ProgramSettings()> settings;
        std::function<void(const ProgramSettings&)> changeSettings;
    };

    // Loads the rules file and follows it. A damaged one (which the loader has moved aside) is
    // told in the dialog, which starts from no rules.
    CSwitchingDlg(QWidget* owner, Setup setup);
    ~CSwitchingDlg() override;

    // The profile "Add" binds (1..5), as chosen from that profile's menu.
    void PreselectProfile(int profileNumber);

    // The rules as the file held them when last read or changed.
    const SwitchingRules& Rules() const { return rules_; }
    // Whether changes are on their way to the file.
    bool ChangesPending() const;
    // The text at the top: why switching cannot follow the front window (on GNOME, the state of
    // the extension), else what it does.
    QString NoticeText() const;
    // The GNOME Shell extension's state was told (or its setup ended) and is shown.
    bool GnomeExtensionKnown() const { return gnomeKnown_ && !gnomeBusy_; }
    // What went wrong with the file: reading it, or the last change; empty when nothing.
    const QString& StatusText() const;

    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    // Enter adds the typed application instead.
    void accept() override {}

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool IsDragArea(QPoint position) const override;

private:
    // Has the change made to the file as it is then (it runs on another thread: it takes what it
    // needs by value). Once it is made, the dialog shows the file's rules and `made` runs;
    // otherwise the dialog tells why, with `refusal` when the change found nothing to do.
    void Change(SwitchingRulesChange change, QString refusal = {}, std::function<void()> made = {});
    void ChangeDone(const SwitchingRulesUpdate& update, const QString& refusal,
                    const std::function<void()>& made);
    // The file changed on disk.
    void ReadRules();
    // False when the rules and what the file tells are as shown already.
    bool TakeRules(const SwitchingRules& rules, const std::string& message);
    // Once closed, the dialog waits for the changes on their way: one that fails shows it again.
    void DeleteWhenDone();
    void AddRule();
    void RemoveSelectedRule();
    void ChooseOpenApplication(int item);
    void FillOpenWindowsMenu();
    void FillProfileMenus();
    // Puts the rules, the switch and the fallback on the controls.
    void ShowRules();
    void ShowButtonsEnabled();
    void ShowSettings();
    void ChangeSetting(int controlId);
    QString ProfileLabel(int profileNumber) const;
    QString ReachText() const;
    // Asks the extension's state (or sets it up) off the user-interface thread.
    void AskGnomeExtension();
    void SetUpGnomeExtension();
    void ShowGnomeExtension(GnomeExtensionState state, const QString& text);
    // The name and icon of the application a rule names: from an open window of it, else from
    // its desktop entry.
    OpenApplication Describe(const std::string& application);

    Setup setup_;
    SwitchingRules rules_;
    QString loadMessage_;                           // why the file could not be read as it was
    QString saveFailure_;                           // why the last change was not made
    std::vector<OpenApplication> openApplications_; // as the menu of open windows lists them
    QHash<QString, OpenApplication> described_;     // desktop entries looked up, by rule name
    QIcon pickedIcon_;   // the icon of the open window picked, while its name is in the entry
    QString pickedName_; // the rule name that icon belongs to
    int addProfile_ = kFirstSwitchProfile;
    bool closed_ = false;
    bool gnomeKnown_ = false;
    bool gnomeBusy_ = false;
    GnomeExtensionState gnomeState_ = GnomeExtensionState::NoShell;
    QString gnomeText_; // the extension's state, or what its setup did

    SwitchingRulesWriter* writer_ = nullptr;

    CVixCheckBox* switch_ = nullptr;
    SwitchingRuleList* list_ = nullptr;
    CVixButton* remove_ = nullptr;
    CVixEdit* application_ = nullptr;
    CVixComboButton* openWindows_ = nullptr;
    CVixComboButton* profile_ = nullptr;
    CVixButton* add_ = nullptr;
    CVixComboButton* fallback_ = nullptr;
    CVixButton* setUpGnome_ = nullptr;
    CVixCheckBox* followInBackground_ = nullptr;
    CVixCheckBox* notifyChanges_ = nullptr;
};

} // namespace torvik
