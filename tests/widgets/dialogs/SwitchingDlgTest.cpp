/*
 * Drives the automatic switching dialog with clicks, keys and menu commands, and checks both what
 * its controls show and what the rules file on disk holds. The fixture supplies a temporary
 * folder, an owner window and the data behind the dialog's callbacks; a test writes a starting
 * file or sets the extension callbacks, calls Open, acts and reads back. Changes are saved while
 * the event loop runs, so the helpers wait until none is pending before the file is read. Some
 * tests also block the lock, change the file from outside or close the dialog during a save.
 */
#include "KeyboardTestSupport.h"
#include "TestFiles.h"
#include "app/dialogs/CSwitchingDlg.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "app/dialogs/SwitchingRuleList.h"
#include "skin/Skin.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixScrollCtrl.h"
#include "switching/SwitchingRulesFile.h"
#include "switching/SwitchingRulesUpdate.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace torvik;
namespace at = torvik::switching_layout;

namespace {

// Generous: a change waits up to 5 s for a lock held elsewhere.
constexpr int kChangeTimeout = 20000;

// Gives an icon that is not null, so a test can tell whether a rule's row received it.
QIcon RedIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// The dialog over a main window, on its own rules file; profile 2 is disabled and profile 3 is
// named "Aim".
class SwitchingDialog : public testing::Test {
protected:
    // Shows only the owner. Opening the dialog is left to each test, which may first need a rules
    // file or extension callbacks in place.
    void SetUp() override {
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
    }

