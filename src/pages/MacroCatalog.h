#pragma once

#include "profiles/Profile.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace torvik {

struct MacroListEntry {
    QString name;
    std::int32_t id = 0;

    bool operator==(const MacroListEntry&) const = default;
};

// What the mouse page needs of the user's macros, which the macro page owns: the list it offers
// in the button menus, and the copy a profile keeps of a bound macro.
class MacroCatalog {
public:
    virtual ~MacroCatalog() = default;
    // Name and id of every macro, in the macro page's list order.
    virtual std::vector<MacroListEntry> MacroList() const = 0;
    // Name, id and every event of the macro with this id; nothing when there is none.
    virtual std::optional<ProfileMacro> CopyMacroForProfile(std::int32_t id) const = 0;
};

} // namespace torvik
