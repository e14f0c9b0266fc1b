#pragma once

#include "macros/MacroSet.h"

#include <QString>
#include <string>
#include <vector>

namespace torvik {

// Removes the temporary files that writes killed before their end (a crash, a kill during an
// Apply) left in the folders the program writes: the profile, macro and settings folders.
void RemoveLeftoversOfKilledWrites();

// The message that names every data file the start could not use and what became of it; empty
// when there is none. profiles: "PATH: REASON" of each profile file refused.
QString UnreadFilesText(const std::vector<std::string>& profiles, const MacroLoadReport& macros);

} // namespace torvik
