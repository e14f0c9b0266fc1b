#pragma once

// The "Automatic Switching" dialog's controls: their control IDs and where they sit (client
// pixels). The dialog cuts its pictures at these rectangles from the sheets the skin generator
// draws from the same table; the tests click them here too.

#include "app/MainWindowLayout.h"

#include <QColor>
#include <QRect>
#include <QSize>

namespace torvik::switching_layout {

inline constexpr QSize kSize{520, 566};
inline constexpr int kTitleHeight = 22;

inline constexpr PlacedControl kCloseCross{1201, {499, 0, 21, 22}};
inline constexpr PlacedControl kSwitch{1202, {14, 80, 240, 20}};
// The rules, inside their sunken well (kRuleWell); rows of kRuleRowHeight.
inline constexpr PlacedControl kRuleList{1203, {15, 129, 490, 134}};
inline constexpr PlacedControl kRemove{1204, {426, 270, 80, 24}};
// The application to add: an id typed, or one picked from the open windows' menu, whose icon
// then shows at kPickedIcon.
inline constexpr PlacedControl kApplication{1205, {124, 327, 192, 16}};
inline constexpr PlacedControl kOpenWindows{1206, {328, 324, 178, 22}};
inline constexpr PlacedControl kProfile{1207, {100, 354, 220, 22}};
inline constexpr PlacedControl kAdd{1208, {426, 353, 80, 24}};
inline constexpr PlacedControl kFallback{1209, {170, 398, 336, 22}};
inline constexpr PlacedControl kClose{1210, {426, 532, 80, 25}};
// On GNOME: installs and turns on the program's GNOME Shell extension.
inline constexpr PlacedControl kSetUpGnome{1211, {386, 78, 120, 24}};
// The program's own settings: the active-profile poll also while the window is hidden, and a
// desktop notification for each switch not made in the window.
inline constexpr PlacedControl kFollowInBackground{1212, {14, 436, 300, 20}};
inline constexpr PlacedControl kNotifyChanges{1213, {14, 460, 300, 20}};

// The words drawn into the dialog's pictures, also its controls' names for screen readers.
inline constexpr const char* kTitleText = "AUTOMATIC SWITCHING";
inline constexpr const char* kRulesHeadingText = "APPLICATIONS AND THEIR PROFILES";
inline constexpr const char* kSwitchText = "Switch profiles automatically";
inline constexpr const char* kFollowInBackgroundText = "Follow the mouse in the background";
inline constexpr const char* kNotifyChangesText = "Notify when the profile changes";
inline constexpr const char* kRemoveText = "Remove";
inline constexpr const char* kApplicationText = "Application";
inline constexpr const char* kProfileText = "Profile";
inline constexpr const char* kAddText = "Add";
inline constexpr const char* kFallbackText = "Any other application";
inline constexpr const char* kCloseText = "Close";
inline constexpr const char* kSetUpGnomeText = "Set up GNOME";

inline constexpr int kRuleRowHeight = 22;
inline constexpr QRect kRuleWell{14, 128, 492, 136};
inline constexpr QRect kApplicationWell{100, 324, 220, 22};
inline constexpr QRect kPickedIcon{104, 327, 16, 16};
// Written by the dialog: what the desktop lets it do (or what switching does) at the top, what
// went wrong with the file at the bottom.
inline constexpr QRect kNotice{14, 28, 492, 46};
inline constexpr QRect kStatus{14, 492, 400, 66};

// Labels of the backdrop.
inline constexpr QRect kRulesHeading{14, 108, 240, 16};
inline constexpr QRect kAddHeading{14, 300, 240, 16};
inline constexpr QRect kApplicationLabel{14, 324, 80, 22};
inline constexpr QRect kProfileLabel{14, 354, 80, 22};
inline constexpr QRect kFallbackLabel{14, 398, 150, 22};
inline constexpr QRect kAddRule{1, 388, 518, 1};
inline constexpr QRect kSettingsRule{1, 430, 518, 1};
inline constexpr QRect kFooterRule{1, 486, 518, 1};

// The skin's colours for what the dialog writes itself.
namespace colors {
inline const QColor kText{0xD2, 0xD2, 0xD2};
inline const QColor kTextDim{0x8A, 0x90, 0x99};    // notes
inline const QColor kTextOff{0x55, 0x59, 0x60};    // what does not apply, hints
inline const QColor kTextBright{0xFF, 0xFF, 0xFF}; // the selected rule
inline const QColor kAccent{0xDD, 0xFF, 0x00};
inline const QColor kWarning{0xFF, 0xB0, 0x00};
inline const QColor kDanger{0xFF, 0x46, 0x3C};
} // namespace colors

} // namespace torvik::switching_layout
