#include "profiles/Folders.h"

#include "profiles/TextEncoding.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace torvik {

namespace {

std::string XdgFolder(const char* variable, const char* defaultUnderHome) {
    // Relative values are ignored, as the XDG base directory rules ask.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + defaultUnderHome;
}

} // namespace

std::string AppDataFolder() {
    return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string SettingsFolder() {
    return ConfigFolder() + "/Velmor/TORVIK";
}

std::string ProfileFolder() {
    return AppDataFolder() + "/Velmor/TORVIK/Profiles";
}

std::string MacroFolder() {
    return AppDataFolder() + "/Velmor/TORVIK/Macros";
}

std::string ProgramFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : executable.parent_path().string();
}

bool CreateFolderChain(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error)) {
        return true;
    }
    fs::path folder(path);
    if (folder.filename().string().find('.') != std::string::npos) {
        folder = folder.parent_path();
    }
    if (folder.empty()) {
        return true;
    }
    fs::create_directories(folder, error);
    return !error;
}

bool EmptyFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return false;
    }
    bool emptied = true;
    for (const fs::directory_entry& entry : entries) {
        // remove_all removes a link itself, never what it points at.
        fs::remove_all(entry.path(), error);
        emptied = emptied && !error;
    }
    return emptied;
}

bool DeleteFolderTree(const std::string& folder) {
    std::error_code error;
    return EmptyFolder(folder) && fs::remove(folder, error) && !error;
}

std::string SafeFileName(const std::u16string& name, std::size_t maxBytes) {
    std::u16string safe = name;
    for (char16_t& c : safe) {
        if (c < 0x20 || c == 0x7F ||
            std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos) {
            c = u'_';
        }
    }
    std::string bytes = Utf16ToUtf8(safe);
    if (bytes.size() > maxBytes) {
        std::size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        bytes.resize(cut);
    }
    // "", "." and ".." would name the folder itself or its parent.
    if (bytes.find_first_not_of('.') == std::string::npos) {
        bytes.insert(0, "_");
    }
    return bytes;
}

} // namespace torvik
