#pragma once

#include "profiles/Profile.h"

#include <array>

namespace torvik {

class CMacroSettingsDlg;
class CSupportDlg;
class CVixButton;
class PageDialog;
class ProfilePage;

// The main window's five pages in its page area with their tab buttons. One page is shown at a
// time; the three profile pages (mouse, sensor, lighting) show and store one profile together.
class PageHost {
public:
    static constexpr int kPageCount = 5;
    enum Page { MousePage, SensorPage, LightingPage, MacroPage, SupportPage };

    // The pages, children of the window, with their tab buttons; the mouse page is shown.
    PageHost(const std::array<ProfilePage*, 3>& profilePages, CMacroSettingsDlg* macroPage,
             CSupportDlg* supportPage, const std::array<CVixButton*, kPageCount>& tabs);

    // Stores the profile pages into profile, then shows the page (the same page: nothing).
    void ShowPage(int page, Profile& profile);
    int ShownPage() const;
    // The shown page's pictures that wait for the window's first paint.
    void FinishShownPictures();
    void StoreProfile(Profile& profile);
    // LoadProfile on the mouse, sensor and lighting pages, then re-skin the sensor page's steps.
    void ShowProfile(const Profile& profile);

    PageDialog* PageAt(int page) const { return pages_[page]; }
    ProfilePage* ProfilePageAt(Page page) const { return profilePages_[page]; }
    CMacroSettingsDlg* MacroPageDialog() const { return macroPage_; }
    CSupportDlg* SupportPageDialog() const { return supportPage_; }
    CVixButton* PageButton(int page) const { return tabs_[page]; }

private:
    std::array<ProfilePage*, 3> profilePages_;
    CMacroSettingsDlg* macroPage_;
    CSupportDlg* supportPage_;
    std::array<PageDialog*, kPageCount> pages_;
    std::array<CVixButton*, kPageCount> tabs_;
};

} // namespace torvik
