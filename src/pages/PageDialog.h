#pragma once

#include "profiles/Profile.h"
#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"

namespace torvik {

// A page of the main window: a skinned child dialog placed in the page area. Enter and Escape do
// nothing on a page (a child dialog would otherwise hide itself on Escape).
//
// A page builds its controls at once, so that values can be loaded into them, but reads its
// sheets only when it is first shown: the hidden pages cost nothing at start.
class PageDialog : public CVixImageDialog {
public:
    PageDialog(QWidget* parent, SkinFamily background);

    SkinFamily Background() const { return background_; }
    // The user chose the page's tab (it may have been shown already).
    virtual void TabChosen() {}

protected:
    // Gives the controls their pictures; runs once, before the page is first shown.
    virtual void CutPictures() {}

    void showEvent(QShowEvent* event) override;
    void accept() override {}
    void reject() override {}

private:
    SkinFamily background_;
    bool picturesCut_ = false;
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
