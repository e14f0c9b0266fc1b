#pragma once

// The fixture of the GUI tests: the real torvik on its own Xvfb, talking to torvik-sim, clicked
// with xdotool as a user would, and the helpers that read what it left behind.
#include "../TorvikFiles.h"
#include "../Watching.h"
#include "VirtualDisplay.h"
#include "XSession.h"
#include "app/MainWindowLayout.h"
#include "profiles/Profile.h"

#include <QImage>
#include <QJsonObject>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

inline constexpr const char* kMainWindow = "^TORVIK Software$";
inline constexpr const char* kMessageBox = "^VELMOR$";
// Every menu window of the program has this name: the tray's, the function buttons' and their
// sub-menus.
inline constexpr const char* kMenu = "^menu$";
// The program's windows have this class name (xdotool search --classname).
inline constexpr const char* kProgramWindows = "^torvik$";
// The pictured pop-ups set no title: Qt gives their windows the application's name, but only in
// _NET_WM_NAME; their WM_NAME, which xdotool's search reads, is empty.
inline constexpr const char* kPopupTitle = "TORVIK Config";
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;

// A control's rectangle, in the pixels of the window (or page) it belongs to unless said otherwise.
struct Rect {
    int x, y, width, height;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};
constexpr Rect InWindow(const PlacedControl& control) {
    return {control.rect.x(), control.rect.y(), control.rect.width(), control.rect.height()};
}
inline constexpr Rect kApplyButtonRect = InWindow(kApplyButton);
inline constexpr Rect kCancelButtonRect = InWindow(kCancelButton);
inline constexpr Rect kProfileButtonRects[] = {
    InWindow(kProfileButtons[0]), InWindow(kProfileButtons[1]), InWindow(kProfileButtons[2]),
    InWindow(kProfileButtons[3]), InWindow(kProfileButtons[4])};
inline constexpr Rect kMouseTab = InWindow(kPageButtons[0]);
inline constexpr Rect kSensorTab = InWindow(kPageButtons[1]);
inline constexpr Rect kLightingTab = InWindow(kPageButtons[2]);
inline constexpr Rect kMacroTab = InWindow(kPageButtons[3]);
inline constexpr Rect kSupportTab = InWindow(kPageButtons[4]);

// The mouse page's function buttons, in page pixels, and the items of their menus, top to bottom.
inline constexpr Rect kFunctionButtons[kMouseButtonCount] = {
    {57, 41, 182, 25},  {57, 74, 182, 25},  {57, 107, 182, 25},
    {57, 139, 182, 25}, {57, 171, 182, 25}, {57, 203, 182, 25}};
inline constexpr const char* kFunctionMenu[] = {
    "Default Commands",     "Profile switch up",   "Profile switch down",
    "Profile switch roll",  "Scroll up",           "Scroll down",
    "Single key assign...", "Assign record macro", "Disable Button"};

// A control of the shown page in window pixels.
constexpr Rect OnPage(const Rect& control) {
    return {control.x + kPageArea.x(), control.y + kPageArea.y(), control.width, control.height};
}
// A control of a top-level window in screen pixels.
constexpr Rect OnScreen(const WindowGeometry& window, const Rect& control) {
    return {window.x + control.x, window.y + control.y, control.width, control.height};
}

// The poll runs every 2 s; a little slack for a loaded machine.
inline constexpr std::chrono::milliseconds kPollWait{3500};
// An Apply: ten pages of at least 60 ms each and 1.5 s for the select, plus the firmware check.
inline constexpr std::chrono::seconds kApplyWait{10};

// A part of a picture; area in the picture's pixels.
QImage Area(const QImage& picture, const Rect& area);
// One of the skin pictures beside the program, by file name.
QImage SkinPicture(const std::string& name);
// The same colours pixel for pixel, whatever the formats the pictures were read in.
bool SamePixels(const QImage& a, const QImage& b);

class TorvikGui : public testing::Test, protected TorvikFiles {
protected:
    void SetUp() override;

