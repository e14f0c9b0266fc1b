// TORVIK Config on a session bus of its own: the real torvik on Xvfb with torvik-sim, read and
// driven over D-Bus as a panel or a script would, with a notification server of the test's.
#include "../NeedInstalled.h"
#include "GuiFixture.h"
#include "profiles/Profile.h"
#include "profiles/ProfileFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr const char* kName = "io.github.torvik.Config";
// The listener in torvik-e2e-bus subscribes to this same path, so the two must change together.
constexpr const char* kPath = "/io/github/torvik/Config";
// A select and its answer: the mouse takes 1.5 s over it.
constexpr auto kSelectWait = 6s;

// Gives each test a dbus-daemon of its own, so the name is free at the start and nothing on the
// user's session bus is touched. Tests write profiles and settings first, then start the program
// with StartOwned(), then call it through gdbus. What the bus carries is checked in the files that
// helpers write, and what reaches the mouse is checked in the simulator's trace.
class TorvikOnBus : public TorvikGui {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NeedInstalled(::access("/usr/bin/dbus-daemon", X_OK) == 0 &&
                                                  ::access("/usr/bin/gdbus", X_OK) == 0,
                                              "dbus-daemon or gdbus", "TORVIK_REQUIRE_XVFB"));
        // The skip macro returns only from NeedInstalled(), so without this check the daemon would
        // be started on a machine that lacks it.
        if (IsSkipped()) {
            return;
        }
        const std::string socket = folder / "bus";
        bus = std::make_unique<BackgroundProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + socket},
            folder / "bus.log");
        // The daemon creates the socket when it starts to listen; a client started earlier would
        // find no bus.
        ASSERT_TRUE(WaitForPath(socket, 10s)) << "dbus-daemon did not start";
        // Set before the base class's SetUp() runs, so that the address is already there for
        // whatever it prepares.
        sessionBus = "unix:path=" + socket;
        TorvikGui::SetUp();
    }

    // The program's settings file, written before it starts.
    void WriteSettings(bool follow, bool notify) {
        const std::string settings = folder / "config/Velmor/TORVIK";
        std::filesystem::create_directories(settings);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program can be started.
        std::ofstream(settings + "/settings.conf")
            << "version=1\nfollow-in-background=" << (follow ? "true" : "false")
            << "\nnotify-profile-changes=" << (notify ? "true" : "false") << "\n";
    }

    // Both words go in at the front, the later one first: {"--dest", ...} becomes "call --session
    // --dest ...".
    ProcessResult Gdbus(std::vector<std::string> args) {
        args.insert(args.begin(), "--session");
        args.insert(args.begin(), "call");
        return x->Run("/usr/bin/gdbus", args, 20s);
    }
    // The arguments are in gdbus's text form for values, so a string needs quotes of its own: "''"
    // is the empty string, while a number such as "3" stands bare.
    ProcessResult Call(const std::string& method, const std::vector<std::string>& args) {
        std::vector<std::string> call = {"--dest",        kName,
                                         "--object-path", kPath,
                                         "--method",      "io.github.torvik.Config1." + method};
        call.insert(call.end(), args.begin(), args.end());
        return Gdbus(call);
    }
    // A property as gdbus prints it: "(<uint32 2>,)".
    std::string Property(const std::string& name) {
        // The exit code is dropped: a failed read has its message on stderr and gives a text that
        // equals no expected value, so WaitForProperty() simply tries again.
        return Gdbus({"--dest", kName, "--object-path", kPath, "--method",
                      "org.freedesktop.DBus.Properties.Get", "io.github.torvik.Config1", name})
            .out;
    }
    // The newline gdbus prints is added here; a direct comparison with Property() has to include
    // it.
    bool WaitForProperty(const std::string& name, const std::string& shown) {
        return WaitUntil([&] { return Property(name) == shown + "\n"; }, 10s);
    }
    // The connection that owns the name; empty while none does.
    std::string Owner() {
        // Asks the bus itself, not the program, so it also works while torvik is not running. The
        // call fails when the name has no owner. Otherwise the text holds the owner's unique
        // connection name, which tells one owner from another.
        const ProcessResult owner =
            Gdbus({"--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                   "--method", "org.freedesktop.DBus.GetNameOwner", kName});
        return owner.exitCode == 0 ? owner.out : std::string();
    }
    void StartOwned() {
        ASSERT_NO_FATAL_FAILURE(StartTorvik());
        // The name may be taken a little after the window is up, and calls made before that would
        // fail.
        ASSERT_TRUE(WaitUntil([&] { return !Owner().empty(); }, 10s))
            << "torvik did not take its name";
    }
    // A helper of the test on the bus, once it works; its lines go to out.
    std::unique_ptr<BackgroundProcess> StartHelper(const std::vector<std::string>& args,
                                                   const std::string& out) {
        std::vector<std::string> all = args;
        all.push_back(out);
        std::unique_ptr<BackgroundProcess> helper = x->Start(TORVIK_E2E_BUS, all);
        // A file left by an earlier helper would already hold "ready" and satisfy this wait too
        // early, so a test that reuses a file removes it first.
        EXPECT_GE(WaitForLine(out, 0, {"ready"}, 10s), 0) << args[0] << " did not start";
        return helper;
    }
    // The lines a helper wrote after its "ready".
    static std::vector<std::string> Recorded(const std::string& out) {
        std::vector<std::string> lines = ReadLines(out);
        // A file that is missing or still empty gives an empty list.
        if (!lines.empty()) {
            lines.erase(lines.begin());
        }
        return lines;
    }
    // Hides the window into the tray.
    void Hide() {
        ClickInWindow(kCancelButtonRect);
        // Waits until the window is really gone, so a later wait for it cannot be met by the
        // window that was still closing.
        ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s)) << "Cancel hides the window";
    }
    // Slots count from 0 while the D-Bus profiles count from 1: SelectProfile 3 shows up here as
    // slot 2.
    std::size_t SelectsInTrace(int slot) {
        std::size_t count = 0;
        for (const std::string& line : ReadLines(trace)) {
            count += Contains(line, " set 0x60 cmd=0x04 ") &&
                     Contains(line, " slot=" + std::to_string(slot));
        }
        return count;
    }

    std::unique_ptr<BackgroundProcess> bus;
    // The paths can use the folder here because the base class, which owns it, is constructed
    // before these members.
    const std::string properties = folder / "properties.txt";
    const std::string notifications = folder / "notifications.txt";
};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads the whole interface once in a known state: the program is on the bus and has polled the
// mouse. After that come the calls that must be refused.
TEST_F(TorvikOnBus, AnswersAsItsDescriptionSaysWithTheMouseAndTheProfiles) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";

    // The interface is exactly the one described in the tree.
    const std::string described = Slurp(TORVIK_CONFIG1_XML);
    // Cuts from the first "<interface" to the end of the last "</interface>", whose 12 characters
    // the sum adds. The comparison is of plain text, so even a change of indentation in the
    // description makes it fail.
    const std::string interface =
        described.substr(described.find("<interface"),
                         described.rfind("</interface>") + 12 - described.find("<interface"));
    const ProcessResult introspected =
        x->Run("/usr/bin/gdbus",
               {"introspect", "--session", "--dest", kName, "--object-path", kPath, "--xml"});
    ASSERT_EQ(introspected.exitCode, 0) << introspected.err;
    EXPECT_TRUE(Contains(introspected.out, interface)) << introspected.out;
    EXPECT_TRUE(Contains(introspected.out, "org.freedesktop.DBus.Properties"));

    // Only the first property is waited for; the ones after it are read once and must be right by
    // then.
    EXPECT_TRUE(WaitForProperty("ActiveProfile", "(<uint32 1>,)"));
    EXPECT_EQ(Property("Connected"), "(<true>,)\n");
    EXPECT_EQ(Property("FirmwareVersion"), "(<'3.93'>,)\n");
    EXPECT_EQ(Property("AutomaticSwitching"), "(<true>,)\n") << "on without a rules file";
    // gdbus writes the type only at the first number of the array, hence "uint32 1" and then a
    // bare 2. The numbers count from 1, the names given by the test from 0.
    EXPECT_EQ(Property("Profiles"), "(<[(uint32 1, true, 'Slot 0'), (2, true, 'Slot 1'), "
                                    "(3, true, 'Slot 2'), (4, true, 'Slot 3'), "
                                    "(5, true, 'Slot 4')]>,)\n");
    const ProcessResult all =
        Gdbus({"--dest", kName, "--object-path", kPath, "--method",
               "org.freedesktop.DBus.Properties.GetAll", "io.github.torvik.Config1"});
    for (const char* name : {"'Connected'", "'FirmwareVersion'", "'ActiveProfile'", "'Profiles'",
                             "'AutomaticSwitching'"}) {
        EXPECT_TRUE(Contains(all.out, name)) << all.out;
    }

    // Nothing can be written, and a wrong call says what is wrong.
    const ProcessResult set = Gdbus({"--dest", kName, "--object-path", kPath, "--method",
                                     "org.freedesktop.DBus.Properties.Set",
                                     "io.github.torvik.Config1", "ActiveProfile", "<uint32 3>"});
    EXPECT_NE(set.exitCode, 0);
    EXPECT_TRUE(Contains(set.err, "PropertyReadOnly")) << set.err;
    // dbus-send is used because it sends the argument with the type given here. The string
    // therefore reaches the program, which has to refuse it itself.
    const ProcessResult wrong = x->Run(
        "/usr/bin/dbus-send", {"--session", "--print-reply", "--dest=" + std::string(kName), kPath,
                               "io.github.torvik.Config1.SelectProfile", "string:three"});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(Contains(wrong.err, "InvalidArgs")) << wrong.err;
    // Slot 2 is profile 3, the one the refused write asked for.
    EXPECT_EQ(SelectsInTrace(2), 0u);
}

