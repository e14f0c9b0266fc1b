#include "TestFiles.h"
#include "XvfbFixture.h"
#include "platform/services/GsettingsPointerSettings.h"
#include "platform/services/PointerSettingsBackend.h"
#include "platform/services/RecordPointerSettings.h"
#include "platform/services/X11PointerSettings.h"

#include <QFile>
#include <gtest/gtest.h>

// Xlib's macros clash with Qt's names, so its headers come last.
#include <X11/Xlib.h>

using namespace torvik;
using namespace torvik::test;

namespace {

QStringList Lines(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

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
    RecordPointerSettings record(QString::fromStdString(folder / "missing/pointer.log"));
    EXPECT_FALSE(record.Apply(Values(800, 10, 2, {0, 0, 0})));
    EXPECT_FALSE(record.SetFullWindowDragging(true));
}

struct ChoiceCase {
    const char* name;
    const char* setting; // "record:" is followed by the test's file
    bool recorded;
};

class PointerSettingsChoice : public testing::TestWithParam<ChoiceCase> {
protected:
    void TearDown() override { qunsetenv("TORVIK_POINTER_SETTINGS"); }
};

TEST_P(PointerSettingsChoice, FollowsTheEnvironment) {
    TempFolder folder;
    const std::string log = folder / "pointer.log";
    std::string setting = GetParam().setting;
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

INSTANTIATE_TEST_SUITE_P(Settings, PointerSettingsChoice,
                         testing::Values(ChoiceCase{"Record", "record:", true},
                                         ChoiceCase{"None", "none", false},
                                         ChoiceCase{"UnknownCountsAsNone", "recorder", false}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             return info.param.name;
                         });

TEST(DesktopPointerSpeed, MapsTheWindowsSpeedOntoMinusOneToOne) {
    const std::pair<int, double> cases[] = {{1, -0.9}, {2, -0.8}, {10, 0.0}, {15, 0.5},
                                            {20, 1.0}, {0, -1.0}, {40, 1.0}};
    for (const auto& [speed, desktop] : cases) {
        EXPECT_DOUBLE_EQ(DesktopPointerSpeed(speed), desktop) << speed;
    }
}

TEST(GsettingsPointerSettings, SetsDoubleClickSpeedAndProfile) {
    const QString schema = "org.gnome.desktop.peripherals.mouse";
    EXPECT_EQ(GsettingsPointerSettings::Commands(Values(600, 4, 3, kAccelerationLevels[2])),
              (std::vector<QStringList>{{"set", schema, "double-click", "600"},
                                        {"set", schema, "speed", "-0.60"},
                                        {"set", schema, "accel-profile", "'adaptive'"}}));
    EXPECT_EQ(GsettingsPointerSettings::Commands(Values(1400, 20, std::nullopt, {0, 0, 0})),
              (std::vector<QStringList>{{"set", schema, "double-click", "1400"},
                                        {"set", schema, "speed", "1.00"},
                                        {"set", schema, "accel-profile", "'flat'"}}));
}

struct ControlCase {
    std::array<int, 3> acceleration;
    PointerControl control;
};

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

class X11PointerControl : public OnXvfb {};

TEST_F(X11PointerControl, ApplyChangesTheServersAcceleration) {
    const QByteArray name = server->Display().toLocal8Bit();
    Display* display = XOpenDisplay(name.constData());
    ASSERT_NE(display, nullptr);
    X11PointerSettings settings(server->Display());
    // Strongest first, so each case changes what the one before left.
    for (const ControlCase& c : {kControlCases[3], kControlCases[0], kControlCases[1]}) {
        ASSERT_TRUE(settings.Apply(Values(500, 10, 3, c.acceleration)));
        PointerControl now;
        XGetPointerControl(display, &now.numerator, &now.denominator, &now.threshold);
        EXPECT_EQ(now, c.control) << c.acceleration[2];
    }
    XCloseDisplay(display);
}

} // namespace
