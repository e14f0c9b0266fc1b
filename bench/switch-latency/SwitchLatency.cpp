// How long automatic switching takes from a window coming to the front to the select command at
// the mouse: the real torvik against torvik-sim, on Xvfb (the front window set on the root window
// as a window manager sets it), on a headless sway (focused through swaymsg), in a headless KWin
// (activated by a KWin script, which stamps the moment) and in a headless GNOME Shell with the
// program's extension (focused by the shell's Eval, which stamps the moment). The select's time is
// the simulator's trace stamp. Prints the median and the worst of each desktop.
//
// Usage: torvik-switch-latency [SWITCHES]   (default 50 per desktop)
#include "../../tests/e2e/TraceClock.h"
#include "../../tests/e2e/Watching.h"
#include "../../tests/e2e/activewindow/RootWindow.h"
#include "../../tests/e2e/gnome/GnomeSession.h"
#include "../../tests/e2e/gui/VirtualDisplay.h"
#include "../../tests/e2e/gui/XSession.h"
#include "../../tests/e2e/kwin/KWinSession.h"
#include "../../tests/e2e/wayland/SwaySession.h"
#include "TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

using namespace torvik::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Profile 2 (slot 1) for one program, profile 4 (slot 3) for the other.
constexpr const char* kApplications[] = {"org.example.Alpha", "org.example.Beta"};
// Matched by index with kApplications. StartSelectAnswered waits for slot 3 by its literal number,
// so the last entry must stay 3 as long as the last application to map is the one in front.
constexpr int kSlots[] = {1, 3};

// Both fields can be filled: a run that stops midway keeps the switches measured so far beside its
// reason, and Print shows the two together. A failure with no figures means that the desktop or
// the program never got as far as a measured switch.
struct Figures {
    std::vector<double> milliseconds;
    std::string failure; // why the run stopped early
};

// Gives a run its own home, settings and runtime folders below the temporary folder, so neither
// the user's switching rules nor a running torvik take part. The folders are made here; sim.sock,
// pointer.txt, trace.txt and first-paint appear later, and no-bus is only named.
std::vector<std::string> Environment(const TempFolder& folder) {
    for (const char* name : {"home", "runtime", "data", "config"}) {
        ::mkdir((folder / name).c_str(), 0700);
    }
    // The first-paint and sim.sock paths must match those StartProgramAndSimulator waits for, and
    // OnGnome repeats them in a list of its own.
    return {"PATH=/usr/bin:/bin",
            "LANG=C.UTF-8",
            "HOME=" + folder / "home",
            "XDG_RUNTIME_DIR=" + folder / "runtime",
            "XDG_DATA_HOME=" + folder / "data",
            "XDG_CONFIG_HOME=" + folder / "config",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus",
            "TORVIK_DEVICE=sim:" + folder / "sim.sock",
            "TORVIK_POINTER_SETTINGS=record:" + folder / "pointer.txt",
            "TORVIK_FIRST_PAINT_FILE=" + folder / "first-paint"};
}

