// The GNOME Shell watcher against the program's own extension, run by gjs in a fake shell on a
// private session bus, with a Unix socket of the fake shell's standing in for the compositor's.
#include "platform/activewindow/GnomeShellActiveWindowWatcher.h"

#include "FakeGnomeShell.h"
#include "OpenAppIds.h"
#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace torvik {
namespace {

using test::FakeGnomeShell;
using test::PrivateSessionBus;

// Every wait in these tests has the same limit as the fake shell's own.
constexpr int kWaitMs = FakeGnomeShell::kWaitMs;

// Builds the command that adds a window, such as {"add": {"id": 1, "wayland": true, "wmClass":
// "firefox"}}. Further keys like "pid" or "instance" come in through more; the three named
// parameters replace keys of the same name there.
QJsonObject Add(int id, bool wayland, const QString& wmClass, QJsonObject more = {}) {
    more.insert(QStringLiteral("id"), id);
    more.insert(QStringLiteral("wayland"), wayland);
    more.insert(QStringLiteral("wmClass"), wmClass);
    return {{QStringLiteral("add"), more}};
}

QJsonObject Focus(int id) {
    return {{QStringLiteral("focus"), id}};
}

// Starts the bus and the fake shell for each test, but leaves the watcher to StartWatcher, so a
// test can first arrange the windows the watcher is to find. Members are destroyed in reverse
// order: the watcher goes before the shell, and the bus they both use goes last.
class GnomeShellWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon did not start (scripts/deps installs it)";
        ASSERT_TRUE(folder.isValid());
        shell = std::make_unique<FakeGnomeShell>(bus.Address(), CompositorSocket());
        ASSERT_TRUE(shell->Ready()) << shell->Errors().toStdString();
    }

    QString CompositorSocket() const { return folder.filePath(QStringLiteral("wayland-test")); }

    // The signals are connected after the constructor has run, so what is recorded is what the
    // watcher reports from then on. Without an x11 watcher, the extension is its only source. The
    // connection's name, "program", is used again to look up its address on the bus.
    void StartWatcher(std::unique_ptr<ActiveWindowWatcher> x11 = nullptr) {
        watcher = std::make_unique<GnomeShellActiveWindowWatcher>(
            bus.Connect(QStringLiteral("program")), CompositorSocket().toStdString(),
            std::move(x11), nullptr);
        QObject::connect(watcher.get(), &ActiveWindowWatcher::Activated,
                         [this](const ActiveWindow& window) { activated.push_back(window); });
        QObject::connect(watcher.get(), &ActiveWindowWatcher::Failed,
                         [this](const QString& reason) { failures.append(reason); });
    }

    // Runs the event loop until at least count reports have come since the test began. More may
    // have come, so a test that rules out extra reports compares the size as well.
    bool WaitForActivations(std::size_t count) {
        return QTest::qWaitFor([&] { return activated.size() >= count; }, kWaitMs);
    }

    PrivateSessionBus bus;
    QTemporaryDir folder;
    std::unique_ptr<FakeGnomeShell> shell;
    std::unique_ptr<GnomeShellActiveWindowWatcher> watcher;
    std::vector<ActiveWindow> activated;
    QStringList failures;
};

TEST_F(GnomeShellWatcherTest, ReportsTheFocusedWindowAtStartAndOnEveryChange) {
    const int ownPid = static_cast<int>(::getpid());
    // The window has the focus before the watcher exists, so the first report can only come from
    // the watcher asking for the state at its start, not from a change.
    ASSERT_TRUE(shell->Do(Add(1, true, QStringLiteral("org.gnome.TextEditor"))));
    ASSERT_TRUE(shell->Do(Focus(1)));
    StartWatcher();
    ASSERT_TRUE(WaitForActivations(1)) << shell->Errors().toStdString();
    EXPECT_TRUE(watcher->Reporting());
    EXPECT_EQ(activated[0].identity.appId, "org.gnome.TextEditor");

    // What the shell tells of a window and the identity expected from it. A Wayland window's
    // wmClass becomes the app id. An X11 window's becomes the window class, with the instance
    // beside it, and its app id comes from sandboxedId or gtkId: for wmClass "steam" with
    // sandboxedId "com.valvesoftware.Steam", the latter is the app id and "steam" the class.
    struct Case {
        const char* what;
        QJsonObject window;
        ApplicationIdentity identity;
        bool ownProgram;
    };
    const Case cases[] = {
        {"an X11 window",
         Add(2, false, QStringLiteral("firefox"), {{"instance", "Navigator"}}),
         {"", "firefox", "Navigator", ""},
         false},
        {"a sandboxed X11 window: its app id",
         Add(3, false, QStringLiteral("steam"),
             {{"instance", "steam"}, {"sandboxedId", "com.valvesoftware.Steam"}}),
         {"com.valvesoftware.Steam", "steam", "steam", ""},
         false},
        {"an X11 window of GTK: its application id",
         Add(4, false, QStringLiteral("Gimp"), {{"instance", "gimp"}, {"gtkId", "org.gimp.GIMP"}}),
         {"org.gimp.GIMP", "Gimp", "gimp", ""},
         false},
        {"the program's own window",
         Add(5, true, QStringLiteral("io.github.torvik.Config"), {{"pid", ownPid}}),
         {"io.github.torvik.Config", "", "",
          QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toStdString()},
         true},
    };
    // The window is added first and then focused by the id read back from its own command. The
    // count is taken before either step, so a report left from an earlier case cannot satisfy the
    // wait.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = activated.size();
        ASSERT_TRUE(shell->Do(c.window));
        ASSERT_TRUE(
            shell->Do(Focus(c.window[QStringLiteral("add")][QStringLiteral("id")].toInt())));
        ASSERT_TRUE(WaitForActivations(before + 1));
        EXPECT_EQ(activated.back().identity, c.identity);
        EXPECT_EQ(activated.back().ownProgram, c.ownProgram);
    }

    // The same window again tells nothing; once it names another app id, it does.
    const std::size_t before = activated.size();
    // One report came at the start and four from the cases, so before is 5. Had focusing window 5
    // again been reported, the total would end at 7 instead of 6. The rename after it gives the
    // test something to wait for, since a missing report cannot be waited for.
    ASSERT_TRUE(shell->Do(Focus(5)));
    ASSERT_TRUE(shell->Do({{"wmClass", QJsonArray{5, "org.example.Renamed"}}}));
    ASSERT_TRUE(WaitForActivations(before + 1));
    EXPECT_EQ(activated.back().identity.appId, "org.example.Renamed");
    EXPECT_EQ(activated.size(), before + 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
}