TEST_F(TorvikOnBus, SelectProfileReachesTheMouseAndTheWindowFollows) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";
    ASSERT_TRUE(WaitForProperty("ActiveProfile", "(<uint32 1>,)"));
    // Started only after the property has settled at 1, so the file holds nothing but the change
    // made by the call below. The exact comparison of its lines depends on that.
    const auto listener = StartHelper({"properties"}, properties);
    const QImage before = SaveScreenshot("-before");

    const ProcessResult selected = Call("SelectProfile", {"3"});
    EXPECT_EQ(selected.exitCode, 0) << selected.err;
    // The method returns no values, which gdbus prints as an empty tuple.
    EXPECT_EQ(selected.out, "()\n");
    // Answered once the mouse took it: the select is in the trace and the window followed.
    EXPECT_EQ(SelectsInTrace(2), 1u) << Tail(trace, 0);
    EXPECT_TRUE(Contains(SimCtl("status").out, "active 2"));
    // The first apply came at the start, so the second one belongs to this switch.
    ASSERT_TRUE(WaitForPointerApplies(2, kPollWait));
    EXPECT_TRUE(Contains(PointerApplies().back(), " speed=6 ")) << "the desktop gets profile 3's";
    EXPECT_EQ(Property("ActiveProfile"), "(<uint32 3>,)\n");
    // The signal reaches the helper on its own way, independent of the reply to the call, so its
    // line may come a moment later.
    EXPECT_TRUE(WaitUntil([&] { return Recorded(properties).size() >= 1; }, 5s));
    EXPECT_EQ(Recorded(properties), std::vector<std::string>{"ActiveProfile=3"});
    const QImage after = SaveScreenshot();
    // Both buttons have to look different: the one of the profile left behind and the one of the
    // profile now active.
    EXPECT_TRUE(Changed(before, after, kProfileButtonRects[0]));
    EXPECT_TRUE(Changed(before, after, kProfileButtonRects[2]));
}

