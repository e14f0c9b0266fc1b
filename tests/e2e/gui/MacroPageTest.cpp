// The macro page in the real torvik: macros recorded from keys typed anywhere on the desktop and
// bound to a mouse button; what counts is what Apply saves and writes into the mouse.
#include "GuiFixture.h"
#include "macros/MacroSet.h"
#include "profiles/Profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <tuple>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// Page pixels.
constexpr Rect kEventEditor{282, 75, 200, 199};
constexpr Rect kNewMacro{39, 285, 83, 26};
// "Start Record", and "Stop Record" in its place while recording.
constexpr Rect kRecordButton{542, 127, 86, 25};
// Where the page's pictures keep "Stop Record".
constexpr Rect kStopRecordPictures{542, 165, 86, 25};

// The editor's rows: 18 pixels high from 5 pixels below its top, painted from 4 pixels in up to
// the scroll bar (24 pixels at the right edge).
constexpr int kEventRowTop = 5;
constexpr int kEventRowHeight = 18;
constexpr int kEventRowLeft = 4;
constexpr int kEditorScrollBarWidth = 24;
constexpr int kEditorMenuWidth = 170; // the least; the texts may need more
constexpr int kEditorMenuItems = 6;

constexpr int kMacroButton = 4; // button 5
constexpr int kFirstMacroId = 16;
constexpr std::chrono::seconds kWindowWait{5};

// Kind, virtual key and state of a recorded key event.
using KeyEvent = std::tuple<int, int, int>;
constexpr int kKey = int(EventKind::Key);
constexpr int kDown = int(EventState::Press);
constexpr int kUp = int(EventState::Release);

// An xdotool key action and what the recording makes of it.
struct KeyAction {
    const char* action;
    const char* key;
    KeyEvent recorded;
};

// The row of event `index` in page pixels.
constexpr Rect EventRow(int index) {
    return {kEventEditor.x + kEventRowLeft, kEventEditor.y + kEventRowTop + index * kEventRowHeight,
            kEventEditor.width - kEventRowLeft - kEditorScrollBarWidth, kEventRowHeight};
}

class TorvikMacroPage : public TorvikGui {
protected:
    // Makes a macro on the macro page: "New Macro", the name typed into the entry, Enter.
    void NewMacro(const std::string& name) {
        ClickInWindow(kMacroTab);
        ClickInWindow(OnPage(kNewMacro));
        // "type" takes every argument after it as text: Enter goes in a call of its own.
        x->Xdotool({"windowfocus", "--sync", window.id, "type", name});
        x->Xdotool({"key", "Return"});
    }

    // Waits until the record button shows "Stop Record" (stop) or "Start Record", whether the
    // pointer rests on it or not.
    void WaitForRecordButton(bool stop) {
        const Rect pictureArea = stop ? kStopRecordPictures : kRecordButton;
        const QImage normal = Area(SkinPicture("MacroSetting_Normal.bmp"), pictureArea);
        const QImage over = Area(SkinPicture("MacroSetting_Over.bmp"), pictureArea);
        ASSERT_FALSE(normal.isNull());
        ASSERT_FALSE(over.isNull());
        const QImage shown = WaitForScreen(
            OnScreen(window, OnPage(kRecordButton)),
            [&](const QImage& button) {
                return SamePixels(button, normal) || SamePixels(button, over);
            },
            kWindowWait);
        ASSERT_FALSE(shown.isNull()) << (stop ? "no \"Stop Record\"" : "no \"Start Record\"");
    }

    // Starts recording into the current macro; emptyEditor: the screen with its editor empty.
    void StartRecording(QImage& emptyEditor) {
        ClickInWindow(OnPage(kRecordButton));
        // The button changes in the same step that hooks the keyboard.
        ASSERT_NO_FATAL_FAILURE(WaitForRecordButton(true));
        emptyEditor = Screen();
        ASSERT_FALSE(emptyEditor.isNull());
    }

    void StopRecording() {
        ClickInWindow(OnPage(kRecordButton));
        ASSERT_NO_FATAL_FAILURE(WaitForRecordButton(false));
    }

    // Sends the key actions one by one, each once the previous one shows as a row of the editor,
    // so the recorded delays cover whole screen polls.
    void RecordKeys(const std::vector<KeyAction>& actions, const QImage& emptyEditor) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            x->Xdotool({actions[i].action, actions[i].key});
            const Rect row = OnScreen(window, OnPage(EventRow(static_cast<int>(i))));
            ASSERT_FALSE(WaitForChange(emptyEditor, row, kWindowWait).isNull())
                << actions[i].action << " " << actions[i].key << " shows no row " << i + 1;
        }
    }

    static std::vector<KeyEvent> Recorded(const std::vector<KeyAction>& actions) {
        std::vector<KeyEvent> events;
        for (const KeyAction& action : actions) {
            events.push_back(action.recorded);
        }
        return events;
    }

    // The macro folder as the program saved it.
    MacroSet SavedMacros() const {
        MacroSet macros;
        macros.SetFolder(folder / "data/Velmor/TORVIK/Macros");
        macros.LoadMacros();
        return macros;
    }
};

