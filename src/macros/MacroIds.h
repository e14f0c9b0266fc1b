#pragma once

#include "profiles/Profile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace torvik {

// Macro ids share the menu item ids of the button menus and a binding's 16-bit parameter.
inline constexpr std::int32_t kFirstMacroId = 16;           // below: the button functions
inline constexpr std::int32_t kDefaultCommandsMenuId = 255; // the "Default Commands" menu item
inline constexpr std::int32_t kLastMacroId = INT16_MAX;     // the most a binding's param holds

// The macro ids a profile refers to: its macro bindings' and its macro copies'. A binding moved to
// another function keeps its copy and its id, which choosing "Assign record macro" itself brings
// back.
std::vector<std::int32_t> MacroIdsReferredTo(const Profile& profile);

// The id for a new macro: one more than the largest id in use (16 for the first), 255 skipped.
// Past 32767 the smallest id that is free. inUse holds the macros' ids and every id a profile
// still refers to, so an old binding never meets an unrelated new macro. Nothing when every id
// is taken.
std::optional<std::int32_t> NewMacroId(const std::vector<std::int32_t>& inUse);

} // namespace torvik