TEST_F(GnomeShellWatcherTest, OpenApplicationsFollowWindowsThatComeAndGo) {
    ASSERT_TRUE(shell->Do(Add(1, true, QStringLiteral("org.gnome.TextEditor"))));
    // This window carries the test's own process id, by which the watcher knows the program itself
    // and leaves it out: two windows are open, one application is listed.
    ASSERT_TRUE(shell->Do(Add(2, true, QStringLiteral("io.github.torvik.Config"),
                              {{"pid", static_cast<int>(::getpid())}})));
    StartWatcher();
    const auto appIds = [this] {
        return test::OpenAppIds(*watcher);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return appIds().size() == 1; }, kWaitMs));
    EXPECT_EQ(appIds(), std::vector<std::string>{"org.gnome.TextEditor"}); // not the program

    ASSERT_TRUE(shell->Do(Add(3, true, QStringLiteral("org.mozilla.firefox"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return appIds().size() == 2; }, kWaitMs));
    // The wait for two applications above comes first, so that the next wait for one cannot be met
    // by the list as it was before Firefox opened.
    ASSERT_TRUE(shell->Do({{"remove", 1}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return appIds().size() == 1; }, kWaitMs));
    EXPECT_EQ(appIds(), std::vector<std::string>{"org.mozilla.firefox"});
}

// To everyone, or to one connection only.
QDBusMessage SpoofedFocus(const QString& to = {}) {
    // With an empty name the signal is a broadcast; with a connection's name the bus delivers it
    // to that one, whatever it subscribed to. Path, interface and member are those of the real
    // report, so only the sender tells the two apart.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(
        to, QLatin1String(GnomeShellActiveWindowWatcher::kObjectPath),
        QLatin1String(GnomeShellActiveWindowWatcher::kInterface), QStringLiteral("FocusChanged"));
    // No test window has the id 99 or the app id "evil", so a forged report that gets through can
    // be recognised.
    signal << QVariantMap{{QStringLiteral("window-id"), QVariant::fromValue(qulonglong(99))},
                          {QStringLiteral("app-id"), QStringLiteral("evil")}};
    return signal;
}

