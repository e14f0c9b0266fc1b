/*
 * Shows the switching rules and edits them by way of the file, not in its own copy. A command
 * becomes a function on the rules, the writer applies it to the file, and ChangeDone() takes back
 * what the writer reports. TakeRules() alone replaces the copy, after the first load, an outside
 * change or an answer of the writer, and ShowRules() then sets the controls from it. Work on the
 * GNOME extension runs on the thread pool and comes back as a queued call. Closing only marks the
 * dialog, which deletes itself when no change is pending.
 */
#include "app/dialogs/CSwitchingDlg.h"

#include "app/FileWatch.h"
#include "app/SwitchingRulesWriter.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "app/dialogs/SwitchingRuleList.h"
#include "pages/popup/PopupTexts.h"
#include "platform/activewindow/DesktopEntries.h"
#include "skin/FocusChain.h"
#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixEdit.h"
#include "switching/SwitchingRulesFile.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextOption>
#include <QThreadPool>
#include <array>
#include <chrono>

namespace torvik {

namespace {

namespace at = switching_layout;

using namespace switching_layout::colors;

constexpr int kNoteFontHeight = 12;

// A drop-down whose items are made again each time just before it opens: the open windows come
// and go, and the profiles may have been renamed meanwhile.
class RefreshedComboButton : public CVixComboButton {
public:
    RefreshedComboButton(QWidget* parent, std::function<void()> refresh)
        : CVixComboButton(parent), refresh_(std::move(refresh)) {}

protected:
    // The refresh has to come first: the base class opens the menu, which would otherwise show the
    // items of the time before.
    void LeftButtonDown() override {
        refresh_();
        CVixComboButton::LeftButtonDown();
    }

private:
    std::function<void()> refresh_;
};

// The buttons and the switch have a look for each state; the drop-downs none for disabled.
constexpr int kButtonStates = SkinState::Disabled + 1;
constexpr int kComboStates = SkinState::Pressed + 1;

// Cut from the dialog's sheets at its own rectangle, in the first `states` states.
template <typename Control> Control* Cut(Control* control, int states) {
    // Relies on SkinState counting up from Normal: kButtonStates takes the loop through Disabled
    // itself, kComboStates ends it after Pressed.
    for (int state = SkinState::Normal; state < states; ++state) {
        control->CutPicture(SkinFamily::Switching, state);
    }
    return control;
}

// Runs work on the thread pool, then `then` with its result on the user-interface thread unless
// the dialog is gone by then.
template <typename Result>
void RunAside(CSwitchingDlg* dialog, std::function<Result()> work,
              std::function<void(const Result&)> then) {
    // The guard is made and tested on the user-interface thread, where the dialog is deleted too,
    // so the dialog cannot vanish between the test and the call. The pool thread only carries the
    // guard along; work must not touch the dialog.
    const QPointer<CSwitchingDlg> guard(dialog);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), then = std::move(then)] {
        const Result result = work();
        // The receiver is qApp and not the dialog, because the dialog may be gone when this is
        // reached. The receiver also decides the thread: the call runs in the application object's
        // event loop.
        QMetaObject::invokeMethod(
            qApp,
            [guard, result, then] {
                if (guard) {
                    then(result);
                }
            },
            Qt::QueuedConnection);
    });
}

// The extension's states a setup can mend.
bool GnomeExtensionNeedsSetup(GnomeExtensionState state) {
    return state == GnomeExtensionState::NotInstalled || state == GnomeExtensionState::Off ||
           state == GnomeExtensionState::Broken;
}

// For a name that comes from a rule and not from a window: nothing but the app id is known, so the
// other fields stay empty.
ApplicationIdentity WithAppId(const std::string& appId) {
    ApplicationIdentity identity;
    identity.appId = appId;
    return identity;
}

