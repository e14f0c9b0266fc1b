// The KWin script watcher against a fake KWin on a private session bus: the script it hands over
// really runs (in a JavaScript engine, with KWin's names of Plasma 5 and of Plasma 6) and its
// calls come back over D-Bus.
#include "platform/activewindow/KWinActiveWindowWatcher.h"

#include "FakeKWin.h"
#include "OpenAppIds.h"
#include "PrivateSessionBus.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace torvik {
namespace {

using test::FakeKWin;
using test::FakeKWinWindow;
using test::PrivateSessionBus;

// An upper limit of 5000 ms, not a delay: qWaitFor returns as soon as its condition holds, so only
// a failing wait costs the full time.
constexpr int kWaitMs = PrivateSessionBus::kWaitMs;

// The test keeps ownership and hands the workspace a raw pointer. The resource name is the class
// in lower case, so "SuperTuxKart" gets "supertuxkart", which lets a test tell a swapped class and
// instance apart. Without a pid the window has 0.
std::unique_ptr<FakeKWinWindow> Window(const QString& id, const QString& appId,
                                       const QString& windowClass, int pid = 0) {
    auto window = std::make_unique<FakeKWinWindow>();
    window->internalId = id;
    window->desktopFileName = appId;
    window->resourceClass = windowClass;
    window->resourceName = windowClass.toLower();
    window->pid = pid;
    return window;
}

// Each TEST_P below runs once per Api value, so what it expects must hold for both sets of KWin
// names.
class KWinWatcherTest : public testing::TestWithParam<FakeKWin::Api> {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test runs without a bus or
    // without KWin's service on it.
    void SetUp() override {
        if (!bus.Running()) {
            GTEST_FAIL() << "dbus-daemon did not start (scripts/deps installs it)";
        }
        kwin = std::make_unique<FakeKWin>(bus.Connect("kwin"), GetParam());
        ASSERT_TRUE(kwin->Registered());
    }

    // The watcher on the program's own connection, once KWin has started its script.
    void StartWatcher() {
        // Both signals are connected before qWaitFor first runs the event loop, so reports that
        // arrive through the loop are not lost to the lists.
        watcher = std::make_unique<KWinActiveWindowWatcher>(bus.Connect("program"), nullptr);
        QObject::connect(watcher.get(), &ActiveWindowWatcher::Activated,
                         [this](const ActiveWindow& window) { activated.push_back(window); });
        QObject::connect(watcher.get(), &KWinActiveWindowWatcher::Failed,
                         [this](const QString& reason) { failures.append(reason); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin->Calls().contains("start"); }, kWaitMs))
            << kwin->Calls().join(", ").toStdString();
        // Checked right after the start, so an error in the script shows as its own text and not
        // as a report that fails to come.
        ASSERT_TRUE(kwin->ScriptError().isEmpty()) << kwin->ScriptError().toStdString();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // watcher ends while KWin is still on the bus, and the bus, whose destructor stops
    // dbus-daemon, goes last.
    PrivateSessionBus bus;
    std::unique_ptr<FakeKWin> kwin;
    std::unique_ptr<KWinActiveWindowWatcher> watcher;
    std::vector<ActiveWindow> activated;
    QStringList failures;
};

TEST_P(KWinWatcherTest, ReportsTheWindowInFrontAtStartAndOnEveryActivation) {
    const auto editor = Window("{1}", "org.kde.kate", "kate");
    // An offset from the test's own pid, for example 4000 giving 104000, so the window cannot
    // count as the program's own. The empty executable expected below rests on no process having
    // that number.
    const auto game = Window("{2}", "", "SuperTuxKart", static_cast<int>(::getpid()) + 100000);
    const auto own =
        Window("{3}", "io.github.torvik.Config", "torvik", static_cast<int>(::getpid()));
    // The editor is activated before the watcher exists, so the first report can only come from
    // the script looking at the window in front when it starts.
    kwin->InKWin([&](test::FakeWorkspace& workspace) {
        workspace.Add(editor.get());
        workspace.Add(game.get());
        workspace.Add(own.get());
        workspace.Activate(editor.get());
    });
    StartWatcher();

    // An earlier run's script is unloaded first, then this one loaded by its name.
    EXPECT_EQ(kwin->Calls().mid(0, 3), (QStringList{"unloadScript torvik-active-window",
                                                    "loadScript torvik-active-window", "start"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.size() == 1; }, kWaitMs));
    EXPECT_EQ(activated[0].identity.appId, "org.kde.kate");
    EXPECT_EQ(activated[0].identity.windowClass, "kate");
    EXPECT_FALSE(activated[0].ownProgram);

    kwin->InKWin([&](test::FakeWorkspace& workspace) {
        workspace.Activate(game.get());
        workspace.Activate(game.get()); // the same window again tells nothing new
        workspace.Activate(own.get());
    });
    // Waits for three or more, not exactly three, so a surplus report is not mistaken for a
    // timeout. Were the second activation of the game reported too, the list would be editor,
    // game, game, own, and activated[2] would not be the program's own window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.size() >= 3; }, kWaitMs));
    EXPECT_EQ(activated[1].identity.windowClass, "SuperTuxKart");
    EXPECT_EQ(activated[1].identity.windowInstance, "supertuxkart");
    EXPECT_TRUE(activated[1].identity.executable.empty()); // no such process
    EXPECT_FALSE(activated[1].ownProgram);
    EXPECT_TRUE(activated[2].ownProgram);
    // The window carries the pid of the test process, so the executable found for it must be the
    // one running this test.
    EXPECT_EQ(activated[2].identity.executable,
              QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toStdString());
    EXPECT_EQ(activated.size(), 3U);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(KWinWatcherTest, OpenApplicationsFollowWindowsThatComeAndGo) {
    const auto editor = Window("{1}", "org.kde.kate", "kate");
    const auto own =
        Window("{3}", "io.github.torvik.Config", "torvik", static_cast<int>(::getpid()));
    // No window is activated here: the list of open applications must fill from the windows
    // present at the start alone.
    kwin->InKWin([&](test::FakeWorkspace& workspace) {
        workspace.Add(editor.get());
        workspace.Add(own.get());
    });
    StartWatcher();
    const auto appIds = [this] {
        return test::OpenAppIds(*watcher);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return appIds().size() == 1; }, kWaitMs));
    EXPECT_EQ(appIds(), std::vector<std::string>{"org.kde.kate"}); // not the program itself

