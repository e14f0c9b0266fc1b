#include "app/ProfileMenuActions.h"

#include "app/dialogs/CRenameDlg.h"
#include "platform/services/FileDialogs.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"

#include <utility>

namespace torvik {

ProfileMenuActions::ProfileMenuActions(ProfileRecords& profiles, Window window)
    : profiles_(profiles), window_(std::move(window)) {}

void ProfileMenuActions::Run(int profileIndex, int item) {
    Profile& profile = *profiles_[profileIndex];
    switch (item) {
    case Rename: {
        CRenameDlg dialog(profileIndex + 1, window_.dialogOwner,
                          [this](int number, const QString& name) { RenameProfile(number, name); });
        dialog.exec();
        break;
    }
    case Save:
        SaveProfile(profile, profile.filePath);
        break;
    case Export:
        ExportProfileOf(profileIndex);
        break;
    case Import:
        ImportProfileInto(profileIndex);
        break;
    case DisableEnable:
        if (profileIndex > 0) {
            profile.enabled = profile.enabled != 0 ? 0 : 1;
            window_.showEnabled(profileIndex);
        }
        break;
    case AutomaticSwitching:
        window_.showSwitching(profileIndex + 1);
        break;
    default:
        break;
    }
}

void ProfileMenuActions::RenameProfile(int profileNumber, const QString& name) {
    profiles_[profileNumber - 1]->name = name.toStdU16String();
    window_.showName(profileNumber - 1);
}

void ProfileMenuActions::ExportProfileOf(int index) {
    const Profile& profile = *profiles_[index];
    const std::optional<QString> chosen = Dialogs().AskSavePath(
        window_.dialogOwner, QString::fromStdString(ProposedExportPath(profile, ProgramFolder())),
        "Ravo Mouse Profile(*.profile)|*.profile||");
    if (chosen) {
        SaveProfile(profile, ExportFilePath(chosen->toStdString()));
    }
}

void ProfileMenuActions::ImportProfileInto(int index) {
    Profile& profile = *profiles_[index];
    const std::optional<QString> chosen = Dialogs().AskOpenPath(
        window_.dialogOwner, QString::fromStdString(ProposedImportPath(ProgramFolder())),
        "Mouse Profile(*.profile)|*.profile||");
    if (!chosen) {
        return;
    }
    LoadProfile(chosen->toStdString(), profile);
    // Only the profile the pages show is put on them: another profile's values there would be
    // stored into the current profile at the next switch.
    if (&profile == window_.currentProfile()) {
        window_.showOnPages(profile);
    }
    window_.showName(index);
}

} // namespace torvik
