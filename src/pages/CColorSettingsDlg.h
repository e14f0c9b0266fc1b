#pragma once

#include "pages/PageDialog.h"

namespace torvik {

// The lighting page: light zones, effect and colours with a live preview.
class CColorSettingsDlg : public ProfilePage {
public:
    explicit CColorSettingsDlg(QWidget* parent);

    void LoadProfile(const Profile& profile) override;
    void StoreProfile(Profile& profile) override;
};

} // namespace torvik