    // The first three callbacks read the fixture's members when they are called, so a test can
    // change the open windows, the notice or a profile while the dialog is open. The two extension
    // functions are handed over as they stand, so they must be set before this call. Profiles
    // count from 1 and the array from 0: number 3 reads index 2, "Aim".
    CSwitchingDlg& Open() {
        dialog = new CSwitchingDlg(
            &owner,
            {.path = path,
             .openApplications = [this] { return openApplications; },
             .reachText = [this] { return reachText; },
             .profile =
                 [this](int number) { return profiles[static_cast<std::size_t>(number - 1)]; },
             .gnomeExtensionStatus = gnomeStatus,
             .setUpGnomeExtension = gnomeSetup});
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return *dialog;
    }
    // Gives null when the control is of another class, which is how the layout test checks the
    // class as well as the presence.
    template <typename Control> Control* Find(const PlacedControl& control) const {
        return dynamic_cast<Control*>(FindControl(dialog, control.id));
    }
    // List and Entry dereference what Find returns, so they may be used only while the dialog
    // exists.
    SwitchingRuleList& List() const { return *Find<SwitchingRuleList>(at::kRuleList); }
    CVixEdit& Entry() const { return *Find<CVixEdit>(at::kApplication); }
    // Until the changes on their way are made (or refused) and shown.
    void Settle() const {
        // A dialog that has deleted itself counts as settled too; without that test the wait would
        // call through a null pointer after a close.
        EXPECT_TRUE(QTest::qWaitFor([this] { return dialog.isNull() || !dialog->ChangesPending(); },
                                    kChangeTimeout));
    }
    // A click whose change may still be on its way.
    void Press(const PlacedControl& control) const {
        QTest::mouseClick(FindControl(dialog, control.id), Qt::LeftButton);
    }
    void Click(const PlacedControl& control) const {
        Press(control);
        Settle();
    }
    // A choice from a drop-down's menu, as the menu reports it.
    void Choose(const PlacedControl& control, int item) const {
        // The command is sent straight to the button with its menu's id, so no popup has to be
        // opened and clicked. The item is the number the menu would report, which for a profile is
        // the profile's own number.
        auto* combo = Find<CVixComboButton>(control);
        SendSysCommand(combo, combo->Menu()->Id(), item);
        Settle();
    }
    void AddTyped(const QString& application) {
        Entry().setText(application);
        Click(at::kAdd);
    }
    // Reads the rules from disk and not from the dialog, after waiting for pending changes. The
    // file must exist and be readable, or the expectation on the state fails.
    SwitchingRules Saved() const {
        Settle();
        const SwitchingRulesLoad load = LoadSwitchingRules(path);
        EXPECT_EQ(load.state, SwitchingFileState::Read) << load.message;
        return load.rules;
    }
    std::vector<QString> Shown() const {
        std::vector<QString> applications;
        for (const RuleRow& row : List().Rows()) {
            applications.push_back(row.application);
        }
        return applications;
    }
    // For changes made outside the dialog: they do not count as pending there, so Settle would not
    // wait for them.
    bool WaitUntilShown(const std::vector<QString>& applications) const {
        return QTest::qWaitFor([&] { return Shown() == applications; }, kChangeTimeout);
    }
    void WriteFile(const std::string& text) const {
        // The config folder does not exist in a fresh temporary folder, and a stream does not
        // create folders.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }

    // Must stay above path, which is built from it when the fixture is constructed.
    test::TempFolder folder;
    std::string path = folder / "config/switching.conf";
    std::vector<OpenApplication> openApplications;
    QString reachText;
    // Empty: not on GNOME.
    std::function<GnomeExtensionStatus()> gnomeStatus;
    std::function<GnomeExtensionSetup()> gnomeSetup;
    std::array<SwitchingProfile, 5> profiles = {
        {{"", true}, {"Quiet", false}, {"Aim", true}, {"", true}, {"Work", true}}};
    // Declared after the data that the dialog's callbacks read, so the owner is destroyed while
    // that data still exists.
    QWidget owner;
    // Becomes null when the dialog is deleted, which lets the tests see that a closed dialog is
    // really gone.
    QPointer<CSwitchingDlg> dialog;
};

TEST_F(SwitchingDialog, LaidOutOnItsSheetWithTheFocusInTheEntry) {
    Open();
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::Switching);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(dialog->size(), sheet->size());
    EXPECT_EQ(dialog->windowTitle(), "Automatic Switching");
    for (const PlacedControl& control :
         {at::kCloseCross, at::kRemove, at::kAdd, at::kClose, at::kSetUpGnome}) {
        const auto* button = Find<CVixButton>(control);
        ASSERT_NE(button, nullptr) << control.id;
        EXPECT_EQ(button->geometry(), control.rect);
        EXPECT_EQ(
            button->Pictures().hover,
            Skin::Instance().SkinPicture(SkinFamily::Switching, SkinState::Hover, control.rect));
    }
    for (const PlacedControl& control : {at::kOpenWindows, at::kProfile, at::kFallback}) {
        const auto* combo = Find<CVixComboButton>(control);
        ASSERT_NE(combo, nullptr) << control.id;
        EXPECT_EQ(
            combo->Pictures().pressed,
            Skin::Instance().SkinPicture(SkinFamily::Switching, SkinState::Pressed, control.rect));
    }
    ASSERT_NE(Find<CVixCheckBox>(at::kSwitch), nullptr);
    EXPECT_EQ(List().geometry(), at::kRuleList.rect);
    EXPECT_TRUE(Entry().hasFocus());
    // Both buttons depend on the dialog's state: Add needs a typed application and Remove a
    // selected rule.
    EXPECT_FALSE(Find<CVixButton>(at::kAdd)->isEnabled()) << "nothing typed yet";
    EXPECT_FALSE(Find<CVixButton>(at::kRemove)->isEnabled()) << "no rule selected";
}

TEST_F(SwitchingDialog, WithoutAFileItStartsSwitchingWithNoRulesAndWritesNothing) {
    Open();
    EXPECT_TRUE(Find<CVixCheckBox>(at::kSwitch)->IsChecked());
    EXPECT_TRUE(List().Rows().empty());
    EXPECT_EQ(Find<CVixComboButton>(at::kFallback)->Caption(), "Leave the profile as it is");
    EXPECT_EQ(Find<CVixComboButton>(at::kProfile)->Caption(), "Profile 1");
    EXPECT_TRUE(dialog->StatusText().isEmpty());
    // The defaults shown above come from the dialog itself; a file appears only with the first
    // change.
    EXPECT_FALSE(std::filesystem::exists(path)) << "opening saves nothing";
}

TEST_F(SwitchingDialog, AddBindsTheTypedApplicationToTheChosenProfileAndSavesAtOnce) {
    Open();
    Choose(at::kProfile, 3);
    EXPECT_EQ(Find<CVixComboButton>(at::kProfile)->Caption(), "Profile 3 \u2014 Aim");
    AddTyped("  firefox ");
    // The spaces around the typed name are gone, and the rule carries the number chosen in the
    // menu, not the caption's text.
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"firefox", 3}}));
    EXPECT_TRUE(Entry().text().isEmpty()) << "ready for the next one";

    // The same application again (as the rules compare names) takes the rule's place.
    Choose(at::kProfile, 5);
    AddTyped("Firefox.desktop");
    AddTyped("steam");
    // "Firefox.desktop" counts as the same application as "firefox", so it replaces the spelling
    // and the profile in the first place and no second rule appears. The chosen profile survives
    // an Add, hence steam is bound to 5 as well.
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"Firefox.desktop", 5}, {"steam", 5}}));
    ASSERT_EQ(List().Rows().size(), 2u);
    EXPECT_EQ(List().Rows()[0].application, "Firefox.desktop");
    EXPECT_EQ(List().Rows()[0].profile, "Profile 5 \u2014 Work");
    EXPECT_EQ(List().Selected(), 1) << "the rule just added";
    EXPECT_TRUE(Find<CVixButton>(at::kRemove)->isEnabled());
}

