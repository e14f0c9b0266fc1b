// The mouse settings page and the support page's links in the real torvik, clicked as a user
// would; what counts is what Apply saves and writes into the mouse.
#include "GuiFixture.h"
#include "profiles/Profile.h"
#include "profiles/ProfileFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// Page pixels. The report-rate boxes: 125, 250, 500 and 1000 Hz.
constexpr Rect kReportRates[] = {
    {47, 305, 62, 22}, {126, 305, 64, 22}, {205, 305, 64, 22}, {276, 305, 69, 22}};
constexpr Rect kCheckUpdates{504, 122, 141, 25};

// Pop-up pixels. The two kinds are told apart by their width.
constexpr int kAssignKeyWidth = 397;
constexpr Rect kAssignKeyOk{274, 131, 54, 25};
constexpr Rect kAssignKeyField{132, 99, 63, 16};
constexpr int kLeftClickWarningWidth = 375;
constexpr Rect kLeftClickWarningOk{317, 150, 56, 24};

constexpr int kVirtualKeyB = 0x42;
constexpr std::chrono::seconds kWindowWait{5};

// A button's function and parameter as a profile file holds them.
using Binding = std::pair<int, int>;
const std::vector<Binding> kDefaultBindings{
    {ButtonFunction::LeftClick, 0},   {ButtonFunction::RightClick, 0},
    {ButtonFunction::ScrollClick, 0}, {ButtonFunction::Forward, 0},
    {ButtonFunction::Back, 0},        {ButtonFunction::DpiRoll, 0}};

class TorvikMousePage : public TorvikGui {
protected:
    // Chooses an item of a function button's menu (top level) and waits for the menu to close.
    void ChooseFunction(int button, const std::string& item) {
        const std::optional<WindowGeometry> menu = OpenFunctionMenu(button);
        ASSERT_TRUE(menu.has_value()) << "button " << button + 1 << " opened no menu";
        const int row = FunctionMenuRow(item);
        ASSERT_GE(row, 0) << item;
        ClickMenuRow(*menu, row, static_cast<int>(std::size(kFunctionMenu)));
        ASSERT_TRUE(x->WaitUntilGone(kMenu, 3s)) << "the menu stayed open";
    }

    // Chooses an item that opens a pop-up and waits for that pop-up, known by its width.
    void ChooseFunctionOpeningPopup(int button, const std::string& item, int popupWidth,
                                    WindowGeometry& popup) {
        ASSERT_NO_FATAL_FAILURE(ChooseFunction(button, item));
        const std::optional<WindowGeometry> shown = WaitForPopup(kWindowWait);
        ASSERT_TRUE(shown.has_value()) << "\"" << item << "\" opened no pop-up";
        ASSERT_EQ(shown->width, popupWidth) << "\"" << item << "\" opened another pop-up";
        popup = *shown;
    }

    // Clicks a button of the pop-up that ends it.
    void ClosePopup(const WindowGeometry& popup, const Rect& button) {
        ClickOnScreen(OnScreen(popup, button));
        ASSERT_TRUE(WaitUntilPopupsGone(3s)) << "the pop-up stayed open";
    }

    // Presses a key while the key capture is open and waits until the capture shows it, so that
    // OK comes after the key. The capture opens as drawn, with an empty key field; only once it
    // is painted does a change in the field mean a key.
    void PressKeyForCapture(const WindowGeometry& capture, const std::string& key) {
        const QImage picture = SkinPicture("AssignKey_Normal.bmp");
        ASSERT_FALSE(picture.isNull());
        const Rect whole = OnScreen(capture, {0, 0, capture.width, capture.height});
        ASSERT_FALSE(
            WaitForScreen(
                whole, [&](const QImage& shown) { return SamePixels(shown, picture); }, kWindowWait)
                .isNull())
            << "the key capture does not look like its picture";
        // Sent wherever the focus is: the capture listens on the whole desktop.
        x->Xdotool({"key", key});
        const QImage emptyField = Area(picture, kAssignKeyField);
        ASSERT_FALSE(WaitForScreen(
                         OnScreen(capture, kAssignKeyField),
                         [&](const QImage& shown) { return !SamePixels(shown, emptyField); },
                         kWindowWait)
                         .isNull())
            << "the key capture shows no key";
    }