// The name a rule gives an open application: what the desktop tells first of its app id, window
// class, instance and program.
std::string RuleNameOf(const ApplicationIdentity& identity) {
    for (const std::string* name :
         {&identity.appId, &identity.windowClass, &identity.windowInstance, &identity.executable}) {
        if (!name->empty()) {
            // The first field that is not empty decides. Only the program can be a path, so its
            // address is compared to tell it apart: /usr/bin/notes gives notes. Without a slash
            // find_last_of() returns npos, npos + 1 wraps to 0, and the whole string is kept.
            return ApplicationNameForRule(
                name == &identity.executable ? name->substr(name->find_last_of('/') + 1) : *name);
        }
    }
    return {};
}

// Whether two rule names name one application, as the rules compare them.
bool SameApplication(const std::string& a, const std::string& b) {
    // Asks the rules' own matching with a list of one rule, so this test cannot drift from the way
    // windows are matched. The profile is there only because a rule needs one.
    SwitchingRules one;
    one.rules.push_back({a, kFirstSwitchProfile});
    return one.Match(WithAppId(b)) != nullptr;
}

void DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text,
                     const QColor& color) {
    painter.setPen(color);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(rect), text, option);
}

} // namespace

// The writer's path is read from setup_, not from the parameter, which has been moved from by
// then; this works because setup_ is declared before writer_. In the body the controls come first,
// then the file, then the menus, since the first ShowRules() at the very end touches the switch,
// the list, the fallback and the buttons.
CSwitchingDlg::CSwitchingDlg(QWidget* owner, Setup setup)
    : CVixImageDialog(owner), setup_(std::move(setup)),
      writer_(new SwitchingRulesWriter(setup_.path, this)) {
    BecomeOwnedDialog();
    // Gone once closed, however it was: the next open reads the file again.
    connect(this, &QDialog::finished, this, [this] {
        // Stays set until showEvent() clears it, which happens when a failed change brings the
        // dialog back.
        closed_ = true;
        DeleteWhenDone();
    });
    setWindowTitle(kTitle);
    Skin& skin = Skin::Instance();
    if (std::optional<QImage> background = skin.SkinCopy(SkinFamily::SwitchingBackground)) {
        SetBackgroundImage(*background);
    }
    for (const PlacedControl& close : {at::kCloseCross, at::kClose}) {
        Cut(AddControl<CVixButton>(this, close.id, close.rect), kButtonStates);
    }
    switch_ = Cut(AddControl<CVixCheckBox>(this, at::kSwitch.id, at::kSwitch.rect), kButtonStates);
    followInBackground_ = Cut(
        AddControl<CVixCheckBox>(this, at::kFollowInBackground.id, at::kFollowInBackground.rect),
        kButtonStates);
    notifyChanges_ =
        Cut(AddControl<CVixCheckBox>(this, at::kNotifyChanges.id, at::kNotifyChanges.rect),
            kButtonStates);
    ShowSettings();

    list_ = new SwitchingRuleList(at::kRuleRowHeight, this);
    SetControlId(list_, at::kRuleList.id);
    list_->setGeometry(at::kRuleList.rect);
    list_->SetSelectionChanged([this] { ShowButtonsEnabled(); });
    list_->SetDeletePressed([this] { RemoveSelectedRule(); });
    remove_ = Cut(AddControl<CVixButton>(this, at::kRemove.id, at::kRemove.rect), kButtonStates);

    application_ = AddControl<CVixEdit>(this, at::kApplication.id, at::kApplication.rect);
    application_->SetBackgroundImage(
        skin.SkinPicture(SkinFamily::Switching, SkinState::Normal, at::kApplication.rect));
    application_->setPlaceholderText(QStringLiteral("Type its id"));
    QPalette palette = application_->palette();
    palette.setColor(QPalette::PlaceholderText, kTextOff);
    application_->setPalette(palette);

    // Opening either profile menu refills both and shows the rules again, so a renamed profile
    // changes in the two menus, the captions and the list together.
    openWindows_ = new RefreshedComboButton(this, [this] { FillOpenWindowsMenu(); });
    profile_ = new RefreshedComboButton(this, [this] { FillProfileMenus(); });
    fallback_ = new RefreshedComboButton(this, [this] { FillProfileMenus(); });
    for (const auto& [combo, placed] :
         {std::pair{openWindows_, at::kOpenWindows}, std::pair{profile_, at::kProfile},
          std::pair{fallback_, at::kFallback}}) {
        SetControlId(combo, placed.id);
        combo->setGeometry(placed.rect);
        Cut(combo, kComboStates);
    }
    // Item 0 is none of the menu's own, which count from 1. The caption has to be set before
    // DescribeControl() reads it back through Caption() below.
    openWindows_->SetCurrent(QStringLiteral("Open windows"), 0, 0);
    add_ = Cut(AddControl<CVixButton>(this, at::kAdd.id, at::kAdd.rect), kButtonStates);
    // Only where the program's GNOME Shell extension can be set up (GNOME's Wayland session);
    // greyed there while nothing is to be set up. The background has no picture of it.
    setUpGnome_ =
        Cut(AddControl<CVixButton>(this, at::kSetUpGnome.id, at::kSetUpGnome.rect), kButtonStates);
    setUpGnome_->setVisible(static_cast<bool>(setup_.setUpGnomeExtension));
    // Has to wait until the buttons, the list and the entry exist: AskGnomeExtension() calls
    // ShowButtonsEnabled() at once, before any answer has come.
    if (setup_.gnomeExtensionStatus) {
        AskGnomeExtension();
    }
    DescribeControl(FindControl(this, at::kCloseCross.id), kCloseCaption);
    DescribeControl(FindControl(this, at::kClose.id), at::kCloseText);
    DescribeControl(switch_, at::kSwitchText);
    DescribeControl(followInBackground_, at::kFollowInBackgroundText);
    DescribeControl(notifyChanges_, at::kNotifyChangesText);
    DescribeControl(list_, at::kRulesHeadingText);
    DescribeControl(remove_, at::kRemoveText);
    DescribeControl(application_, at::kApplicationText);
    DescribeControl(openWindows_, openWindows_->Caption());
    DescribeControl(profile_, at::kProfileText);
    DescribeControl(fallback_, at::kFallbackText);
    DescribeControl(add_, at::kAddText);
    DescribeControl(setUpGnome_, at::kSetUpGnomeText);

    // Tab goes over every control in reading order.
    const std::array<QWidget*, 11> focusOrder = {switch_,
                                                 setUpGnome_,
                                                 list_,
                                                 remove_,
                                                 application_,
                                                 openWindows_,
                                                 profile_,
                                                 add_,
                                                 fallback_,
                                                 FindControl(this, at::kClose.id),
                                                 FindControl(this, at::kCloseCross.id)};
    ChainFocus(focusOrder);

    const SwitchingRulesLoad load = LoadSwitchingRules(setup_.path);
    // The result is not needed here: the rules are shown at the end of the constructor whether or
    // not the load brought anything new.
    TakeRules(load.rules, load.message);
    // Outside changes are shown as they come. Owned by this, as a child.
    new FileWatch(setup_.path, this, [this] { ReadRules(); });
    // The open windows first: the rules take their names and icons from them.
    FillOpenWindowsMenu();
    FillProfileMenus(); // shows the rules
}

