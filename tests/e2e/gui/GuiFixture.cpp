/*
 * Drives one run of the real program on its own virtual X screen and reads the outcome from
 * screenshots, the simulator's trace and the pointer record. SetUp makes the display and the
 * session environment; then the simulator and the tray have to be ready before StartTorvik, which
 * stores the main window's geometry in `window`. Clicks given in page or window pixels are shifted
 * by that geometry to screen pixels, so a test that moves the window has to update it. The waiting
 * helpers poll until a condition holds or time runs out, and report a timeout as an empty
 * optional, a null image, false or -1.
 */
#include "GuiFixture.h"

#include "profiles/Profile.h"
#include "profiles/ProfileFile.h"

#include <QJsonDocument>
#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace torvik::test {

using namespace std::chrono_literals;

namespace {

// The tray's panel along the bottom of the screen.
constexpr int kTrayHeight = 32;

} // namespace

// QImage::copy makes a picture of its own, so the result stays valid when the screenshot is gone.
// A null screenshot gives a null area.
QImage Area(const QImage& screen, const Rect& area) {
    return screen.copy(QRect(area.x, area.y, area.width, area.height));
}

QImage SkinPicture(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(TORVIK).parent_path() / "TORVIK_Skins" / name;
    return QImage(QString::fromStdString(path.string()));
}

// Pictures of different sizes are never the same. Rebuilding each colour with qRgb makes it
// opaque, so an alpha channel that only one of the pictures has does not count as a difference.
bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y))) !=
                qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y)))) {
                return false;
            }
        }
    }
    return true;
}

// A fatal failure or a skip here keeps the test body from running, so tests can use `x` without
// checking it. The display comes first because the session needs its name.
void TorvikGui::SetUp() {
    if (!VirtualDisplay::Available()) {
        // scripts/test installs Xvfb: there a missing one is a failure, never a silent skip.
        if (qEnvironmentVariableIsSet("TORVIK_REQUIRE_XVFB")) {
            FAIL() << "Xvfb is not installed";
        }
        GTEST_SKIP() << "Xvfb is not installed";
    }
    display = std::make_unique<VirtualDisplay>(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
    // Qt warns about a runtime directory that others may enter, and StartTorvik expects no Qt
    // warnings, hence mode 0700.
    for (const char* name : {"home", "runtime", "data", "config"}) {
        ::mkdir((folder / name).c_str(), 0700);
    }
    // Home, data and configuration all point into the test's folder, so tests share no profiles or
    // single-instance state through them. QT_QPA_PLATFORM=xcb keeps Qt on this X display even on a
    // Wayland desktop. The record: paths are the files the tests read back, such as the one behind
    // PointerApplies.
    x = std::make_unique<XSession>(
        display->Name(),
        std::vector<std::string>{
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + folder / "home",
            "XDG_RUNTIME_DIR=" + folder / "runtime", "XDG_DATA_HOME=" + folder / "data",
            "XDG_CONFIG_HOME=" + folder / "config", "QT_QPA_PLATFORM=xcb",
            "DBUS_SESSION_BUS_ADDRESS=" + sessionBus, "TORVIK_DEVICE=sim:" + socket,
            "TORVIK_POINTER_SETTINGS=record:" + pointerRecord,
            "TORVIK_OPEN_ADDRESS=record:" + addressRecord,
            "TORVIK_FIRST_PAINT_FILE=" + firstPaint});
}

// The socket's path showing up is the sign that the simulator is ready. It is the same socket that
// SetUp put into TORVIK_DEVICE, so this goes before StartTorvik.
void TorvikGui::StartSimulator() {
    sim = std::make_unique<BackgroundProcess>(
        TORVIK_SIM, std::vector<std::string>{"--socket", socket, "--trace", trace, "--state",
                                             folder / "state.bin"});
    ASSERT_TRUE(WaitForPath(socket)) << "torvik-sim did not start";
}

ProcessResult TorvikGui::SimCtl(const std::string& command) {
    return RunProcess(TORVIK_SIM, {"ctl", socket, command});
}

// Qt looks for a tray only when it makes its icon. tint2 waits up to 15 s for a window manager
// to announce its desktops, so the count is set for it; it shows its panel once the tray holds
// an icon.
void TorvikGui::StartTray() {
    // The S item is tint2's system tray, here the only thing in the panel. The height has to stay
    // kTrayHeight, because TrayIcon tells the icon by it.
    const std::string config = folder / "tint2rc";
    std::ofstream(config) << "panel_items = S\n"
                             "panel_position = bottom right horizontal\n"
                             "panel_size = 200 " +
                                 std::to_string(kTrayHeight) + "\n";
    ASSERT_EQ(x->Run("/usr/bin/xprop", {"-root", "-f", "_NET_NUMBER_OF_DESKTOPS", "32c", "-set",
                                        "_NET_NUMBER_OF_DESKTOPS", "1"})
                  .exitCode,
              0);
    tray = x->Start("/usr/bin/tint2", {"-c", config});
    ASSERT_TRUE(x->WaitForTray(10s)) << "tint2 did not take the system tray";
}

// Finds the icon by its place: on the 800-pixel screen with a 32-pixel panel, a window of the
// program whose top is at 768 or lower is the icon.
std::optional<WindowGeometry> TorvikGui::TrayIcon() {
    std::optional<WindowGeometry> icon;
    WaitUntil(
        [&] {
            for (const std::string& id : x->VisibleWindows(kProgramWindows, "--classname")) {
                // The program's only window inside the panel.
                icon = x->Geometry(id);
                if (icon && icon->y >= kScreenHeight - kTrayHeight) {
                    return true;
                }
            }
            // Drops the geometry of the last window looked at, which was not the icon; otherwise a
            // timeout would return the main window, say, as the icon.
            icon.reset();
            return false;
        },
        5s);
    return icon;
}

void TorvikGui::WriteProfiles() {
    const std::string profiles = folder / "data/Velmor/TORVIK/Profiles";
    std::filesystem::create_directories(profiles);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Profile profile = CreateProfileRecord(slot, profiles);
        // One digit is enough for slots 0 to 4: slot 2 is named "Slot 2" and gets pointer speed 3.
        profile.name = u"Slot " + std::u16string(1, char16_t(u'0' + slot));
        profile.pointerSpeed = static_cast<std::uint8_t>(slot + 1);
        ASSERT_TRUE(SaveProfile(profile, profile.filePath));
    }
}