    // The six real buttons' bindings, in button order.
    static std::vector<Binding> Bindings(const QJsonObject& profile) {
        std::vector<Binding> bindings;
        for (const QJsonValue& value : profile["buttons"].toArray()) {
            const QJsonObject binding = value.toObject();
            if (binding["index"].toInt() < kMouseButtonCount) {
                bindings.emplace_back(binding["function"].toInt(), binding["param"].toInt());
            }
        }
        return bindings;
    }
};

TEST_F(TorvikMousePage, KeyAndScrollFunctionsAndReportRateReachTheProfileAndTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const QImage before = SaveScreenshot("-before");

    WindowGeometry capture;
    ASSERT_NO_FATAL_FAILURE(
        ChooseFunctionOpeningPopup(2, "Single key assign...", kAssignKeyWidth, capture));
    ASSERT_NO_FATAL_FAILURE(PressKeyForCapture(capture, "b"));
    ASSERT_NO_FATAL_FAILURE(ClosePopup(capture, kAssignKeyOk));

    ASSERT_NO_FATAL_FAILURE(ChooseFunction(3, "Scroll up"));
    ClickInWindow(OnPage(kReportRates[2]));
    // 1000 Hz unchecks as 500 Hz checks; the pointer resting on the 500 box changes only that one.
    ASSERT_FALSE(WaitForChange(before, OnScreen(window, OnPage(kReportRates[3])), 3s).isNull())
        << "the 1000 Hz box stayed checked";
    const QImage after = SaveScreenshot();
    for (int i = 0; i < kMouseButtonCount; ++i) {
        EXPECT_EQ(Changed(before, after, OnPage(kFunctionButtons[i])), i == 2 || i == 3)
            << "button " << i + 1;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Changed(before, after, OnPage(kReportRates[i])), i >= 2) << "rate box " << i;
    }

    ASSERT_NO_FATAL_FAILURE(Apply());
    ExpectSlotHoldsSavedProfile(0);
    const QJsonObject saved = SavedProfile(0);
    EXPECT_EQ(saved["reportInterval"].toInt(), 2) << "500 Hz";
    std::vector<Binding> expected = kDefaultBindings;
    expected[2] = {ButtonFunction::SingleKey, kVirtualKeyB};
    expected[3] = {ButtonFunction::ScrollUp, 0};
    EXPECT_EQ(Bindings(saved), expected);
}

TEST_F(TorvikMousePage, TheOnlyLeftClickStaysAfterItsWarning) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const QImage before = SaveScreenshot("-before");

    WindowGeometry warning;
    ASSERT_NO_FATAL_FAILURE(
        ChooseFunctionOpeningPopup(0, "Scroll up", kLeftClickWarningWidth, warning));
    ASSERT_NO_FATAL_FAILURE(ClosePopup(warning, kLeftClickWarningOk));

    ASSERT_NO_FATAL_FAILURE(Apply());
    const QImage after = SaveScreenshot();
    EXPECT_FALSE(Changed(before, after, OnPage(kFunctionButtons[0]))) << "button 1 looks changed";
    EXPECT_EQ(Bindings(SavedProfile(0)), kDefaultBindings);
    ExpectSlotHoldsSavedProfile(0);
}

// Runs the program in a mount namespace of its own where the data folder is a 64 KiB tmpfs,
// holding the profile files written before and filled up to the last byte; once the program
// ended (SIGTERM is passed on to it), the profile folder is copied out to $3.
constexpr const char* kOnFullDisk = R"(data="$1"; seed="$2"; out="$3"; shift 3
mkdir -p "$seed" && cp -r "$data"/. "$seed"/ && mount -t tmpfs -o size=64k tmpfs "$data" &&
cp -r "$seed"/. "$data"/ || exit 97
dd if=/dev/zero of="$data/filler" bs=1k 2>/dev/null
"$@" & program=$!
trap 'kill -TERM $program' TERM
wait $program; wait $program
cp -r "$data/Velmor/TORVIK/Profiles" "$out")";
constexpr const char* kUnshare = "/usr/bin/unshare";

