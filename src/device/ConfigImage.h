#pragma once

#include "device/Reports.h"
#include "profiles/Profile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace torvik {

// One profile as the mouse stores it in a slot.
using ConfigImage = std::array<std::uint8_t, Image::Size>;
// One page of an image on its way to the mouse (report 0x61).
using UploadReport = std::array<std::uint8_t, UploadReportLayout::Size>;

// The image of a profile: settings, LED entries, resolution steps, the button table of buttons
// 0..5 and the macros of the macro buttons. Callers check ExceedsMacroEventLimit first: the
// macro area of a profile over the limit does not fit, and what does not fit is left out.
ConfigImage BuildConfigImage(const Profile& profile);

// How many macro events the image of the profile carries: per macro button, the events of its
// macro copy (none when the copy's id is not the binding's macro id), at most 128 each.
int SentMacroEventCount(const Profile& profile);

// How many macro events the profile's macro buttons hold before each macro is cut to its first
// 128: what the user made, as SentMacroEventCount counts the buttons.
int HeldMacroEventCount(const Profile& profile);

// A macro of a macro button that the image carries only the first 128 events of.
struct CutMacro {
    std::u16string name;
    int events = 0; // all the macro holds
    bool operator==(const CutMacro&) const = default;
};

// The macros cut to 128 events in the image, in button order. A profile within the event limit
// has one at most.
std::vector<CutMacro> CutMacros(const Profile& profile);

// True when the profile's macros do not fit into one image; such a profile is not sent.
bool ExceedsMacroEventLimit(const Profile& profile);

// The upload report of page 0 or 1 of an image for the given slot.
UploadReport BuildUploadReport(const ConfigImage& image, std::uint8_t slot, int page);

} // namespace torvik
