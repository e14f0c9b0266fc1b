/*
 * Turns window activations into at most one profile choice per settled application. Activated puts
 * an application in waiting_, and Due or UserSwitched moves it on to active_. Due then asks the
 * rules for a target and filters it through Selectable, while RulesChanged runs the same two steps
 * for active_ after an edit.
 */
#include "switching/ProfileSwitcher.h"

namespace torvik {

namespace {

// The profile the rules give the application; nullopt while switching is off.
std::optional<int> Target(const SwitchingRules& rules, const ApplicationIdentity& application) {
    if (!rules.enabled) {
        return std::nullopt;
    }
    const SwitchingRule* rule = rules.Match(application);
    return rule ? std::optional<int>(rule->profile) : rules.fallback;
}

// The target, unless it cannot or need not be selected.
std::optional<int> Selectable(std::optional<int> target, const std::array<bool, 5>& profileEnabled,
                              int currentProfile) {
    // The order matters: the target must exist and pass IsSwitchProfile before it serves as an
    // index, profile 5 reading entry 4.
    if (!target || !IsSwitchProfile(*target) || !profileEnabled[*target - 1] ||
        *target == currentProfile) {
        return std::nullopt;
    }
    return target;
}

} // namespace

void ProfileSwitcher::Activated(const ActiveWindow& window, TimePoint now) {
    // Another activation of the waiting application leaves waitingSince_ alone, so its settle time
    // is not restarted.
    if (window.ownProgram || window.identity == waiting_) {
        return;
    }
    if (window.identity == active_) {
        waiting_.reset(); // back before the other application became active
        return;
    }
    waiting_ = window.identity;
    waitingSince_ = now;
}

void ProfileSwitcher::UserSwitched() {
    // The user chose for the application in front: it becomes active with their profile.
    if (waiting_) {
        active_ = std::move(waiting_);
        // A moved-from optional still holds a value, so without the reset an application would
        // still seem to wait.
        waiting_.reset();
    }
}

std::optional<ProfileSwitcher::TimePoint> ProfileSwitcher::NextDeadline() const {
    if (!waiting_) {
        return std::nullopt;
    }
    return waitingSince_ + kSwitchSettleTime;
}

std::optional<int> ProfileSwitcher::Due(TimePoint now, const SwitchingRules& rules,
                                        const std::array<bool, 5>& profileEnabled,
                                        int currentProfile) {
    // The deadline itself counts as due: activated at 1000 ms, an application is due at 1150 but
    // not at 1149.
    if (!waiting_ || now < waitingSince_ + kSwitchSettleTime) {
        return std::nullopt;
    }
    // It becomes active even if no profile gets selected below, so coming back to it later does
    // not start a new wait.
    active_ = std::move(waiting_);
    waiting_.reset();
    return Selectable(Target(rules, *active_), profileEnabled, currentProfile);
}

std::optional<int> ProfileSwitcher::RulesChanged(const SwitchingRules& before,
                                                 const SwitchingRules& after,
                                                 const std::array<bool, 5>& profileEnabled,
                                                 int currentProfile) const {
    if (!active_ || waiting_) {
        return std::nullopt;
    }
    const std::optional<int> target = Target(after, *active_);
    // Targets are compared, not rules: an edit from profile 2 to 3 goes on, one to another
    // application's rule stops here.
    if (target == Target(before, *active_)) {
        return std::nullopt;
    }
    return Selectable(target, profileEnabled, currentProfile);
}

} // namespace torvik
