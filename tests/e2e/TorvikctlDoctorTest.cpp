// torvikctl doctor as a user runs it: on the hidraw node a virtual mouse serves (hidraw-node), with
// data folders and a session bus of the test's own, each case spoiling one thing.

#include "DoctorReport.h"
#include "MountOrSkip.h"
#include "Process.h"
#include "TestFiles.h"
#include "macros/MacroFile.h"
#include "macros/MacroSet.h"
#include "platform/MouseClaims.h"
#include "profiles/ProfileFile.h"
#include "switching/SwitchingRulesFile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace torvik;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";

// Fixture with a message bus, data folder and config folder of its own, all inside folder_.
// Constructing it points the environment there, SetUp starts the bus and writes healthy files, and
// a test then calls StartNode for a mouse and Doctor to run torvikctl against it. The ScopedEnv
// members are set before SetUp runs, so the processes started later see their values.
class TorvikctlDoctor : public testing::Test {
protected:
    // Without FUSE there is no node to look at, so the rest is left out and bus_ stays null.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kDbusDaemon)) << "dbus-daemon is missing (scripts/deps installs it)";
        if (!test::FuseOrSkip()) {
            return;
        }
        // --nofork keeps the daemon the direct child that bus_ holds; a daemon that forked into
        // the background would be another process. --address replaces the session configuration's
        // listening address with a socket in folder_, so the user's own bus is not involved.
        bus_ = std::make_unique<test::BackgroundProcess>(
            kDbusDaemon, std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                                                  "--address=" + busAddress_});
        // The socket file appears when the daemon sets up its address, so this wait keeps Own from
        // connecting too early.
        ASSERT_TRUE(test::WaitForPath(folder_ / "bus")) << "dbus-daemon did not start";
        WriteHealthyFiles();
    }

    void TearDown() override { QDBusConnection::disconnectFromBus(kStandIn); }

    // Five profiles, a macro and switching rules, all as the program writes them.
    void WriteHealthyFiles() {
        // One file for each slot, which the report of a healthy folder counts as "5 of 5 profile
        // files read".
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const Profile profile = CreateProfileRecord(slot, profiles_);
            ASSERT_TRUE(SaveProfile(profile, profile.filePath));
        }
        // One macro here and one rule below are what the healthy case expects as "1 macros read"
        // and "1 rules"; adding another changes those texts.
        MacroSet macros;
        macros.SetFolder(macros_);
        macros.SelectMacro(u"Reload", 1);
        ASSERT_TRUE(macros.SaveMacros());
        SwitchingRules rules;
        rules.rules.push_back({"firefox", 2});
        ASSERT_TRUE(SaveSwitchingRules(rulesFile_, rules));
    }

    // The running program's name and a tray's watcher, owned by the test as stand-ins.
    void Own(const std::vector<QString>& names) {
        // QCoreApplication keeps references to argc and argv, so both must outlive it and are
        // static. The static pointer makes the application at most once in the process, and not at
        // all when one exists already.
        static int argc = 1;
        static char name[] = "e2e_tests";
        static char* argv[] = {name, nullptr};
        static const QCoreApplication* application =
            QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)application;
        // Qt keeps connections by name: while kStandIn is still connected, connectToBus hands back
        // that same connection, with the names it already owns. A new set of names therefore needs
        // a disconnect first.
        QDBusConnection connection =
            QDBusConnection::connectToBus(QString::fromStdString(busAddress_), kStandIn);
        ASSERT_TRUE(connection.isConnected());
        for (const QString& busName : names) {
            // False when another connection owns the name, so an owner left over from before fails
            // here and not later in the report.
            ASSERT_TRUE(connection.registerService(busName)) << busName.toStdString();
        }
    }

    // Starts hidraw-node and waits until its node shows up; false after 10 seconds without it. The
    // new process is created before the assignment destroys the old object, and both would use the
    // same folder, so node_ must be reset before a second call.
    bool StartNode(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--dir", folder_ / "node"};
        args.insert(args.end(), options.begin(), options.end());
        node_ = std::make_unique<test::BackgroundProcess>(HIDRAW_NODE, args);
        return test::WaitForPath(nodePath_, std::chrono::seconds(10));
    }

    // Runs doctor to its end and returns its output and exit code. JSON is the default because
    // ParseDoctorReport reads the output; pass false for the text a user sees. The device carries
    // its kind in front, as in "hidraw:" plus a path or "sim:" plus a socket.
    test::ProcessResult Doctor(const std::string& device, bool json = true) {
        std::vector<std::string> args = {"doctor", "--device", device};
        if (json) {
            args.push_back("--json");
        }
        return test::RunProcess(TORVIKCTL, args);
    }

    // Qt's local name for the test's connection, not a name on the bus. Own opens it, and TearDown
    // and the case loop close it.
    static constexpr const char* kStandIn = "doctor-stand-in";
    // Must stay the first of these members: the paths and variables below are built from it, and
    // since members are destroyed in reverse order, the processes go before the folder they work
    // in.
    test::TempFolder folder_;
    const std::string busAddress_ = "unix:path=" + (folder_ / "bus");
    const std::string profiles_ = folder_ / "data/Velmor/TORVIK/Profiles";
    const std::string macros_ = folder_ / "data/Velmor/TORVIK/Macros";
    const std::string rulesFile_ = folder_ / "config/Velmor/TORVIK/switching.conf";
    const std::string settingsFile_ = folder_ / "config/Velmor/TORVIK/settings.conf";
    const std::string nodePath_ = folder_ / "node/hidraw0";
    const std::string pointerRecord_ = folder_ / "pointer.txt";
    test::ScopedEnv data_{"XDG_DATA_HOME", (folder_ / "data").c_str()};
    test::ScopedEnv config_{"XDG_CONFIG_HOME", (folder_ / "config").c_str()};
    test::ScopedEnv busEnv_{"DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str()};
    // Pointer settings go into a record file in place of the real desktop, and the report then
    // says "recorded into" with this path.
    test::ScopedEnv pointer_{"TORVIK_POINTER_SETTINGS", ("record:" + pointerRecord_).c_str()};
    // These four keep the desktop the tests happen to run on out of the report. The healthy case
    // counts on that: it expects "Without a desktop there is no window in front". Cases about a
    // desktop set the variables they need through their environment list.
    test::ScopedEnv noDisplay_{"DISPLAY", nullptr};
    test::ScopedEnv noWayland_{"WAYLAND_DISPLAY", nullptr};
    test::ScopedEnv noPlatform_{"QT_QPA_PLATFORM", nullptr};
    test::ScopedEnv noDesktop_{"XDG_CURRENT_DESKTOP", nullptr};
    std::unique_ptr<test::BackgroundProcess> bus_;
    std::unique_ptr<test::BackgroundProcess> node_;
    int claimFd_ = -1; // the test's own claim on the mouse, as another program's
};

