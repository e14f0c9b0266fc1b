// The program ends by "Exit" or by a signal while a pop-up or a dialog is open: each one ends as
// if cancelled, an Apply held or running finishes, the macros are saved and the event loop
// returns.
#include "MainWindowFixture.h"
#include "app/TrayIcon.h"
#include "app/dialogs/CRenameDlg.h"
#include "device/DeviceCommands.h"
#include "device/Reports.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/MacroPageSupport.h"
#include "pages/NamedCase.h"
#include "pages/functions/FunctionCombos.h"
#include "pages/popup/CPopDlg.h"
#include "popup/PopupTestSupport.h"
#include "profiles/Folders.h"
#include "skin/InsideDialogs.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/buttons/CVixMenu.h"

#include <QFileDialog>
#include <QTimer>
#include <filesystem>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

// What the event loop returns when the program did not end by itself in time.
constexpr int kStuck = 99;

// What is open, or under way, at the moment the program is told to end. The four analysis values
// are stages of the same run, reached one after the other.
enum class Dialog {
    AnalysisStart,
    AnalysisBeingStarted, // the mouse has not answered the start yet
    AnalysisCountdown,
    AnalysisResult,
    KeyCapture,
    Reset,
    Rename,
    FileDialog,
    Recording, // no dialog: a recording holds the window open
};

// The name comes from NamedCase. In the list of cases, "Inside" and "BySignal" in a name go with
// the two flags.
struct EndCase : NamedCase {
    Dialog dialog;
    bool inside;     // drawn inside the main window, as on native Wayland
    bool unattended; // ended by a signal, else by the tray menu's "Exit"
};

// Returns the first visible widget of the type that passes the match, or null. Qt's list also
// holds hidden widgets and children, so visibility is checked here. Without a match function any
// visible widget of the type will do.
template <typename Widget> Widget* Shown(const std::function<bool(Widget&)>& match = {}) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* found = dynamic_cast<Widget*>(widget);
        if (found != nullptr && found->isVisible() && (!match || match(*found))) {
            return found;
        }
    }
    return nullptr;
}

// All pop-ups share one class, so the type alone cannot tell the start of an analysis from its
// countdown or a reset warning.
CPopDlg* ShownPopup(PopupKind kind) {
    return Shown<CPopDlg>([kind](CPopDlg& popup) { return popup.Kind() == kind; });
}

// These cases get an Apply started just before the end, and only they must show its command in the
// trace.
bool IsAnalysis(Dialog dialog) {
    return dialog == Dialog::AnalysisStart || dialog == Dialog::AnalysisBeingStarted ||
           dialog == Dialog::AnalysisCountdown || dialog == Dialog::AnalysisResult;
}

class ProgramEnd : public MainWindowTest, public testing::WithParamInterface<EndCase> {
protected:
    ProgramEnd() {
        realPages = true;
        SetHooks(&hooks);
        SetDialogsInsideOwnerWindow(GetParam().inside);
        // The countdown moves on to the result by itself only where the result is wanted.
        if (GetParam().dialog == Dialog::AnalysisResult) {
            // With one millisecond for each timing the result comes up almost at once. The other
            // cases keep the normal timing, so a countdown is still running when the program is
            // ended over it.
            CPopDlg::SetCountdownTiming(1ms, 1ms);
        }
        RecordTrace();
    }
    ~ProgramEnd() override {
        // The hooks member belongs to this class and is destroyed before the base class's window.
        // The window is therefore destroyed here, while the hooks it may still have to remove
        // exist.
        window.reset();
        // The timing, the dialog placement and the hook service are global and outlast the test,
        // so later tests would inherit them if they were not put back.
        CPopDlg::SetCountdownTiming(1000ms, 500ms);
        SetDialogsInsideOwnerWindow(std::nullopt);
        SetHooks(nullptr);
    }

    CVixComboButton& Combo(int button) const {
        return *Find<CVixComboButton>(*window->Pages().PageAt(CRavoDlg::MousePage),
                                      FunctionCombos::kComboIds[button]);
    }