TEST_F(SwitchingDialog, NothingTypedIsToldAndNotSaved) {
    Open();
    Entry().setText("   ");
    EXPECT_FALSE(Find<CVixButton>(at::kAdd)->isEnabled());
    // Enter reaches the dialog although Add is disabled, so the dialog itself has to refuse a name
    // made of spaces. It answers with a status text and leaves the disk alone.
    QTest::keyClick(&Entry(), Qt::Key_Return);
    EXPECT_FALSE(dialog->StatusText().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SwitchingDialog, EnterInTheEntryAdds) {
    Open();
    QTest::keyClicks(&Entry(), "code");
    QTest::keyClick(&Entry(), Qt::Key_Return);
    // No profile was chosen, so the rule goes to the preselected profile 1.
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"code", 1}}));
    EXPECT_TRUE(dialog->isVisible()) << "Enter does not close the dialog";
}

TEST_F(SwitchingDialog, RemoveTakesTheSelectedRuleAndSelectsItsNeighbour) {
    WriteFile("version=1\nrule=1 alpha\nrule=2 beta\nrule=3 gamma\n");
    Open();
    ASSERT_EQ(List().Rows().size(), 3u);
    // Rows count from 0, so this selects beta. After its removal the selection keeps row 1, which
    // is now gamma.
    List().Select(1);
    Click(at::kRemove);
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"alpha", 1}, {"gamma", 3}}));
    EXPECT_EQ(List().Selected(), 1) << "gamma took its place";

    // Delete on the list does the same.
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"alpha", 1}}));
    // Removing the last row leaves no row 1, so the selection falls back to row 0. With the list
    // empty it becomes -1 and Remove is disabled again.
    EXPECT_EQ(List().Selected(), 0);
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_TRUE(Saved().rules.empty());
    EXPECT_EQ(List().Selected(), -1);
    EXPECT_FALSE(Find<CVixButton>(at::kRemove)->isEnabled());
}

TEST_F(SwitchingDialog, TheFallbackAndTheSwitchAreSavedAtOnce) {
    Open();
    Choose(at::kFallback, 4);
    EXPECT_EQ(Saved().fallback, 4);
    EXPECT_EQ(Find<CVixComboButton>(at::kFallback)->Caption(), "Profile 4");
    Choose(at::kFallback, CSwitchingDlg::kLeaveProfileItem);
    // The item for leaving the profile is saved as no fallback at all, not as a profile number.
    EXPECT_EQ(Saved().fallback, std::nullopt);
    EXPECT_EQ(Find<CVixComboButton>(at::kFallback)->Caption(), "Leave the profile as it is");

    const QString noticeOn = dialog->NoticeText();
    Click(at::kSwitch);
    EXPECT_FALSE(Saved().enabled);
    EXPECT_NE(dialog->NoticeText(), noticeOn) << "the top says that switching is off";
    Click(at::kSwitch);
    EXPECT_TRUE(Saved().enabled);
}