    const auto browser = Window("{4}", "org.mozilla.firefox", "firefox");
    kwin->InKWin([&](test::FakeWorkspace& workspace) { workspace.Add(browser.get()); });
    // Each poll asks the watcher for its list again: editor and browser make two, and taking the
    // editor away must leave the browser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return appIds().size() == 2; }, kWaitMs));
    kwin->InKWin([&](test::FakeWorkspace& workspace) { workspace.Remove(editor.get()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return appIds().size() == 1; }, kWaitMs));
    EXPECT_EQ(appIds(), std::vector<std::string>{"org.mozilla.firefox"});
}

TEST_P(KWinWatcherTest, CallsFromAnyoneButKWinAreIgnored) {
    StartWatcher();
    QDBusConnection intruder = bus.Connect("intruder");
    // Sent to the program's connection by its unique name, as a script of the intruder would.
    const QString program = QDBusConnection(QStringLiteral("program")).baseService();
    QDBusMessage spoof = QDBusMessage::createMethodCall(
        program, QLatin1String(KWinActiveWindowWatcher::kObjectPath),
        QStringLiteral("io.github.torvik.Config.ActiveWindow"), QStringLiteral("WindowActivated"));
    spoof << QStringLiteral("{9}") << QStringLiteral("evil") << QStringLiteral("evil")
          << QStringLiteral("evil") << QStringLiteral("1");
    // Sent without blocking because the watcher lives in this same thread: a blocking call would
    // stop the event loop that has to answer it.
    QDBusPendingCall answer = intruder.asyncCall(spoof, kWaitMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, kWaitMs));
    // An answer without an error shows that the call reached the watcher's object. Had it gone to
    // a wrong path or method, the test would pass without trying the sender check.
    EXPECT_FALSE(answer.isError()) << answer.error().message().toStdString();

    // KWin's own report after the intruder's still arrives, alone.
    const auto editor = Window("{1}", "org.kde.kate", "kate");
    kwin->InKWin([&](test::FakeWorkspace& workspace) {
        workspace.Add(editor.get());
        workspace.Activate(editor.get());
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.empty(); }, kWaitMs));
    // The spoofed call was answered before the editor appeared, so had it been accepted, it would
    // stand first in the list and the app id below would not match.
    ASSERT_EQ(activated.size(), 1U);
    EXPECT_EQ(activated[0].identity.appId, "org.kde.kate");
}

TEST_P(KWinWatcherTest, EndingTheWatcherUnloadsTheScript) {
    StartWatcher();
    watcher.reset();
    // Read without a wait: the unload must have reached KWin by the time the watcher's destructor
    // returns.
    EXPECT_EQ(kwin->Calls().last(), "unloadScript torvik-active-window");
}

INSTANTIATE_TEST_SUITE_P(Plasma, KWinWatcherTest,
                         testing::Values(FakeKWin::Api::Plasma5, FakeKWin::Api::Plasma6),
                         [](const testing::TestParamInfo<FakeKWin::Api>& info) {
                             // Every value but Plasma5 is named "Plasma6". Another Api value in
                             // the list needs a branch of its own, as GoogleTest wants the names
                             // of a suite to be unique.
                             return info.param == FakeKWin::Api::Plasma5 ? "Plasma5" : "Plasma6";
                         });

