/*
 * Turns changes of the active window into profile selects at the mouse, with at most one select
 * under way and one waiting. An activation goes to switcher_, whose deadline arms a timer; when it
 * fires, the rules pick a profile, and the request passes through waiting_ to a job on the device
 * worker, which reports back to the window. Changed rules and requests from other programs join
 * the same path at Select. A waiting request is tried again when a select finishes, when the
 * commands are released and when the owner reports that the Applies have ended.
 */
#include "app/AutomaticSwitching.h"

#include "app/ApplyRunner.h"
#include "app/FileWatch.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "pages/DeviceWorker.h"
#include "switching/SwitchingRulesFile.h"

#include <chrono>
#include <utility>

namespace torvik {

namespace {

// After kMeasuringElsewhere; %1 the profile's number.
constexpr const char* kNotSwitched = " It was not switched to profile %1.";

// How a notification names an application that has no rule.
QString ShownName(const ApplicationIdentity& identity) {
    // The first name that is not empty wins, in this order. Failing all three, the file name of
    // the executable is used: "/usr/bin/foo" gives "foo", and a path without a slash is kept
    // whole, because npos + 1 is 0.
    for (const std::string* name :
         {&identity.appId, &identity.windowClass, &identity.windowInstance}) {
        if (!name->empty()) {
            return QString::fromStdString(*name);
        }
    }
    return QString::fromStdString(identity.executable.substr(identity.executable.rfind('/') + 1));
}

} // namespace

AutomaticSwitching::AutomaticSwitching(DeviceWorker& worker, const ApplyRunner& applies,
                                       Window window, QObject* parent)
    : QObject(parent), worker_(worker), applies_(applies), window_(std::move(window)) {
    // A request held back by a surface analysis is sent from here once the commands are free
    // again.
    worker_.AddCommandsReleasedListener([this] { SendWaiting(); });
    deadline_.setSingleShot(true);
    // The settle time is short: a coarse timer could be 5 % late.
    deadline_.setTimerType(Qt::PreciseTimer);
    connect(&deadline_, &QTimer::timeout, this, &AutomaticSwitching::OnDeadline);
}

AutomaticSwitching::~AutomaticSwitching() = default;

void AutomaticSwitching::Start(const std::string& rulesPath) {
    // A second call does nothing, so there is one file watch and one window watcher.
    if (!rulesPath_.empty()) {
        return;
    }
    rulesPath_ = rulesPath;
    // Read before the windows are watched, so the first activation already meets the rules.
    ReadRules();
    // Owned by this, as a child.
    new FileWatch(rulesPath_, this, [this] { ReadRules(); });
    // Filled in by the call below, and of use only when it returns no watcher: Watch then keeps it
    // as the reason.
    ActiveWindowReach reach = ActiveWindowReach::Watching;
    std::unique_ptr<ActiveWindowWatcher> watcher = WatchActiveWindows(this, &reach);
    Watch(std::move(watcher), reach);
}

void AutomaticSwitching::Watch(std::unique_ptr<ActiveWindowWatcher> watcher,
                               ActiveWindowReach reach) {
    watcher_ = std::move(watcher);
    reach_ = watcher_ ? ActiveWindowReach::Watching : reach;
    if (watcher_) {
        connect(watcher_.get(), &ActiveWindowWatcher::Activated, this,
                &AutomaticSwitching::OnActivated);
        // The watcher is kept after a failure: it can still be asked for the open applications,
        // and a later activation from it clears the failure again.
        connect(watcher_.get(), &ActiveWindowWatcher::Failed, this, [this](const QString& reason) {
            reach_ = ActiveWindowReach::WatcherFailed;
            failure_ = reason;
        });
    }
}

void AutomaticSwitching::ReadRules() {
    SwitchingRulesLoad load = LoadSwitchingRules(rulesPath_);
    const QString message = QString::fromStdString(load.message);
    // The same message is told once, however often the file is read. A read without a message
    // forgets it, so the same trouble is told again if it comes back.
    if (message.isEmpty()) {
        lastTold_.clear();
    } else if (message != lastTold_) {
        lastTold_ = message;
        // After this change is taken: the message box waits for the user.
        QTimer::singleShot(0, this, [this, message] { window_.tell(message); });
    }
    // A file that was written again with the same rules causes neither a refresh of the window nor
    // a select.
    if (load.rules == rules_) {
        return;
    }
    // The earlier rules are kept for the comparison in RulesChanged, while rules_ is already the
    // new set when rulesRead is called.
    const SwitchingRules before = std::exchange(rules_, std::move(load.rules));
    if (window_.rulesRead) {
        window_.rulesRead();
    }
    if (const std::optional<int> profile =
            switcher_.RulesChanged(before, rules_, window_.profileEnabled(), HeadingProfile())) {
        SelectByRule(*profile);
    }
}

void AutomaticSwitching::OnActivated(const ActiveWindow& window) {
    // A watcher that refused may be told again later: GNOME's extension turned on meanwhile.
    reach_ = ActiveWindowReach::Watching;
    failure_.clear();
    // Nothing is selected yet: the switcher notes the window and the time, and the choice is made
    // when its deadline comes.
    switcher_.Activated(window, std::chrono::steady_clock::now());
    ArmDeadline();
}

// Must follow every call that can move the switcher's deadline, or the timer would run for an
// outdated one.
void AutomaticSwitching::ArmDeadline() {
    const std::optional<ProfileSwitcher::TimePoint> due = switcher_.NextDeadline();
    if (!due) {
        deadline_.stop();
        return;
    }
    // Rounded up so that the timer does not fire before the deadline: 149.3 ms left becomes 150
    // ms, where cutting off would give 149. A deadline already past gives a negative wait, which
    // is raised to 0 and fires at the next turn of the event loop.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now());
    deadline_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

void AutomaticSwitching::OnDeadline() {
    if (const std::optional<int> profile = switcher_.Due(
            std::chrono::steady_clock::now(), rules_, window_.profileEnabled(), HeadingProfile())) {
        SelectByRule(*profile);
    }
    // Stops the timer when nothing is due any more, or sets it again for a deadline that is still
    // ahead.
    ArmDeadline();
}

void AutomaticSwitching::UserSwitched() {
    switcher_.UserSwitched();
    // The user's choice wins over a select not sent yet.
    Supersede();
    ArmDeadline();
}

void AutomaticSwitching::SelectForCaller(int profile, SelectDone done) {
    // Comes before Select, because it drops whatever is waiting and would otherwise drop this very
    // request. The request is sent even if the profile is already the current one, so that the
    // caller gets an answer from the mouse.
    UserSwitched();
    Select({.profile = profile,
            .cause = {.kind = SwitchCause::Kind::OtherProgram, .application = {}},
            .always = true,
            .done = {std::move(done)}});
}

// Drops the waiting request and tells its callers so. A select already handed to the device thread
// is not touched and runs to its end.
void AutomaticSwitching::Supersede() {
    if (!waiting_) {
        return;
    }
    // The callbacks are taken out and waiting_ is cleared before any of them runs, so one that
    // asks for a new select does not find the old request still in place.
    const std::vector<SelectDone> done = std::move(waiting_->done);
    waiting_.reset();
    for (const SelectDone& tell : done) {
        tell(SelectOutcome::Superseded);
    }
}

// This class gets no signal from the ApplyRunner, so the owner has to call this when the last
// Apply ends; otherwise a request held back by it waits for some other trigger.
void AutomaticSwitching::AppliesEnded() {
    SendWaiting();
}

bool AutomaticSwitching::MaySend() const {
    return !sending_ && !applies_.Busy() && !worker_.CommandsHeld();
}

void AutomaticSwitching::SendWaiting() {
    if (waiting_ && MaySend()) {
        // Moved out and cleared first, so that HeadingProfile and a later Supersede no longer
        // count it as waiting.
        Request request = std::move(*waiting_);
        waiting_.reset();
        SendSelect(std::move(request));
    }
}

void AutomaticSwitching::SelectByRule(int profile) {
    SwitchCause cause{.kind = SwitchCause::Kind::Fallback, .application = {}};
    // Without an active window the cause is a fallback with no application. With one, a matching
    // rule gives the rule's own application text, and without a match the window's name is shown
    // instead.
    if (const std::optional<ApplicationIdentity>& active = switcher_.Active()) {
        const SwitchingRule* rule = rules_.Match(*active);
        cause = {.kind = rule ? SwitchCause::Kind::Rule : SwitchCause::Kind::Fallback,
                 .application =
                     rule ? QString::fromStdString(rule->application) : ShownName(*active)};
    }
    Select({.profile = profile, .cause = std::move(cause), .always = false, .done = {}});
}

void AutomaticSwitching::Select(Request request) {
    // One select at a time: the mouse takes 1.5 s over each, and switching back and forth faster
    // than that needs only the last. An Apply ends with its own select, so the one wanted now
    // goes after it; a surface analysis must not be disturbed, so it goes after the read.
    Supersede();
    waiting_ = std::move(request);
    SendWaiting();
}

void AutomaticSwitching::SendSelect(Request request) {
    const int profile = request.profile;
    // Compared when the request is sent and not when it was made, since an Apply or a select that
    // ran in between may have changed the current profile.
    if (!request.always && profile == window_.currentProfile()) {
        return;
    }
    // Set before the job is queued and cleared when it ends, which keeps MaySend false for the
    // whole time in between.
    sending_ = profile;
    // Looked up here, so that the device job needs nothing but a number and does not touch this
    // object from the other thread.
    const std::uint8_t slot = window_.slotOf(profile);
    worker_.Run(
        this,
        [slot](DeviceLink& link) {
            if (!link.EnsureOpen()) {
                return SelectOutcome::Failed;
            }
            if (SelectProfile(link, slot) == CommandStatus::Done) {
                return SelectOutcome::Selected;
            }
            // A select that fails because another program is measuring is told apart from a mouse
            // that is gone, as only the first gets a message below.
            return link.MeasuredElsewhere() ? SelectOutcome::Measuring : SelectOutcome::Failed;
        },
        [this, slot, request = std::move(request)](SelectOutcome outcome) {
            // Cleared before the callbacks, so they see no select under way and a request they
            // make can be sent at once.
            sending_.reset();
            if (outcome == SelectOutcome::Selected) {
                window_.follow(slot, request.cause);
            } else if (outcome == SelectOutcome::Measuring && request.done.empty()) {
                // A program that asked hears it in its answer.
                window_.tell(QString(kMeasuringElsewhere) +
                             QString(kNotSwitched).arg(QString::number(request.profile)));
            }
            for (const SelectDone& done : request.done) {
                done(outcome);
            }
            // Sends what came in while this select was running; if a callback has already started
            // another, MaySend holds this back.
            SendWaiting();
        });
}

// The profile the mouse will end up on, which the switcher is given in place of the one it has
// now. With 1 current, 2 being sent and 4 waiting, the answer is 4, so a rule for 4 is not
// measured against the outdated 1.
int AutomaticSwitching::HeadingProfile() const {
    if (waiting_) {
        return waiting_->profile;
    }
    return sending_ ? *sending_ : window_.currentProfile();
}

std::vector<OpenApplication> AutomaticSwitching::OpenApplications() const {
    return watcher_ ? watcher_->OpenApplications() : std::vector<OpenApplication>{};
}

QString AutomaticSwitching::ReachText() const {
    // A working watcher has only its own limits to tell. In the other cases the text says how far
    // the watching got, with the watcher's reason in brackets if it gave one.
    if (reach_ == ActiveWindowReach::Watching && watcher_) {
        return watcher_->Limitation();
    }
    const QString text = ActiveWindowReachText(reach_);
    return failure_.isEmpty() ? text : text + QStringLiteral(" (") + failure_ + QLatin1Char(')');
}

} // namespace torvik
