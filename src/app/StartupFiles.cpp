#include "app/StartupFiles.h"

#include "profiles/DataFile.h"
#include "profiles/Folders.h"

#include <QStringList>
#include <filesystem>

namespace torvik {

void RemoveLeftoversOfKilledWrites() {
    // A macro save writes into a staging folder beside the macro folder, which the next save
    // clears; the folder that holds both is where a killed one would leave anything else.
    const std::string macroParent = std::filesystem::path(MacroFolder()).parent_path().string();
    for (const std::string& folder :
         {ProfileFolder(), MacroFolder(), macroParent, SettingsFolder()}) {
        RemoveLeftoverTemporaries(folder);
    }
}

QString UnreadFilesText(const std::vector<std::string>& profiles, const MacroLoadReport& macros) {
    if (profiles.empty() && macros.refused.empty()) {
        return {};
    }
    QStringList lines{"These files could not be read:"};
    for (const std::string& problem : profiles) {
        lines.push_back(QString::fromStdString(problem));
    }
    for (const std::string& problem : macros.refused) {
        lines.push_back(QString::fromStdString(problem));
    }
    lines.push_back(QString());
    if (!profiles.empty()) {
        lines.push_back(
            "A profile named here starts from its defaults; Apply writes its file anew.");
    }
    if (!macros.refused.empty()) {
        lines.push_back(macros.keptAs.empty()
                            ? QString("The macros that could be read are kept; the others are "
                                      "left out of the next save.")
                            : QString("The macro folder was kept as %1; the macros that could be "
                                      "read are saved anew.")
                                  .arg(QString::fromStdString(macros.keptAs)));
    }
    return lines.join('\n');
}

} // namespace torvik