CSwitchingDlg::~CSwitchingDlg() = default;

// Keeps addProfile_ and the drop-down's caption in step. A number outside the range is ignored and
// leaves the earlier choice. FillProfileMenus() calls this with the present choice just to renew
// the caption.
void CSwitchingDlg::PreselectProfile(int profileNumber) {
    if (IsSwitchProfile(profileNumber)) {
        addProfile_ = profileNumber;
        profile_->SetCurrent(ProfileLabel(profileNumber), profileNumber, 0);
    }
}

// The first text that applies is given: the extension's state, the desktop's reach, then what the
// switch does. Until the extension has answered, gnomeKnown_ is false and the reach text is used
// if there is one.
QString CSwitchingDlg::NoticeText() const {
    // On GNOME the extension's state is why the desktop tells no window: that text says what to
    // do, and the two together would not fit.
    if (gnomeKnown_ && gnomeState_ != GnomeExtensionState::Working) {
        return gnomeText_;
    }
    if (QString reach = ReachText(); !reach.isEmpty()) {
        return reach;
    }
    return rules_.enabled
               ? QStringLiteral("When a window of one of these applications comes to the front, "
                                "the mouse switches to the application's profile.")
               : QStringLiteral("Switching is off: the rules are kept, and the mouse keeps the "
                                "profile it has.");
}

