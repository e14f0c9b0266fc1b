// The real program read through AT-SPI, as a screen reader reads it: on its own session bus with
// the accessibility bus the desktop starts on demand, every page shown through its tab's Press
// action, and each control the user works with named with a proper role.
#include "../NeedInstalled.h"
#include "GuiFixture.h"
#include "app/MainWindowLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <filesystem>
#include <map>
#include <set>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// The roles of the controls a user works with, as AT-SPI names them.
const std::set<QString> kOperableRoles = {"push button", "check box", "radio button",
                                          "page tab",    "combo box", "slider",
                                          "text",        "list",      "scroll bar"};

struct Control {
    QString role;
    QString name;
    bool operator<(const Control& other) const {
        return std::tie(role, name) < std::tie(other.role, other.name);
    }
};

// A few controls of each page and of the window, as a screen reader must find them.
const std::map<QString, std::vector<Control>> kExpected = {
    {"Mouse Settings",
     {{"combo box", "Button 1 function"},
      {"radio button", "500 Hz"},
      {"slider", "DOUBLE CLICK SPEED"},
      {"check box", "Enable"}}},
    {"Sensor Performance",
     {{"slider", "STEP 1 X"},
      {"slider", "POINTER SPEED"},
      {"progress bar", "SURFACE QUALITY"},
      {"combo box", "Angle Snapping"},
      {"text", "Defined Value"}}},
    {"Color Settings",
     {{"radio button", "Breathing"}, {"push button", "Red 255, green 0, blue 0"}, {"text", "R"}}},
    {"Macro Settings", {{"list", "MACROS"}, {"push button", "New Macro"}}},
    {"Support", {{"push button", "Online Support"}, {"push button", "Check Firmware"}}},
};
const std::vector<Control> kOnEveryPage = {
    {"push button", "Apply"}, {"push button", "Reset to Default"}, {"combo box", "Profile 1 menu"}};

bool PyatspiInstalled() {
    return std::filesystem::exists(kPython) && std::filesystem::exists(kBusLauncher) &&
           RunProcess(kPython, {"-c", "import pyatspi"}).exitCode == 0;
}

class ScreenReader : public TorvikGui {
protected:
    void SetUp() override {
        TorvikGui::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        NeedInstalled(PyatspiInstalled(), "at-spi2-core or python3-pyatspi", "TORVIK_REQUIRE_XVFB");
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // A session bus of the test's own: the accessibility bus is started on it on demand.
        const std::string socket = folder / "session-bus";
        bus = x->Start("/usr/bin/dbus-daemon",
                       {"--session", "--nofork", "--address=unix:path=" + socket});
        ASSERT_TRUE(WaitForPath(socket)) << "dbus-daemon did not start";
        x = std::make_unique<XSession>(
            *x, std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=unix:path=" + socket,
                                         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    }

    void TearDown() override {
        torvik.reset();
        bus.reset();
    }

    // What the reader script printed, one object a line; empty (and a failure) when it failed.
    std::vector<QJsonObject> Read(const std::vector<std::string>& readerArgs) {
        std::vector<std::string> args = {TORVIK_ATSPI_READER, "TORVIK Config", "TORVIK Software"};
        args.insert(args.end(), readerArgs.begin(), readerArgs.end());
        const ProcessResult read = x->Run(kPython, args, 120s);
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::vector<QJsonObject> lines;
        for (const QString& line :
             QString::fromStdString(read.out).split('\n', Qt::SkipEmptyParts)) {
            lines.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
        }
        return lines;
    }

    std::unique_ptr<BackgroundProcess> bus;
};

std::set<Control> Controls(const QJsonObject& read) {
    std::set<Control> found;
    for (const QJsonValue& value : read["nodes"].toArray()) {
        found.insert({value["role"].toString(), value["name"].toString()});
    }
    return found;
}

TEST_F(ScreenReader, EveryPageNamesEachControlWithItsRole) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());

    const std::vector<QJsonObject> pages =
        Read(std::vector<std::string>(kPageCaptions.begin(), kPageCaptions.end()));

    std::set<QString> pagesRead;
    for (const QJsonObject& page : pages) {
        const QString pageName = page["page"].toString();
        SCOPED_TRACE(pageName.toStdString());
        pagesRead.insert(pageName);
        const std::set<Control> found = Controls(page);
        for (const QJsonValue& value : page["nodes"].toArray()) {
            const QJsonObject node = value.toObject();
            const Control control{node["role"].toString(), node["name"].toString()};
            const bool operable =
                kOperableRoles.contains(control.role) || !node["actions"].toArray().isEmpty();
            if (operable) {
                EXPECT_NE(control.role, "filler") << control.name.toStdString();
                EXPECT_FALSE(control.name.isEmpty()) << "a " << control.role.toStdString();
            }
        }
        // The states follow the controls: the page's own tab is the selected one, the start's
        // report rate and the first profile the checked ones.
        for (const QJsonValue& value : page["nodes"].toArray()) {
            const QJsonObject node = value.toObject();
            const QStringList states = node["states"].toVariant().toStringList();
            if (node["role"].toString() == "page tab") {
                EXPECT_EQ(states.contains("selected"), node["name"].toString() == pageName)
                    << node["name"].toString().toStdString();
            }
            if (node["name"].toString() == "1000 Hz" || node["name"].toString() == "Profile1") {
                EXPECT_TRUE(states.contains("checked")) << node["name"].toString().toStdString();
            }
        }
        std::vector<Control> expected = kExpected.at(pageName);
        expected.insert(expected.end(), kOnEveryPage.begin(), kOnEveryPage.end());
        for (const Control& control : expected) {
            EXPECT_TRUE(found.contains(control))
                << control.role.toStdString() << " \"" << control.name.toStdString() << "\"";
        }
    }
    EXPECT_EQ(pagesRead.size(), kPageCaptions.size());
}

TEST_F(ScreenReader, AnOpenDropDownMenuIsReadWithItsRows) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    const std::vector<QJsonObject> read = Read({kPageCaptions[0], "--menu", "Button 4 function"});
    ASSERT_EQ(read.size(), 2u);
    const std::set<Control> menu = Controls(read[1]);
    for (const Control& row :
         {Control{"menu item", "Default Commands"}, Control{"menu item", "Single key assign..."},
          Control{"menu item", "Disable Button"}}) {
        EXPECT_TRUE(menu.contains(row)) << row.name.toStdString();
    }
}

} // namespace
} // namespace torvik::test
