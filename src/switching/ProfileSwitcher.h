#pragma once

#include "switching/ApplicationIdentity.h"
#include "switching/SwitchingRules.h"

#include <array>
#include <chrono>
#include <optional>

namespace torvik {

// How long a window must keep the focus before its application counts as active: passing
// through windows while switching with Alt+Tab selects nothing.
inline constexpr std::chrono::milliseconds kSwitchSettleTime{150};

// Decides when the mouse changes profile as windows come to the front. It holds no timer and
// reads no clock: the caller reports each activation with its time, waits until NextDeadline
// and then asks Due.
//
// An application becomes the active one once one of its windows has kept the focus for
// kSwitchSettleTime; only then is its rule (or the fallback) applied, once. The program's own
// windows are invisible here: going to them and back changes nothing. A profile the user picks
// themselves stands until another application becomes active.
class ProfileSwitcher {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    void Activated(const ActiveWindow& window, TimePoint now);
    // The user picked a profile (the mouse's profile button, the profile menu).
    void UserSwitched();

    // When Due should be asked next; nullopt while no application waits to become active.
    std::optional<TimePoint> NextDeadline() const;
    // The profile (1..5) to select now, if any. profileEnabled[i] tells whether profile i + 1 may
    // be selected; currentProfile is the one the mouse runs (1..5).
    std::optional<int> Due(TimePoint now, const SwitchingRules& rules,
                           const std::array<bool, 5>& profileEnabled, int currentProfile);
    // The rules were edited (from before to after): the profile (1..5) to select now for the
    // active application, when the edit gave it another one. Anything else the edit changed
    // leaves the profile alone, so a profile the user picked themselves stands. Nothing while an
    // application waits: Due applies the new rules to it.
    std::optional<int> RulesChanged(const SwitchingRules& before, const SwitchingRules& after,
                                    const std::array<bool, 5>& profileEnabled,
                                    int currentProfile) const;

    // The application whose choice was made last; none before the first.
    const std::optional<ApplicationIdentity>& Active() const { return active_; }

private:
    std::optional<ApplicationIdentity> active_;  // the application whose choice was made
    std::optional<ApplicationIdentity> waiting_; // in front, not yet for kSwitchSettleTime
    TimePoint waitingSince_{};
};

} // namespace torvik
