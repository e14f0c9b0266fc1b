#include "pages/CMacroSettingsDlg.h"

#include "profiles/Folders.h"

namespace torvik {

CMacroSettingsDlg::CMacroSettingsDlg(QWidget* parent)
    : PageDialog(parent, SkinFamily::MacroBackground) {
    macros_.SetFolder(MacroFolder());
    macros_.LoadMacros();
}

} // namespace torvik
