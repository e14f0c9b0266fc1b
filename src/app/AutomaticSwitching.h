#pragma once

#include "platform/activewindow/ActiveWindowWatcher.h"
#include "switching/ProfileSwitcher.h"
#include "switching/SwitchingRules.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik {

class ApplyRunner;
class DeviceWorker;

// What made the mouse change profile, as a notification tells it.
struct SwitchCause {
    enum class Kind {
        Window,       // a click in the window (Apply's select)
        MouseButton,  // the mouse's own profile button, found by the poll
        Rule,         // the rule for application
        Fallback,     // the profile of any other application
        OtherProgram, // a request over D-Bus
    };
    Kind kind = Kind::Window;
    QString application; // Rule and Fallback: the application in front
};

// Switches the mouse to the profile bound to the application whose window comes to the front,
// also while the main window is hidden in the tray. The rules come from their file, read again
// whenever the switching dialog or torvikctl saves it. Nothing polls: the desktop reports each
// new front window, one single-shot timer waits out the settle time, and the select runs on the
// device thread.
class AutomaticSwitching : public QObject {
public:
    // What switching reads from and changes on the main window.
    struct Window {
        // Whether profile i + 1 may be selected (a disabled one is not).
        std::function<std::array<bool, 5>()> profileEnabled;
        // The profile (1..5) the window shows, which is the one the mouse runs.
        std::function<int()> currentProfile;
        // The mouse's slot of a profile (1..5).
        std::function<std::uint8_t(int profile)> slotOf;
        // The mouse runs the profile in this slot now: the window shows it.
        std::function<void(std::uint8_t slot, const SwitchCause& cause)> follow;
        // A message for the user (a damaged rules file).
        std::function<void(const QString& text)> tell;
        // The rules were read anew (whether switching is on may have changed); may be empty.
        std::function<void()> rulesRead;
    };

    enum class SelectOutcome {
        Selected,
        Failed,     // no mouse, or it did not answer
        Measuring,  // another program's surface analysis held the mouse
        Superseded, // a later select, or the user's own choice, came before it was sent
    };
    using SelectDone = std::function<void(SelectOutcome outcome)>;

    AutomaticSwitching(DeviceWorker& worker, const ApplyRunner& applies, Window window,
                       QObject* parent = nullptr);
    ~AutomaticSwitching() override;

    // Reads the rules from rulesPath and follows its changes, and watches the desktop's front
    // window. Runs once; later calls do nothing.
    void Start(const std::string& rulesPath);
    // Follows this watcher's reports instead (null: none); reach says why there is none.
    void Watch(std::unique_ptr<ActiveWindowWatcher> watcher, ActiveWindowReach reach);

    // The user picked a profile themselves (the mouse's button, a profile button of the window):
    // it stands until another application comes to the front.
    void UserSwitched();
    // Selects the profile (1..5) for another program, as a rule does: after the select on its
    // way, once no Apply runs and no analysis holds the mouse; the select is sent even when the
    // window shows the profile already, and it stands as the user's own choice. done hears how
    // it went.
    void SelectForCaller(int profile, SelectDone done);
    // The last Apply ended: a select it held back goes now (the end of an analysis is heard from
    // the device worker).
    void AppliesEnded();

    // The other applications with windows now, for the dialog's list.
    std::vector<OpenApplication> OpenApplications() const;
    // Why switching cannot follow the front window on this desktop; empty while it can.
    QString ReachText() const;
    const SwitchingRules& Rules() const { return rules_; }
    // The profile (1..5) the mouse runs once the selects on their way are done.
    int HeadingProfile() const;
    const ProfileSwitcher& Switcher() const { return switcher_; }

private:
    // A select to send, and who waits for its outcome.
    struct Request {
        int profile = 0;
        SwitchCause cause;
        bool always = false; // sent even when the window shows the profile
        std::vector<SelectDone> done;
    };

    void OnActivated(const ActiveWindow& window);
    void OnDeadline();
    void ArmDeadline();
    void ReadRules();
    // Selects the profile on the mouse, after the select on its way and once no Apply runs and
    // no surface analysis holds the mouse; the window follows once the mouse took it. A request
    // waiting before it is superseded.
    void Select(Request request);
    // The rule's select of profile (1..5) for the application that became active.
    void SelectByRule(int profile);
    // Nothing else talks to the mouse for the window now: no select, no Apply, no analysis.
    bool MaySend() const;
    // Sends the profile wanted last, if any, when it may.
    void SendWaiting();
    void SendSelect(Request request);
    // Drops the request waiting, telling whoever waits for it.
    void Supersede();

    DeviceWorker& worker_;
    const ApplyRunner& applies_;
    Window window_;
    std::string rulesPath_;
    SwitchingRules rules_;
    QString lastTold_; // a file that stays unreadable is told once
    ProfileSwitcher switcher_;
    QTimer deadline_;
    std::unique_ptr<ActiveWindowWatcher> watcher_;
    ActiveWindowReach reach_ = ActiveWindowReach::NoDesktop;
    QString failure_;                // what the desktop said when it refused the watcher
    std::optional<int> sending_;     // a select on the device thread
    std::optional<Request> waiting_; // to be sent after it, the Apply or the analysis
};

} // namespace torvik
