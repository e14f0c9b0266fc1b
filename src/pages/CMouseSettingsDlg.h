#pragma once

#include "pages/PageDialog.h"

namespace torvik {

// The mouse settings page: button functions, report rate and the desktop pointer settings.
class CMouseSettingsDlg : public ProfilePage {
public:
    explicit CMouseSettingsDlg(QWidget* parent);

    void LoadProfile(const Profile& profile) override;
    void StoreProfile(Profile& profile) override;
};

} // namespace torvik
