#pragma once

// The main window's controls: their control IDs and where they sit (client pixels). Each cuts
// its pictures from the main sheets at its own rectangle. The window, the gallery's picture of it
// and the tests that click it all take them from here.

#include <QRect>
#include <array>

namespace torvik {

struct PlacedControl {
    int id;
    QRect rect;
};

// Mouse, sensor, lighting, macro and support page.
inline constexpr std::array<PlacedControl, 5> kPageButtons{{
    {1000, {65, 150, 122, 35}},
    {1001, {187, 150, 182, 35}},
    {1002, {369, 150, 141, 35}},
    {1003, {519, 150, 136, 35}},
    {1004, {655, 150, 97, 35}},
}};
// The tabs' captions, drawn into their pictures; also their names for screen readers.
inline constexpr std::array<const char*, 5> kPageCaptions{
    "Mouse Settings", "Sensor Performance", "Color Settings", "Macro Settings", "Support"};
inline constexpr std::array<PlacedControl, 5> kProfileButtons{{
    {1007, {25, 187, 140, 20}},
    {1008, {182, 187, 139, 20}},
    {1009, {337, 187, 140, 20}},
    {1010, {492, 187, 141, 20}},
    {1011, {649, 187, 142, 20}},
}};
// Beside profile 1 .. profile 5; their IDs count down.
inline constexpr std::array<PlacedControl, 5> kProfileMenuButtons{{
    {1020, {9, 187, 16, 20}},
    {1019, {165, 187, 17, 20}},
    {1018, {321, 187, 16, 20}},
    {1017, {477, 187, 15, 20}},
    {1016, {633, 187, 16, 20}},
}};
inline constexpr PlacedControl kResetButton{1031, {38, 563, 89, 24}};
inline constexpr PlacedControl kOkButton{1041, {555, 563, 56, 24}};
inline constexpr PlacedControl kApplyButton{1042, {617, 563, 55, 24}};
inline constexpr PlacedControl kCancelButton{1044, {678, 563, 54, 24}};
inline constexpr std::array<PlacedControl, 4> kBottomButtons{
    {kResetButton, kOkButton, kApplyButton, kCancelButton}};
inline constexpr std::array<const char*, 4> kBottomCaptions{"Reset to Default", "OK", "Apply",
                                                            "Cancel"};
// Drawn beside the version label.
inline constexpr const char* kVersionCaption = "Version";
inline constexpr PlacedControl kVersionLabel{1080, {214, 6, 22, 13}};
// Hidden: the window keeps the control, but there is one language.
inline constexpr int kLanguageButtonId = 1032;
// Where every page sits.
inline constexpr QRect kPageArea(9, 209, 783, 349);

} // namespace torvik