QString CSwitchingDlg::ReachText() const {
    return setup_.reachText ? setup_.reachText() : QString();
}

void CSwitchingDlg::AskGnomeExtension() {
    // Blocks the setup as well while the question is open: its button is greyed and
    // SetUpGnomeExtension() returns early. ShowGnomeExtension() ends the wait for both.
    gnomeBusy_ = true;
    ShowButtonsEnabled();
    RunAside<GnomeExtensionStatus>(
        this, setup_.gnomeExtensionStatus, [this](const GnomeExtensionStatus& status) {
            ShowGnomeExtension(status.state, GnomeExtensionStateText(status.state));
        });
}

void CSwitchingDlg::SetUpGnomeExtension() {
    if (!setup_.setUpGnomeExtension || gnomeBusy_) {
        return;
    }
    gnomeBusy_ = true;
    ShowButtonsEnabled();
    RunAside<GnomeExtensionSetup>(
        this, setup_.setUpGnomeExtension,
        [this](const GnomeExtensionSetup& done) { ShowGnomeExtension(done.state, done.message); });
}

// Both the question and the setup end here, the first with the standard text for the state, the
// second with the message of the setup itself. From the first answer on gnomeKnown_ stays true, so
// during a later setup the notice keeps the last known state.
void CSwitchingDlg::ShowGnomeExtension(GnomeExtensionState state, const QString& text) {
    gnomeBusy_ = false;
    gnomeKnown_ = true;
    gnomeState_ = state;
    gnomeText_ = text;
    ShowButtonsEnabled();
    update(at::kNotice);
}

bool CSwitchingDlg::ChangesPending() const {
    return writer_->Pending() > 0;
}

const QString& CSwitchingDlg::StatusText() const {
    // A failure hides the load message but does not erase it: once ChangeDone() empties
    // saveFailure_, the load message shows again.
    return saveFailure_.isEmpty() ? loadMessage_ : saveFailure_;
}

bool CSwitchingDlg::OnCommand(int controlId) {
    if (controlId == at::kClose.id || controlId == at::kCloseCross.id) {
        reject();
    } else if (controlId == at::kSwitch.id) {
        const bool on = switch_->IsChecked();
        // Sets the wanted state instead of flipping the file's. If torvikctl turned switching on
        // just before, a click that asks for on still ends with on.
        Change([on](SwitchingRules& rules) {
            rules.enabled = on;
            return true;
        });
    } else if (controlId == at::kRemove.id) {
        RemoveSelectedRule();
    } else if (controlId == at::kAdd.id) {
        AddRule();
    } else if (controlId == at::kSetUpGnome.id) {
        SetUpGnomeExtension();
    } else if (controlId == at::kFollowInBackground.id || controlId == at::kNotifyChanges.id) {
        ChangeSetting(controlId);
    } else {
        return false;
    }
    return true;
}

bool CSwitchingDlg::OnSysCommand(int wParam, qintptr lParam) {
    const int item = static_cast<int>(lParam);
    if (wParam == at::kOpenWindows.id) {
        openWindows_->SetCaptionFollowsMenu(false);
        ChooseOpenApplication(item);
    } else if (wParam == at::kProfile.id) {
        profile_->SetCaptionFollowsMenu(false);
        PreselectProfile(item);
    } else if (wParam == at::kFallback.id) {
        fallback_->SetCaptionFollowsMenu(false);
        // Profile items carry the profile's number, so 1 to 5 become the fallback. The leave item
        // is 10, fails the test and becomes no fallback at all. The caption follows in
        // ShowRules(), once the writer has answered.
        const std::optional<int> fallback =
            IsSwitchProfile(item) ? std::optional<int>(item) : std::nullopt;
        Change([fallback](SwitchingRules& rules) {
            rules.fallback = fallback;
            return true;
        });
    } else if (wParam == at::kApplication.id && lParam == kEditChanged) {
        // The icon belongs to the picked window's name only.
        if (application_->text() != pickedName_) {
            pickedIcon_ = QIcon();
            pickedName_.clear();
            update(at::kPickedIcon);
        }
        ShowButtonsEnabled();
    } else {
        // The notice that a menu closes needs no work but is reported as handled; anything else
        // unknown is not.
        return wParam == kMenuClosing;
    }
    return true;
}

