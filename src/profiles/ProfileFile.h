#pragma once

#include "profiles/DataStream.h"
#include "profiles/Profile.h"

#include <array>
#include <cstdint>
#include <string>

namespace torvik {

inline constexpr std::array<std::uint8_t, 4> kProfileFileHeader{0x12, 0x06, 0x33, 0x01};
inline constexpr const char* kProfileExtension = "profile";

// The largest profile file: a name, every fixed field, four colours as the longest number text,
// and nine macro copies of the largest macro.
inline constexpr std::size_t kMaxStringBytes = 4 + 2 * kMaxNameUnits;
inline constexpr std::size_t kMaxProfileFileBytes =
    4 + kMaxStringBytes + 4 +          // header, name, enabled
    4 * 2 + 5 * 4 +                    // reserved word .. scroll lines; scroll by lines .. mode
    1 + 6 * 2 + 1 + 2 + 1 + 1 + 2 +    // the sensor's fields
    4 * (4 + 2 * 11) + 2 * 4 + 9 * 4 + // colours, lighting mode and effect, buttons
    9 * (4 + kMaxStringBytes + 4 + 8 * kMaxMacroEvents);

// The profile in file order (filePath, slot and accelerationLevel are not stored).
DataStream WriteProfileData(const Profile& profile);

// Reads a profile file's data into profile. False, with the profile unchanged, when the header is
// not ours. Reading stops at the end of the data: a field beyond it, and every later field, keeps
// its previous value.
bool ParseProfile(DataStream& data, Profile& profile);

// Not Done, with the reason, when the file could not be written; the previous file is then left
// as it was.
FileResult SaveProfile(const Profile& profile, const std::string& path);

// Reads a profile file. Not Done when the file cannot be read, is not a regular file or is larger
// than a profile file can be; a file that is not a profile file (another header) is Failed with
// the reason "not a profile file". The profile is unchanged unless the result is Done.
FileResult LoadProfile(const std::string& path, Profile& profile);

// Export: the file name offered in the save dialog, and the path actually written for the
// user's choice (".profile" is added unless the extension is exactly "profile").
std::string ProposedExportPath(const Profile& profile, const std::string& programFolder);
std::string ExportFilePath(const std::string& chosenPath);
// Import: the pattern offered in the open dialog.
std::string ProposedImportPath(const std::string& programFolder);

} // namespace torvik
