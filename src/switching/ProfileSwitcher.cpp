#include "switching/ProfileSwitcher.h"

namespace torvik {

void ProfileSwitcher::Activated(const ActiveWindow& window, TimePoint now) {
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
    if (!waiting_ || now < waitingSince_ + kSwitchSettleTime) {
        return std::nullopt;
    }
    active_ = std::move(waiting_);
    waiting_.reset();
    if (!rules.enabled) {
        return std::nullopt;
    }
    const SwitchingRule* rule = rules.Match(*active_);
    const std::optional<int> target = rule ? std::optional<int>(rule->profile) : rules.fallback;
    if (!target || !IsSwitchProfile(*target) || !profileEnabled[*target - 1] ||
        *target == currentProfile) {
        return std::nullopt;
    }
    return target;
}

} // namespace torvik