// The two bus names that the tray and program checks look for. A case that owns neither gets a
// warning from both checks.
const std::vector<QString> kTrayAndProgram = {"org.kde.StatusNotifierWatcher",
                                              "io.github.torvik.Config"};

// Runs doctor once for each case, from healthy files and a fresh node with one thing changed. The
// exit code follows the worst status: a failed check gives 1, while warnings alone still give 0,
// as when neither a tray nor the program is there.
TEST_F(TorvikctlDoctor, EachFaultIsToldByItsCheck) {
    // The status must match exactly, detail and hint only in part, so wording around the quoted
    // part may change freely.
    struct Expected {
        std::string check;
        std::string status;
        std::string detail; // a part of it
        std::string hint;   // a part of it
    };
    // One row of the table. The member order is the order of the braces below; environment comes
    // last and has a default, so rows without variables leave it out.
    struct Case {
        const char* name;
        std::vector<std::string> nodeOptions;
        std::vector<QString> busNames;
        std::function<void()> spoil; // before the run; null for none
        std::string device;          // empty: the node
        int exitCode;
        std::vector<Expected> expected;
        std::vector<std::pair<std::string, std::string>> environment = {}; // for this case only
    };
    // KWin's name is the one difference between the two KDE rows: with it the front-window check
    // is ok, without it a warning, under the same environment.
    const std::vector<QString> withKWin = {"org.kde.StatusNotifierWatcher",
                                           "io.github.torvik.Config", "org.kde.KWin"};
    // An absolute WAYLAND_DISPLAY is taken as the socket's path. Nothing creates this one, so
    // connecting fails the same way on any machine.
    const std::string noCompositor = folder_ / "no-wayland";
    const std::string damagedProfile = profiles_ + "/Default2.profile";
    const std::string cutMacro = macros_ + "/Cut.macro";
    // The table is built once, before the loop, so its texts may use fixture paths but nothing a
    // case creates. The lambdas capture by reference and run while these locals are still alive.
    const Case cases[] = {
        {"everything in order",
         {},
         kTrayAndProgram,
         nullptr,
         "",
         0,
         {{"mouse", "ok",
           nodePath_ + ": 22d4:1316, configuration interface ff01:0002, feature reports 0x60 64 "
                       "bytes, 0x61 1041 bytes",
           ""},
          {"other-programs", "ok", "no other program holds the mouse", ""},
          {"firmware", "ok", "firmware 3.93 (3.93 or later is needed)", ""},
          {"profiles", "ok", "5 of 5 profile files read", ""},
          {"macros", "ok", "1 macros read", ""},
          {"settings", "ok", "switching.conf read, 1 rules", ""},
          {"pointer-settings", "ok", "recorded into " + pointerRecord_, ""},
          {"front-window", "warning", "Without a desktop there is no window in front", ""},
          {"tray", "ok", "org.kde.StatusNotifierWatcher on the session bus", ""},
          {"program", "ok", "running: io.github.torvik.Config on the session bus, pid", ""}}},
        {"no mouse",
         {},
         kTrayAndProgram,
         nullptr,
         "hidraw:/nonexistent/hidraw9",
         1,
         {{"mouse", "failed", "no TORVIK mouse at /nonexistent/hidraw9", "plug the mouse in"},
          {"permission", "warning", "not checked: no mouse was found", ""},
          {"firmware", "warning", "not checked: no mouse was found", ""}}},
        {"no simulator",
         {},
         kTrayAndProgram,
         nullptr,
         "sim:" + (folder_ / "no-sim"),
         1,
         {{"mouse", "failed", "no plugged-in simulator at " + (folder_ / "no-sim"),
           "torvik-sim --socket"}}},
        {"no permission to open the node",
         {"--refuse-open", "EACCES"},
         kTrayAndProgram,
         nullptr,
         "",
         1,
         {{"mouse", "warning", "what it is cannot be read without the permission", ""},
          {"permission", "failed", "may not open " + nodePath_, "udevadm trigger"},
          {"other-programs", "warning", "not checked: " + nodePath_ + " cannot be opened", ""},
          {"firmware", "warning", "not checked: this user may not open the mouse", ""}}},
        {"a firmware whose reports are too short",
         {"--descriptor-command-bytes", "8"},
         kTrayAndProgram,
         nullptr,
         "",
         1,
         {{"mouse", "failed", "report 0x60: 9 bytes, 18 needed", "newer TORVIK Config"},
          {"firmware", "warning", "not checked: this program cannot talk with the mouse", ""}}},
        {"an old firmware",
         {"--firmware", "392"},
         kTrayAndProgram,
         nullptr,
         "",
         1,
         {{"firmware", "failed", "firmware 3.92 is out of date (3.93 or later is needed)",
           "update the mouse's firmware"}}},
        {"a mouse that does not answer",
         {"--fail", "ETIMEDOUT:1"},
         kTrayAndProgram,
         nullptr,
         "",
         1,
         {{"firmware", "failed",
           "communication with the mouse failed while reading the firmware version (timed-out)",
           "plug the mouse in again"}}},
        {"a damaged profile file",
         {},
         kTrayAndProgram,
         [&] {
             test::WriteBytes(damagedProfile, {1, 2, 3, 4, 5, 6});
         },
         "",
         1,
         {{"profiles", "failed", damagedProfile + ": not a profile file",
           "starts these profiles from their defaults"}}},
        {"a macro file cut short",
         {},
         kTrayAndProgram,
         [&] {
             // Two bytes are too few to reach the macro's events. The list file is then written
             // anew to name this macro, so that the report speaks of Cut.macro and not of the
             // healthy one.
             test::WriteBytes(cutMacro, {0, 0});
             const DataStream list = BuildMacroList({cutMacro});
             test::WriteBytes(macros_ + "/" + kMacroListFileName,
                              {list.Bytes().begin(), list.Bytes().end()});
         },
         "",
         1,
         {{"macros", "failed", cutMacro + ": damaged: it ends before its events",
           "keeps this folder as " + macros_ + ".damaged"}}},
        {"damaged switching rules",
         {},
         kTrayAndProgram,
         [&] {
             test::WriteBytes(rulesFile_,
                              {'v', 'e', 'r', 's', 'i', 'o', 'n', '=', '1', '\n', 0xFF, '\n'});
         },
         "",
         1,
         {{"settings", "failed", rulesFile_ + ", line 2: the line holds binary data",
           "switching.conf.damaged"}}},
        {"damaged program settings",
         {},
         kTrayAndProgram,
         [&] {
             const std::string text = "version=1\nfollow-in-background=maybe\n";
             test::WriteBytes(settingsFile_, {text.begin(), text.end()});
         },
         "",
         1,
         {{"settings", "failed",
           settingsFile_ + ", line 2: follow-in-background must be true or false",
           "settings.conf.damaged"}}},
        {"a data folder that cannot be written",
         {},
         kTrayAndProgram,
         [&] {
             // A plain file takes the folder's place. The folder has to go first, because a file
             // cannot be written at a path where a folder stands.
             fs::remove_all(profiles_);
             test::WriteBytes(profiles_, {});
         },
         "",
         1,
         {{"profiles", "failed", profiles_ + " is not a folder", "make " + profiles_}}},
        {"another program measuring the surface",
         {},
         kTrayAndProgram,
         [&] {
             // The test itself plays the other program, which is why the report must show
             // e2e_tests and this process's own pid. The MouseClaims object is gone at the end of
             // its statement; the descriptor stays open in claimFd_ until doctor has run.
             claimFd_ = ::open(nodePath_.c_str(), O_RDWR | O_CLOEXEC);
             MouseClaims(claimFd_).ClaimAnalysis();
         },
         "",
         0,
         {{"other-programs", "warning",
           "e2e_tests (pid " + std::to_string(::getpid()) + ") is measuring the surface",
           "wait for the analysis to end"},
          {"firmware", "warning", "not checked: another program's surface analysis", ""}}},
        {"KDE Plasma on Wayland",
         {},
         withKWin,
         nullptr,
         "",
         0,
         {{"front-window", "ok", "a KWin script the program loads (KWin is on the session bus)",
           ""}},
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"WAYLAND_DISPLAY", noCompositor}}},
        {"KDE Plasma without KWin",
         {},
         kTrayAndProgram,
         nullptr,
         "",
         0,
         {{"front-window", "warning", "KWin is not on the session bus", ""}},
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"WAYLAND_DISPLAY", noCompositor}}},
        {"GNOME without its shell",
         {},
         kTrayAndProgram,
         nullptr,
         "",
         0,
         {{"front-window", "warning",
           "GNOME Shell, through the program's extension torvik-focus@torvik.github.io: GNOME "
           "Shell is not running",
           ""}},
         {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"WAYLAND_DISPLAY", noCompositor}}},
        {"a Wayland compositor out of reach",
         {},
         kTrayAndProgram,
         nullptr,
         "",
         0,
         {{"front-window", "warning", "The desktop could not be asked which window is in front",
           ""},
          {"pointer-settings", "warning", "TORVIK_POINTER_SETTINGS=mouse names no backend",
           "unset it"}},
         {{"WAYLAND_DISPLAY", noCompositor}, {"TORVIK_POINTER_SETTINGS", "mouse"}}},
        {"no tray and the program not running",
         {},
         {},
         nullptr,
         "",
         0,
         {{"tray", "warning", "no tray: Close, OK and Cancel end the program", ""},
          {"program", "warning",
           "TORVIK Config is not running (io.github.torvik.Config is not on the session bus)",
           "start torvik"}}},
    };
    // The cases need the bus and the healthy files, which are not there when SetUp skipped or
    // failed.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders go, because writing healthy files alone would not undo a case: Cut.macro
        // and settings.conf would stay, and so would the plain file at the profiles path.
        fs::remove_all(folder_ / "data");
        fs::remove_all(folder_ / "config");
        WriteHealthyFiles();
        // Lives for one turn of the loop, so a case's variables do not reach the next. They may
        // also cover a value of the fixture: TORVIK_POINTER_SETTINGS=mouse replaces the "record:"
        // setting for its case.
        std::vector<std::unique_ptr<test::ScopedEnv>> environment;
        for (const auto& [name, value] : c.environment) {
            environment.push_back(std::make_unique<test::ScopedEnv>(name.c_str(), value.c_str()));
        }
        ASSERT_TRUE(StartNode(c.nodeOptions)) << "hidraw-node did not mount " << nodePath_;
        Own(c.busNames);
        // Comes after the node is mounted and the names are owned, since a case may open the node,
        // and right before the run, so that doctor meets the damage.
        if (c.spoil) {
            c.spoil();
        }
        const test::ProcessResult result =
            Doctor(c.device.empty() ? "hidraw:" + nodePath_ : c.device);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        // The map gives access by name but sorts its keys, so the vector keeps the order of the
        // report for the comparison below.
        std::map<std::string, test::DoctorCheck> checks;
        std::vector<std::string> names;
        for (auto& [name, check] : test::ParseDoctorReport(result.out)) {
            names.push_back(name);
            checks[name] = check;
        }
        // All eleven checks must be reported in this order in each case. A check that could not be
        // made is still listed, as a warning that begins with "not checked", and is not left out.
        EXPECT_EQ(names,
                  (std::vector<std::string>{"mouse", "permission", "other-programs", "firmware",
                                            "profiles", "macros", "settings", "pointer-settings",
                                            "front-window", "tray", "program"}));
        for (const Expected& expected : c.expected) {
            SCOPED_TRACE(expected.check);
            // Indexing adds an empty entry when the name is absent, so a missing check shows up as
            // a wrong status and the remaining expectations still run.
            const test::DoctorCheck& check = checks[expected.check];
            EXPECT_EQ(check.status, expected.status) << check.detail;
            EXPECT_THAT(check.detail, HasSubstr(expected.detail));
            EXPECT_THAT(check.hint, HasSubstr(expected.hint));
        }
        // Goes over the whole report, not just the checks the case lists: whatever is not ok has
        // to say why.
        for (const auto& [name, check] : checks) {
            if (check.status != "ok") {
                EXPECT_FALSE(check.detail.empty()) << name;
            }
        }
        // Closed before the node is stopped, as an open file can keep a mount busy. Back at -1,
        // the next case does not close a number that may by then belong to something else.
        if (claimFd_ >= 0) {
            ::close(claimFd_);
            claimFd_ = -1;
        }
        // Gives the bus names back. Otherwise the last case, which owns none, would still find the
        // tray and the program.
        QDBusConnection::disconnectFromBus(kStandIn);
        // Stopped and checked in each case, so a hidraw-node that ends badly is reported under the
        // case that caused it.
        EXPECT_EQ(node_->Stop(), 0);
        node_.reset();
    }
}