const std::vector<KeyAction> kTypedAb{{"keydown", "a", {kKey, 0x41, kDown}},
                                      {"keyup", "a", {kKey, 0x41, kUp}},
                                      {"keydown", "b", {kKey, 0x42, kDown}},
                                      {"keyup", "b", {kKey, 0x42, kUp}}};

TEST_F(TorvikMacroPage, RecordedMacroBoundToButtonFiveReachesTheProfileAndTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    ASSERT_NO_FATAL_FAILURE(NewMacro("Fire"));
    QImage empty;
    ASSERT_NO_FATAL_FAILURE(StartRecording(empty));
    ASSERT_NO_FATAL_FAILURE(RecordKeys(kTypedAb, empty));
    ASSERT_NO_FATAL_FAILURE(StopRecording());
    SaveScreenshot("-recorded");

    // The context menu opens with its top left corner at the pointer.
    const Rect editor = OnScreen(window, OnPage(kEventEditor));
    const int menuX = editor.x + 100;
    const int menuY = editor.y + 120;
    x->Click(menuX, menuY, 3);
    const std::optional<WindowGeometry> menu = x->WaitForWindow(kMenu, kWindowWait);
    ASSERT_TRUE(menu.has_value()) << "a right click in the editor opens no menu";
    EXPECT_EQ(menu->x, menuX);
    EXPECT_EQ(menu->y, menuY);
    EXPECT_GE(menu->width, kEditorMenuWidth) << "at least its set width, wider for its texts";
    const int editorMenuHeight = menu->height;
    SaveScreenshot("-menu");
    // A press beside the menu closes it.
    x->Click(editor.x + 30, editor.y + 180);
    ASSERT_TRUE(x->WaitUntilGone(kMenu, 3s)) << "the context menu stayed open";

    ClickInWindow(kMouseTab);
    const std::optional<WindowGeometry> functions = OpenFunctionMenu(kMacroButton);
    ASSERT_TRUE(functions.has_value()) << "button 5 opened no menu";
    const int itemCount = static_cast<int>(std::size(kFunctionMenu));
    // Both menus draw their rows in the same font: six rows as high as nine of these.
    EXPECT_EQ((editorMenuHeight - 8) * itemCount, (functions->height - 8) * kEditorMenuItems)
        << "editor menu " << editorMenuHeight << " px, function menu " << functions->height
        << " px";
    const int macroRow = FunctionMenuRow("Assign record macro");
    HoverMenuRow(*functions, macroRow, itemCount);
    const std::optional<WindowGeometry> macros = WaitForSubMenu(*functions, kWindowWait);
    ASSERT_TRUE(macros.has_value()) << "\"Assign record macro\" opened no sub-menu";
    // Beside the menu, its row level with the item, overlapping both by 5 pixels; one row.
    const int rowHeight = (functions->height - 8) / itemCount;
    EXPECT_EQ(macros->x, functions->x + functions->width - 5);
    EXPECT_EQ(macros->y, functions->y + 4 + macroRow * rowHeight - 5);
    EXPECT_EQ(macros->height, 8 + rowHeight) << "one macro, one row";
    SaveScreenshot("-submenu");
    ClickMenuRow(*macros, 0, 1);
    ASSERT_TRUE(x->WaitUntilGone(kMenu, 3s)) << "the menus stayed open";

    ASSERT_NO_FATAL_FAILURE(Apply());
    SaveScreenshot();
    ExpectSlotHoldsSavedProfile(0);
    const QJsonObject saved = SavedProfile(0);
    bool bound = false;
    for (const QJsonValue& value : saved["buttons"].toArray()) {
        const QJsonObject binding = value.toObject();
        if (binding["index"].toInt() == kMacroButton) {
            bound = true;
            EXPECT_EQ(binding["function"].toInt(), ButtonFunction::Macro);
            EXPECT_EQ(binding["param"].toInt(), kFirstMacroId);
        }
    }
    EXPECT_TRUE(bound) << "no binding of button 5";

    // One macro copy per binding, at the binding's index: only button 5's holds one.
    const QJsonArray copies = saved["macros"].toArray();
    ASSERT_EQ(copies.size(), kBindingCount) << QJsonDocument(saved).toJson().toStdString();
    for (int i = 0; i < kBindingCount; ++i) {
        if (i != kMacroButton) {
            EXPECT_EQ(copies[i].toObject()["id"].toInt(), 0) << "copy " << i;
            EXPECT_TRUE(copies[i].toObject()["events"].toArray().isEmpty()) << "copy " << i;
        }
    }
    const QJsonObject copy = copies[kMacroButton].toObject();
    EXPECT_EQ(copy["id"].toInt(), kFirstMacroId);
    EXPECT_EQ(copy["name"].toString(), "Fire");
    std::vector<KeyEvent> events;
    for (const QJsonValue& value : copy["events"].toArray()) {
        const QJsonObject event = value.toObject();
        events.emplace_back(event["kind"].toInt(), event["code"].toInt(), event["state"].toInt());
        EXPECT_GT(event["delay"].toInt(), 0) << "event " << events.size();
    }
    EXPECT_EQ(events, Recorded(kTypedAb));
}