TEST_F(TorvikOnBus, ADisabledOrUnknownProfileIsRefusedWithWhy) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    Profile disabled;
    // Profile 4 is stored for slot 3. It is changed on disk before the program starts, so the
    // program sees it disabled from the beginning.
    ASSERT_TRUE(LoadProfile(ProfileFile(3), disabled));
    disabled.enabled = 0;
    ASSERT_TRUE(SaveProfile(disabled, ProfileFile(3)));
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    EXPECT_TRUE(WaitForProperty("Profiles", "(<[(uint32 1, true, 'Slot 0'), (2, true, 'Slot 1'), "
                                            "(3, true, 'Slot 2'), (4, false, 'Slot 3'), "
                                            "(5, true, 'Slot 4')]>,)"));

    struct Case {
        std::string profile;
        std::string error;
    };
    // One disabled profile, then the numbers just outside the valid range on either side, 0 and 6.
    // Each error's name and its full message are compared.
    const Case cases[] = {
        {"4", "io.github.torvik.Config1.Error.ProfileDisabled: Profile 4 (Slot 3) is disabled; "
              "enable it in its profile menu first."},
        {"0", "io.github.torvik.Config1.Error.UnknownProfile: There is no profile 0; the "
              "profiles are 1 to 5."},
        {"6", "io.github.torvik.Config1.Error.UnknownProfile: There is no profile 6; the "
              "profiles are 1 to 5."},
    };
    for (const Case& c : cases) {
        const ProcessResult refused = Call("SelectProfile", {c.profile});
        EXPECT_NE(refused.exitCode, 0) << c.profile;
        EXPECT_TRUE(Contains(refused.err, c.error)) << refused.err;
    }
    EXPECT_EQ(SelectsInTrace(3), 0u) << "a refused select reached the mouse";
}