// Brings each application to the front in turn, `switches` times: activate(i) fronts
// kApplications[i] and returns when it is done. Each select is answered (1.5 s) before the next.
Figures Measure(const std::string& trace, int switches,
                const std::function<Clock::time_point(int)>& activate) {
    // The caller must have the program running and its rules for both applications loaded. The
    // figures include the settle time, as they run from the activation to the select and not from
    // the moment the program decides.
    Figures figures;
    TraceClock clock(trace);
    for (int n = 0; n < switches; ++n) {
        // Even turns front Alpha, odd ones Beta. Where the windows take the focus as they map,
        // Beta is in front at the start, so the first turn is a real change; fronting Beta again
        // would bring no select, as its profile is already the current one.
        const int which = n % 2;
        // Counted before the activation: the select may already be in the trace when activate
        // returns, and a count taken afterwards would skip it.
        const std::size_t from = clock.LineCount();
        const Clock::time_point activated = activate(which);
        // The slot is part of the pattern, so a select for the other application cannot pass for
        // this one. A negative result means that 5 s went by without the line.
        const int select = clock.WaitForLine(
            from, {" set 0x60 cmd=0x04 sub=0x00 slot=" + std::to_string(kSlots[which])}, 5s);
        if (select < 0) {
            figures.failure = std::string("no select for ") + kApplications[which];
            return figures;
        }
        // Uses the time stamped on the trace line, not the time at which the wait noticed it, so
        // the waiting itself adds nothing to the figure.
        figures.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(clock.TimeOf(select) - activated).count());
        // The search starts at the select, so an earlier answer does not count. The program holds
        // a new select back while one is being sent; without this wait the next figure would
        // include the rest of this answer. The figure just taken is kept even when the answer does
        // not come.
        if (clock.WaitForLine(select, {" get 0x60 cmd=0x04 "}, 5s) < 0) {
            figures.failure = "the select was not answered";
            return figures;
        }
    }
    return figures;
}

// programSetting: NAME=VALUE for the program alone, when not empty.
template <typename Session>
bool StartProgramAndSimulator(const Session& session, const TempFolder& folder,
                              std::vector<std::unique_ptr<BackgroundProcess>>& processes,
                              const std::string& programSetting = {}) {
    // The rules are written before the program starts, so its first read of them finds both. The
    // command takes profile numbers, which are one above the slots: slot 1 is given as 2, slot 3
    // as 4.
    for (int i = 0; i < 2; ++i) {
        if (session
                .Run(TORVIKCTL,
                     {"switching", "add", kApplications[i], std::to_string(kSlots[i] + 1)})
                .exitCode != 0) {
            return false;
        }
    }
    // The processes go into the caller's vector, which has to live until the measuring is over.
    processes.push_back(session.Start(
        TORVIK_SIM, {"--socket", folder / "sim.sock", "--trace", folder / "trace.txt"}));
    // The simulator must be listening before the program looks for its device, so the socket is
    // waited for first.
    if (!WaitForPath(folder / "sim.sock")) {
        return false;
    }
    // env sets the one variable and then replaces itself with the program, so the process held
    // here is torvik itself in both cases.
    processes.push_back(programSetting.empty()
                            ? session.Start(TORVIK, {}, folder / "torvik-stderr.txt")
                            : session.Start("/usr/bin/env", {programSetting, TORVIK},
                                            folder / "torvik-stderr.txt"));
    // The program writes this file at its first paint, which shows that its window is up on this
    // desktop. It gets longer than the other waits, as it covers the whole start.
    return WaitForPath(folder / "first-paint", 15s);
}

// The last program to map has the focus: its select is answered before the first switch.
bool StartSelectAnswered(const TempFolder& folder) {
    // Searches from the first trace line, since the select may have been written while the windows
    // were still being waited for. Without this step the first measured switch could be held back
    // behind the start select and come out too long.
    const int select =
        WaitForLine(folder / "trace.txt", 0, {" set 0x60 cmd=0x04 sub=0x00 slot=3"}, 5s);
    return select >= 0 &&
           WaitForLine(folder / "trace.txt", select, {" get 0x60 cmd=0x04 "}, 5s) >= 0;
}