void CSwitchingDlg::showEvent(QShowEvent* event) {
    // Needed when the dialog comes back after a failure: with the mark still set, the next
    // DeleteWhenDone() with nothing pending would delete it while the user reads the message.
    closed_ = false;
    CVixImageDialog::showEvent(event);
    application_->setFocus(Qt::OtherFocusReason);
}

bool CSwitchingDlg::event(QEvent* event) {
    // Back from the main window, where a profile may have been renamed or disabled.
    if (event->type() == QEvent::WindowActivate) {
        // Asks setup_.profile again for names and enabled flags. The rules themselves are not read
        // here; changes to the file come through the watch.
        ShowRules();
    }
    return CVixImageDialog::event(event);
}

void CSwitchingDlg::paintEvent(QPaintEvent* event) {
    CVixImageDialog::paintEvent(event);
    QPainter painter(this);
    painter.setFont(SkinFont(LoadSkinFont(), kNoteFontHeight));
    // Repeats the first two tests of NoticeText(), so the warning colour goes with its two reasons
    // and the dim one with the sentence about the switch. A new reason there needs its test here
    // too.
    const bool limited =
        !ReachText().isEmpty() || (gnomeKnown_ && gnomeState_ != GnomeExtensionState::Working);
    DrawWrappedText(painter, at::kNotice, NoticeText(), limited ? kWarning : kTextDim);
    // StatusText() prefers the failure of a change, and the colour is chosen by the same field, so
    // text and colour agree: danger for a failed change, warning for trouble with reading.
    DrawWrappedText(painter, at::kStatus, StatusText(),
                    saveFailure_.isEmpty() ? kWarning : kDanger);
    if (!pickedIcon_.isNull()) {
        pickedIcon_.paint(&painter, at::kPickedIcon);
    }
}

void CSwitchingDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is not passed on, because QDialog would press its default button. With the focus
    // outside the entry it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (application_->hasFocus()) {
            AddRule();
        }
        return;
    }
    CVixImageDialog::keyPressEvent(event); // Escape closes
}

bool CSwitchingDlg::IsDragArea(QPoint position) const {
    return position.y() < at::kTitleHeight;
}

// Only hands the change over. The refusal and the follow-up wait in the callback, and rules_ keeps
// its old content until ChangeDone() gets the answer.
void CSwitchingDlg::Change(SwitchingRulesChange change, QString refusal,
                           std::function<void()> made) {
    writer_->Change(std::move(change),
                    [this, refusal = std::move(refusal), made = std::move(made)](
                        const SwitchingRulesUpdate& update) { ChangeDone(update, refusal, made); });
}

