// The main window switches the mouse's profile by the application in front: the select goes to
// the bound profile's slot and the window follows, disabled profiles and the user's own choice
// are respected, and the rules file is read again whenever it is saved.
#include "../../e2e/NeedInstalled.h"
#include "MainWindowFixture.h"
#include "device/DeviceCommands.h"
#include "device/Reports.h"
#include "pages/CSensorDlg.h"
#include "pages/popup/CPopDlg.h"
#include "popup/PopupTestSupport.h"
#include "profiles/PointerSettings.h"
#include "skin/ControlMessages.h"
#include "skin/buttons/CVixButton.h"
#include "switching/SwitchingRulesFile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvik::test {
namespace {

// Front windows as the test chooses them.
class ScriptedWatcher : public ActiveWindowWatcher {
public:
    std::vector<OpenApplication> OpenApplications() const override { return open; }
    QString Limitation() const override { return limitation; }
    void Front(const std::string& application, bool ownProgram = false) {
        emit Activated({{application, "", "", ""}, ownProgram});
    }
    std::vector<OpenApplication> open;
    QString limitation;
};

class AutomaticSwitchingTest : public MainWindowTest {
protected:
    AutomaticSwitchingTest() {
        mouse.SetTraceListener([this](const TraceRecord& record) {
            if (record.direction == TraceRecord::Direction::Set &&
                record.reportId == CommandReport::Id) {
                const std::lock_guard lock(requestsMutex_);
                requests_.push_back(record);
            }
        });
    }
    ~AutomaticSwitchingTest() override {
        window.reset();
        mouse.SetTraceListener(nullptr);
    }

    // The window with these rules in its file, the desktop's reports from the test, and the
    // window itself behind other windows, as it is whenever another application is in front.
    TestMainWindow& OpenWith(const std::vector<SwitchingRule>& bound) {
        SwitchingRules rules;
        for (const SwitchingRule& rule : bound) {
            EXPECT_TRUE(rules.Add(rule));
        }
        EXPECT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules));
        TestMainWindow& main = Open();
        main.inFront = false;
        auto scripted = std::make_unique<ScriptedWatcher>();
        desktop = scripted.get();
        main.Switching().Watch(std::move(scripted), ActiveWindowReach::Watching);
        return main;
    }

    // The slots the mouse was told to select, in order.
    std::vector<int> Selects() {
        std::vector<int> selected;
        for (const std::string& request : Requests()) {
            if (request.starts_with("select ")) {
                selected.push_back(std::stoi(request.substr(7)));
            }
        }
        return selected;
    }
    // The commands the mouse was sent, in order: "select SLOT", "analysis start", "analysis
    // read", or the command's code.
    std::vector<std::string> Requests() {
        const std::lock_guard lock(requestsMutex_);
        std::vector<std::string> requests;
        for (const TraceRecord& record : requests_) {
            if (record.command == CommandCode::SelectProfile) {
                requests.push_back("select " + std::to_string(record.slot));
            } else if (record.command == CommandCode::SurfaceAnalysis) {
                requests.push_back(record.subCommand == CommandCode::SurfaceAnalysisStart
                                       ? "analysis start"
                                       : "analysis read");
            } else {
                requests.push_back(std::to_string(record.command));
            }
        }
        return requests;
    }
    bool WaitForSelects(const std::vector<int>& expected) {
        return WaitFor([&] { return Selects().size() >= expected.size(); }) &&
               Selects() == expected;
    }
    // Saved as the dialog and torvikctl save: a new file renamed over the old one.
    static void Replace(const std::string& text) {
        const std::string path = SwitchingRulesPath();
        std::ofstream(path + ".new") << text;
        std::filesystem::rename(path + ".new", path);
    }

    ScriptedWatcher* desktop = nullptr;

private:
    std::mutex requestsMutex_;
    std::vector<TraceRecord> requests_;
};

