#pragma once

#include "profiles/Profile.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

namespace torvik {

class CMacroSettingsDlg;
class CSupportDlg;
class CVixButton;
class PageDialog;
class ProfilePage;

// The main window's five pages in its page area with their tab buttons. One page is shown at a
// time; the three profile pages (mouse, sensor, lighting) show and store one profile together.
//
// The window's first paint needs only the mouse page (and the macro page, whose macros its menus
// offer); the sensor, lighting and support pages are made when first asked for, at the latest by
// BuildAllPages once the window is up. A page made later is given the profile last shown.
class PageHost {
public:
    static constexpr int kPageCount = 5;
    enum Page { MousePage, SensorPage, LightingPage, MacroPage, SupportPage };

    // Make the pages that come later, as children of the window.
    struct LaterPages {
        std::function<ProfilePage*(Page)> profilePage; // SensorPage or LightingPage
        std::function<CSupportDlg*()> supportPage;
    };

    // The pages with their tab buttons; the mouse page is shown.
    PageHost(ProfilePage* mousePage, CMacroSettingsDlg* macroPage, LaterPages laterPages,
             const std::array<CVixButton*, kPageCount>& tabs);
    void BuildAllPages();

    // Stores the profile pages into profile, then shows the page (the same page: nothing). A focus
    // on the page being hidden moves to the shown page's first control, or to the window, with
    // reason (a shortcut shows the focus ring, a click does not).
    void ShowPage(int page, Profile& profile, Qt::FocusReason reason = Qt::OtherFocusReason);
    // The window's Tab order: the page tabs, then beforePages, the controls of every page made
    // (only the shown page's can take the focus), then afterPages. Kept as pages are made.
    void SetFocusFrame(std::vector<QWidget*> beforePages, std::vector<QWidget*> afterPages);
    int ShownPage() const;
    // The shown page's pictures that wait for the window's first paint.
    void FinishShownPictures();
    void StoreProfile(Profile& profile);
    // LoadProfile on the mouse, sensor and lighting pages (the sensor page's steps re-skinned).
    // The profile is one of the window's records, which outlive the host.
    void ShowProfile(const Profile& profile);

    // The pages, made if need be.
    PageDialog* PageAt(int page);
    ProfilePage* ProfilePageAt(Page page);
    CMacroSettingsDlg* MacroPageDialog() const { return macroPage_; }
    CSupportDlg* SupportPageDialog();
    CVixButton* PageButton(int page) const { return tabs_[page]; }

private:
    void Place(PageDialog& page, Page at);
    void FocusFirstControl(PageDialog& shown, Qt::FocusReason reason);
    void OrderFocus();
    void LoadProfileInto(Page page, const Profile& profile);

    LaterPages laterPages_;
    std::array<ProfilePage*, 3> profilePages_{};
    CMacroSettingsDlg* macroPage_;
    CSupportDlg* supportPage_ = nullptr;
    std::array<PageDialog*, kPageCount> pages_{}; // null: not made yet
    std::array<CVixButton*, kPageCount> tabs_;
    const Profile* shownProfile_ = nullptr;
    std::vector<QWidget*> focusBeforePages_;
    std::vector<QWidget*> focusAfterPages_;
};

} // namespace torvik
