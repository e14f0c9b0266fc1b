#pragma once

#include "skin/Skin.h"

#include <QRect>

namespace torvik {

// The pictured pop-ups; the number picks the pictures, the layout and the behaviour.
namespace PopupKind {
inline constexpr int LeftClickWarning = 145; // the last left-click button cannot be changed
inline constexpr int DeleteMacro = 148;
inline constexpr int SurfaceAnalysisStart = 152;     // OK starts the analysis
inline constexpr int SurfaceAnalysisCountdown = 156; // ten seconds, then the result pop-up
inline constexpr int SurfaceAnalysisDone = 162;
inline constexpr int ResetWarning = 165;
inline constexpr int AssignKey = 173; // single-key capture
} // namespace PopupKind

// Where a kind's controls stand in the pop-up; an empty rectangle is a hidden control.
struct PopupLayout {
    SkinFamily family;
    QRect ok;
    QRect cancel;
    QRect close;
    QRect time;
    QRect image;
};

// The layout of a kind; null for a number that is no pop-up kind.
const PopupLayout* FindPopupLayout(int kind);

} // namespace torvik