TEST_F(AutomaticSwitchingTest, SelectsTheBoundProfilesSlotAndTheWindowFollows) {
    TestMainWindow& main = OpenWith({{"game", 3}});
    main.ProfileAt(2).pointerSpeed = 9;
    main.ProfileAt(3).enabled = 0;

    desktop->Front("game");
    ASSERT_TRUE(WaitForSelects({2}));
    ASSERT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 2; }));
    EXPECT_TRUE(main.ProfileButton(2)->IsSelected());
    EXPECT_EQ(mouse.GetMemory().activeSlot, 2);
    ASSERT_GE(pointerSettings.AppliedCount(), 1u);
    EXPECT_EQ(pointerSettings.applied.back(), ApplyWindowsMouseSettings(main.ProfileAt(2)))
        << "the desktop's pointer settings of the profile switched to";

    // The program's own window in front leaves the game the active application, whose rule now
    // names profile 4, which is disabled: no select; then profile 2, selected at once.
    desktop->Front("torvik", true);
    SwitchingRules rules = main.Switching().Rules();
    ASSERT_TRUE(rules.Add({"game", 4}));
    ASSERT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules));
    ASSERT_TRUE(WaitFor([&] { return main.Switching().Rules() == rules; }));
    ASSERT_TRUE(rules.Add({"game", 2}));
    ASSERT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules));
    EXPECT_TRUE(WaitForSelects({2, 1})) << "no select for a disabled profile";
    EXPECT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 1; }));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AutomaticSwitchingTest, TheUsersOwnPickWinsOverTheApplicationWaitingForItsProfile) {
    TestMainWindow& main = OpenWith({{"game", 3}, {"browser", 4}, {"terminal", 1}});

    // A profile button clicked before the game's window has been in front for the settle time:
    // the game keeps what the user chose.
    desktop->Front("game");
    ASSERT_TRUE(main.Switching().Switcher().NextDeadline().has_value());
    QTest::mouseClick(main.ProfileButton(4), Qt::LeftButton);
    EXPECT_EQ(main.CurrentProfileIndex(), 4);
    EXPECT_EQ(main.Switching().Switcher().NextDeadline(), std::nullopt);

    // The mouse's own profile button (slot 0 to 1), found by the poll: the browser keeps it.
    desktop->Front("browser");
    mouse.PressProfileButton();
    main.inFront = true;
    main.Follower().PollActiveProfile();
    main.Worker().WaitForAll();
    main.inFront = false;
    EXPECT_EQ(main.CurrentProfileIndex(), 1);
    EXPECT_EQ(main.Switching().Switcher().NextDeadline(), std::nullopt);

    desktop->Front("terminal");
    EXPECT_TRUE(WaitForSelects({0})) << "only the terminal's select";
    EXPECT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 0; }));
}

TEST_F(AutomaticSwitchingTest, SavedRulesAreTakenAndAChangeForTheApplicationInFrontAppliesAtOnce) {
    TestMainWindow& main = OpenWith({{"game", 3}});
    desktop->Front("game");
    ASSERT_TRUE(WaitForSelects({2}));

    SwitchingRules rules = main.Switching().Rules();
    ASSERT_TRUE(rules.Add({"game", 5}));
    ASSERT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules));
    EXPECT_TRUE(WaitForSelects({2, 4}));
    EXPECT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 4; }));

    // Another application's rule changes nothing now, and holds when it comes to the front.
    ASSERT_TRUE(rules.Add({"browser", 2}));
    Replace(FormatSwitchingRules(rules));
    ASSERT_TRUE(WaitFor([&] { return main.Switching().Rules() == rules; }));
    desktop->Front("browser");
    EXPECT_TRUE(WaitForSelects({2, 4, 1}));
}

