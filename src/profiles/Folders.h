#pragma once

#include <string>

namespace torvik {

// Paths are UTF-8 with "/" separators.

// $XDG_DATA_HOME when set to an absolute path, else $HOME/.local/share. Not created.
std::string AppDataFolder();
// $XDG_CONFIG_HOME when set to an absolute path, else $HOME/.config. Not created.
std::string ConfigFolder();
// ConfigFolder() + "/Velmor/TORVIK": the program's settings.
std::string SettingsFolder();
// AppDataFolder() + "/Velmor/TORVIK/Profiles" and + "/Velmor/TORVIK/Macros".
std::string ProfileFolder();
std::string MacroFolder();
// Folder of the running executable.
std::string ProgramFolder();

// Creates every missing folder of path. When path does not exist and its last component holds
// a dot, that component is taken for a file name and not created. False when a folder could not
// be made.
bool CreateFolderChain(const std::string& path);
// Deletes every file and subfolder inside folder, keeping folder itself. Links are removed, never
// followed. False when something could not be removed.
bool EmptyFolder(const std::string& folder);
// EmptyFolder, then removes folder itself.
bool DeleteFolderTree(const std::string& folder);

// A file name made from user text: "/", NUL, control characters and the characters Windows
// forbids become "_", so the name cannot leave its folder or fail on either system. The result
// is cut to at most maxBytes bytes of UTF-8 without splitting a character; a name of dots only
// (or none) gets a leading "_".
std::string SafeFileName(const std::u16string& name, std::size_t maxBytes = 200);

} // namespace torvik
