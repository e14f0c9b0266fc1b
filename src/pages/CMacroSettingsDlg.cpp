#include "pages/CMacroSettingsDlg.h"

#include "profiles/Folders.h"

namespace torvik {

CMacroSettingsDlg::CMacroSettingsDlg(QWidget* parent)
    : PageDialog(parent, SkinFamily::MacroBackground) {
    macros_.SetFolder(MacroFolder());
    macros_.LoadMacros();
}

std::vector<MacroListEntry> CMacroSettingsDlg::MacroList() const {
    std::vector<MacroListEntry> list;
    for (const std::unique_ptr<CMacro>& macro : macros_.Macros()) {
        list.push_back({QString::fromStdU16String(macro->name), macro->id});
    }
    return list;
}

std::optional<ProfileMacro> CMacroSettingsDlg::CopyMacroForProfile(std::int32_t id) const {
    return macros_.CopyMacroForProfile(id);
}

} // namespace torvik
