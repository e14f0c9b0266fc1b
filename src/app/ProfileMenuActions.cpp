#include "app/ProfileMenuActions.h"

#include "app/dialogs/CRenameDlg.h"
#include "platform/services/FileDialogs.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "profiles/json/ProfileJson.h"
#include "skin/WarningMessage.h"

#include <utility>

namespace torvik {

namespace {

// %1 the profile's name, %2 the file and the reason.
constexpr const char* kSaveFailed =
    "\"%1\" could not be saved to %2. The file keeps its earlier settings; the profile stays as it "
    "is in the window and is saved at the next Apply.";
constexpr const char* kExportFailed = "\"%1\" could not be exported to %2.";
// %1 the profile's name, %2 the file, %3 what the file does not carry.
constexpr const char* kExportNotWhole =
    "\"%1\" was exported to %2, but that file does not bring the profile back as it is: %3.";
// %1 the file and the reason, %2 the profile's name.
constexpr const char* kImportFailed = "Nothing was imported from %1. \"%2\" is unchanged.";

// The profile file stays the first choice; the JSON document is the shareable one.
constexpr const char* kExportFilter =
    "Ravo Mouse Profile(*.profile)|*.profile|TORVIK Profile Document(*.json)|*.json||";
constexpr const char* kImportFilter =
    "Mouse Profile(*.profile)|*.profile|TORVIK Profile Document(*.json)|*.json||";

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
        kExportFilter);
    if (!chosen) {
        return;
    }
    const bool json = IsProfileJsonPath(chosen->toStdString());
    const std::string path = json ? chosen->toStdString() : ExportFilePath(chosen->toStdString());
    const QString name = QString::fromStdU16String(profile.name);
    if (const FileResult saved = json ? SaveProfileJson(profile, path) : SaveProfile(profile, path);
        !saved) {
        ShowWarning(window_.dialogOwner, QString(kExportFailed).arg(name, Described(saved, path)));
    } else if (const std::optional<std::string> loss =
                   json ? ProfileJsonLoss(profile) : std::nullopt) {
        ShowWarning(window_.dialogOwner,
                    QString(kExportNotWhole)
                        .arg(name, QString::fromStdString(path), QString::fromStdString(*loss)));
    }
}

void ProfileMenuActions::ImportProfileInto(int index) {
    Profile& profile = *profiles_[index];
    const std::optional<QString> chosen = Dialogs().AskOpenPath(
        window_.dialogOwner, QString::fromStdString(ProposedImportPath(ProgramFolder())),
        kImportFilter);
    if (!chosen) {
        return;
    }
    const std::string path = chosen->toStdString();
    // A document's missing fields keep the record's values, as a cut-short profile file's do.
    if (const FileResult loaded =
            IsProfileJsonPath(path) ? LoadProfileJson(path, profile) : LoadProfile(path, profile);
        !loaded) {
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