TEST_F(SwitchingDialog, ARuleToADisabledProfileIsShownAsSuch) {
    WriteFile("version=1\nfallback=2\nrule=2 game\nrule=3 editor\n");
    Open();
    ASSERT_EQ(List().Rows().size(), 2u);
    EXPECT_TRUE(List().Rows()[0].profileDisabled);
    EXPECT_EQ(List().Rows()[0].profile, "Profile 2 \u2014 Quiet");
    EXPECT_FALSE(List().Rows()[1].profileDisabled);
    EXPECT_EQ(Find<CVixComboButton>(at::kFallback)->Caption(), "Profile 2 \u2014 Quiet (disabled)");
    // The menu's item 2 is profile 2, and it carries the same "(disabled)" mark as the fallback's
    // caption. In the list the mark is a separate flag and the text stays plain.
    EXPECT_EQ(Find<CVixComboButton>(at::kProfile)->FindItemText(2),
              "Profile 2 \u2014 Quiet (disabled)");

    // Enabled again in the main window: the dialog shows it when it comes back to the front.
    profiles[1].enabled = true;
    QEvent activated(QEvent::WindowActivate);
    // The event is sent directly, so the refresh does not depend on a window manager really moving
    // the focus. Changing the profile alone notifies nobody.
    QApplication::sendEvent(dialog, &activated);
    EXPECT_FALSE(List().Rows()[0].profileDisabled);
}

TEST_F(SwitchingDialog, ADamagedFileIsToldAndTheDialogStartsFromNoRules) {
    // The rule for profile 9 makes the loader treat the file as damaged. It is renamed with
    // ".damaged" added, so its contents are kept while the dialog goes on with no rules.
    WriteFile("version=1\nrule=9 broken\n");
    Open();
    EXPECT_TRUE(List().Rows().empty());
    EXPECT_TRUE(dialog->StatusText().contains(QString::fromStdString(path)))
        << dialog->StatusText().toStdString();
    EXPECT_FALSE(std::filesystem::exists(path)) << "moved aside by the loader";
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));

    AddTyped("firefox");
    // The first change after the damage writes a new file under the old name.
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"firefox", 1}}));
}

TEST_F(SwitchingDialog, AFailedSaveIsToldAndTheChangeIsNotMade) {
    WriteFile("version=1\nrule=1 alpha\n");
    Open();
    // A folder where the lock file goes: no change can be made, and the rules can still be read.
    std::filesystem::create_directory(path + ".lock");
    // Every kind of change is tried against the blocked lock: adding, the switch, the fallback and
    // removing. Each helper waits for its refusal before the next one starts.
    AddTyped("beta");
    Click(at::kSwitch);
    Choose(at::kFallback, 3);
    List().Select(0);
    Click(at::kRemove);
    // Removed only after all four attempts, so that the last change of this test can take the
    // lock. The status text stays until then.
    std::filesystem::remove(path + ".lock");

    EXPECT_TRUE(dialog->StatusText().startsWith("The change could not be saved ("))
        << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->StatusText().contains(QString::fromStdString(path + ".lock")))
        << "the file the change stopped at";
    // The dialog's own rules, its controls and the file must agree after a refusal; a control that
    // kept the refused value would show something that was not saved.
    EXPECT_EQ(dialog->Rules().rules, (std::vector<SwitchingRule>{{"alpha", 1}}));
    ASSERT_EQ(List().Rows().size(), 1u) << "the list shows the rules as they are";
    EXPECT_TRUE(Find<CVixCheckBox>(at::kSwitch)->IsChecked()) << "the switch went back";
    EXPECT_EQ(Find<CVixComboButton>(at::kFallback)->Caption(), "Leave the profile as it is");
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"alpha", 1}}));

    // The next change that saves clears the failure.
    AddTyped("beta");
    EXPECT_TRUE(dialog->StatusText().isEmpty());
}