// Forged reports are sent twice: first while the shell owns its name, then while the intruder
// does. After each round the shell makes a real change, and the exact order and number of reports
// show that nothing else was taken.
TEST_F(GnomeShellWatcherTest, ReportsFromAnyoneButTheShellAreIgnored) {
    ASSERT_TRUE(shell->Do(Add(1, true, QStringLiteral("org.gnome.TextEditor"))));
    ASSERT_TRUE(shell->Do(Add(2, true, QStringLiteral("org.gnome.Nautilus"))));
    ASSERT_TRUE(shell->Do(Focus(1)));
    StartWatcher();
    ASSERT_TRUE(WaitForActivations(1)) << shell->Errors().toStdString();
    // Kept to tell later that the watcher has noticed the change of owner.
    const QString shellConnection = watcher->ShellConnection();
    EXPECT_FALSE(shellConnection.isEmpty());

    // Another program of the session signals, to everyone and to the program's connection.
    QDBusConnection intruder = bus.Connect(QStringLiteral("intruder"));
    ASSERT_TRUE(intruder.send(SpoofedFocus()));
    // Looks up the connection StartWatcher opened under this name and takes its unique address on
    // the bus. The message is sent again in the second round.
    const QDBusMessage direct =
        SpoofedFocus(QDBusConnection(QStringLiteral("program")).baseService());
    ASSERT_TRUE(intruder.send(direct));
    // The shell's own report after them still arrives, alone.
    ASSERT_TRUE(shell->Do(Focus(2)));
    ASSERT_TRUE(WaitForActivations(2));
    EXPECT_EQ(activated[1].identity.appId, "org.gnome.Nautilus");

    // It takes the shell's name, which the shell lets go, and signals again: not the compositor.
    QDBusConnectionInterface* names = intruder.interface();
    ASSERT_TRUE(names
                    ->registerService(QStringLiteral("org.gnome.Shell"),
                                      QDBusConnectionInterface::ReplaceExistingService,
                                      QDBusConnectionInterface::AllowReplacement)
                    .isValid());
    // Once the program has checked the new owner.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !watcher->Checking() && watcher->ShellConnection() != shellConnection; },
        kWaitMs));
    // Owning the name is not enough: the intruder is a connection of the test process, while the
    // compositor's socket belongs to the fake shell. The watcher therefore holds no shell
    // connection at all in this state.
    EXPECT_TRUE(watcher->ShellConnection().isEmpty()) << "the intruder's connection is trusted";
    ASSERT_TRUE(intruder.send(SpoofedFocus()));
    ASSERT_TRUE(intruder.send(direct));
    // Given back, the shell is checked and asked again: its focus is the next report.
    ASSERT_TRUE(shell->Do(Focus(1)));
    ASSERT_TRUE(names->unregisterService(QStringLiteral("org.gnome.Shell")).value());
    ASSERT_TRUE(WaitForActivations(3));
    EXPECT_EQ(activated[2].identity.appId, "org.gnome.TextEditor");
    for (const ActiveWindow& window : activated) {
        EXPECT_NE(window.identity.appId, "evil");
    }
    // The text editor, Nautilus and the text editor again: three real reports and none of the four
    // forged ones.
    EXPECT_EQ(activated.size(), 3U);
}

// The X11 watcher through Xwayland, as far as the GNOME watcher uses it.
class ScriptedX11Watcher : public ActiveWindowWatcher {
public:
    // One fixed application, so a test can tell by "xterm" that a list came from here. Activations
    // are not made up here; the test emits the signal itself.
    std::vector<OpenApplication> OpenApplications() const override {
        return {{{"", "xterm", "xterm", ""}, QStringLiteral("XTerm"), QIcon()}};
    }
};

TEST_F(GnomeShellWatcherTest, TheExtensionOffIsReportedUnlessX11ProgramsAreFollowed) {
    // Switched off before the watcher starts, and with no X11 watcher to fall back on, so the
    // watcher has nothing to follow and must say so through Failed.
    ASSERT_TRUE(shell->Do({{"disable", true}}));
    StartWatcher();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, kWaitMs));
    EXPECT_FALSE(watcher->Reporting());
    EXPECT_FALSE(watcher->FollowsX11Only());
    EXPECT_TRUE(watcher->Limitation().isEmpty()) << "told as a failure instead";
    EXPECT_TRUE(failures[0].contains(QStringLiteral("extension"))) << failures[0].toStdString();
}

TEST_F(GnomeShellWatcherTest, WithoutTheExtensionX11ProgramsAreFollowedUntilItReports) {
    ASSERT_TRUE(shell->Do(Add(1, true, QStringLiteral("org.gnome.TextEditor"))));
    ASSERT_TRUE(shell->Do({{"disable", true}}));
    auto x11 = std::make_unique<ScriptedX11Watcher>();
    // The watcher takes ownership below; this pointer stays for emitting signals and is valid as
    // long as the watcher keeps the object.
    ScriptedX11Watcher* scripted = x11.get();
    StartWatcher(std::move(x11));
    EXPECT_FALSE(watcher->Limitation().isEmpty());
    ASSERT_EQ(watcher->OpenApplications().size(), 1U);
    EXPECT_EQ(watcher->OpenApplications()[0].identity.windowClass, "xterm");
    // Emitted on the test's own thread, so it passes through the watcher before the next line and
    // needs no wait.
    emit scripted->Activated({{"", "xterm", "xterm", ""}, false});
    ASSERT_EQ(activated.size(), 1U);
    EXPECT_EQ(activated[0].identity.windowClass, "xterm");

    // The extension turned on while the program runs: from its first report on, it alone counts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher->ShellConnection().isEmpty(); }, kWaitMs));
    // The wait above makes sure the watcher has found the shell while the extension was still off,
    // so this is a change during the run and not the state at the start.
    ASSERT_TRUE(shell->Do({{"enable", true}}));
    ASSERT_TRUE(shell->Do(Focus(1)));
    ASSERT_TRUE(WaitForActivations(2));
    EXPECT_EQ(activated[1].identity.appId, "org.gnome.TextEditor");
    EXPECT_TRUE(watcher->Reporting());
    EXPECT_TRUE(watcher->Limitation().isEmpty());
    // The same signal that was passed on before is now dropped, so the count stays at 2: one
    // activation from X11 and one from the extension.
    emit scripted->Activated({{"", "xterm", "xterm", ""}, false});
    EXPECT_EQ(activated.size(), 2U);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
}

} // namespace
} // namespace torvik
