#include "app/PageHost.h"

#include "app/MainWindowLayout.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/PageDialog.h"
#include "skin/ControlMessages.h"
#include "skin/buttons/CVixButton.h"

#include <QApplication>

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
    const auto profilePage = static_cast<Page>(page);
    ProfilePage* built = laterPages_.profilePage(profilePage);
    profilePages_[profilePage] = built;
    Place(*built, profilePage);
    if (shownProfile_ != nullptr) {
        LoadProfileInto(profilePage, *shownProfile_);
    }
    return built;
}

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
        if (pages_[page] != nullptr && pages_[page]->isVisibleTo(pages_[page]->parentWidget())) {
            return page;
        }
    }
    return -1;
}

void PageHost::ShowPage(int page, Profile& profile) {
    if (ShownPage() == page) {
        return;
    }
    for (CVixButton* tab : tabs_) {
        tab->SetSelected(false);
    }
    tabs_[page]->SetSelected(true);
    for (QWidget* shown : pages_) {
        if (shown != nullptr) {
            shown->hide();
        }
    }
    StoreProfile(profile);
    PageAt(page)->show();
    pages_[page]->FinishPictures();
    pages_[page]->TabChosen();
    KeepFocusOffHiddenPages(*PageAt(page));
}

void PageHost::KeepFocusOffHiddenPages(QWidget& shown) {
    // Qt hands the focus of a hidden widget on only when another one can take it; otherwise keys
    // go on reaching a field on the page just hidden and change a setting nobody sees.
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->isVisible()) {
        return;
    }
    for (QWidget* next = shown.nextInFocusChain(); next != &shown;
         next = next->nextInFocusChain()) {
        if (shown.isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    shown.window()->setFocus(Qt::OtherFocusReason);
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