TEST_F(TorvikMacroPage, KeysTypedIntoAnotherProgramAreRecorded) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    // Another X client that takes the keys, in the screen's bottom right corner, clear of the
    // program's window; it prints every key it gets.
    const std::string otherOutput = folder / "xev.txt";
    const std::unique_ptr<BackgroundProcess> other = x->Start(
        "/bin/sh", {"-c", "exec /usr/bin/xev -name other -geometry 200x80-0-0 >" + otherOutput});
    const std::optional<WindowGeometry> otherWindow = x->WaitForWindow("^other$", kWindowWait);
    ASSERT_TRUE(otherWindow.has_value()) << "xev showed no window";
    ASSERT_TRUE(otherWindow->x >= window.x + window.width ||
                otherWindow->y >= window.y + window.height)
        << "xev covers the program's window";

    ASSERT_NO_FATAL_FAILURE(NewMacro("Other"));
    QImage empty;
    ASSERT_NO_FATAL_FAILURE(StartRecording(empty));
    ASSERT_EQ(x->Xdotool({"windowfocus", "--sync", otherWindow->id}).exitCode, 0);
    const std::vector<KeyAction> typed{{"keydown", "c", {kKey, 0x43, kDown}},
                                       {"keyup", "c", {kKey, 0x43, kUp}},
                                       {"keydown", "d", {kKey, 0x44, kDown}},
                                       {"keyup", "d", {kKey, 0x44, kUp}}};
    ASSERT_NO_FATAL_FAILURE(RecordKeys(typed, empty));
    // The keys went to xev, not to the program.
    EXPECT_EQ(x->Xdotool({"getwindowfocus"}).out, otherWindow->id + "\n");
    // xev prints the keysym two lines below the "KeyPress event" or "KeyRelease event" line.
    for (const char* keysym : {"(keysym 0x63, c)", "(keysym 0x64, d)"}) {
        const int press = WaitForLine(otherOutput, 0, {keysym}, kWindowWait);
        EXPECT_GE(press, 0) << "xev got no " << keysym << ":\n" << Tail(otherOutput, 0);
        EXPECT_GE(WaitForLine(otherOutput, press + 1, {keysym}, kWindowWait), 0)
            << "xev got one " << keysym << " only:\n"
            << Tail(otherOutput, 0);
    }
    ASSERT_NO_FATAL_FAILURE(StopRecording());
    SaveScreenshot();

    ASSERT_NO_FATAL_FAILURE(Apply());
    const MacroSet saved = SavedMacros();
    ASSERT_EQ(saved.Macros().size(), 1u) << "one macro file";
    const CMacro& macro = *saved.Macros().front();
    EXPECT_EQ(macro.name, u"Other");
    EXPECT_EQ(macro.id, kFirstMacroId);
    std::vector<KeyEvent> events;
    for (const CEventItem& event : macro.events) {
        events.emplace_back(event.kind, event.code, event.state);
        EXPECT_GT(event.delay, 0) << "event " << events.size();
    }
    EXPECT_EQ(events, Recorded(typed));
}

struct EndSignal {
    const char* name;
    int signal;
};

class TorvikMacroPageEnd : public TorvikMacroPage, public testing::WithParamInterface<EndSignal> {};

// Logging out or shutting down ends the program with a signal, in the middle of a recording too.
TEST_P(TorvikMacroPageEnd, ARecordingIsThereAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    ASSERT_NO_FATAL_FAILURE(NewMacro("Kept"));
    QImage empty;
    ASSERT_NO_FATAL_FAILURE(StartRecording(empty));
    ASSERT_NO_FATAL_FAILURE(RecordKeys(kTypedAb, empty));

    // The macros are saved on the way out, which the sanitizers make slow.
    EXPECT_EQ(torvik->Stop(GetParam().signal, 20s), 0) << "ended by its handler, not the signal";
    const auto savedEvents = [this] {
        std::vector<KeyEvent> events;
        const MacroSet saved = SavedMacros();
        for (const auto& macro : saved.Macros()) {
            EXPECT_EQ(macro->name, u"Kept");
            for (const CEventItem& event : macro->events) {
                events.emplace_back(event.kind, event.code, event.state);
            }
        }
        return events;
    };
    EXPECT_EQ(savedEvents(), Recorded(kTypedAb));

    // The next start reads the macro back: its Apply saves the folder from what it loaded.
    std::filesystem::remove(firstPaint);
    const std::size_t applied = PointerApplies().size();
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_TRUE(WaitForPointerApplies(applied + 1, kPollWait)) << "the new start never polled";
    ASSERT_NO_FATAL_FAILURE(Apply());
    EXPECT_EQ(savedEvents(), Recorded(kTypedAb));
}

INSTANTIATE_TEST_SUITE_P(Signals, TorvikMacroPageEnd,
                         testing::Values(EndSignal{"Terminate", SIGTERM},
                                         EndSignal{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<EndSignal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
