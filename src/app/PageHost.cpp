/*
 * Keeps the window's pages in an array indexed by page number, where null means not made yet, and
 * the three that hold profile values in a second one. Place sizes and hides each page as it is
 * added and rebuilds the Tab order. PageAt makes a missing page and loads the profile last given
 * to ShowProfile, if there was one. ShowPage hides the old page, stores the edits and only then
 * makes or shows the new page.
 */
#include "app/PageHost.h"

#include "app/MainWindowLayout.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/PageDialog.h"
#include "skin/ControlMessages.h"
#include "skin/FocusChain.h"
#include "skin/buttons/CVixButton.h"

#include <QApplication>
#include <algorithm>

namespace torvik {

PageHost::PageHost(ProfilePage* mousePage, CMacroSettingsDlg* macroPage, LaterPages laterPages,
                   const std::array<CVixButton*, kPageCount>& tabs)
    : laterPages_(std::move(laterPages)), macroPage_(macroPage), tabs_(tabs) {
    profilePages_[MousePage] = mousePage;
    Place(*mousePage, MousePage);
    Place(*macroPage, MacroPage);
    mousePage->show();
    tabs_[MousePage]->SetSelected(true);
}

void PageHost::Place(PageDialog& page, Page at) {
    pages_[at] = &page;
    page.setGeometry(kPageArea);
    // Screen readers name the page after its tab.
    page.setAccessibleName(kPageCaptions[at]);
    page.hide();
    OrderFocus();
}

void PageHost::SetFocusFrame(std::vector<QWidget*> beforePages, std::vector<QWidget*> afterPages) {
    focusBeforePages_ = std::move(beforePages);
    focusAfterPages_ = std::move(afterPages);
    OrderFocus();
}

void PageHost::OrderFocus() {
    std::vector<QWidget*> order(tabs_.begin(), tabs_.end());
    order.insert(order.end(), focusBeforePages_.begin(), focusBeforePages_.end());
    for (const PageDialog* page : pages_) {
        if (page != nullptr) {
            const std::vector<QWidget*> controls = page->FocusOrder();
            order.insert(order.end(), controls.begin(), controls.end());
        }
    }
    order.insert(order.end(), focusAfterPages_.begin(), focusAfterPages_.end());
    ChainFocus(order);
}

void PageHost::BuildAllPages() {
    for (int page = 0; page < kPageCount; ++page) {
        PageAt(page);
    }
}

PageDialog* PageHost::PageAt(int page) {
    if (pages_[page] != nullptr) {
        return pages_[page];
    }
    if (page == SupportPage) {
        supportPage_ = laterPages_.supportPage();
        Place(*supportPage_, SupportPage);
        return supportPage_;
    }
    // Only the sensor and lighting pages get here: the constructor already placed the mouse and
    // macro pages.
    const auto profilePage = static_cast<Page>(page);
    ProfilePage* built = laterPages_.profilePage(profilePage);
    profilePages_[profilePage] = built;
    Place(*built, profilePage);
    if (shownProfile_ != nullptr) {
        LoadProfileInto(profilePage, *shownProfile_);
    }
    return built;
}

// For the mouse, sensor and lighting pages only: profilePages_ has three entries, 0 to 2, matching
// the first three values of Page.
ProfilePage* PageHost::ProfilePageAt(Page page) {
    PageAt(page);
    return profilePages_[page];
}

CSupportDlg* PageHost::SupportPageDialog() {
    PageAt(SupportPage);
    return supportPage_;
}

int PageHost::ShownPage() const {
    for (int page = 0; page < kPageCount; ++page) {
        // Visibility is asked relative to the parent, so the shown page is found even while the
        // window itself is hidden; isVisible() would then be false for every page.
        if (pages_[page] != nullptr && pages_[page]->isVisibleTo(pages_[page]->parentWidget())) {
            return page;
        }
    }
    return -1;
}

void PageHost::ShowPage(int page, Profile& profile, Qt::FocusReason reason) {
    if (ShownPage() == page) {
        return;
    }
    for (CVixButton* tab : tabs_) {
        tab->SetSelected(false);
    }
    tabs_[page]->SetSelected(true);
    // Taken off the page before it hides: Qt would hand it on along the Tab order, past the page
    // to be shown, or leave it where keys change a setting nobody sees.
    QWidget* focused = QApplication::focusWidget();
    const bool focusLeaves =
        focused != nullptr &&
        (!focused->isVisible() || std::any_of(pages_.begin(), pages_.end(), [focused](QWidget* on) {
            return on != nullptr && on->isAncestorOf(focused);
        }));
    if (focusLeaves) {
        focused->clearFocus();
    }
    for (QWidget* shown : pages_) {
        if (shown != nullptr) {
            shown->hide();
        }
    }
    // Stored before PageAt, because a page made there loads the record last given to ShowProfile:
    // when that is this profile, the new page starts with the edits just made on the others.
    StoreProfile(profile);
    PageAt(page)->show();
    pages_[page]->FinishPictures();
    pages_[page]->TabChosen();
    if (focusLeaves) {
        FocusFirstControl(*pages_[page], reason);
    }
}

// Called after the page is shown: the controls of a hidden page are not visible, so each would be
// skipped and the focus would go to the window.
void PageHost::FocusFirstControl(PageDialog& shown, Qt::FocusReason reason) {
    for (QWidget* control : shown.FocusOrder()) {
        if (control->isVisible() && control->isEnabled()) {
            control->setFocus(reason);
            return;
        }
    }
    shown.window()->setFocus(reason);
}

void PageHost::FinishShownPictures() {
    pages_[ShownPage()]->FinishPictures();
}

void PageHost::StoreProfile(Profile& profile) {
    // A page not made yet has nothing of its own to store.
    for (ProfilePage* page : profilePages_) {
        if (page != nullptr) {
            page->StoreProfile(profile);
        }
    }
}

void PageHost::ShowProfile(const Profile& profile) {
    // The address is kept, not a copy, so a page made later reads the record as it stands then,
    // including edits stored in the meantime.
    shownProfile_ = &profile;
    for (const Page page : {MousePage, SensorPage, LightingPage}) {
        if (profilePages_[page] != nullptr) {
            LoadProfileInto(page, profile);
        }
    }
}

void PageHost::LoadProfileInto(Page page, const Profile& profile) {
    profilePages_[page]->LoadProfile(profile);
    if (page == SensorPage) {
        // The sensor page's separate X/Y message re-skins its steps after a load.
        SendSysCommand(profilePages_[SensorPage], CSensorDlg::kSeparateXYId, 0);
    }
}

} // namespace torvik