TEST(KWinWatcher, KWinMissingOrRefusingIsReported) {
    for (const bool kwinThere : {false, true}) {
        SCOPED_TRACE(kwinThere ? "refusing" : "missing");
        // A new bus for each pass. Its destructor drops the connection names, which matters
        // because connectToBus returns an existing connection when the name is already taken, and
        // the second pass uses "program" again.
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.Running());
        // Declared outside the if so that it lives until the end of the pass. In the "missing"
        // pass it stays null and nobody owns KWin's name on the bus.
        std::unique_ptr<FakeKWin> kwin;
        if (kwinThere) {
            kwin = std::make_unique<FakeKWin>(bus.Connect("kwin"), FakeKWin::Api::Plasma6,
                                              FakeKWin::Behaviour::RefusingScripts);
        }
        KWinActiveWindowWatcher watcher(bus.Connect("program"), nullptr);
        QStringList failures;
        QObject::connect(&watcher, &KWinActiveWindowWatcher::Failed,
                         [&](const QString& reason) { failures.append(reason); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, kWaitMs));
        EXPECT_FALSE(watcher.Loaded());
    }
}

// Only builds the message; the caller adds the arguments and chooses the connection that sends it.
QDBusMessage ScriptingCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                          QStringLiteral("/Scripting"),
                                          QStringLiteral("org.kde.kwin.Scripting"), method);
}

// What a start of the program that was killed leaves in KWin: its script, running under the
// program's plugin name and calling a connection that is gone.
void LeaveScriptOfKilledStart(PrivateSessionBus& bus, const QTemporaryDir& folder) {
    // The script is written for this connection's unique name. A bus does not give a unique name
    // out twice, so once the connection is gone the script's calls cannot reach the watcher
    // started later.
    QDBusConnection killed = bus.Connect("killed");
    QFile script(folder.filePath(QStringLiteral("killed.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(KWinActiveWindowWatcher::ScriptText(killed.baseService()).toUtf8());
    // Closing flushes the buffered text, so it is complete on disk before KWin is given the path.
    script.close();
    QDBusMessage load = ScriptingCall(QStringLiteral("loadScript"));
    load << script.fileName() << QLatin1String(KWinActiveWindowWatcher::kPluginName);
    const QDBusMessage loaded = killed.call(load, QDBus::Block, kWaitMs);
    ASSERT_GE(loaded.arguments().value(0, -1).toInt(), 0) << loaded.errorMessage().toStdString();
    const QDBusMessage started = killed.call(ScriptingCall(QStringLiteral("start")));
    ASSERT_NE(started.type(), QDBusMessage::ErrorMessage) << started.errorMessage().toStdString();
    // Nothing unloads the script, just as after a kill. This call only drops Qt's entry for the
    // name; the connection itself closes when the last object holding it, the local one, goes at
    // the end of the function.
    QDBusConnection::disconnectFromBus(QStringLiteral("killed"));
}

TEST(KWinWatcher, TheScriptOfAKilledStartMakesWayForTheNewOne) {
    struct Case {
        const char* name;
        FakeKWin::Behaviour behaviour;
        bool loads;
    };
    for (const Case& each : {Case{"KWin lets go of it", FakeKWin::Behaviour::Working, true},
                             Case{"KWin keeps it", FakeKWin::Behaviour::KeepingScripts, false}}) {
        SCOPED_TRACE(each.name);
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.Running());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        FakeKWin kwin(bus.Connect("kwin"), FakeKWin::Api::Plasma6, each.behaviour);
        ASSERT_TRUE(kwin.Registered());
        // An ASSERT inside the helper leaves only the helper; this wrapper ends the test as well.
        ASSERT_NO_FATAL_FAILURE(LeaveScriptOfKilledStart(bus, folder));

        KWinActiveWindowWatcher watcher(bus.Connect("program"), nullptr);
        std::vector<ActiveWindow> activated;
        QStringList failures;
        QObject::connect(&watcher, &ActiveWindowWatcher::Activated,
                         [&](const ActiveWindow& window) { activated.push_back(window); });
        QObject::connect(&watcher, &KWinActiveWindowWatcher::Failed,
                         [&](const QString& reason) { failures.append(reason); });
        // The killed start's "start" is already among the calls, so the watcher's own is the
        // second. Where KWin keeps the old script the wait ends with the failure instead, without
        // running into the timeout.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return kwin.Calls().count("start") == 2 || !failures.isEmpty(); }, kWaitMs))
            << kwin.Calls().join(", ").toStdString();
        EXPECT_EQ(watcher.Loaded(), each.loads) << failures.join(", ").toStdString();
        if (!each.loads) {
            // The user is told what stands in the way, not that KWin would not run scripts.
            ASSERT_EQ(failures.size(), 1);
            EXPECT_TRUE(failures[0].contains(QStringLiteral("earlier start")))
                << failures[0].toStdString();
            // With no script of its own loaded, the watcher has no activations to check in this
            // case.
            continue;
        }
        EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
        const auto editor = Window("{1}", "org.kde.kate", "kate");
        kwin.InKWin([&](test::FakeWorkspace& workspace) {
            workspace.Add(editor.get());
            workspace.Activate(editor.get());
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.empty(); }, kWaitMs));
        EXPECT_EQ(activated.back().identity.appId, "org.kde.kate");
    }
}

} // namespace
} // namespace torvik
