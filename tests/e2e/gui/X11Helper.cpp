// torvik-e2e-x11: what the GUI tests need from the X server beyond xdotool.
//   grab OUT.png       saves the whole screen of $DISPLAY as a PNG file
//   wait-tray SECONDS  waits until a system tray (XEmbed) owns its selection; exit 1 if none did
//   startup-messages OUT SECONDS
//                      writes each startup notification message broadcast on the root window as
//                      a line of OUT, for SECONDS; OUT is made once it listens
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>

namespace {

int Grab(int argc, char** argv, const char* out) {
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->grabWindow(0).save(QString::fromLocal8Bit(out), "PNG") ? 0
                                                                                               : 1;
}

int WaitForTray(double seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool owned = false;
    while (!(owned = XGetSelectionOwner(display, selection) != None) &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return owned ? 0 : 1;
}

int StartupMessages(const char* out, double seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
    std::FILE* lines = std::fopen(out, "w");
    if (lines == nullptr) {
        return 1;
    }
    // A message comes in pieces of 20 bytes and ends at its zero byte.
    std::string message;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.format != 8 ||
            (event.xclient.message_type != begin && event.xclient.message_type != more)) {
            continue;
        }
        if (event.xclient.message_type == begin) {
            message.clear();
        }
        const char* piece = event.xclient.data.b;
        const std::size_t length = strnlen(piece, sizeof event.xclient.data.b);
        message.append(piece, length);
        if (length < sizeof event.xclient.data.b) {
            std::fprintf(lines, "%s\n", message.c_str());
            std::fflush(lines);
            message.clear();
        }
    }
    std::fclose(lines);
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "grab") == 0) {
        return Grab(argc, argv, argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "wait-tray") == 0) {
        return WaitForTray(std::atof(argv[2]));
    }
    if (argc == 4 && std::strcmp(argv[1], "startup-messages") == 0) {
        return StartupMessages(argv[2], std::atof(argv[3]));
    }
    std::fprintf(stderr, "usage: torvik-e2e-x11 grab OUT.png | wait-tray SECONDS | "
                         "startup-messages OUT SECONDS\n");
    return 2;
}
