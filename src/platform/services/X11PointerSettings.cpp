#include "platform/services/X11PointerSettings.h"

#include <algorithm>
#include <optional>
#include <vector>

// Xlib's macros clash with Qt's names, so its headers come last.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace torvik {

namespace {

struct PropertyShape {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
};

// What a device's property holds now; nothing when the device does not have it.
std::optional<PropertyShape> ReadShape(Display* display, int device, Atom property) {
    PropertyShape shape;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    constexpr long kItemsToRead = 16;
    if (XIGetProperty(display, device, property, 0, kItemsToRead, False, AnyPropertyType,
                      &shape.type, &shape.format, &shape.items, &bytesAfter, &data) != Success) {
        return std::nullopt;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return shape.type == None ? std::nullopt : std::optional(shape);
}

// Speed and profile of every pointer the libinput driver runs.
void SetLibinputPointers(Display* display, double speed, bool accelerated) {
    const Atom speedProperty = XInternAtom(display, "libinput Accel Speed", True);
    const Atom profileProperty = XInternAtom(display, "libinput Accel Profile Enabled", True);
    if (speedProperty == None) {
        return; // no libinput device on this server
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use != XISlavePointer) {
            continue;
        }
        const int device = devices[i].deviceid;
        const auto speedShape = ReadShape(display, device, speedProperty);
        if (speedShape && speedShape->format == 32) {
            float value = static_cast<float>(speed);
            XIChangeProperty(display, device, speedProperty, speedShape->type, 32, PropModeReplace,
                             reinterpret_cast<unsigned char*>(&value), 1);
        }
        // One flag per profile: adaptive, flat (and custom on newer drivers).
        const auto profileShape =
            profileProperty != None ? ReadShape(display, device, profileProperty) : std::nullopt;
        if (profileShape && profileShape->format == 8 && profileShape->items >= 2) {
            std::vector<unsigned char> flags(profileShape->items, 0);
            flags[accelerated ? 0 : 1] = 1;
            XIChangeProperty(display, device, profileProperty, profileShape->type, 8,
                             PropModeReplace, flags.data(), static_cast<int>(flags.size()));
        }
    }
    XIFreeDeviceInfo(devices);
}

} // namespace

X11PointerSettings::X11PointerSettings(QString displayName)
    : displayName_(std::move(displayName)) {}

PointerControl X11PointerSettings::ControlFor(const std::array<int, 3>& acceleration) {
    const int factor = std::clamp(acceleration[2], 0, 2);
    return {1 << factor, 1, acceleration[0]};
}

bool X11PointerSettings::Apply(const PointerSettingValues& values) {
    const QByteArray name = displayName_.toLocal8Bit();
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (display == nullptr) {
        return false;
    }
    // A device that refuses a value must not end the program, Xlib's answer to any error.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const PointerControl control = ControlFor(values.acceleration);
    XChangePointerControl(display, True, True, control.numerator, control.denominator,
                          control.threshold);
    SetLibinputPointers(display, DesktopPointerSpeed(values.mouseSpeed),
                        values.acceleration[2] != 0);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return true;
}

bool X11PointerSettings::SetFullWindowDragging(bool /*on*/) {
    return false;
}

} // namespace torvik
