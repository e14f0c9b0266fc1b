#pragma once

#include "profiles/Profile.h"
#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"

namespace torvik {

// A page of the main window: a skinned child dialog placed in the page area. Enter and Escape do
// nothing on a page (a child dialog would otherwise hide itself on Escape).
class PageDialog : public CVixImageDialog {
public:
    PageDialog(QWidget* parent, SkinFamily background);

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override {}
    void reject() override {}

private:
    SkinFamily background_;
};

// The pages that show a profile: the main window moves values between their controls and the
// current profile record.
class ProfilePage : public PageDialog {
public:
    using PageDialog::PageDialog;
    // Profile to controls.
    virtual void LoadProfile(const Profile& profile) = 0;
    // Controls to profile; reads only the controls' stored values.
    virtual void StoreProfile(Profile& profile) = 0;
};

} // namespace torvik