    // Starts the case's dialog by the same commands a user would cause. A call may return only
    // once its dialog has closed, so it is made from inside the event loop.
    void OpenDialog(Dialog dialog) {
        switch (dialog) {
        case Dialog::AnalysisBeingStarted:
            // Closed before the analysis is asked for, so the start command is held back and the
            // start pop-up stays waiting for its answer.
            backend.gate.Close();
            [[fallthrough]];
        case Dialog::AnalysisStart:
        case Dialog::AnalysisCountdown:
        case Dialog::AnalysisResult:
            window->ShowPage(CRavoDlg::SensorPage);
            SendCommand(window->Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kAnalyzeId);
            break;
        case Dialog::KeyCapture: {
            CVixComboButton& combo = Combo(2);
            SendSysCommand(&combo, combo.Menu()->Id(), ButtonFunction::SingleKey);
            break;
        }
        case Dialog::Reset:
            window->ConfirmReset();
            break;
        case Dialog::Rename:
            SendSysCommand(window.get(), CRavoDlg::kProfile1MenuButtonId - 1,
                           ProfileMenuActions::Rename);
            break;
        case Dialog::FileDialog:
            SendSysCommand(window.get(), CRavoDlg::kProfile1MenuButtonId - 1,
                           ProfileMenuActions::Export);
            break;
        case Dialog::Recording: {
            window->ShowPage(CRavoDlg::MacroPage);
            const CMacroSettingsDlg& macros = *window->Pages().MacroPageDialog();
            // The recording needs a macro to go into. Its name reappears at the end of the test as
            // the file Burst.macro.
            NewMacro(macros, "Burst");
            ClickShown(macros, CMacroSettingsDlg::kStartRecordId);
            break;
        }
        }
    }

    // The dialog the case ends the program over, once it is up.
    QWidget* Target(Dialog dialog) {
        // Returns null until the wanted state is reached, which lets the timer ask again and
        // again. Merely finding the window or pop-up is not enough for the states that come later.
        switch (dialog) {
        case Dialog::AnalysisStart:
            return ShownPopup(PopupKind::SurfaceAnalysisStart);
        case Dialog::AnalysisBeingStarted: {
            // Its buttons wait for the mouse's answer.
            CPopDlg* start = ShownPopup(PopupKind::SurfaceAnalysisStart);
            // Both conditions are needed. The disabled OK button shows that the start was
            // confirmed, and the held gate shows that the command has reached the mouse's side.
            return start != nullptr && !FindControl(start, CPopDlg::kOkId)->isEnabled() &&
                           backend.gate.Holding()
                       ? start
                       : nullptr;
        }
        case Dialog::AnalysisCountdown:
            return ShownPopup(PopupKind::SurfaceAnalysisCountdown);
        case Dialog::AnalysisResult:
            return ShownPopup(PopupKind::SurfaceAnalysisDone);
        case Dialog::KeyCapture:
            return ShownPopup(PopupKind::AssignKey);
        case Dialog::Reset:
            return ShownPopup(PopupKind::ResetWarning);
        case Dialog::Rename:
            return Shown<CRenameDlg>();
        case Dialog::FileDialog:
            return Shown<QFileDialog>();
        case Dialog::Recording:
            // A recording opens no dialog, so the main window stands in for it as soon as
            // recording is on.
            return window->Pages().MacroPageDialog()->IsRecording() ? window.get() : nullptr;
        }
        return nullptr;
    }

    // Opens the case's dialog from the event loop, ends the program once it is up, and returns
    // what the event loop returned.
    int EndOverDialog() {
        // A timer watches for the case's dialog while the event loop runs, and keeps firing in the
        // nested loops of modal dialogs. Once the dialog is up it ends the program and returns
        // exec's result: 0 for a normal end, kStuck if the time ran out.
        const EndCase& c = GetParam();
        window->Tray()->OpenMenu(QPoint(500, 400));
        window->Tray()->Menu()->hide();
        bool ending = false;
        bool confirmedAnalysis = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Ending the program can itself process events and let the timer fire again, so the
            // flag is set before the work and the program is told to end only once.
            if (ending) {
                return;
            }
            if (Target(c.dialog) != nullptr) {
                ending = true;
                if (IsAnalysis(c.dialog)) {
                    // Started while the analysis holds the mouse, so it has to wait. The test
                    // later looks for its command to prove that ending the program did not drop
                    // it.
                    window->StartApply(); // waits for the analysis to let go
                }
                if (c.unattended) {
                    window->EndUnattended();
                } else {
                    SendSysCommand(window.get(), window->Tray()->MenuId(), TrayIcon::kExitItem);
                }
                return;
            }
            CPopDlg* start = ShownPopup(PopupKind::SurfaceAnalysisStart);
            // The later stages are reached only by confirming the start pop-up. The exchange is
            // evaluated last, so the flag is set only when that pop-up is really there, and OK is
            // clicked a single time even though the timer fires every millisecond.
            if (c.dialog != Dialog::AnalysisStart && start != nullptr &&
                !std::exchange(confirmedAnalysis, true)) {
                PopupDriver::Later([start] { Click(*start, CPopDlg::kOkId); });
            }
        });
        poll.start();
        QTimer::singleShot(0, [&] { OpenDialog(c.dialog); });
        QTimer stuck;
        stuck.setSingleShot(true);
        // Without this a dialog that refuses to close would hang the whole test run. After 20
        // seconds the loop is left with 99, which the test reports as a failure.
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(kStuck); });
        stuck.start(20s);
        const int result = QApplication::exec();
        // The gate stays closed until the loop has returned, so the program has to end without the
        // answer. It is opened before the window is destroyed, so the held command can finish.
        backend.gate.Open(); // the mouse answers the start only now
        return result;
    }

    // Searches the recorded traffic for a command sent to the mouse. A subCommand of 0 means that
    // any sub-command matches.
    bool Sent(std::uint8_t command, std::uint8_t subCommand = 0) {
        const std::vector<TraceRecord> trace = Trace();
        return std::ranges::any_of(trace, [&](const TraceRecord& r) {
            return r.direction == TraceRecord::Direction::Set && r.reportId == CommandReport::Id &&
                   r.command == command && (subCommand == 0 || r.subCommand == subCommand);
        });
    }

    FakeHooks hooks;
};

