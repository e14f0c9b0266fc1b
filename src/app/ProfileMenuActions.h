#pragma once

#include "profiles/Profile.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace torvik {

// The five profiles the main window edits; each keeps its file path.
using ProfileRecords = std::array<std::unique_ptr<Profile>, 5>;

// What the menu beside each profile button does: "Rename", "Save current settings",
// "Export Profile", "Import Profile", "Disable/Enable" and "Automatic Switching..." (items 1..6).
class ProfileMenuActions {
public:
    static constexpr const char* kItems[] = {"Rename",         "Save current settings",
                                             "Export Profile", "Import Profile",
                                             "Disable/Enable", "Automatic Switching..."};
    enum Item { Rename = 1, Save, Export, Import, DisableEnable, AutomaticSwitching };

    // What the actions change on the window.
    struct Window {
        QWidget* dialogOwner;
        // The profile's button shows its name, or is enabled or disabled as the profile is.
        std::function<void(int index)> showName;
        std::function<void(int index)> showEnabled;
        // The profile the pages show was replaced: put it on them again.
        std::function<void(const Profile& profile)> showOnPages;
        std::function<const Profile*()> currentProfile;
        // The automatic switching dialog, adding rules for profile 1..5.
        std::function<void(int profileNumber)> showSwitching;
    };

    ProfileMenuActions(ProfileRecords& profiles, Window window);

    // Item 1..6 of profile index's menu; others do nothing.
    void Run(int profileIndex, int item);
    // The name the rename dialog gives profile 1..5.
    void RenameProfile(int profileNumber, const QString& name);

private:
    void ExportProfileOf(int index);
    void ImportProfileInto(int index);

    ProfileRecords& profiles_;
    Window window_;
};

} // namespace torvik