// The first-paint file is waited for before the window is looked up, and `window` is filled only
// when both have come. The size and warning checks are not fatal, so a test goes on after them
// with a usable window.
void TorvikGui::StartTorvik(const std::vector<std::string>& args,
                            const std::vector<std::string>& launcher) {
    if (launcher.empty()) {
        torvik = x->Start(TORVIK, args, torvikErrors);
    } else {
        // The launcher's own arguments come first, then the program, then its arguments: launcher
        // {"env", "A=1"} with args {"-x"} runs env with A=1, TORVIK, -x.
        std::vector<std::string> launched(launcher.begin() + 1, launcher.end());
        launched.push_back(TORVIK);
        launched.insert(launched.end(), args.begin(), args.end());
        torvik = x->Start(launcher[0], launched, torvikErrors);
    }
    ASSERT_TRUE(WaitForPath(firstPaint, 15s)) << "no first paint";
    const std::optional<WindowGeometry> shown = x->WaitForWindow(kMainWindow, 5s);
    ASSERT_TRUE(shown.has_value()) << "no window named TORVIK Software";
    window = *shown;
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    EXPECT_TRUE(QtWarnings(torvikErrors).empty()) << Tail(torvikErrors, 0);
}

// The first recorded apply shows that the first poll is over. A choice clicked before that could
// be overwritten when the poll loads the mouse's profile.
void TorvikGui::StartPolled() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";
}

// Slots count from 0 but the file names from 1: slot 0 is Default1.profile, slot 4 is
// Default5.profile.
std::string TorvikGui::ProfileFile(int slot) const {
    return folder / ("data/Velmor/TORVIK/Profiles/Default" + std::to_string(slot + 1) + ".profile");
}

void TorvikGui::ExpectSlotHoldsSavedProfile(int slot) {
    const ProcessResult image =
        RunProcess(TORVIKCTL, {"image", ProfileFile(slot), "--slot", std::to_string(slot)});
    const ProcessResult dump =
        RunProcess(TORVIK_SIM, {"ctl", socket, "dump", std::to_string(slot)});
    // Checked before the comparison, as two failed commands that both printed nothing would
    // otherwise compare equal.
    ASSERT_EQ(image.exitCode, 0) << image.err;
    EXPECT_EQ(dump.out, image.out) << "slot " << slot;
}

