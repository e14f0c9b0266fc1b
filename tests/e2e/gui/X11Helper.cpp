// torvik-e2e-x11: what the GUI tests need from the X server beyond xdotool.
//   grab OUT.png       saves the whole screen of $DISPLAY as a PNG file
//   wait-tray SECONDS  waits until a system tray (XEmbed) owns its selection; exit 1 if none did
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "grab") == 0) {
        return Grab(argc, argv, argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "wait-tray") == 0) {
        return WaitForTray(std::atof(argv[2]));
    }
    std::fprintf(stderr, "usage: torvik-e2e-x11 grab OUT.png | wait-tray SECONDS\n");
    return 2;
}