TEST_F(SwitchingDialog, OutsideChangesAreShownAtOnceAndEveryWritersChangeIsKept) {
    WriteFile("version=1\nrule=1 alpha\nrule=2 beta\n");
    Open();
    List().Select(1);

    // As torvikctl changes the file: under the lock, to the file as it is.
    const SwitchingRulesUpdate outside = UpdateSwitchingRules(path, [](SwitchingRules& rules) {
        // The && adds gamma only if alpha was really removed, so the update cannot half succeed
        // unnoticed.
        return rules.Remove("alpha") && rules.Add({"gamma", 3});
    });
    ASSERT_EQ(outside.status, SwitchingUpdateStatus::Saved) << outside.message;
    ASSERT_TRUE(WaitUntilShown({"beta", "gamma"})) << Shown().size();
    // The selection follows the rule and not the row: beta was row 1 and moved to row 0 when alpha
    // went.
    EXPECT_EQ(List().Selected(), 0) << "the selection stays on beta";

    // An editor writing the file in place.
    std::ofstream(path, std::ios::app) << "rule=4 delta\n";
    ASSERT_TRUE(WaitUntilShown({"beta", "gamma", "delta"})) << Shown().size();

    AddTyped("epsilon");
    Choose(at::kFallback, 5);
    const SwitchingRules saved = Saved();
    // The dialog adds its change to the rules as they now stand in the file. Had it written back
    // the rules it opened with, alpha would return and gamma and delta would be lost. Epsilon is
    // bound to 1, since no profile was chosen.
    EXPECT_EQ(saved.rules, (std::vector<SwitchingRule>{
                               {"beta", 2}, {"gamma", 3}, {"delta", 4}, {"epsilon", 1}}));
    EXPECT_EQ(saved.fallback, 5);
    EXPECT_TRUE(dialog->StatusText().isEmpty()) << dialog->StatusText().toStdString();
}

TEST_F(SwitchingDialog, AChangeWaitingForTheLockLeavesTheWindowFreeAndATimeoutIsTold) {
    WriteFile("version=1\nrule=1 alpha\n");
    // Kept to prove, byte for byte, that a change which times out leaves the file untouched.
    const std::vector<std::uint8_t> before = test::ReadBytes(path);
    Open();
    test::HeldFileLock other(SwitchingRulesLockPath(path));
    Entry().setText("beta");
    // Press and not Click, because Click would wait until the change had failed and the pending
    // state could not be seen.
    Press(at::kAdd);
    EXPECT_TRUE(dialog->ChangesPending()) << "the click came back while the change waits";

    // Closed meanwhile: the change that fails brings the dialog back to tell it.
    QTest::keyClick(&Entry(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The lock stays held, so the wait lasts until the change gives up. The lambda tests the
    // pointer first, since a dialog that deleted itself on Escape would leave it null.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return dialog && dialog->StatusText().startsWith("Another program is changing"); },
        kChangeTimeout));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->StatusText().contains(QString::fromStdString(path)));
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(Entry().text(), "beta") << "kept for another try";

    other.Release();
    // The entry still holds "beta", so the same click is enough once the lock is free.
    Click(at::kAdd);
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"alpha", 1}, {"beta", 1}}));
    EXPECT_TRUE(dialog->StatusText().isEmpty());
}

TEST_F(SwitchingDialog, ClosingWithAChangeOnItsWayMakesItThenGoes) {
    Open();
    test::HeldFileLock other(SwitchingRulesLockPath(path));
    Entry().setText("beta");
    Press(at::kAdd);
    QTest::keyClick(&Entry(), Qt::Key_Escape);
    // Whatever deletion the close asked for is done now, while the change still waits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Now the waiting change can take the lock. The dialog must have survived the deletions above
    // to finish it, and it deletes itself only afterwards.
    other.Release();
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog.isNull(); }, kChangeTimeout));
    const SwitchingRulesLoad load = LoadSwitchingRules(path);
    // Read from the file, as the dialog that made the change no longer exists.
    EXPECT_EQ(load.rules.rules, (std::vector<SwitchingRule>{{"beta", 1}}));
}

