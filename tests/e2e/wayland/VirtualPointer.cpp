// torvik-e2e-pointer: a mouse for the Wayland tests. sway moves its cursor only for a pointer
// device, so this adds one through the wlroots virtual pointer protocol, acts, and removes it.
//   torvik-e2e-pointer move X Y WIDTH HEIGHT   pointer to (X, Y) of a WIDTH x HEIGHT layout
//   torvik-e2e-pointer click X Y WIDTH HEIGHT  the same, then a left click there
//   torvik-e2e-pointer drag X Y TO_X TO_Y WIDTH HEIGHT
//                                              press at (X, Y), move to (TO_X, TO_Y), release
//   torvik-e2e-pointer hold                    a pointer that stays until the program is ended
// Programs drop their pointer when the seat's last pointer device goes, and may lose the click
// that came just before: a held pointer keeps one on the seat while the others come and go.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <linux/input-event-codes.h>
#include <string>
#include <thread>
#include <wayland-client.h>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

// A hand's pace: the program answers the press by asking the compositor to move its window, and
// only the motion after that request moves the window.
constexpr auto kBeforeMotion = std::chrono::milliseconds(400);
constexpr int kDragSteps = 10;
constexpr auto kDragStep = std::chrono::milliseconds(40);

std::uint32_t NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

int main(int argc, char** argv) {
    const std::string action = argc >= 2 ? argv[1] : "";
    const bool valid = (action == "hold" && argc == 2) ||
                       ((action == "move" || action == "click") && argc == 6) ||
                       (action == "drag" && argc == 8);
    if (!valid) {
        std::fprintf(stderr,
                     "usage: %s move|click X Y WIDTH HEIGHT | drag X Y TO_X TO_Y WIDTH HEIGHT | "
                     "hold\n",
                     argv[0]);
        return 2;
    }
    const auto number = [&](int i) {
        return static_cast<std::uint32_t>(std::atoi(argv[i]));
    };
    const std::uint32_t width = number(argc - 2);
    const std::uint32_t height = number(argc - 1);
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::fprintf(stderr, "the compositor has no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    if (action == "hold") {
        while (wl_display_dispatch(display) >= 0) {
        }
        return 0;
    }
    const auto moveTo = [&](std::uint32_t x, std::uint32_t y) {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
    };
    const auto button = [&](wl_pointer_button_state state) {
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, state);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    // The window under the pointer learns it entered before the press arrives.
    moveTo(number(2), number(3));
    if (action == "click") {
        button(WL_POINTER_BUTTON_STATE_PRESSED);
        button(WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (action == "drag") {
        button(WL_POINTER_BUTTON_STATE_PRESSED);
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(kBeforeMotion);
        const int fromX = int(number(2));
        const int fromY = int(number(3));
        const int toX = int(number(4));
        const int toY = int(number(5));
        for (int step = 1; step <= kDragSteps; ++step) {
            moveTo(std::uint32_t(fromX + (toX - fromX) * step / kDragSteps),
                   std::uint32_t(fromY + (toY - fromY) * step / kDragSteps));
            std::this_thread::sleep_for(kDragStep);
        }
        button(WL_POINTER_BUTTON_STATE_RELEASED);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat != nullptr) {
        wl_seat_destroy(globals.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
