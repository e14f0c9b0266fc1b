#include "pages/CMouseSettingsDlg.h"

namespace torvik {

CMouseSettingsDlg::CMouseSettingsDlg(QWidget* parent)
    : ProfilePage(parent, SkinFamily::MousePage) {}

// The page's controls arrive with the page itself; until then it shows and keeps nothing.
void CMouseSettingsDlg::LoadProfile(const Profile& /*profile*/) {}

void CMouseSettingsDlg::StoreProfile(Profile& /*profile*/) {}

} // namespace torvik