TEST_F(SwitchingDialog, AnOpenWindowIsPickedByNameAndItsRuleShowsItsIcon) {
    ApplicationIdentity calculator;
    calculator.appId = "org.gnome.Calculator";
    ApplicationIdentity steam;
    // Without an application id the window class names the application, so this one's rule is
    // saved as "Steam" and not by its instance.
    steam.windowClass = "Steam";
    steam.windowInstance = "steamwebhelper";
    openApplications = {{calculator, "Calculator", RedIcon()}, {steam, "Steam", QIcon()}};
    Open();
    auto* openWindows = Find<CVixComboButton>(at::kOpenWindows);
    // Items count from 1 in the order of the open windows. The id follows in brackets where it
    // differs from the title; for Steam both are the same, so it stands alone.
    EXPECT_EQ(openWindows->FindItemText(1), "Calculator (org.gnome.Calculator)");
    EXPECT_EQ(openWindows->FindItemText(2), "Steam");

    Choose(at::kOpenWindows, 1);
    EXPECT_EQ(Entry().text(), "org.gnome.Calculator");
    EXPECT_EQ(openWindows->Caption(), "Open windows") << "the menu's caption stays";
    Choose(at::kProfile, 4);
    Click(at::kAdd);
    Choose(at::kOpenWindows, 2);
    Click(at::kAdd);
    EXPECT_EQ(Saved().rules,
              (std::vector<SwitchingRule>{{"org.gnome.Calculator", 4}, {"Steam", 4}}));
    ASSERT_EQ(List().Rows().size(), 2u);
    // The rule stores only the id; the readable name and the icon come from the open window that
    // matches it.
    EXPECT_EQ(List().Rows()[0].name, "Calculator");
    EXPECT_FALSE(List().Rows()[0].icon.isNull());

    // With no other window open the menu says so, and its one item does nothing.
    openApplications.clear();
    // A real click opens the menu, which then reflects the list as it is now and not as it was
    // when the dialog opened. It is closed again before the item is sent by command.
    QTest::mouseClick(openWindows, Qt::LeftButton);
    EXPECT_EQ(openWindows->FindItemText(CSwitchingDlg::kNoWindowsItem), "No other window is open");
    openWindows->Menu()->Close();
    Choose(at::kOpenWindows, CSwitchingDlg::kNoWindowsItem);
    EXPECT_TRUE(Entry().text().isEmpty());
}

TEST_F(SwitchingDialog, TheTopTellsWhatTheDesktopCannotDoEvenWhenItRefusesLater) {
    Open();
    const QString whatSwitchingDoes = dialog->NoticeText();
    EXPECT_FALSE(whatSwitchingDoes.isEmpty());
    reachText = "The desktop refused to tell which window is in front";
    // No event runs between the assignment and this line, so the notice must ask the callback anew
    // instead of keeping the text from the opening.
    EXPECT_EQ(dialog->NoticeText(), reachText);
    AddTyped("firefox");
    EXPECT_EQ(Saved().rules.size(), 1u) << "the rules can still be edited";
}