// Runs without a window manager: the function starts two named windows and then plays the
// manager's part through the root window's properties.
Figures OnX11(int switches) {
    TempFolder folder;
    VirtualDisplay display(1280, 800);
    std::vector<std::string> environment = Environment(folder);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    const XSession x(display.Name(), environment);
    // Declared after the folder, the display and the session, so the processes are ended before
    // what they run on goes away. The other desktops keep the same order.
    std::vector<std::unique_ptr<BackgroundProcess>> processes;
    if (!StartProgramAndSimulator(x, folder, processes)) {
        return {{}, "torvik did not start on Xvfb"};
    }
    std::vector<uint32_t> windows;
    for (const char* application : kApplications) {
        processes.push_back(
            x.Start(TORVIK_E2E_NAMED_WINDOW, {"--class", application, "-name", application}));
        // The class is matched from ^ to $, so a longer name that merely contains it is not taken.
        const std::optional<WindowGeometry> shown =
            x.WaitForWindow(std::string("^") + application + "$", 10s, "--classname");
        if (!shown) {
            return {{}, std::string(application) + " did not map"};
        }
        // Pushed in the order of kApplications, so the index Measure hands to the activation picks
        // the right window. The id is read as a decimal number.
        windows.push_back(static_cast<uint32_t>(std::stoul(shown->id)));
    }
    RootWindow root(display.Name());
    // The list of clients is set before any window is made active. No window is made active before
    // Measure, so there is no start select to wait for here, unlike on the other desktops.
    root.SetClients(windows);
    return Measure(folder / "trace.txt", switches, [&](int which) {
        root.SetActive(windows[which]);
        return Clock::now();
    });
}