// Doctor only reports: with two damaged files it must exit with 1, name the profile and change
// nothing on disk. This is also the test of the text output, which the table above does not look
// at.
TEST_F(TorvikctlDoctor, DamagedFilesAreNamedAndLeftWhereTheyAre) {
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // Kept in a variable because the same bytes are compared again after the run.
    const std::vector<std::uint8_t> damaged = {'v', 'e', 'r', 's',  'i',  'o',
                                               'n', '=', '1', '\n', 0xFF, '\n'};
    test::WriteBytes(rulesFile_, damaged);
    const std::string profile = profiles_ + "/Default4.profile";
    test::WriteBytes(profile, {9, 9});
    ASSERT_TRUE(StartNode({}));
    const test::ProcessResult result = Doctor("hidraw:" + nodePath_, false);
    EXPECT_EQ(result.exitCode, 1);
    // The columns are part of the check: 9 characters for the status and 18 for the name, so the
    // hint on the next line is indented by 27 to stand under the detail.
    EXPECT_THAT(result.out, HasSubstr("failed   profiles          cannot be read: " + profile));
    EXPECT_THAT(result.out, HasSubstr("\n                           what to do: the program starts "
                                      "these profiles from their defaults"));
    EXPECT_EQ(test::ReadBytes(rulesFile_), damaged);
    // The rules file must not be moved aside either, which is what the program's own handling of
    // damage would leave behind.
    EXPECT_FALSE(fs::exists(rulesFile_ + ".damaged"));
    EXPECT_EQ(test::ReadBytes(profile), (std::vector<std::uint8_t>{9, 9}));
    EXPECT_EQ(node_->Stop(), 0);
}

} // namespace
