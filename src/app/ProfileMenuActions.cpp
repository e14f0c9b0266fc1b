#include "app/ProfileMenuActions.h"

#include "app/dialogs/CRenameDlg.h"
#include "platform/services/FileDialogs.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "skin/WarningMessage.h"

#include <utility>

namespace torvik {

namespace {

// %1 the profile's name, %2 the file and the reason.
constexpr const char* kSaveFailed =
    "\"%1\" could not be saved to %2. The file keeps its earlier settings; the profile stays as it "
    "is in the window and is saved at the next Apply.";
constexpr const char* kExportFailed = "\"%1\" could not be exported to %2.";
// %1 the file and the reason, %2 the profile's name.
constexpr const char* kImportFailed = "Nothing was imported from %1. \"%2\" is unchanged.";

QString Described(const FileResult& result, const std::string& path) {
    return QString::fromStdString(result.Describe(path));
}

} // namespace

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
        if (const FileResult saved = SaveProfile(profile, profile.filePath); !saved) {
            ShowWarning(window_.dialogOwner, QString(kSaveFailed)
                                                 .arg(QString::fromStdU16String(profile.name),
                                                      Described(saved, profile.filePath)));
        }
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
    if (!chosen) {
        return;
    }
    const std::string path = ExportFilePath(chosen->toStdString());
    if (const FileResult saved = SaveProfile(profile, path); !saved) {
        ShowWarning(window_.dialogOwner,
                    QString(kExportFailed)
                        .arg(QString::fromStdU16String(profile.name), Described(saved, path)));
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
    const std::string path = chosen->toStdString();
    if (const FileResult loaded = LoadProfile(path, profile); !loaded) {
        // The profile is as it was, and so are the pages with their edits not yet stored.
        ShowWarning(window_.dialogOwner,
                    QString(kImportFailed)
                        .arg(Described(loaded, path), QString::fromStdU16String(profile.name)));
    } else if (&profile == window_.currentProfile()) {
        // Only the profile the pages show is put on them: another profile's values there would be
        // stored into the current profile at the next switch.
        window_.showOnPages(profile);
    }
    window_.showName(index);
}

} // namespace torvik
