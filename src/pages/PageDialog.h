#pragma once

#include "profiles/Profile.h"
#include "skin/CVixImageDialog.h"
#include "skin/Skin.h"

#include <vector>

namespace torvik {

// A page of the main window: a skinned child dialog placed in the page area. Enter and Escape do
// nothing on a page (a child dialog would otherwise hide itself on Escape).
//
// A page builds its controls at once, so that values can be loaded into them, but reads its
// sheets only when it is first shown: the hidden pages cost nothing at start. Even then only what
// the page looks like untouched is cut; the hover look follows once the window is up, so the
// first paint waits for one sheet less.
class PageDialog : public CVixImageDialog {
public:
    PageDialog(QWidget* parent, SkinFamily background);

    SkinFamily Background() const { return background_; }
    // The user chose the page's tab (it may have been shown already).
    virtual void TabChosen() {}
    // The controls a user operates, in the order the eye reads the page: its Tab order.
    virtual std::vector<QWidget*> FocusOrder() const { return {}; }
    // Cuts the pictures of the hover state for a page that has been shown; once.
    void FinishPictures();

protected:
    // Gives the controls their pictures of one state of the page's sheets: the normal and pressed
    // states (pressed is the look of a checked box) before the page is first shown, the hover
    // state with FinishPictures.
    virtual void CutPictures(int /*state*/) {}

    // A page's drop-down menus tell its window when they close (the window's topmost state
    // follows them); pages pass that on before their own handling.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void accept() override {}
    void reject() override {}

private:
    enum class Cut { Nothing, Shown, All };

    SkinFamily background_;
    Cut cut_ = Cut::Nothing;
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