TEST_F(AutomaticSwitchingTest, ADamagedFileIsToldOnceAndPutAsideAndItsRulesAreNone) {
    TestMainWindow& main = OpenWith({{"game", 3}});
    Replace("version=1\nrule=9 game\n");
    ASSERT_TRUE(WaitFor([&] { return !warnings.empty(); }));
    EXPECT_NE(warnings[0].find(SwitchingRulesPath()), std::string::npos) << warnings[0];
    EXPECT_TRUE(std::filesystem::exists(SwitchingRulesPath() + ".damaged"));
    EXPECT_EQ(main.Switching().Rules(), SwitchingRules());

    // The next save is taken as usual, and the damaged file is not told again.
    Replace("version=1\nrule=2 game\n");
    ASSERT_TRUE(WaitFor([&] { return main.Switching().Rules().rules.size() == 1; }));
    desktop->Front("game");
    EXPECT_TRUE(WaitForSelects({1}));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AutomaticSwitchingTest, ASwitchDuringAnApplyGoesAfterTheApplysOwnSelect) {
    TestMainWindow& main = OpenWith({{"game", 3}});
    backend.gate.Close();
    main.StartApply(); // ends by selecting profile 1's slot
    ASSERT_TRUE(WaitFor([&] { return backend.gate.Holding(); }));
    desktop->Front("game");
    ASSERT_TRUE(WaitFor([&] { return main.Switching().HeadingProfile() == 3; }));
    EXPECT_TRUE(Selects().empty());

    backend.gate.Open();
    EXPECT_TRUE(WaitForSelects({0, 2}));
    EXPECT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 2; }));
    EXPECT_EQ(mouse.GetMemory().activeSlot, 2);
}

TEST_F(AutomaticSwitchingTest,
       SelectsWantedDuringTheWindowsOwnAnalysisWaitForItsReadAndTheLastGoes) {
    realPages = true;
    TestMainWindow& main = OpenWith({{"game", 3}});
    main.ShowPage(CRavoDlg::SensorPage);
    CPopDlg::SetCountdownTiming(std::chrono::milliseconds(20), std::chrono::milliseconds(10));
    // The game comes to the front while the mouse measures; then, with the result shown and not
    // yet confirmed, the switching dialog binds it to profile 5 instead.
    bool confirmed = false;
    bool fronted = false;
    bool rebound = false;
    PopupDriver driver([&](CPopDlg& top) {
        if (top.Kind() == PopupKind::SurfaceAnalysisStart && !std::exchange(confirmed, true)) {
            PopupDriver::Later([&top] { SendCommand(&top, CPopDlg::kOkId); });
        } else if (top.Kind() == PopupKind::SurfaceAnalysisCountdown &&
                   !std::exchange(fronted, true)) {
            desktop->Front("game");
        } else if (top.Kind() == PopupKind::SurfaceAnalysisDone) {
            if (!rebound && main.Switching().HeadingProfile() == 3) {
                rebound = true;
                SwitchingRules rules = main.Switching().Rules();
                ASSERT_TRUE(rules.Add({"game", 5}));
                ASSERT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules));
            } else if (rebound && main.Switching().HeadingProfile() == 5) {
                top.done(CPopDlg::kResultOk);
            }
        }
    });
    SendCommand(main.Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kAnalyzeId);
    CPopDlg::SetCountdownTiming(std::chrono::milliseconds(1000), std::chrono::milliseconds(500));
    ASSERT_TRUE(rebound);

    EXPECT_TRUE(WaitForSelects({4})) << "only the profile wanted last, after the read";
    const std::vector<std::string> requests = Requests();
    const auto start = std::ranges::find(requests, "analysis start");
    const auto read = std::ranges::find(requests, "analysis read");
    const auto select = std::ranges::find(requests, "select 4");
    ASSERT_NE(select, requests.end());
    EXPECT_TRUE(start < read && read < select)
        << testing::PrintToString(requests) << ": nothing between the start and the read";
    EXPECT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 4; }));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AutomaticSwitchingTest, ASelectThatAnotherProgramsAnalysisOutlastsIsToldAndTheWindowStays) {
    TestMainWindow& main = OpenWith({{"game", 3}});
    const std::size_t before = Requests().size(); // the version read at the start
    backend.analysis.elsewhere = true;
    desktop->Front("game");
    ASSERT_TRUE(WaitFor([&] { return !warnings.empty(); }));
    EXPECT_EQ(warnings, std::vector<std::string>{"The mouse is measuring its surface for another "
                                                 "program. It was not switched to profile 3."});
    EXPECT_EQ(Requests().size(), before) << "nothing reached the measuring mouse";
    EXPECT_EQ(main.CurrentProfileIndex(), 0);
}

