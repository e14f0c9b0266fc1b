// Its own program: what is checked happens before any application object exists.
#include "TestFiles.h"
#include "skin/Skin.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace torvik {
namespace {

QStringList qtWarnings;

// The program reads its first sheets on another thread before Qt starts. Were that thread the
// first to use Qt (its QFile), Qt would take it for the main thread, and the application's input
// and timers would go astray under load.
TEST(SkinPreload, LeavesQtsMainThreadToTheCaller) {
    // Nothing here may use Qt before the reader does: the sheet is missing, but the reader still
    // opens its file.
    test::TempFolder folder;
    Skin::Instance().SetFolder(QString::fromStdString(folder.str()));
    const SkinSheet panel[] = {{SkinFamily::ColorPanel, SkinState::Normal}};
    Skin::Instance().Preload(panel);
    EXPECT_EQ(Skin::Instance().WholeSkin(SkinFamily::ColorPanel), nullptr) << "read, by now";

    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        qtWarnings.push_back(text);
    });
    int argc = 1;
    char name[] = "skin_preload_test";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& warning : qtWarnings) {
        EXPECT_FALSE(warning.contains("main() thread")) << warning.toStdString();
    }
}

} // namespace
} // namespace torvik