TEST_F(SwitchingDialog, OnGnomeTheTopTellsTheExtensionsStateAndOffersItsSetup) {
    struct Case {
        GnomeExtensionState state;
        bool told;       // the notice tells the state
        bool setUpOffer; // the button sets it up
    };
    // The notice tells every state except the working one, and the button is offered just for the
    // three states that a setup can change. Waiting for a login or having no shell is told, but
    // there is nothing to press.
    const Case cases[] = {
        {GnomeExtensionState::NotInstalled, true, true},
        {GnomeExtensionState::Off, true, true},
        {GnomeExtensionState::Broken, true, true},
        {GnomeExtensionState::WaitingForLogin, true, false},
        {GnomeExtensionState::NoShell, true, false},
        {GnomeExtensionState::Working, false, false},
    };
    // Without the extension the shell tells no window; the notice says why and what to do.
    reachText = "The desktop refused to tell which window is in front";
    // Atomic, so the count holds on whichever thread the setup function is called.
    std::atomic<int> setups = 0;
    gnomeSetup = [&setups] {
        ++setups;
        return GnomeExtensionSetup{true, GnomeExtensionState::WaitingForLogin,
                                   "Log out and in again for automatic switching."};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GnomeExtensionStateText(c.state).toStdString());
        // The state is copied into the function, so the function does not refer to the loop's
        // variable.
        gnomeStatus = [state = c.state] {
            return GnomeExtensionStatus{state, {}, "43.9"};
        };
        Open();
        // The state is not known as soon as the window opens. Reading the notice before it arrives
        // could show another text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->GnomeExtensionKnown(); }, kChangeTimeout));
        // With a working extension the notice falls back to the desktop's own text, here
        // reachText.
        EXPECT_EQ(dialog->NoticeText(), c.told ? GnomeExtensionStateText(c.state) : reachText);
        EXPECT_EQ(Find<CVixButton>(at::kSetUpGnome)->isEnabled(), c.setUpOffer);
        if (c.setUpOffer) {
            const int before = setups;
            // Press is enough, because a setup is not a change to the rules: the wait below is for
            // the extension's state instead.
            Press(at::kSetUpGnome);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return dialog->GnomeExtensionKnown(); }, kChangeTimeout));
            EXPECT_EQ(setups, before + 1);
            EXPECT_EQ(dialog->NoticeText(), "Log out and in again for automatic switching.");
            EXPECT_FALSE(Find<CVixButton>(at::kSetUpGnome)->isEnabled()) << "nothing left to do";
        }
        // Deleting it clears the pointer and gives the next case a fresh dialog, since the
        // extension functions are handed over only on opening.
        delete dialog;
    }
}

TEST_F(SwitchingDialog, TheSetUpButtonShowsOnlyOnGnomesWaylandSessionWithNoPictureElsewhere) {
    struct Case {
        const char* desktop;
        bool gnomeWayland;
    };
    const Case cases[] = {{"X11, sway or KWin", false}, {"GNOME's Wayland session", true}};
    const QRect button = at::kSetUpGnome.rect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        // Both cases share one fixture, so the functions are reset before each; empty ones stand
        // for a desktop that is not GNOME.
        gnomeStatus = nullptr;
        gnomeSetup = nullptr;
        if (c.gnomeWayland) {
            gnomeStatus = [] {
                return GnomeExtensionStatus{GnomeExtensionState::NotInstalled, {}, "43.9"};
            };
            gnomeSetup = [] {
                return GnomeExtensionSetup{true, GnomeExtensionState::WaitingForLogin, {}};
            };
        }
        Open();
        if (c.gnomeWayland) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return dialog->GnomeExtensionKnown(); }, kChangeTimeout));
        } else {
            EXPECT_FALSE(dialog->GnomeExtensionKnown());
        }
        const auto* setUp = Find<CVixButton>(at::kSetUpGnome);
        EXPECT_EQ(setUp->isVisible(), c.gnomeWayland);
        EXPECT_EQ(setUp->isEnabled(), c.gnomeWayland);
        // Where the button is hidden, its rectangle shows the plain background around it.
        const QImage shot = dialog->grab().toImage();
        // Sampled four pixels left of the button at half its height, as the colour a hidden button
        // should leave behind.
        const QColor around = shot.pixelColor(button.left() - 4, button.center().y());
        int unlike = 0;
        // Both bounds are included, because QRect's bottom() and right() are the last row and
        // column inside the rectangle.
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                unlike += shot.pixelColor(x, y) != around ? 1 : 0;
            }
        }
        // A hidden button must leave no differing pixel at all, while a visible one needs at least
        // one.
        EXPECT_EQ(unlike > 0, c.gnomeWayland) << unlike << " pixels unlike the background";
        delete dialog;
    }
}