void CSwitchingDlg::ChangeDone(const SwitchingRulesUpdate& update, const QString& refusal,
                               const std::function<void()>& made) {
    const QString path = QString::fromStdString(setup_.path);
    switch (update.status) {
    case SwitchingUpdateStatus::Saved:
        saveFailure_.clear();
        break;
    case SwitchingUpdateStatus::Unchanged:
        // Only AddRule() passes a refusal. For the other changes it is empty, so one that found
        // nothing to do, such as removing a rule that is gone, clears the status instead of
        // telling a failure.
        saveFailure_ = refusal;
        break;
    case SwitchingUpdateStatus::NotRead:
        saveFailure_ =
            QString::fromStdString(update.message) + QStringLiteral(". The change was not made.");
        break;
    case SwitchingUpdateStatus::Busy:
        saveFailure_ =
            QStringLiteral("Another program is changing the rules in %1 and did not "
                           "finish within %2 s, so the change was not made.")
                .arg(path)
                .arg(std::chrono::duration_cast<std::chrono::seconds>(kSwitchingLockWait).count());
        break;
    case SwitchingUpdateStatus::Failed:
        // The message names the file and the reason (the save's, or the lock file's).
        saveFailure_ = QStringLiteral("The change could not be saved (%1), so it was not made.")
                           .arg(QString::fromStdString(update.message));
        break;
    }
    // Without the lock nothing was read, and a failed save changed nothing: the rules shown stay.
    if (update.status != SwitchingUpdateStatus::Busy &&
        update.status != SwitchingUpdateStatus::Failed) {
        // Reached for Saved, Unchanged and NotRead alike, so the dialog follows what the writer
        // reports of the file even when this change was not made.
        TakeRules(update.rules, update.message);
    }
    // Needed after a failure too. The user's click has changed the control already, and this puts
    // it back: a switch just turned on returns to off if rules_ still says off.
    ShowRules();
    // Comes after TakeRules() and ShowRules() because the follow-up of AddRule() looks for its
    // rule in rules_ and selects the row in the list, which must both be new by then.
    if (update.status == SwitchingUpdateStatus::Saved && made) {
        made();
    }
    // A closed dialog comes back to tell what went wrong. show() runs showEvent(), which clears
    // closed_, so the DeleteWhenDone() below leaves the dialog alive.
    if (closed_ && !saveFailure_.isEmpty()) {
        show();
        raise();
        activateWindow();
    }
    DeleteWhenDone();
}

void CSwitchingDlg::ReadRules() {
    const SwitchingRulesLoad load = LoadSwitchingRules(setup_.path);
    // A notice about content that is shown already, such as this dialog's own save, stops here and
    // does not rebuild the list.
    if (TakeRules(load.rules, load.message)) {
        ShowRules();
    }
}

bool CSwitchingDlg::TakeRules(const SwitchingRules& rules, const std::string& message) {
    const QString told = QString::fromStdString(message);
    // The message counts as well as the rules: a file that turns unreadable while no rules are
    // held leaves the rules equal, but its message still has to be shown.
    if (rules == rules_ && told == loadMessage_) {
        return false;
    }
    rules_ = rules;
    loadMessage_ = told;
    return true;
}

void CSwitchingDlg::DeleteWhenDone() {
    // Tried when the dialog finishes and again after each answer of the writer, so the later of
    // the two deletes it. The deletion is deferred because both calls come from inside a signal or
    // a callback of the writer, which is the dialog's child.
    if (closed_ && writer_->Pending() == 0) {
        deleteLater();
    }
}

void CSwitchingDlg::AddRule() {
    const QString typed = application_->text();
    const std::string application = ApplicationNameForRule(typed.toStdString());
    if (application.empty()) {
        // The name is empty both for blank text and for text that makes no rule name; the trimmed
        // text tells the two apart. Nothing is sent to the writer in either case.
        saveFailure_ = typed.trimmed().isEmpty()
                           ? QStringLiteral("Type the application's id, or pick an open window.")
                           : QStringLiteral("An application's id is one line of text.");
        update();
        return;
    }
    // Copied now, as another profile may be chosen before the change runs on its thread.
    const int profile = addProfile_;
    Change(
        [application, profile](SwitchingRules& rules) {
            return rules.Add({application, profile});
        },
        QStringLiteral("There are %1 rules already: remove one first.").arg(kMaxSwitchingRules),
        [this, typed, application] {
            // Ready for the next one, unless another is being typed already.
            if (application_->text() == typed) {
                application_->clear();
            }
            for (std::size_t i = 0; i < rules_.rules.size(); ++i) {
                // Looks the rule up the way the rules match, not by its exact spelling, since the
                // file's rule may be written differently from the text typed.
                if (SameApplication(rules_.rules[i].application, application)) {
                    list_->Select(static_cast<int>(i));
                }
            }
        });
}

