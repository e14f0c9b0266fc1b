#pragma once

#include "skin/Skin.h"

#include <QRect>

namespace torvik {

// The pictured pop-ups; the kind picks the pictures, the layout and the behaviour. The numbers
// name the rendered pictures ("popup-165.png").
enum class PopupKind {
    LeftClickWarning = 145, // the last left-click button cannot be changed
    DeleteMacro = 148,
    SurfaceAnalysisStart = 152,     // OK starts the analysis
    SurfaceAnalysisCountdown = 156, // ten seconds, then the result pop-up
    SurfaceAnalysisDone = 162,
    ResetWarning = 165,
    AssignKey = 173, // single-key capture
};

inline constexpr PopupKind kPopupKinds[] = {
    PopupKind::LeftClickWarning,
    PopupKind::DeleteMacro,
    PopupKind::SurfaceAnalysisStart,
    PopupKind::SurfaceAnalysisCountdown,
    PopupKind::SurfaceAnalysisDone,
    PopupKind::ResetWarning,
    PopupKind::AssignKey,
};

inline int PopupNumber(PopupKind kind) {
    return static_cast<int>(kind);
}

// Where a kind's controls stand in the pop-up; an empty rectangle is a hidden control.
struct PopupLayout {
    SkinFamily family;
    QRect ok;
    QRect cancel;
    QRect close;
    QRect time;
    QRect image;
};

const PopupLayout& LayoutOf(PopupKind kind);

} // namespace torvik
