#pragma once

#include "profiles/DataStream.h"
#include "profiles/Profile.h"

#include <array>
#include <cstdint>
#include <string>

namespace torvik {

inline constexpr std::array<std::uint8_t, 4> kProfileFileHeader{0x12, 0x06, 0x33, 0x01};
inline constexpr const char* kProfileExtension = "profile";

// The profile in file order (filePath, slot and accelerationLevel are not stored).
DataStream WriteProfileData(const Profile& profile);

// Reads a profile file's data into profile. False, with the profile unchanged, when the header is
// not ours. Reading stops at the end of the data: a field beyond it, and every later field, keeps
// its previous value.
bool ParseProfile(DataStream& data, Profile& profile);

// False when the file could not be written; the previous file is then left as it was.
bool SaveProfile(const Profile& profile, const std::string& path);

// False when the file cannot be read or is not a profile file; the profile is then unchanged.
bool LoadProfile(const std::string& path, Profile& profile);

// Export: the file name offered in the save dialog, and the path actually written for the
// user's choice (".profile" is added unless the extension is exactly "profile").
std::string ProposedExportPath(const Profile& profile, const std::string& programFolder);
std::string ExportFilePath(const std::string& chosenPath);
// Import: the pattern offered in the open dialog.
std::string ProposedImportPath(const std::string& programFolder);

} // namespace torvik
