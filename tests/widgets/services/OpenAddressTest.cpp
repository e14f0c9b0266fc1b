/*
 * Checks how site addresses are built and which addresses OpenAddress passes on. Both
 * OpenAddressTest cases send the same lists through OpenAll and compare what comes out with
 * kAsOpened, once through an opener function and once through the file named in
 * TORVIK_OPEN_ADDRESS.
 */
#include "platform/services/OpenAddress.h"

#include "TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace torvik;
using namespace torvik::test;

namespace {

TEST(SiteAddresses, AreTheConfiguredHostsWithThePath) {
    // The site macros are string literals, so the compiler joins them with the path.
    EXPECT_EQ(MainSiteAddress("/"), TORVIK_MAIN_SITE "/");
    EXPECT_EQ(SupportSiteAddress("/home"), TORVIK_SUPPORT_SITE "/home");
    EXPECT_EQ(SupportSiteAddress("/categories/20013662-frequently-asked-questions"),
              TORVIK_SUPPORT_SITE "/categories/20013662-frequently-asked-questions");
}

// Web addresses go out; anything else would hand a file, a program or an option to xdg-open.
const QStringList kOpened = {"https://support.velmor.example/home",
                             "http://www.velmor.example/?q=1", "HTTPS://www.velmor.example/"};
const QStringList kRefused = {"file:///etc/passwd",
                              "javascript:alert(1)",
                              "--help",
                              "/usr/bin/xterm",
                              "https://",
                              "ftp://www.velmor.example/",
                              "https://www.velmor.example/a b",
                              ""};

class OpenAddressTest : public testing::Test {
protected:
    void TearDown() override {
        // The opener captures a local list of its test, and both settings hold for the whole
        // process, so neither may outlast the test.
        SetAddressOpener(nullptr);
        qunsetenv("TORVIK_OPEN_ADDRESS");
    }

    static void OpenAll() {
        // The refused addresses go first, so one that got through would stand ahead of the
        // expected ones.
        for (const QStringList* addresses : {&kRefused, &kOpened}) {
            for (const QString& address : *addresses) {
                OpenAddress(address);
            }
        }
    }
};

// Differs from kOpened in one place: the scheme HTTPS comes out in lower case.
const QStringList kAsOpened = {"https://support.velmor.example/home",
                               "http://www.velmor.example/?q=1", "https://www.velmor.example/"};

TEST_F(OpenAddressTest, OnlyWebAddressesReachTheOpener) {
    QStringList opened;
    SetAddressOpener([&](const QString& address) { opened << address; });
    OpenAll();
    EXPECT_EQ(opened, kAsOpened);
}

TEST_F(OpenAddressTest, RecordsToTheFileNamedInTheEnvironment) {
    TempFolder folder;
    const std::string path = folder / "addresses.log";
    qputenv("TORVIK_OPEN_ADDRESS", QByteArray::fromStdString("record:" + path));
    OpenAll();
    // The second round shows that the file is added to and not written anew.
    OpenAll();

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
              kAsOpened + kAsOpened);
}

} // namespace
