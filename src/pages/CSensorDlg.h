#pragma once

#include "pages/PageDialog.h"

namespace torvik {

// The sensor page: resolution steps, pointer speed, lift-off distance, angle snapping and the
// defined mode.
class CSensorDlg : public ProfilePage {
public:
    explicit CSensorDlg(QWidget* parent);

    void LoadProfile(const Profile& profile) override;
    void StoreProfile(Profile& profile) override;
};

} // namespace torvik
