#include "app/PageHost.h"

#include "app/MainWindowLayout.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/PageDialog.h"
#include "skin/ControlMessages.h"
#include "skin/buttons/CVixButton.h"

namespace torvik {

PageHost::PageHost(const std::array<ProfilePage*, 3>& profilePages, CMacroSettingsDlg* macroPage,
                   CSupportDlg* supportPage, const std::array<CVixButton*, kPageCount>& tabs)
    : profilePages_(profilePages), macroPage_(macroPage),
      supportPage_(supportPage), pages_{profilePages[MousePage], profilePages[SensorPage],
                                        profilePages[LightingPage], macroPage, supportPage},
      tabs_(tabs) {
    for (QWidget* page : pages_) {
        page->setGeometry(kPageArea);
        page->setVisible(page == pages_[MousePage]);
    }
    tabs_[MousePage]->SetSelected(true);
}

int PageHost::ShownPage() const {
    for (int page = 0; page < kPageCount; ++page) {
        if (pages_[page]->isVisibleTo(pages_[page]->parentWidget())) {
            return page;
        }
    }
    return -1;
}

void PageHost::ShowPage(int page, Profile& profile) {
    if (pages_[page]->isVisibleTo(pages_[page]->parentWidget())) {
        return;
    }
    for (CVixButton* tab : tabs_) {
        tab->SetSelected(false);
    }
    tabs_[page]->SetSelected(true);
    for (QWidget* shown : pages_) {
        shown->hide();
    }
    StoreProfile(profile);
    pages_[page]->show();
    pages_[page]->FinishPictures();
    pages_[page]->TabChosen();
}

void PageHost::FinishShownPictures() {
    pages_[ShownPage()]->FinishPictures();
}

void PageHost::StoreProfile(Profile& profile) {
    for (ProfilePage* page : profilePages_) {
        page->StoreProfile(profile);
    }
}

void PageHost::ShowProfile(const Profile& profile) {
    for (ProfilePage* page : profilePages_) {
        page->LoadProfile(profile);
    }
    // The sensor page's separate X/Y message re-skins its steps after a load.
    SendSysCommand(profilePages_[SensorPage], CSensorDlg::kSeparateXYId, 0);
}

} // namespace torvik
