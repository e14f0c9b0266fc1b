/*
 * Checks the pointer settings backends: what each one writes for given values, and which one the
 * environment selects. Most checks need no desktop, because the GNOME and KDE classes can return
 * their commands as lists, and the record backend writes text lines. Where commands really run,
 * FakeTools puts logging scripts on PATH. The X11 part changes a real server, one started for the
 * test.
 */
#include "TestFiles.h"
#include "XvfbFixture.h"
#include "platform/services/GsettingsPointerSettings.h"
#include "platform/services/KdePointerSettings.h"
#include "platform/services/PointerSettingsBackend.h"
#include "platform/services/RecordPointerSettings.h"
#include "platform/services/X11PointerSettings.h"

#include <QFile>
#include <gtest/gtest.h>
#include <typeinfo>

// Xlib's macros clash with Qt's names, so its headers come last.
#include <X11/Xlib.h>

using namespace torvik;
using namespace torvik::test;

namespace {

// A file that does not exist gives an empty list, so a backend that wrote nothing and one that
// never created its file look the same to the tests.
QStringList Lines(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// An empty wheel means that the scroll lines are left as they are; kWheelPageScroll asks for a
// page per notch.
PointerSettingValues Values(int doubleClick, int speed, std::optional<int> wheel,
                            std::array<int, 3> acceleration) {
    PointerSettingValues values;
    values.doubleClickTimeMs = doubleClick;
    values.mouseSpeed = speed;
    values.wheelScrollLines = wheel;
    values.acceleration = acceleration;
    return values;
}

TEST(RecordPointerSettings, WritesOneLinePerCall) {
    TempFolder folder;
    RecordPointerSettings record(QString::fromStdString(folder / "pointer.log"));

    EXPECT_TRUE(record.Apply(Values(800, 10, 2, {0, 0, 0})));
    // The two wheel values without a number of lines are recorded as words: a page scroll as page,
    // an empty wheel as keep.
    EXPECT_TRUE(record.Apply(
        Values(200, 20, PointerSettingValues::kWheelPageScroll, kAccelerationLevels[2])));
    EXPECT_TRUE(record.Apply(Values(1400, 2, std::nullopt, kAccelerationLevels[0])));
    EXPECT_TRUE(record.SetFullWindowDragging(true));
    EXPECT_TRUE(record.SetFullWindowDragging(false));

    EXPECT_EQ(Lines(folder / "pointer.log"),
              (QStringList{"apply doubleClick=800 speed=10 wheel=2 accel=0,0,0",
                           "apply doubleClick=200 speed=20 wheel=page accel=6,10,2",
                           "apply doubleClick=1400 speed=2 wheel=keep accel=10,0,1",
                           "fullWindowDragging=1", "fullWindowDragging=0"}));
}

TEST(RecordPointerSettings, ReportsAFileItCannotWrite) {
    TempFolder folder;
    // The folder "missing" is not created, so the file cannot be opened, and both calls have to
    // say so.
    RecordPointerSettings record(QString::fromStdString(folder / "missing/pointer.log"));
    EXPECT_FALSE(record.Apply(Values(800, 10, 2, {0, 0, 0})));
    EXPECT_FALSE(record.SetFullWindowDragging(true));
}

struct ChoiceCase {
    const char* name;
    const char* setting; // "record:" is followed by the test's file
    // Stands for two results at once: Apply returns true and one line is in the log, or it returns
    // false and the log is empty.
    bool recorded;
};

class PointerSettingsChoice : public testing::TestWithParam<ChoiceCase> {
protected:
    // The variable belongs to the process, and a value left behind would choose the backend in
    // later tests.
    void TearDown() override { qunsetenv("TORVIK_POINTER_SETTINGS"); }
};

TEST_P(PointerSettingsChoice, FollowsTheEnvironment) {
    TempFolder folder;
    const std::string log = folder / "pointer.log";
    std::string setting = GetParam().setting;
    // The path of the log is known only at run time, so the table holds the bare prefix. The other
    // settings are passed on as they are.
    if (setting == "record:") {
        setting += log;
    }
    qputenv("TORVIK_POINTER_SETTINGS", QByteArray::fromStdString(setting));

    const auto backend = MakePointerSettingsBackend();
    const bool applied = backend->Apply(Values(600, 8, 3, kAccelerationLevels[1]));

    EXPECT_EQ(applied, GetParam().recorded);
    EXPECT_EQ(Lines(log), GetParam().recorded
                              ? QStringList{"apply doubleClick=600 speed=8 wheel=3 accel=6,0,1"}
                              : QStringList{});
}

// The third case, recorder, begins like the record setting but lacks the colon, so it must not be
// taken for it.
INSTANTIATE_TEST_SUITE_P(Settings, PointerSettingsChoice,
                         testing::Values(ChoiceCase{"Record", "record:", true},
                                         ChoiceCase{"None", "none", false},
                                         ChoiceCase{"UnknownCountsAsNone", "recorder", false}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             return info.param.name;
                         });

TEST(DesktopPointerSpeed, MapsTheWindowsSpeedOntoMinusOneToOne) {
    // The speed becomes (speed - 10) / 10, limited to -1..1. 15 gives 0.5, while 40 would give 3.0
    // and is cut to 1.0; 0 lands exactly on -1.0.
    const std::pair<int, double> cases[] = {{1, -0.9}, {2, -0.8}, {10, 0.0}, {15, 0.5},
                                            {20, 1.0}, {0, -1.0}, {40, 1.0}};
    for (const auto& [speed, desktop] : cases) {
        EXPECT_DOUBLE_EQ(DesktopPointerSpeed(speed), desktop) << speed;
    }
}

TEST(GsettingsPointerSettings, SetsDoubleClickSpeedAndProfile) {
    const QString schema = "org.gnome.desktop.peripherals.mouse";
    // Three commands whatever the wheel is: neither the 3 lines here nor the empty wheel below
    // leads to one. Speed 4 becomes -0.60, with two decimals. Any acceleration selects adaptive
    // and three zeros select flat; the inner quotes belong to the value, as gsettings reads
    // GVariant text.
    EXPECT_EQ(GsettingsPointerSettings::Commands(Values(600, 4, 3, kAccelerationLevels[2])),
              (std::vector<QStringList>{{"set", schema, "double-click", "600"},
                                        {"set", schema, "speed", "-0.60"},
                                        {"set", schema, "accel-profile", "'adaptive'"}}));
    EXPECT_EQ(GsettingsPointerSettings::Commands(Values(1400, 20, std::nullopt, {0, 0, 0})),
              (std::vector<QStringList>{{"set", schema, "double-click", "1400"},
                                        {"set", schema, "speed", "1.00"},
                                        {"set", schema, "accel-profile", "'flat'"}}));
}

// KGlobalSettings' "settings changed" (3) for the mouse (0), which KWin and KDE programs hear.
const QStringList kNotice = QString("dbus-send --session --type=signal /KGlobalSettings "
                                    "org.kde.KGlobalSettings.notifyChange int32:3 int32:0")
                                .split(' ');

// Nested groups take one --group each, from the outside in. The -- before the value is needed for
// slow speeds: without it -0.800 would be read as an option.
QStringList KWrite(const QString& file, const QStringList& groups, const QString& key,
                   const QString& value) {
    QStringList command{"kwriteconfig6", "--file", file};
    for (const QString& group : groups) {
        command << "--group" << group;
    }
    return command << "--key" << key << "--" << value;
}

// Written apart from KWrite because this key also carries a type. Splitting at spaces works here
// since no argument contains one.
QStringList KWriteFlat(bool flat) {
    return QString("kwriteconfig6 --file kcminputrc --group Mouse --key XLbInptAccelProfileFlat "
                   "--type bool -- %1")
        .arg(flat ? "true" : "false")
        .split(' ');
}

// The group names hold the vendor and product ids in decimal, while the device list that
// PointerNames reads has them in hexadecimal.
QStringList Device(const QString& name) {
    return {"Libinput", "8916", "4886", name}; // 0x22d4, 0x1316
}

struct KdeCase {
    const char* name;
    PointerSettingValues values;
    // Each name adds two commands of its own, speed and profile, after the general mouse settings.
    QStringList pointers;
    std::vector<QStringList> commands;
};

// Between them the cases cover the three kinds of wheel value; only a number of lines writes
// WheelScrollLines. Speeds have three decimals here: 10 gives 0.000, 20 gives 1.000 and 2 gives
// -0.800. The device profile is 1 for flat and 2 with acceleration. The notice comes last, when
// the files it speaks of have been written.
const KdeCase kKdeCases[] = {
    {"LinesAndTheMouse",
     Values(500, 10, 3, kAccelerationLevels[1]),
     {"Velmor TORVIK Mouse"},
     {KWrite("kdeglobals", {"KDE"}, "DoubleClickInterval", "500"),
      KWrite("kdeglobals", {"KDE"}, "WheelScrollLines", "3"),
      KWrite("kcminputrc", {"Mouse"}, "XLbInptPointerAcceleration", "0.000"), KWriteFlat(false),
      KWrite("kcminputrc", Device("Velmor TORVIK Mouse"), "PointerAcceleration", "0.000"),
      KWrite("kcminputrc", Device("Velmor TORVIK Mouse"), "PointerAccelerationProfile", "2"),
      kNotice}},
    {"PageLeavesLinesAloneFastestFlat",
     Values(200, 20, PointerSettingValues::kWheelPageScroll, {0, 0, 0}),
     {"M"},
     {KWrite("kdeglobals", {"KDE"}, "DoubleClickInterval", "200"),
      KWrite("kcminputrc", {"Mouse"}, "XLbInptPointerAcceleration", "1.000"), KWriteFlat(true),
      KWrite("kcminputrc", Device("M"), "PointerAcceleration", "1.000"),
      KWrite("kcminputrc", Device("M"), "PointerAccelerationProfile", "1"), kNotice}},
    {"KeptLinesSlowestStrongTwoInterfaces",
     Values(1400, 2, std::nullopt, kAccelerationLevels[2]),
     {"M", "M Keyboard"},
     {KWrite("kdeglobals", {"KDE"}, "DoubleClickInterval", "1400"),
      KWrite("kcminputrc", {"Mouse"}, "XLbInptPointerAcceleration", "-0.800"), KWriteFlat(false),
      KWrite("kcminputrc", Device("M"), "PointerAcceleration", "-0.800"),
      KWrite("kcminputrc", Device("M"), "PointerAccelerationProfile", "2"),
      KWrite("kcminputrc", Device("M Keyboard"), "PointerAcceleration", "-0.800"),
      KWrite("kcminputrc", Device("M Keyboard"), "PointerAccelerationProfile", "2"), kNotice}},
};

TEST(KdePointerSettings, WritesEachValueWherePlasmaReadsItThenNotifies) {
    for (const KdeCase& c : kKdeCases) {
        // Only builds the command lists; nothing is run, so no KDE tools are needed.
        EXPECT_EQ(KdePointerSettings::Commands(c.values, "kwriteconfig6", c.pointers), c.commands)
            << c.name;
    }
}

TEST(KdePointerSettings, FindsTheMousesPointerDevicesByIdAndHandler) {
    // Laid out like the kernel's list of input devices, one block per device with a blank line
    // between. Some blocks differ on purpose: one writes the vendor as 22D4, one names its mouse
    // handler after the event handler, and the last ends without a line break. All three still
    // count.
    const QString devices = "I: Bus=0003 Vendor=22d4 Product=1316 Version=0111\n"
                            "N: Name=\"Velmor TORVIK Mouse \"\n"
                            "P: Phys=usb-0000:00:14.0-2/input0\n"
                            "H: Handlers=mouse2 event7 \n"
                            "B: EV=17\n"
                            "\n"
                            "I: Bus=0003 Vendor=22d4 Product=1316 Version=0111\n"
                            "N: Name=\"Velmor TORVIK Keyboard\"\n"
                            "H: Handlers=sysrq kbd event8 leds \n"
                            "\n"
                            "I: Bus=0003 Vendor=046d Product=c077 Version=0111\n"
                            "N: Name=\"Logitech USB Optical Mouse\"\n"
                            "H: Handlers=mouse0 event3 \n"
                            "\n"
                            "I: Bus=0003 Vendor=22d4 Product=1317 Version=0111\n"
                            "N: Name=\"Velmor Other Mouse\"\n"
                            "H: Handlers=mouse1 event4 \n"
                            "\n"
                            "I: Bus=0003 Vendor=22D4 Product=1316 Version=0111\n"
                            "N: Name=\"Velmor TORVIK Mouse \"\n"
                            "H: Handlers=event9 mouse3 \n"
                            "\n"
                            "I: Bus=0003 Vendor=22d4 Product=1316 Version=0111\n"
                            "N: Name=\"Velmor TORVIK Consumer\"\n"
                            "H: Handlers=event10 mouse4";
    // The keyboard, the other vendor's and the other product's mice are left out, the second
    // interface of the same name is one group, and the name keeps its trailing space.
    EXPECT_EQ(KdePointerSettings::PointerNames(devices),
              (QStringList{"Velmor TORVIK Mouse ", "Velmor TORVIK Consumer"}));
}

// A folder put alone on PATH, holding stand-ins for the desktop's tools that log their runs. The
// writers take a moment before logging, as real ones do, so a run not waited for logs late.
class FakeTools {
public:
    // The scripts are written when the object is built, so it has to exist before the code under
    // test looks for its tools.
    explicit FakeTools(const QStringList& tools) : path_("PATH", (folder_ / "bin").c_str()) {
        std::filesystem::create_directory(folder_ / "bin");
        for (const QString& tool : tools) {
            QFile script(QString::fromStdString(folder_ / "bin/") + tool);
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // PATH holds nothing but the scripts' folder, so sleep needs its full path; echo is
            // built into the shell.
            const QString pause = tool.startsWith("kwriteconfig") ? "/bin/sleep 0.05\n" : "";
            script.write(QString("#!/bin/sh\n%1echo \"${0##*/} $*\" >> '%2'\n")
                             .arg(pause, QString::fromStdString(log()))
                             .toUtf8());
            // Without the execute permission the script would not be found as a program on PATH.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // All tools log to one file, which makes the order of runs visible across different tools.
    std::string log() const { return folder_ / "runs.log"; }
    std::string file(const std::string& name) const { return folder_ / name; }

private:
    // Has to be declared before path_, whose value is made from this folder. Members are destroyed
    // in reverse order, so the folder outlasts the changed PATH.
    TempFolder folder_;
    ScopedEnv path_;
};

struct WriterCase {
    const char* name;
    QStringList tools;
    const char* writer; // "" when none is there
    // Whether a second backend is handed in for KdePointerSettings to apply as well.
    bool live;
};

TEST(KdePointerSettings, RunsTheWriterThereInOrderAndTheNoticeLast) {
    const WriterCase cases[] = {
        {"Six", {"kwriteconfig6", "dbus-send"}, "kwriteconfig6", false},
        {"Five", {"kwriteconfig5", "dbus-send"}, "kwriteconfig5", false},
        {"BothPrefersSix", {"kwriteconfig5", "kwriteconfig6", "dbus-send"}, "kwriteconfig6", false},
        {"NoWriter", {"dbus-send"}, "", false},
        {"NoWriterButLive", {"dbus-send"}, "", true},
    };
    const PointerSettingValues values = Values(500, 4, 3, kAccelerationLevels[1]);
    for (const WriterCase& c : cases) {
        // A new folder, log and PATH for each case, so no tool or line from the case before is
        // left.
        FakeTools tools(c.tools);
        QFile devices(QString::fromStdString(tools.file("devices")));
        ASSERT_TRUE(devices.open(QIODevice::WriteOnly));
        devices.write("I: Bus=0003 Vendor=22d4 Product=1316 Version=0111\n"
                      "N: Name=\"Velmor TORVIK Mouse\"\nH: Handlers=mouse2 event7\n");
        // Closing writes the buffered text out before Apply reads the file.
        devices.close();
        const QString record = QString::fromStdString(tools.file("live.log"));
        // A recording backend plays the live one. One line in its log afterwards shows that it was
        // applied exactly once.
        KdePointerSettings settings(
            c.live ? std::make_unique<RecordPointerSettings>(record) : nullptr, devices.fileName());

        const bool applied = settings.Apply(values);

        const QString writer = c.writer;
        // Either way of applying is enough for success; with neither a writer nor a live backend
        // the result is false.
        EXPECT_EQ(applied, !writer.isEmpty() || c.live) << c.name;
        QStringList expected;
        // With no writer the expected list stays empty although dbus-send is there: no notice goes
        // out when no file was changed.
        if (!writer.isEmpty()) {
            for (const QStringList& command :
                 KdePointerSettings::Commands(values, writer, {"Velmor TORVIK Mouse"})) {
                expected << command.join(' ');
            }
        }
        // Compares order as well as content, so a notice sent before the writers have finished
        // shows up as a line too early.
        EXPECT_EQ(Lines(tools.log()), expected) << c.name;
        EXPECT_EQ(Lines(record.toStdString()).size(), c.live ? 1 : 0) << c.name;
    }
}

struct KdeChoiceCase {
    const char* name;
    const char* setting; // TORVIK_POINTER_SETTINGS, nullptr for unset
    const char* desktop; // XDG_CURRENT_DESKTOP
    QStringList tools;
    bool kde;
};

TEST(KdePointerSettings, ChosenOnPlasmaWithAWriterOrWhenForced) {
    // The setting is stronger than the desktop: kde works on GNOME and without a writer, and none
    // wins on Plasma. With no setting both Plasma and a writer are needed. XDG_CURRENT_DESKTOP is
    // a list separated by colons, and KDE may stand anywhere in it.
    const KdeChoiceCase cases[] = {
        {"ForcedWithoutWriter", "kde", "GNOME", {}, true},
        {"PlasmaWithWriter", nullptr, "KDE", {"kwriteconfig5"}, true},
        {"PlasmaListedSecond", nullptr, "X-Generic:KDE", {"kwriteconfig6"}, true},
        {"PlasmaWithoutWriter", nullptr, "KDE", {}, false},
        {"OtherDesktopWithWriter", nullptr, "XFCE", {"kwriteconfig6"}, false},
        {"OtherForced", "none", "KDE", {"kwriteconfig6"}, false},
    };
    for (const KdeChoiceCase& c : cases) {
        FakeTools tools(c.tools);
        ScopedEnv setting("TORVIK_POINTER_SETTINGS", c.setting);
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
        const auto backend = MakePointerSettingsBackend();
        // Through a reference to the base class typeid gives the type of the object that was
        // really made.
        const PointerSettingsBackend& made = *backend;
        EXPECT_EQ(typeid(made) == typeid(KdePointerSettings), c.kde) << c.name;
    }
}

struct ControlCase {
    std::array<int, 3> acceleration;
    PointerControl control;
};

// X knows one threshold and a fraction that applies beyond it. The first acceleration value
// becomes the threshold, and the third sets the factor: 0 gives 1, 1 gives 2 and 2 gives 4. Level
// 2, which is 6, 10, 2, thus becomes 4/1 beyond 6; its second threshold has no counterpart.
const ControlCase kControlCases[] = {
    {{0, 0, 0}, {1, 1, 0}},
    {kAccelerationLevels[0], {2, 1, 10}},
    {kAccelerationLevels[1], {2, 1, 6}},
    {kAccelerationLevels[2], {4, 1, 6}},
};

TEST(X11PointerSettings, AccelerationBeyondTheFirstThreshold) {
    for (const ControlCase& c : kControlCases) {
        EXPECT_EQ(X11PointerSettings::ControlFor(c.acceleration), c.control)
            << c.acceleration[0] << "," << c.acceleration[1] << "," << c.acceleration[2];
    }
}

// The fixture provides a server of its own, so the test does not change the acceleration of the
// desktop it runs on.
class X11PointerControl : public OnXvfb {};

TEST_F(X11PointerControl, ApplyChangesTheServersAcceleration) {
    const QByteArray name = server->Display().toLocal8Bit();
    // A connection apart from the one X11PointerSettings makes, so the values read are those the
    // server holds. Apply must therefore have got its change to the server by the time it returns.
    Display* display = XOpenDisplay(name.constData());
    ASSERT_NE(display, nullptr);
    X11PointerSettings settings(server->Display());
    // Strongest first, so each case changes what the one before left.
    for (const ControlCase& c : {kControlCases[3], kControlCases[0], kControlCases[1]}) {
        ASSERT_TRUE(settings.Apply(Values(500, 10, 3, c.acceleration)));
        PointerControl now;
        XGetPointerControl(display, &now.numerator, &now.denominator, &now.threshold);
        // The message prints the third acceleration value, which differs among the three cases and
        // so tells which one failed.
        EXPECT_EQ(now, c.control) << c.acceleration[2];
    }
    XCloseDisplay(display);
}

} // namespace