void CSwitchingDlg::RemoveSelectedRule() {
    const int selected = list_->Selected();
    // The Delete key comes here without passing the greyed button, so no selection, a negative
    // index, has to be handled. The upper bound keeps the index inside rules_.
    if (selected < 0 || selected >= static_cast<int>(rules_.rules.size())) {
        return;
    }
    // The name goes into the change, not the index. Another program may have removed a rule
    // meanwhile, and index 2 would then mean a different application.
    const std::string application = rules_.rules[static_cast<std::size_t>(selected)].application;
    // A rule someone else removed meanwhile is simply gone.
    Change([application](SwitchingRules& rules) { return rules.Remove(application); });
}

void CSwitchingDlg::ChooseOpenApplication(int item) {
    // Items are the index plus one: with three windows, 1 to 3 are taken and 3 means index 2. The
    // item shown when no window is open, 1000, fails the test because the list is empty then.
    if (item < 1 || item > static_cast<int>(openApplications_.size())) {
        return;
    }
    const OpenApplication& chosen = openApplications_[static_cast<std::size_t>(item - 1)];
    // Name and icon are stored before the text is set: the edit's change notice compares the text
    // with pickedName_ and would drop the icon if they differed.
    pickedName_ = QString::fromStdString(RuleNameOf(chosen.identity));
    pickedIcon_ = chosen.icon;
    application_->setText(pickedName_);
    application_->setFocus(Qt::OtherFocusReason);
    update(at::kPickedIcon);
}

void CSwitchingDlg::FillOpenWindowsMenu() {
    if (setup_.openApplications) {
        // The items made below are numbers into this list, so the list and the menu have to be
        // renewed together. The rules use it as well, for names and icons.
        openApplications_ = setup_.openApplications();
    }
    if (CVixMenu* menu = openWindows_->Menu()) {
        menu->ClearItems();
    }
    for (std::size_t i = 0; i < openApplications_.size(); ++i) {
        const OpenApplication& open = openApplications_[i];
        const QString id = QString::fromStdString(RuleNameOf(open.identity));
        // The name is left out when it adds nothing to the id: Notes with the id notes shows as
        // notes, while Notes with org.example.Notes shows as Notes (org.example.Notes).
        const QString text = open.name.isEmpty() || open.name.compare(id, Qt::CaseInsensitive) == 0
                                 ? id
                                 : QStringLiteral("%1 (%2)").arg(open.name, id);
        openWindows_->AddItem(static_cast<int>(i) + 1, text);
    }
    if (openApplications_.empty()) {
        openWindows_->AddItem(kNoWindowsItem, QStringLiteral("No other window is open"));
    }
    // Not tested for null as above, because at least one item has been added by now, a window or
    // the line that says there is none. The menu is made as wide as its longest text needs, but no
    // narrower than the drop-down less 2 pixels.
    CVixMenu* menu = openWindows_->Menu();
    menu->resize(std::max(at::kOpenWindows.rect.width() - 2,
                          menu->TextWidth(menu->Id()) + CVixMenu::kRowTextMargins),
                 menu->height());
}

void CSwitchingDlg::FillProfileMenus() {
    for (CVixComboButton* combo : {profile_, fallback_}) {
        if (CVixMenu* menu = combo->Menu()) {
            menu->ClearItems();
        }
    }
    fallback_->AddItem(kLeaveProfileItem, kLeaveProfileText);
    for (int number = kFirstSwitchProfile; number <= kLastSwitchProfile; ++number) {
        // Without setup_.profile each profile counts as enabled. A disabled one is marked but can
        // still be chosen.
        const bool enabled = !setup_.profile || setup_.profile(number).enabled;
        const QString text = ProfileLabel(number) + (enabled ? QString() : " (disabled)");
        profile_->AddItem(number, text);
        fallback_->AddItem(number, text);
    }
    PreselectProfile(addProfile_);
    ShowRules();
}