Figures OnSway(int switches) {
    TempFolder folder;
    std::vector<std::string> environment = Environment(folder);
    environment.push_back("QT_QPA_PLATFORM=wayland");
    // The session gets the same environment as the program, with the Wayland platform chosen for
    // Qt, so the test windows need no platform argument.
    const SwaySession sway(folder.str(), 1280, 800, false, environment);
    if (!sway.Running()) {
        return {{}, "sway did not start"};
    }
    std::vector<std::unique_ptr<BackgroundProcess>> processes;
    if (!StartProgramAndSimulator(sway, folder, processes)) {
        return {{}, "torvik did not start on sway"};
    }
    for (const char* application : kApplications) {
        processes.push_back(sway.Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", application}));
        if (!sway.WaitForWindow(application, 10s)) {
            return {{}, std::string(application) + " did not map"};
        }
    }
    if (!StartSelectAnswered(folder)) {
        return {{}, "no select for the program in front at the start"};
    }
    return Measure(folder / "trace.txt", switches, [&](int which) {
        // Timed from swaymsg's answer, which sway gives once the focus has moved.
        sway.Run("/usr/bin/swaymsg", {std::string("[app_id=") + kApplications[which] + "] focus"});
        return Clock::now();
    });
}

Figures OnKWin(int switches) {
    TempFolder folder;
    std::vector<std::string> environment = Environment(folder);
    environment.push_back("XDG_CURRENT_DESKTOP=KDE");
    const KWinSession kwin(folder.str(), 1280, 800, environment);
    if (!kwin.Running()) {
        return {{}, "KWin did not start"};
    }
    std::vector<std::unique_ptr<BackgroundProcess>> processes;
    // KWin itself runs on a Qt platform of its own: the setting is the program's alone.
    if (!StartProgramAndSimulator(kwin, folder, processes, "QT_QPA_PLATFORM=wayland")) {
        return {{}, "torvik did not start in KWin"};
    }
    for (const char* application : kApplications) {
        // The environment of this session names no Qt platform, so the window is told on its
        // command line.
        processes.push_back(
            kwin.Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", application, "-platform", "wayland"}));
        if (!kwin.WaitForWindow(application, 10s)) {
            return {{}, std::string(application) + " did not map"};
        }
    }
    if (!StartSelectAnswered(folder)) {
        return {{}, "no select for the program in front at the start"};
    }
    return Measure(folder / "trace.txt", switches, [&](int which) {
        // The script's own stamp leaves out the time its answer takes to come back. If there is no
        // stamp, the time after the call is used, which makes that figure shorter, as the call's
        // own duration is then not counted.
        return kwin.Activate(kApplications[which]).value_or(Clock::now());
    });
}

Figures OnGnome(int switches) {
    TempFolder folder;
    // Does not use Environment: the home, the XDG folders and the bus address are left to the
    // session, and only the program's own variables and the Qt platform are given. A new TORVIK_
    // variable for all desktops has to be added here too.
    const GnomeSession gnome(folder.str(), 1280, 800,
                             {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "QT_QPA_PLATFORM=wayland",
                              "TORVIK_DEVICE=sim:" + folder / "sim.sock",
                              "TORVIK_POINTER_SETTINGS=record:" + folder / "pointer.txt",
                              "TORVIK_FIRST_PAINT_FILE=" + folder / "first-paint"},
                             {TORVIK_GNOME_EXTENSION});
    if (!gnome.Running()) {
        return {{}, "GNOME Shell did not start"};
    }
    std::vector<std::unique_ptr<BackgroundProcess>> processes;
    if (!StartProgramAndSimulator(gnome, folder, processes)) {
        return {{}, "torvik did not start in GNOME Shell"};
    }
    for (const char* application : kApplications) {
        processes.push_back(gnome.Start(TORVIK_E2E_NAMED_WINDOW,
                                        {"--app-id", application, "-platform", "wayland"}));
        if (!gnome.WaitForWindow(application, 10s)) {
            return {{}, std::string(application) + " did not map"};
        }
    }
    if (!StartSelectAnswered(folder)) {
        return {{}, "no select for the program in front at the start"};
    }
    return Measure(folder / "trace.txt", switches, [&](int which) {
        // As on KWin, the moment stamped inside the shell is preferred, and the time after the
        // call stands in when there is none.
        return gnome.Activate(kApplications[which]).value_or(Clock::now());
    });
}

// Takes the figures by value because it sorts them.
void Print(const char* desktop, Figures figures) {
    if (figures.milliseconds.empty()) {
        std::printf("%-34s no figures: %s\n", desktop, figures.failure.c_str());
        return;
    }
    std::sort(figures.milliseconds.begin(), figures.milliseconds.end());
    const std::size_t count = figures.milliseconds.size();
    // With 5 figures the median is the one at index 2; with 50 it is the mean of those at 24 and
    // 25. An empty list was dealt with above, so an even count is at least 2 and the lower index
    // cannot fall below 0.
    const double median =
        count % 2 == 1
            ? figures.milliseconds[count / 2]
            : (figures.milliseconds[count / 2 - 1] + figures.milliseconds[count / 2]) / 2;
    // After the sort the last figure is the worst. A run that stopped early is printed with the
    // number of switches it managed and the reason, so its median is not mistaken for that of a
    // full run.
    std::printf("%-34s median %6.1f ms  worst %6.1f ms  over %zu switches%s%s\n", desktop, median,
                figures.milliseconds.back(), count,
                figures.failure.empty() ? "" : "; stopped: ", figures.failure.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, as are negative numbers; only a
    // missing argument gives 50.
    const int switches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    std::printf("front window to select at the mouse (the settle time is 150 ms)\n");
    // Each desktop is measured to its end before the next starts, so the runs do not compete for
    // the processor.
    Print("X11 (Xvfb, _NET_ACTIVE_WINDOW)", OnX11(switches));
    if (SwaySession::Available()) {
        Print("wlroots (headless sway, native)", OnSway(switches));
    } else {
        std::printf("%-34s not measured: sway is not installed\n", "wlroots (headless sway)");
    }
    if (KWinSession::Available()) {
        Print("KWin (headless, native)", OnKWin(switches));
    } else {
        std::printf("%-34s not measured: KWin is not installed\n", "KWin (headless)");
    }
    if (GnomeSession::Available()) {
        Print("GNOME Shell (headless, native)", OnGnome(switches));
    } else {
        std::printf("%-34s not measured: GNOME Shell is not installed\n", "GNOME Shell (headless)");
    }
    // A desktop that failed or is not installed shows only in the printed text, not in the exit
    // status.
    return 0;
}
