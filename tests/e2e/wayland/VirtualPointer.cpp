// torvik-e2e-pointer: a mouse for the Wayland tests. sway moves its cursor only for a pointer
// device, so this adds one through the wlroots virtual pointer protocol, acts, and removes it.
//   torvik-e2e-pointer move X Y WIDTH HEIGHT   pointer to (X, Y) of a WIDTH x HEIGHT layout
//   torvik-e2e-pointer click X Y WIDTH HEIGHT  the same, then a left click there
//   torvik-e2e-pointer hold                    a pointer that stays until the program is ended
// Programs drop their pointer when the seat's last pointer device goes, and may lose the click
// that came just before: a held pointer keeps one on the seat while the others come and go.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <linux/input-event-codes.h>
#include <string>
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

std::uint32_t NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

int main(int argc, char** argv) {
    const std::string action = argc == 6 || argc == 2 ? argv[1] : "";
    if ((argc == 6) == (action == "hold") ||
        (action != "move" && action != "click" && action != "hold")) {
        std::fprintf(stderr, "usage: %s move|click X Y WIDTH HEIGHT | hold\n", argv[0]);
        return 2;
    }
    const auto number = [&](int i) {
        return static_cast<std::uint32_t>(std::atoi(argv[i]));
    };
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
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), number(2), number(3), number(4),
                                            number(5));
    zwlr_virtual_pointer_v1_frame(pointer);
    // The window under the pointer learns it entered before the press arrives.
    wl_display_roundtrip(display);
    if (action == "click") {
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT,
                                       WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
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