void CSwitchingDlg::ShowSettings() {
    // Reading and storing are both needed. If either is missing, the boxes show the default
    // settings and are greyed; ChangeSetting() relies on that, as it calls both directly.
    const bool known = setup_.settings && setup_.changeSettings;
    const ProgramSettings settings = known ? setup_.settings() : ProgramSettings();
    followInBackground_->SetChecked(settings.followInBackground);
    notifyChanges_->SetChecked(settings.notifyProfileChanges);
    followInBackground_->setEnabled(known);
    notifyChanges_->setEnabled(known);
}

void CSwitchingDlg::ChangeSetting(int controlId) {
    // Starts from the settings as they are now and replaces one field, so the other setting keeps
    // a value it was given elsewhere.
    ProgramSettings settings = setup_.settings();
    if (controlId == at::kFollowInBackground.id) {
        settings.followInBackground = followInBackground_->IsChecked();
    } else {
        settings.notifyProfileChanges = notifyChanges_->IsChecked();
    }
    setup_.changeSettings(settings);
    // Reads the settings back, so the boxes show what is in force after the change and not just
    // what was clicked.
    ShowSettings();
}

void CSwitchingDlg::ShowRules() {
    switch_->SetChecked(rules_.enabled);
    std::vector<RuleRow> rows;
    rows.reserve(rules_.rules.size());
    for (const SwitchingRule& rule : rules_.rules) {
        const OpenApplication described = Describe(rule.application);
        rows.push_back(
            {.application = QString::fromStdString(rule.application),
             .name = described.name,
             .icon = described.icon,
             .profile = ProfileLabel(rule.profile),
             .profileDisabled = setup_.profile && !setup_.profile(rule.profile).enabled});
    }
    // One row for each rule, in the same order: AddRule() and RemoveSelectedRule() use a row's
    // index as the index into rules_.
    list_->SetRows(std::move(rows));
    if (rules_.fallback) {
        const bool enabled = !setup_.profile || setup_.profile(*rules_.fallback).enabled;
        fallback_->SetCurrent(ProfileLabel(*rules_.fallback) + (enabled ? "" : " (disabled)"),
                              *rules_.fallback, 0);
    } else {
        fallback_->SetCurrent(kLeaveProfileText, kLeaveProfileItem, 0);
    }
    ShowButtonsEnabled();
    update();
}

void CSwitchingDlg::ShowButtonsEnabled() {
    remove_->setEnabled(list_->Selected() >= 0);
    // Only blank text greys the button. Text that makes no valid rule name gets through, and
    // AddRule() tells why it is refused.
    add_->setEnabled(!application_->text().trimmed().isEmpty());
    setUpGnome_->setEnabled(setup_.setUpGnomeExtension && gnomeKnown_ && !gnomeBusy_ &&
                            GnomeExtensionNeedsSetup(gnomeState_));
}

QString CSwitchingDlg::ProfileLabel(int profileNumber) const {
    const QString name = setup_.profile ? setup_.profile(profileNumber).name : QString();
    // Profile 3 without a name is just Profile 3; named Games, it has a dash and Games after the
    // number.
    return name.isEmpty() ? QStringLiteral("Profile %1").arg(profileNumber)
                          : QStringLiteral("Profile %1 \u2014 %2").arg(profileNumber).arg(name);
}

OpenApplication CSwitchingDlg::Describe(const std::string& application) {
    // Open windows are tried first on each call and not remembered, so an application opened later
    // gets its window's name and icon. The first window that matches is taken.
    for (const OpenApplication& open : openApplications_) {
        SwitchingRules one;
        one.rules.push_back({application, kFirstSwitchProfile});
        if (one.Match(open.identity) != nullptr) {
            return open;
        }
    }
    const QString key = QString::fromStdString(application);
    auto found = described_.find(key);
    // Each desktop entry is looked up once and kept for the life of the dialog, under the name
    // exactly as the rule spells it. ShowRules() comes here for every rule, even each time the
    // window is activated.
    if (found == described_.end()) {
        found = described_.insert(key, DescribeApplication(WithAppId(application)));
    }
    return *found;
}

} // namespace torvik