    void StartSimulator();
    ProcessResult SimCtl(const std::string& command);
    // An XEmbed tray host along the bottom of the screen, ready before torvik makes its icon.
    void StartTray();
    // The program's icon in that tray, once it shows there.
    std::optional<WindowGeometry> TrayIcon();
    // Five profiles told apart by name and pointer speed (1 .. 5), so the desktop settings the
    // program applies show which profile it switched to.
    void WriteProfiles();
    // The program, with its arguments (by default on the simulator, through TORVIK_DEVICE); when a
    // launcher is given, started by it: the launcher's program and arguments, then the program's.
    void StartTorvik(const std::vector<std::string>& args = {},
                     const std::vector<std::string>& launcher = {});
    // The simulator and the program, once the first poll has loaded the mouse's profile into the
    // mouse page: choices made afterwards stay until Apply.
    void StartPolled();

    // The profile file the program keeps for a slot (0..4).
    std::string ProfileFile(int slot) const;
    // The mouse's slot holds exactly the image of the profile file saved for it.
    void ExpectSlotHoldsSavedProfile(int slot);
    // The trace index of the mouse's answer to the select that ends an Apply, looked for from
    // line `from` on; -1 when none came in time.
    int WaitForSelectAnswer(std::size_t from);
    // Clicks Apply and waits for the answered select that ends it.
    void Apply();
    // The profile file of a slot as torvikctl shows it.
    QJsonObject SavedProfile(int slot);

    void ClickInWindow(const Rect& control);
    // Clicks a control of the shown page and waits until it looks different.
    void ClickOnPageAndWaitForChange(const Rect& control, const std::string& what);
    void ClickOnScreen(const Rect& area);
    // Clicks a drop-down button of the window and waits for its menu.
    std::optional<WindowGeometry> OpenMenu(const Rect& button);
    // Rows of equal height lie between 4-pixel margins at the top and bottom of a menu.
    void ClickMenuRow(const WindowGeometry& menu, int row, int rowCount);
    // Rests the pointer on a row; a row with a sub-menu opens it.
    void HoverMenuRow(const WindowGeometry& menu, int row, int rowCount);
    // A menu window other than `menu` (its sub-menu) once one shows within the timeout.
    std::optional<WindowGeometry> WaitForSubMenu(const WindowGeometry& menu,
                                                 std::chrono::milliseconds timeout);
    // Opens the menu of a mouse page function button (0..5) and checks it drops just below it.
    std::optional<WindowGeometry> OpenFunctionMenu(int button);
    // The row of an item of the function buttons' menu; -1 for an unknown one.
    static int FunctionMenuRow(const std::string& item);
    // The program's pictured pop-ups on the screen now (see kPopupTitle).
    std::vector<std::string> VisiblePopups() const;
    // The first pop-up to show up within the timeout.
    std::optional<WindowGeometry> WaitForPopup(std::chrono::milliseconds timeout);
    bool WaitUntilPopupsGone(std::chrono::milliseconds timeout);

    // The screen now; a null image when it could not be taken.
    QImage Screen();
    // The screen now, saved under the test's name; the picture is returned for pixel checks.
    QImage SaveScreenshot(const std::string& suffix = "");
    // Whether a control of the window looks different in two screenshots.
    bool Changed(const QImage& before, const QImage& after, const Rect& control) const;
    // Screenshots until the screen area satisfies the condition; the last screenshot, or a null
    // image when none did in time.
    QImage WaitForScreen(const Rect& area,
                         const std::function<bool(const QImage& shown)>& condition,
                         std::chrono::milliseconds timeout);
    // Screenshots until the screen area no longer looks as in `reference`.
    QImage WaitForChange(const QImage& reference, const Rect& area,
                         std::chrono::milliseconds timeout);

    // The lines the pointer-settings recorder wrote for each applied profile.
    std::vector<std::string> PointerApplies();
    bool WaitForPointerApplies(std::size_t count, std::chrono::milliseconds timeout);

    // The programs' session bus, set before SetUp: by default none, so Qt puts its icon into the
    // XEmbed tray.
    std::string sessionBus = "unix:path=" + folder / "no-bus";
    const std::string addressRecord = folder / "addresses.txt";
    const std::string macroList = folder / "data/Velmor/TORVIK/Macros/macroList.dat";
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<XSession> x;
    std::unique_ptr<BackgroundProcess> sim;
    std::unique_ptr<BackgroundProcess> tray;
    std::unique_ptr<BackgroundProcess> torvik;
    WindowGeometry window;
};

} // namespace torvik::test
