#pragma once

// The words of the pictured pop-ups: the skin generator draws them into the pop-ups' pictures,
// and the pop-ups tell them to screen readers (the title as the name, the message as the
// description, the buttons' captions as their names).

#include "skin/Skin.h"

#include <algorithm>
#include <iterator>

namespace torvik {

struct PopupTexts {
    SkinFamily family;
    const char* title;
    const char* message;
    const char* ok;
    const char* cancel; // null: the pop-up has no Cancel
    const char* field;  // the label beside the countdown or the captured key; null: none
};

inline constexpr const char* kCloseCaption = "Close";

inline constexpr PopupTexts kPopupTexts[] = {
    {SkinFamily::LeftClickWarning, "WARNING",
     "The last button with the Left Click function cannot be changed.\n"
     "At least one button must keep Left Click.",
     "OK", nullptr, nullptr},
    {SkinFamily::DeleteMacro, "DELETE MACRO",
     "Delete the selected macro?\n"
     "A button that plays it goes back to its default function.",
     "OK", "Cancel", nullptr},
    {SkinFamily::SurfaceAnalysis1, "SURFACE ANALYSIS",
     "Put the mouse on the surface you play on and do not touch it.\n"
     "The analysis takes ten seconds.",
     "Start", "Cancel", nullptr},
    {SkinFamily::SurfaceAnalysis2, "SURFACE ANALYSIS",
     "Analyzing the surface. Keep the mouse still.", "Next", "Cancel", "Time left"},
    {SkinFamily::SurfaceAnalysis3, "SURFACE ANALYSIS",
     "The analysis is complete.\n"
     "Press OK to show the surface quality.",
     "OK", nullptr, nullptr},
    {SkinFamily::ResetWarning, "RESET TO DEFAULT",
     "Reset all five profiles to their default settings and write them to the mouse?\n"
     "Your changes will be lost.",
     "OK", "Cancel", nullptr},
    {SkinFamily::AssignKey, "ASSIGN KEY", "Press the key this button should send, then choose OK.",
     "OK", "Cancel", "Key"},
};

// Null for a family that is no pop-up's.
inline const PopupTexts* FindPopupTexts(SkinFamily family) {
    const auto* found =
        std::find_if(std::begin(kPopupTexts), std::end(kPopupTexts),
                     [family](const PopupTexts& texts) { return texts.family == family; });
    return found == std::end(kPopupTexts) ? nullptr : found;
}

} // namespace torvik
