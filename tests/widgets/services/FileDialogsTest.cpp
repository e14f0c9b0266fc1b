#include "platform/services/QtFileDialogs.h"

#include <gtest/gtest.h>

using namespace torvik;

namespace {

TEST(QtFileDialogs, FiltersTakeQtsForm) {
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

TEST(QtFileDialogs, AWildcardNameStartsInItsFolder) {
    EXPECT_EQ(QtFileDialogs::StartPath("/opt/torvik/Profiles/*.profile"), "/opt/torvik/Profiles");
    EXPECT_EQ(QtFileDialogs::StartPath("/opt/torvik/Profiles/Profile1.profile"),
              "/opt/torvik/Profiles/Profile1.profile");
}

} // namespace