// Notes the state before, ends the program over the open dialog, and checks first that nothing was
// taken over from it. The files and the traffic are checked only after the window is gone, because
// its destruction completes the last saves and a waiting Apply.
TEST_P(ProgramEnd, EndsEveryOpenDialogAsCancelledAndSavesTheMacros) {
    const EndCase& c = GetParam();
    Open();
    window->endsForReal = true;
    const std::u16string name = window->ProfileAt(1).name;
    const int function = Combo(2).CurrentFunction();
    // The macro list must not exist yet, or finding it later would not prove that the end saved
    // it.
    ASSERT_FALSE(std::filesystem::exists(MacroFolder() + "/macroList.dat"));

    EXPECT_EQ(EndOverDialog(), 0) << "the program did not end";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Shown<QDialog>([](QDialog& d) { return d.testAttribute(Qt::WA_ShowModal); }), nullptr)
        << "a dialog is still open";
    EXPECT_EQ(window->ProfileAt(1).name, name) << "the rename was cancelled";
    EXPECT_EQ(Combo(2).CurrentFunction(), function) << "the key capture was cancelled";
    EXPECT_FALSE(window->Worker().CommandsHeld()) << "the analysis let go of the mouse";

    window.reset();
    // Every hook installed, for instance by the key capture, must have been removed by now.
    EXPECT_EQ(hooks.installed, hooks.removed) << "the keyboard is let go";
    EXPECT_TRUE(std::filesystem::exists(MacroFolder() + "/macroList.dat")) << "macros saved";
    // Compared with the case itself, so the macro's file must appear for the recording and must
    // not appear for any other dialog.
    EXPECT_EQ(std::filesystem::exists(MacroFolder() + "/Burst.macro"),
              c.dialog == Dialog::Recording)
        << "the macro being recorded is saved";
    EXPECT_FALSE(Sent(CommandCode::SurfaceAnalysis, CommandCode::SurfaceAnalysisRead))
        << "a cancelled analysis reads nothing";
    // Works in both directions: the analysis cases must show the Apply's command, and the others,
    // which start no Apply, must not.
    EXPECT_EQ(Sent(CommandCode::SelectProfile), IsAnalysis(c.dialog))
        << "the Apply waiting for the analysis ran to its end";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ProgramEnd,
    testing::Values(EndCase{{"AnalysisStart"}, Dialog::AnalysisStart, false, false},
                    EndCase{{"AnalysisBeingStarted"}, Dialog::AnalysisBeingStarted, false, false},
                    EndCase{{"AnalysisCountdown"}, Dialog::AnalysisCountdown, false, false},
                    EndCase{{"AnalysisCountdownInside"}, Dialog::AnalysisCountdown, true, false},
                    EndCase{{"AnalysisCountdownBySignal"}, Dialog::AnalysisCountdown, false, true},
                    EndCase{{"AnalysisResult"}, Dialog::AnalysisResult, false, false},
                    EndCase{{"KeyCapture"}, Dialog::KeyCapture, false, false},
                    EndCase{{"KeyCaptureInsideBySignal"}, Dialog::KeyCapture, true, true},
                    EndCase{{"Reset"}, Dialog::Reset, false, false},
                    EndCase{{"Rename"}, Dialog::Rename, false, false},
                    EndCase{{"RenameInside"}, Dialog::Rename, true, false},
                    EndCase{{"FileDialog"}, Dialog::FileDialog, false, false},
                    EndCase{{"Recording"}, Dialog::Recording, false, false}),
    CaseName());

} // namespace
} // namespace torvik::test