TEST_F(SwitchingDialog, TabGoesOverEveryControlInReadingOrderAndEscapeCloses) {
    WriteFile("version=1\nrule=1 alpha\nrule=2 beta\n");
    Open();
    ASSERT_TRUE(Entry().hasFocus());
    // Remove and Add wait for a rule chosen and an id typed; the GNOME button is not shown here.
    const std::vector<int> order{at::kOpenWindows.id, at::kProfile.id,    at::kFallback.id,
                                 at::kClose.id,       at::kCloseCross.id, at::kSwitch.id,
                                 at::kRuleList.id,    at::kApplication.id};
    // The walk begins at the entry, so the entry comes last: as many steps as there are controls
    // lead once round and back.
    EXPECT_EQ(test::TabWalk(int(order.size())), order);
    // Reverses the order for Shift+Tab. The + 1 skips the entry, where the focus already is, and
    // the next line puts it at the end: rule list, switch, close cross and so on, back to the
    // entry.
    std::vector<int> back(order.rbegin() + 1, order.rend());
    back.push_back(at::kApplication.id);
    EXPECT_EQ(test::TabWalk(int(back.size()), true), back) << "Shift+Tab goes the other way";

    QTest::keyClick(&Entry(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(List().hasFocus());
    // With nothing selected, Down takes row 0; End then goes to the last of the two rows, which is
    // row 1.
    QTest::keyClick(&List(), Qt::Key_Down);
    EXPECT_EQ(List().Selected(), 0);
    QTest::keyClick(&List(), Qt::Key_End);
    EXPECT_EQ(List().Selected(), 1);
    QTest::keyClick(&List(), Qt::Key_Tab);
    EXPECT_EQ(ControlId(QApplication::focusWidget()), at::kRemove.id)
        << "a chosen rule can be removed";
    // Add is still disabled, as nothing is typed, so Tab goes from Remove straight to the entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(Entry().hasFocus());

    QTest::keyClick(&Entry(), Qt::Key_Escape);
    // The deletion comes from the event loop after the key has been handled, so it needs a wait
    // and not a direct check.
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog.isNull(); })) << "closed and deleted";
    EXPECT_EQ(Saved().rules.size(), 2u) << "closing changes nothing";
}

TEST_F(SwitchingDialog, PreselectingAProfileFromItsMenu) {
    Open();
    dialog->PreselectProfile(5);
    EXPECT_EQ(Find<CVixComboButton>(at::kProfile)->Caption(), "Profile 5 \u2014 Work");
    AddTyped("mail");
    EXPECT_EQ(Saved().rules, (std::vector<SwitchingRule>{{"mail", 5}}));
    // Profiles start at 1, so 0 stands for none and must not reset the choice made before.
    dialog->PreselectProfile(0);
    EXPECT_EQ(Find<CVixComboButton>(at::kProfile)->Caption(), "Profile 5 \u2014 Work")
        << "no profile given keeps the choice";
}

TEST_F(SwitchingDialog, ManyRulesScrollToTheSelectedOne) {
    std::string text = "version=1\n";
    for (int i = 0; i < 12; ++i) {
        text += "rule=1 app" + std::to_string(i) + "\n";
    }
    WriteFile(text);
    Open();
    ASSERT_EQ(List().Rows().size(), 12u);
    ASSERT_NE(List().ScrollBar(), nullptr);
    EXPECT_TRUE(List().ScrollBar()->isVisible());
    EXPECT_EQ(List().FirstShown(), 0);
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_End);
    // The list scrolls just far enough to show the last rule at the bottom. The division gives the
    // number of whole rows that fit; if 8 fitted, the first row shown would be 12 - 8 = 4.
    EXPECT_EQ(List().FirstShown(), 12 - at::kRuleList.rect.height() / at::kRuleRowHeight);
    // The scroll bar counts in rows, and must follow when the keyboard moves the list.
    EXPECT_EQ(List().ScrollBar()->Position(), List().FirstShown());
    QTest::keyClick(&List(), Qt::Key_Home);
    EXPECT_EQ(List().FirstShown(), 0);
}

} // namespace
