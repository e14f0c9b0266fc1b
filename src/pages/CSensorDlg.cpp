#include "pages/CSensorDlg.h"

namespace torvik {

CSensorDlg::CSensorDlg(QWidget* parent) : ProfilePage(parent, SkinFamily::SensorPage) {}

// The page's controls arrive with the page itself; until then it shows and keeps nothing.
void CSensorDlg::LoadProfile(const Profile& /*profile*/) {}

void CSensorDlg::StoreProfile(Profile& /*profile*/) {}

} // namespace torvik
