#include "pages/CColorSettingsDlg.h"

namespace torvik {

CColorSettingsDlg::CColorSettingsDlg(QWidget* parent)
    : ProfilePage(parent, SkinFamily::LightingBackground) {}

// The page's controls arrive with the page itself; until then it shows and keeps nothing.
void CColorSettingsDlg::LoadProfile(const Profile& /*profile*/) {}

void CColorSettingsDlg::StoreProfile(Profile& /*profile*/) {}

} // namespace torvik