TEST_F(AutomaticSwitchingTest, TellsWhyItCannotFollowTheFrontWindowAndListsOpenApplications) {
    TestMainWindow& main = Open();
    // The offscreen platform has no desktop to watch.
    EXPECT_EQ(main.Switching().ReachText(), ActiveWindowReachText(ActiveWindowReach::NoDesktop));
    EXPECT_FALSE(main.Switching().ReachText().isEmpty());
    EXPECT_TRUE(main.Switching().OpenApplications().empty());

    auto scripted = std::make_unique<ScriptedWatcher>();
    scripted->open = {{{"game", "", "", ""}, "Game", {}}};
    ScriptedWatcher& watcher = *scripted;
    main.Switching().Watch(std::move(scripted), ActiveWindowReach::Watching);
    EXPECT_TRUE(main.Switching().ReachText().isEmpty());
    ASSERT_EQ(main.Switching().OpenApplications().size(), 1u);
    EXPECT_EQ(main.Switching().OpenApplications()[0].name, "Game");

    // A desktop that refuses the watcher later (KWin not taking the script) is told too.
    emit watcher.Failed(QStringLiteral("no such method loadScript"));
    EXPECT_EQ(main.Switching().ReachText(),
              ActiveWindowReachText(ActiveWindowReach::WatcherFailed) +
                  QStringLiteral(" (no such method loadScript)"));

    // One that is told again later (GNOME's extension turned on meanwhile) follows again.
    watcher.Front("editor");
    EXPECT_TRUE(main.Switching().ReachText().isEmpty())
        << main.Switching().ReachText().toStdString();
    // What a working watcher cannot see (only X11 programs without GNOME's extension).
    watcher.limitation = QStringLiteral("only X11 programs are followed");
    EXPECT_EQ(main.Switching().ReachText(), watcher.limitation);
}

// A session bus of the test's own, with a notification server on it that keeps each
// notification shown as "replaces=N SUMMARY | BODY" and answers it with the next id from 1.
class NotificationServer : public QDBusVirtualObject {
public:
    explicit NotificationServer(const std::string& socket) {
        // Spawned, not forked: ThreadSanitizer refuses a fork of a process that runs threads.
        const std::string addressArgument = "--address=unix:path=" + socket;
        std::vector<const char*> argv{
            kDaemon, "--session", "--nofork", "--nopidfile", addressArgument.c_str(), nullptr};
        if (posix_spawn(&daemon_, kDaemon, nullptr, nullptr, const_cast<char* const*>(argv.data()),
                        environ) != 0) {
            daemon_ = -1;
            return;
        }
        const QString address = QString::fromStdString("unix:path=" + socket);
        if (!WaitForPathOf(socket)) {
            return;
        }
        server_ = QDBusConnection::connectToBus(address, QStringLiteral("torvik-test-server"));
        client = QDBusConnection::connectToBus(address, QStringLiteral("torvik-test-client"));
        ready_ = server_.registerVirtualObject("/org/freedesktop/Notifications", this) &&
                 server_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~NotificationServer() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("torvik-test-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("torvik-test-client"));
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
        }
    }
    bool Ready() const { return ready_; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        if (message.member() != QLatin1String("Notify") || args.size() != 8) {
            return false;
        }
        shown.push_back("replaces=" + std::to_string(args.at(1).toUInt()) + " " +
                        args.at(3).toString().toStdString() + " | " +
                        args.at(4).toString().toStdString());
        connection.send(message.createReply(QVariant::fromValue(uint(shown.size()))));
        return true;
    }

    std::vector<std::string> shown;
    QDBusConnection client{QStringLiteral("torvik-test-client")};

private:
    static constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
    static bool WaitForPathOf(const std::string& path) {
        return QTest::qWaitFor([&] { return std::filesystem::exists(path); }, 10000);
    }
    pid_t daemon_ = -1;
    QDBusConnection server_{QStringLiteral("torvik-test-server")};
    bool ready_ = false;
};

