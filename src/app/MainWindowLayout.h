#pragma once

#include <QRect>
#include <array>

namespace torvik {

// Where the main window's controls sit (client pixels); each cuts its pictures from the main
// sheets at its own rectangle.
struct PlacedControl {
    int id;
    QRect rect;
};

inline const std::array<PlacedControl, 5> kPageButtons{{
    {1000, {65, 150, 122, 35}},
    {1001, {187, 150, 182, 35}},
    {1002, {369, 150, 141, 35}},
    {1003, {519, 150, 136, 35}},
    {1004, {655, 150, 97, 35}},
}};
inline const std::array<PlacedControl, 5> kProfileButtons{{
    {1007, {25, 187, 140, 20}},
    {1008, {182, 187, 139, 20}},
    {1009, {337, 187, 140, 20}},
    {1010, {492, 187, 141, 20}},
    {1011, {649, 187, 142, 20}},
}};
// Beside profile 1 .. profile 5.
inline const std::array<PlacedControl, 5> kProfileMenuButtons{{
    {1020, {9, 187, 16, 20}},
    {1019, {165, 187, 17, 20}},
    {1018, {321, 187, 16, 20}},
    {1017, {477, 187, 15, 20}},
    {1016, {633, 187, 16, 20}},
}};
// Reset to Default, OK, Apply, Cancel.
inline const std::array<PlacedControl, 4> kBottomButtons{{
    {1031, {38, 563, 89, 24}},
    {1041, {555, 563, 56, 24}},
    {1042, {617, 563, 55, 24}},
    {1044, {678, 563, 54, 24}},
}};
inline const QRect kVersionLabel(214, 6, 22, 13);
inline const QRect kPageArea(9, 209, 783, 349);

} // namespace torvik