int TorvikGui::WaitForSelectAnswer(std::size_t from) {
    return WaitForLine(trace, from, {" get 0x60 cmd=0x04 ", "status=1"}, kApplyWait);
}

// The trace is counted before the click, so the answer to an earlier select cannot pass for this
// one: with 40 lines there already, the search starts at index 40.
void TorvikGui::Apply() {
    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kApplyButtonRect);
    ASSERT_GE(WaitForSelectAnswer(before), 0) << "no answered select in the trace:\n"
                                              << Tail(trace, before);
}

// Returns a value, so it can only use EXPECT; when the output is not valid JSON the test is marked
// failed and the caller gets an empty object.
QJsonObject TorvikGui::SavedProfile(int slot) {
    const ProcessResult shown = RunProcess(TORVIKCTL, {"show", ProfileFile(slot)});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    QJsonParseError error;
    const QJsonDocument json =
        QJsonDocument::fromJson(QByteArray::fromStdString(shown.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << shown.out;
    return json.object();
}

void TorvikGui::ClickInWindow(const Rect& control) {
    ClickOnScreen(OnScreen(window, control));
}

void TorvikGui::ClickOnPageAndWaitForChange(const Rect& control, const std::string& what) {
    // Taken before the click: a quick redraw would otherwise already be in the reference, and the
    // wait for a change would run out.
    const QImage before = Screen();
    ClickInWindow(OnPage(control));
    ASSERT_FALSE(WaitForChange(before, OnScreen(window, OnPage(control)), 5s).isNull())
        << what << " did not change";
}

void TorvikGui::ClickOnScreen(const Rect& area) {
    x->Click(area.CentreX(), area.CentreY());
}

std::optional<WindowGeometry> TorvikGui::OpenMenu(const Rect& button) {
    ClickInWindow(button);
    return x->WaitForWindow(kMenu, 5s);
}

namespace {

// The 8 pixels are the two 4-pixel margins. A menu 108 high with 4 rows has rows of 25, so row 3
// is hit at 4 + 75 + 12 = 91 below the menu's top. A wrong rowCount shifts the click onto another
// row, so it has to follow the menu's items.
QPoint MenuRowCentre(const WindowGeometry& menu, int row, int rowCount) {
    const int rowHeight = (menu.height - 8) / rowCount;
    return {menu.x + menu.width / 2, menu.y + 4 + row * rowHeight + rowHeight / 2};
}

} // namespace

void TorvikGui::ClickMenuRow(const WindowGeometry& menu, int row, int rowCount) {
    const QPoint centre = MenuRowCentre(menu, row, rowCount);
    x->Click(centre.x(), centre.y());
}

void TorvikGui::HoverMenuRow(const WindowGeometry& menu, int row, int rowCount) {
    const QPoint centre = MenuRowCentre(menu, row, rowCount);
    x->MoveTo(centre.x(), centre.y());
}

// Any menu window with another id counts as the sub-menu, so no unrelated menu of the program may
// be open. A window that vanishes before its geometry is read just leads to another try.
std::optional<WindowGeometry> TorvikGui::WaitForSubMenu(const WindowGeometry& menu,
                                                        std::chrono::milliseconds timeout) {
    std::optional<WindowGeometry> sub;
    WaitUntil(
        [&] {
            for (const std::string& id : x->VisibleWindows(kMenu)) {
                if (id != menu.id) {
                    sub = x->Geometry(id);
                    return sub.has_value();
                }
            }
            return false;
        },
        timeout);
    return sub;
}

std::optional<WindowGeometry> TorvikGui::OpenFunctionMenu(int button) {
    const Rect combo = OnPage(kFunctionButtons[button]);
    const std::optional<WindowGeometry> menu = OpenMenu(combo);
    if (menu) {
        // The menu overlaps the button's lower edge by 2 pixels: the first button, at 41 and 25
        // high, has its menu at 64 in page pixels. A wrong place fails the test but the menu is
        // still returned.
        EXPECT_EQ(menu->y, window.y + combo.y + combo.height - 2) << "not just below its button";
    }
    return menu;
}

// Compares text, not pointers, since `item` is a std::string. "Scroll up" gives row 4.
int TorvikGui::FunctionMenuRow(const std::string& item) {
    const auto* row = std::find(std::begin(kFunctionMenu), std::end(kFunctionMenu), item);
    return row == std::end(kFunctionMenu) ? -1 : static_cast<int>(row - std::begin(kFunctionMenu));
}

// Lists all the program's windows by class and then asks each for its title, because a search by
// title would miss the pop-ups. The newline is the one xdotool prints after the name.
std::vector<std::string> TorvikGui::VisiblePopups() const {
    std::vector<std::string> popups;
    for (const std::string& id : x->VisibleWindows(kProgramWindows, "--classname")) {
        // getwindowname reads _NET_WM_NAME first.
        if (x->Xdotool({"getwindowname", id}).out == std::string(kPopupTitle) + "\n") {
            popups.push_back(id);
        }
    }
    return popups;
}

std::optional<WindowGeometry> TorvikGui::WaitForPopup(std::chrono::milliseconds timeout) {
    std::vector<std::string> popups;
    // The condition also keeps the list it found, so the pop-up measured below is from the same
    // look that ended the wait.
    if (!WaitUntil([&] { return !(popups = VisiblePopups()).empty(); }, timeout)) {
        return std::nullopt;
    }
    return x->Geometry(popups.front());
}

bool TorvikGui::WaitUntilPopupsGone(std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return VisiblePopups().empty(); }, timeout);
}

