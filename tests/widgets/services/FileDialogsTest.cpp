/*
 * Checks how Windows filter strings become Qt name filters and how a save dialog completes the
 * typed name. The helpers for filter, suffix and start path are checked directly through tables.
 * The save test opens a real modal dialog and works it from a queued timer.
 */
#include "platform/services/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

TEST(QtFileDialogs, FiltersTakeQtsForm) {
    // Patterns are separated by spaces instead of semicolons, *.* becomes *, and a pattern already
    // in the label is not repeated. A label without patterns gives no filter.
    const std::pair<QString, QString> cases[] = {
        {"Ravo Mouse Profile(*.profile)|*.profile||", "Ravo Mouse Profile (*.profile)"},
        {"Mouse Profile(*.profile)|*.profile||", "Mouse Profile (*.profile)"},
        {"Profiles (*.profile)|*.profile|All files(*.*)|*.*||",
         "Profiles (*.profile);;All files (*)"},
        {"Pictures|*.bmp;*.png||", "Pictures (*.bmp *.png)"},
        {"|*.profile||", "(*.profile)"},
        {"No patterns||", ""},
        {"", ""},
    };
    for (const auto& [windows, qt] : cases) {
        EXPECT_EQ(QtFileDialogs::QtFilter(windows), qt) << windows.toStdString();
    }
}

TEST(QtFileDialogs, AFilterOfOnePatternGivesItsExtension) {
    // With two patterns, or with *, there is no single extension to add, so the result is empty.
    const std::pair<QString, QString> cases[] = {
        {"Ravo Mouse Profile (*.profile)", "profile"},
        {"TORVIK Profile Document (*.json)", "json"},
        {"Pictures (*.bmp *.png)", ""},
        {"All files (*)", ""},
        {"", ""},
    };
    for (const auto& [filter, suffix] : cases) {
        EXPECT_EQ(QtFileDialogs::FilterSuffix(filter), suffix) << filter.toStdString();
    }
}

TEST(QtFileDialogs, ANameSavedWithoutAnExtensionGetsTheChosenFiltersOne) {
    const QTemporaryDir folder;
    struct Case {
        int filter;
        QString typed;
        QString saved;
    };
    // A typed extension stays, even when it belongs to the other filter.
    const Case cases[] = {
        {0, "backup", "backup.profile"},
        {1, "backup", "backup.json"},
        {1, "backup.profile", "backup.profile"},
        {0, "backup.json", "backup.json"},
    };
    for (const Case& c : cases) {
        // Queued first, because AskSavePath does not return until its dialog closes; the timer
        // fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectNameFilter(dialog->nameFilters().at(c.filter));
            dialog->selectFile(c.typed);
            // QFileDialog's accept is protected, so it is called by name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<QString> chosen =
            QtFileDialogs().AskSavePath(nullptr, folder.path() + "/Profile1.profile",
                                        "Profile(*.profile)|*.profile|Document(*.json)|*.json||");
        // A cancelled dialog turns into a word that equals no path.
        EXPECT_EQ(chosen.value_or("cancelled").toStdString(),
                  (folder.path() + "/" + c.saved).toStdString())
            << c.typed.toStdString() << " with filter " << c.filter;
    }
}

TEST(QtFileDialogs, AWildcardNameStartsInItsFolder) {
    // A last part with a wildcard is dropped, a plain file name is kept.
    EXPECT_EQ(QtFileDialogs::StartPath("/opt/torvik/Profiles/*.profile"), "/opt/torvik/Profiles");
    EXPECT_EQ(QtFileDialogs::StartPath("/opt/torvik/Profiles/Profile1.profile"),
              "/opt/torvik/Profiles/Profile1.profile");
}

} // namespace
