#include "macros/MacroIds.h"

#include <algorithm>
#include <set>

namespace torvik {

namespace {

bool Usable(std::int64_t id, const std::set<std::int32_t>& taken) {
    return id >= kFirstMacroId && id <= kLastMacroId && id != kDefaultCommandsMenuId &&
           !taken.contains(static_cast<std::int32_t>(id));
}

} // namespace

std::vector<std::int32_t> MacroIdsReferredTo(const Profile& profile) {
    std::vector<std::int32_t> ids;
    for (const ButtonBinding& binding : profile.buttons) {
        if (binding.function == ButtonFunction::Macro) {
            ids.push_back(binding.param);
        }
    }
    for (const ProfileMacro& copy : profile.macros) {
        if (copy.id != 0) {
            ids.push_back(copy.id);
        }
    }
    return ids;
}

std::optional<std::int32_t> NewMacroId(const std::vector<std::int32_t>& inUse) {
    const std::set<std::int32_t> taken(inUse.begin(), inUse.end());
    // Compared as unsigned, as the macro files store them: a negative id counts as too large.
    std::uint32_t largest = kFirstMacroId - 1;
    for (const std::int32_t id : taken) {
        largest = std::max(largest, static_cast<std::uint32_t>(id));
    }
    for (std::int64_t next = std::int64_t(largest) + 1; next <= kLastMacroId; ++next) {
        if (Usable(next, taken)) {
            return static_cast<std::int32_t>(next);
        }
    }
    for (std::int32_t id = kFirstMacroId; id <= kLastMacroId; ++id) {
        if (Usable(id, taken)) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace torvik