// Each call overwrites the same file, but the QImage is read into memory at once, so earlier
// pictures stay as they were.
QImage TorvikGui::Screen() {
    const std::string path = folder / "screen.png";
    return x->Screenshot(path) ? QImage(QString::fromStdString(path)) : QImage();
}

// The name comes from the running test, so a second screenshot in one test needs its own suffix,
// such as "-before", or it replaces the first.
QImage TorvikGui::SaveScreenshot(const std::string& suffix) {
    std::filesystem::create_directories(TORVIK_E2E_SCREENSHOTS);
    const std::string path = std::string(TORVIK_E2E_SCREENSHOTS) + "/" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() +
                             suffix + ".png";
    // Taken into the test's own folder first: another run of the same test may be writing the
    // shared file at the same moment.
    const std::string own = folder / "screenshot.png";
    EXPECT_TRUE(x->Screenshot(own)) << own;
    std::error_code error;
    std::filesystem::copy_file(own, path, std::filesystem::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << path << ": " << error.message();
    return QImage(QString::fromStdString(own));
}

// Cuts both pictures at the present `window` position, so the window must not have moved between
// them.
bool TorvikGui::Changed(const QImage& before, const QImage& after, const Rect& control) const {
    const Rect area = OnScreen(window, control);
    return !SamePixels(Area(before, area), Area(after, area));
}

QImage TorvikGui::WaitForScreen(const Rect& area,
                                const std::function<bool(const QImage& shown)>& condition,
                                std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Looks at least once, even with a zero timeout. A failed screenshot is passed over rather
    // than given to the condition, where its null area would look like a change.
    do {
        QImage screen = Screen();
        if (!screen.isNull() && condition(Area(screen, area))) {
            return screen;
        }
        std::this_thread::sleep_for(kPollStep);
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

QImage TorvikGui::WaitForChange(const QImage& reference, const Rect& area,
                                std::chrono::milliseconds timeout) {
    const QImage old = Area(reference, area);
    return WaitForScreen(
        area, [&](const QImage& shown) { return !SamePixels(shown, old); }, timeout);
}

// The list grows over the whole run, so the counts given to WaitForPointerApplies are totals since
// the program started: after the first poll, the next switch is waited for with 2.
std::vector<std::string> TorvikGui::PointerApplies() {
    std::vector<std::string> applies;
    for (const std::string& line : ReadLines(pointerRecord)) {
        if (line.rfind("apply", 0) == 0) {
            applies.push_back(line);
        }
    }
    return applies;
}

bool TorvikGui::WaitForPointerApplies(std::size_t count, std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return PointerApplies().size() >= count; }, timeout);
}

} // namespace torvik::test