TEST_F(TorvikMousePage, OnAFullDiskApplyTellsTheUnsavedFilesAndTheMouseStillGetsTheProfile) {
    // A user namespace lets the test mount a tmpfs without being root.
    if (const ProcessResult probe = RunProcess(kUnshare, {"-rm", "true"}); probe.exitCode != 0) {
        GTEST_SKIP() << "no user and mount namespaces here: " << probe.err;
    }
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    std::vector<std::vector<std::uint8_t>> oldFiles;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        oldFiles.push_back(ReadBytes(ProfileFile(slot)));
    }
    const std::string copiedOut = folder / "profiles-after";
    ASSERT_NO_FATAL_FAILURE(
        StartTorvik({}, {kUnshare, "-rm", "/bin/sh", "-c", kOnFullDisk, "full-disk",
                         folder / "data", folder / "seed", copiedOut}));
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";

    const QImage before = SaveScreenshot("-before");
    ClickInWindow(OnPage(kReportRates[0]));
    ASSERT_FALSE(WaitForChange(before, OnScreen(window, OnPage(kReportRates[3])), 3s).isNull())
        << "the 1000 Hz box stayed checked";
    ASSERT_NO_FATAL_FAILURE(Apply());
    // The profile files' message, then the macros': each a box of its own, the next shown as the
    // one before closes.
    std::vector<std::string> closed;
    for (const char* message : {"profiles", "macros"}) {
        std::string box;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const std::string& id : x->VisibleWindows(kMessageBox)) {
                    if (std::find(closed.begin(), closed.end(), id) == closed.end()) {
                        box = id;
                        return true;
                    }
                }
                return false;
            },
            10s))
            << "no message about the " << message;
        SaveScreenshot(std::string("-") + message);
        x->Key(box, "Return");
        closed.push_back(box);
    }
    ASSERT_TRUE(x->WaitUntilGone(kMessageBox, 3s)) << "a third message";

    // The mouse runs the profile as it was applied.
    Profile applied = CreateProfileRecord(0, folder / "applied");
    applied.name = u"Slot 0";
    applied.pointerSpeed = 1;
    applied.reportInterval = 8; // 125 Hz
    ASSERT_TRUE(SaveProfile(applied, applied.filePath));
    const ProcessResult image = RunProcess(TORVIKCTL, {"image", applied.filePath});
    const ProcessResult dump = RunProcess(TORVIK_SIM, {"ctl", socket, "dump", "0"});
    ASSERT_EQ(image.exitCode, 0) << image.err;
    EXPECT_EQ(dump.out, image.out) << "slot 0";

    EXPECT_EQ(torvik->Stop(SIGTERM, 15s), 0) << Tail(torvikErrors, 0);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(ReadBytes(copiedOut + "/Default" + std::to_string(slot + 1) + ".profile"),
                  oldFiles[slot])
            << "profile " << slot + 1 << "'s file is whole and as it was";
    }
}

TEST_F(TorvikGui, CheckUpdatesOpensTheMainSite) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kSupportTab);
    ClickInWindow(OnPage(kCheckUpdates));

    // The site's host is a build setting; its path is the root.
    std::string site = TORVIK_MAIN_SITE;
    while (!site.empty() && site.back() == '/') {
        site.pop_back();
    }
    const std::string expected = site + "/";
    ASSERT_GE(WaitForLine(addressRecord, 0, {expected}, 5s), 0) << "addresses recorded:\n"
                                                                << Tail(addressRecord, 0);
    EXPECT_EQ(ReadLines(addressRecord), std::vector<std::string>{expected});
    SaveScreenshot();
}

} // namespace