TEST_F(TorvikOnBus, UnplugAndPlugChangeConnected) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    ASSERT_TRUE(WaitForProperty("Connected", "(<true>,)"));
    // The listener starts while the mouse is connected, so a "Connected=true" in its file can only
    // come from the replug.
    const auto listener = StartHelper({"properties"}, properties);

    ASSERT_EQ(SimCtl("unplug").exitCode, 0);
    EXPECT_TRUE(WaitForProperty("Connected", "(<false>,)"));
    // Read once, without waiting: when Connected turns false, the version and the active profile
    // must already be cleared, to the empty string and 0.
    EXPECT_EQ(Property("FirmwareVersion"), "(<''>,)\n");
    EXPECT_EQ(Property("ActiveProfile"), "(<uint32 0>,)\n");
    ASSERT_EQ(SimCtl("plug").exitCode, 0);
    EXPECT_TRUE(WaitForProperty("Connected", "(<true>,)"));
    EXPECT_TRUE(WaitForProperty("FirmwareVersion", "(<'3.93'>,)"));
    // Each search starts at the first line, so these checks ask that the changes were announced
    // but not in which order.
    EXPECT_GE(WaitForLine(properties, 0, {"Connected=true"}, 5s), 0) << Tail(properties, 0);
    EXPECT_GE(WaitForLine(properties, 0, {"Connected=false"}, 5s), 0) << Tail(properties, 0);
    EXPECT_GE(WaitForLine(properties, 0, {"FirmwareVersion="}, 5s), 0) << Tail(properties, 0);
}

