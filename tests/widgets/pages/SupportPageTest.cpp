// The support page's links: each opens its own address at once, every click again; the version
// texts sit over the page's picture.
#include "pages/CSupportDlg.h"
#include "platform/services/OpenAddress.h"
#include "skin/buttons/CVixButton.h"
#include "skin/lists/CVixStatic.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

class SupportPage : public testing::Test {
protected:
    SupportPage() {
        SetAddressOpener([this](const QString& address) { opened.push_back(address); });
    }
    ~SupportPage() override { SetAddressOpener(nullptr); }

    void Click(int id) {
        QWidget* button = FindControl(&page, id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    CSupportDlg page{nullptr};
    std::vector<QString> opened;
};

TEST_F(SupportPage, EachLinkOpensItsAddressOnEveryClick) {
    page.show();
    const std::pair<int, QString> links[] = {
        {CSupportDlg::kFaqId,
         SupportSiteAddress("/categories/20013662-frequently-asked-questions")},
        {CSupportDlg::kOnlineSupportId, SupportSiteAddress("/home")},
        {CSupportDlg::kCheckUpdatesId, MainSiteAddress("/")},
        {CSupportDlg::kCheckFirmwareId,
         SupportSiteAddress("/categories/20014118-software-manual-downloads")},
    };
    for (const auto& [id, address] : links) {
        opened.clear();
        Click(id);
        Click(id);
        EXPECT_EQ(opened, (std::vector<QString>{address, address})) << id;
    }
}

TEST_F(SupportPage, ControlsTakeTheirPicturesWhenThePageIsFirstShown) {
    auto* faq = dynamic_cast<CVixButton*>(FindControl(&page, CSupportDlg::kFaqId));
    auto* version = dynamic_cast<CVixStatic*>(FindControl(&page, CSupportDlg::kSoftwareVersionId));
    ASSERT_NE(faq, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_FALSE(faq->Pictures().normal.has_value());
    EXPECT_EQ(version->GetText(), "1.44");

    page.show();
    const QRect rect(140, 122, 124, 25);
    Skin& skin = Skin::Instance();
    EXPECT_EQ(faq->geometry(), rect);
    EXPECT_EQ(faq->Pictures().normal, skin.SkinPicture(SkinFamily::SupportPage, 0, rect));
    EXPECT_EQ(faq->Pictures().pressed, skin.SkinPicture(SkinFamily::SupportPage, 2, rect));
    EXPECT_FALSE(faq->Pictures().hover.has_value()) << "the hover look waits for the window";

    page.FinishPictures();
    EXPECT_EQ(faq->Pictures().hover, skin.SkinPicture(SkinFamily::SupportPage, 1, rect));
}

} // namespace