class ProfileNotificationTest : public AutomaticSwitchingTest {
protected:
    // The window with the rules, notifying on the test's bus, once it knows the mouse's profile.
    TestMainWindow& OpenNotifying(const SwitchingRules& rules) {
        EXPECT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules));
        TestMainWindow& main = OpenWith(rules.rules);
        EXPECT_TRUE(SaveSwitchingRules(SwitchingRulesPath(), rules)) << "with its fallback";
        EXPECT_TRUE(WaitFor([&] { return main.Switching().Rules() == rules; }));
        main.Notifier().SetConnection(server->client);
        main.inFront = true;
        main.Follower().PollActiveProfile();
        FinishDeviceJobs();
        main.inFront = false;
        return main;
    }
    bool WaitForShown(std::size_t count) {
        return WaitFor([&] { return server->shown.size() >= count; });
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NeedInstalled(::access("/usr/bin/dbus-daemon", X_OK) == 0,
                                              "dbus-daemon", "TORVIK_REQUIRE_XVFB"));
        if (IsSkipped()) {
            return;
        }
        server = std::make_unique<NotificationServer>(data / "bus");
        ASSERT_TRUE(server->Ready()) << "the test's notification server did not start";
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<NotificationServer> server;
};

TEST_F(ProfileNotificationTest, EachSwitchNotMadeInTheWindowIsToldReplacingTheOneBefore) {
    SwitchingRules rules;
    ASSERT_TRUE(rules.Add({"game", 3}));
    rules.fallback = 2;
    TestMainWindow& main = OpenNotifying(rules);
    main.SetNotifyProfileChanges(true);
    main.SetFollowInBackground(true);

    desktop->Front("game");
    ASSERT_TRUE(WaitForShown(1));
    desktop->Front("editor");
    ASSERT_TRUE(WaitForShown(2));
    mouse.PressProfileButton(); // slot 1 -> 2
    main.Follower().PollActiveProfile();
    ASSERT_TRUE(WaitForShown(3));
    main.SelectForCaller(5, [](const ConfigService::Answer&) {});
    ASSERT_TRUE(WaitForShown(4));

    // A click in the window and its Apply tell nothing: the next one shown is the rule's.
    QTest::mouseClick(main.ProfileButton(0), Qt::LeftButton);
    main.StartApply();
    FinishDeviceJobs();
    ASSERT_TRUE(WaitFor([&] { return main.Service().ActiveProfile() == 1; }));
    desktop->Front("game");
    ASSERT_TRUE(WaitForShown(5));
    EXPECT_EQ(server->shown,
              (std::vector<std::string>{
                  "replaces=0 Profile 3 — Profile3 | Switched by the rule for game",
                  "replaces=1 Profile 2 — Profile2 | Switched for editor, by the profile of "
                  "any other application",
                  "replaces=2 Profile 3 — Profile3 | Switched by the mouse's profile button",
                  "replaces=3 Profile 5 — Profile5 | Switched by another program",
                  "replaces=4 Profile 3 — Profile3 | Switched by the rule for game"}));
}

TEST_F(ProfileNotificationTest, NothingIsToldWhileTheSettingIsOff) {
    SwitchingRules rules;
    ASSERT_TRUE(rules.Add({"game", 3}));
    ASSERT_TRUE(rules.Add({"editor", 4}));
    TestMainWindow& main = OpenNotifying(rules);
    desktop->Front("game");
    ASSERT_TRUE(WaitFor([&] { return main.Service().ActiveProfile() == 3; }));
    main.SetNotifyProfileChanges(true);
    desktop->Front("editor");
    ASSERT_TRUE(WaitForShown(1));
    EXPECT_EQ(server->shown, std::vector<std::string>{"replaces=0 Profile 4 — Profile4 | "
                                                      "Switched by the rule for editor"});
}

} // namespace
} // namespace torvik::test