TEST_F(TorvikOnBus, ShowWindowBringsTheHiddenWindowBackWithTheLaunchersId) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    // The tray comes before the program because Hide() depends on the window having a tray to go
    // to.
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    Hide();
    // An empty token must be accepted too; the window then comes back without a launch to take
    // over.
    const ProcessResult shown = Call("ShowWindow", {"''"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    const std::optional<WindowGeometry> again = x->WaitForWindow(kMainWindow, 5s);
    ASSERT_TRUE(again.has_value()) << "the window did not come back";

    // On X11 the window takes over the launch the token names, as after a second start.
    Hide();
    ASSERT_EQ(Call("ShowWindow", {"'launcher-42-host-torvik-0_TIME77'"}).exitCode, 0);
    ASSERT_TRUE(x->WaitForWindow(kMainWindow, 5s).has_value());
    // Uses the window id from the first return, so the check also relies on the window keeping its
    // id while it is hidden and shown again.
    const ProcessResult property = x->Run("/usr/bin/xprop", {"-id", again->id, "_NET_STARTUP_ID"});
    EXPECT_EQ(property.out,
              "_NET_STARTUP_ID(UTF8_STRING) = \"launcher-42-host-torvik-0_TIME77\"\n");
}

TEST_F(TorvikOnBus, ASecondStartAndAnotherOwnerNeverGetTheName) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    const std::string owner = Owner();
    Hide();
    // The second process has to end by itself with success, well before the time runs out, instead
    // of staying as another instance.
    const ProcessResult second = x->Run(TORVIK, {}, 15s);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(x->WaitForWindow(kMainWindow, 5s)) << "the running program shows its window";
    EXPECT_EQ(Owner(), owner) << "the name changed hands";
    EXPECT_TRUE(torvik->Running());

    // A program that holds the name first keeps it, and once it ends nobody has it: torvik
    // never waited in the queue for it.
    ASSERT_EQ(torvik->Stop(), 0);
    // The name must be free before the helper asks for it, since the helper does not queue and
    // would fail.
    ASSERT_TRUE(WaitUntil([&] { return Owner().empty(); }, 5s));
    auto squatter = StartHelper({"own", kName}, folder / "own.txt");
    const std::string squatterName = Owner();
    // The file of the first run must not pass for the first paint of the program started next.
    std::filesystem::remove(firstPaint);
    // StartOwned() would fail here, as the name stays with the helper; the program must start all
    // the same and only report that its interface is off.
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    EXPECT_GE(WaitForLine(torvikErrors, 0, {"the D-Bus interface is off", kName}, 10s), 0)
        << Tail(torvikErrors, 0);
    EXPECT_EQ(Owner(), squatterName);
    squatter->Stop();
    // This wait is meant to run out: a queued request would be granted as soon as the helper ends,
    // and would show within these seconds.
    EXPECT_FALSE(WaitUntil([&] { return !Owner().empty(); }, 3s)) << "torvik took the name later";
}

// Runs the same button press twice, with following on and off, so the second round shows that the
// setting makes the difference. The notification setting is off in both.
TEST_F(TorvikOnBus, FollowingInTheBackgroundTellsTheMouseButtonsSwitchWhileHidden) {
    struct Case {
        bool follow;
        const char* what;
    };
    for (const Case c : {Case{true, "following on"}, Case{false, "following off"}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        ASSERT_NO_FATAL_FAILURE(WriteSettings(c.follow, false));
        // The tray outlives a round, so only the first one starts it.
        if (!tray) {
            ASSERT_NO_FATAL_FAILURE(StartTray());
        }
        ASSERT_NO_FATAL_FAILURE(StartOwned());
        ASSERT_TRUE(WaitForProperty("ActiveProfile", "(<uint32 1>,)"));
        // Without this the previous round's "ready" would satisfy StartHelper() before the new
        // listener is subscribed, and the old "ActiveProfile=2" could be found again.
        std::filesystem::remove(properties);
        const auto listener = StartHelper({"properties"}, properties);
        Hide();

        ASSERT_EQ(SimCtl("press-profile-button").exitCode, 0);
        const int changed = WaitForLine(properties, 1, {"ActiveProfile=2"}, kPollWait);
        if (c.follow) {
            EXPECT_GE(changed, 0) << Tail(properties, 0);
            EXPECT_EQ(Property("ActiveProfile"), "(<uint32 2>,)\n");
        } else {
            // Waits for what must not happen: a hidden window polling within a period.
            EXPECT_LT(changed, 0) << Tail(properties, 0);
            // The mouse has switched, but the program has not asked it, so the property still
            // shows the old profile.
            EXPECT_EQ(Property("ActiveProfile"), "(<uint32 1>,)\n");
        }
        ASSERT_EQ(torvik->Stop(), 0);
        sim->Stop();
        // The next round expects to begin at profile 1 again, so what this one left in the folder
        // is removed once both processes have stopped.
        std::filesystem::remove(firstPaint);
        std::filesystem::remove(folder / "state.bin");
        std::filesystem::remove(trace);
    }
}

TEST_F(TorvikOnBus, NotificationsTellSwitchesNotMadeInTheWindowEachReplacingTheLast) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(WriteSettings(true, true));
    ASSERT_NO_FATAL_FAILURE(StartTray());
    // The server is on the bus before the program, so even a notification sent during the start
    // would be recorded and upset the exact comparison at the end.
    const auto server = StartHelper({"notifications"}, notifications);
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    ASSERT_TRUE(WaitForProperty("ActiveProfile", "(<uint32 1>,)"));

    // A click in the window and its Apply: no notification.
    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kProfileButtonRects[2]);
    ClickInWindow(kApplyButtonRect);
    ASSERT_GE(WaitForSelectAnswer(before), 0) << Tail(trace, before);
    ASSERT_TRUE(WaitForProperty("ActiveProfile", "(<uint32 3>,)"));

    Hide();
    ASSERT_EQ(SimCtl("press-profile-button").exitCode, 0); // slot 2 -> 3
    ASSERT_GE(WaitForLine(notifications, 1, {"summary=Profile 4 — Slot 3"}, kPollWait), 0)
        << Tail(notifications, 0);
    ASSERT_EQ(Call("SelectProfile", {"2"}).exitCode, 0);
    ASSERT_GE(WaitForLine(notifications, 2, {"summary=Profile 2 — Slot 1"}, 5s), 0)
        << Tail(notifications, 0);
    // Comparing the whole list also proves that the click and Apply said nothing: their
    // notification would have come first and taken id 1. The second entry replaces 1, so the user
    // sees one notification that changes, not a pile.
    EXPECT_EQ(Recorded(notifications),
              (std::vector<std::string>{
                  "id=1 replaces=0 app=TORVIK Config icon=torvik summary=Profile 4 — Slot 3 "
                  "body=Switched by the mouse's profile button transient=true",
                  "id=2 replaces=1 app=TORVIK Config icon=torvik summary=Profile 2 — Slot 1 "
                  "body=Switched by another program transient=true"}));
}

// Notifications are switched on but no helper provides the service, so sending them must fail
// without a trace in the program's errors.
TEST_F(TorvikOnBus, WithoutANotificationServerNothingIsShownOrSaid) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteSettings(true, true));
    ASSERT_NO_FATAL_FAILURE(StartOwned());
    ASSERT_TRUE(WaitForProperty("ActiveProfile", "(<uint32 1>,)"));
    // Two switches, so that the case after a notification that got no id is covered as well;
    // profile 2 is the one left active.
    for (const char* profile : {"3", "2"}) {
        const ProcessResult selected = Call("SelectProfile", {profile});
        EXPECT_EQ(selected.exitCode, 0) << selected.err;
    }
    EXPECT_EQ(Property("ActiveProfile"), "(<uint32 2>,)\n");
    EXPECT_EQ(Slurp(torvikErrors), "");
}

} // namespace
