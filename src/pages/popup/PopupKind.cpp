#include "pages/popup/PopupKind.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace torvik {

namespace {

const std::pair<PopupKind, PopupLayout> kLayouts[] = {
    {PopupKind::LeftClickWarning,
     {SkinFamily::LeftClickWarning, {317, 150, 56, 24}, {}, {348, 0, 27, 23}, {}, {}}},
    // The close button's width is ours to choose: 21, to the pop-up's right edge.
    {PopupKind::DeleteMacro,
     {SkinFamily::DeleteMacro, {257, 150, 55, 24}, {317, 150, 57, 24}, {377, 0, 21, 23}, {}, {}}},
    {PopupKind::SurfaceAnalysisStart,
     {SkinFamily::SurfaceAnalysis1,
      {224, 157, 104, 23},
      {335, 157, 54, 23},
      {376, 0, 21, 22},
      {},
      {}}},
    {PopupKind::SurfaceAnalysisCountdown,
     {SkinFamily::SurfaceAnalysis2,
      {224, 157, 104, 23},
      {335, 157, 54, 23},
      {376, 0, 21, 22},
      {290, 133, 14, 12},
      {16, 62, 196, 95}}},
    {PopupKind::SurfaceAnalysisDone,
     {SkinFamily::SurfaceAnalysis3, {305, 157, 84, 23}, {}, {376, 0, 21, 22}, {}, {}}},
    {PopupKind::ResetWarning,
     {SkinFamily::ResetWarning, {255, 147, 57, 27}, {314, 147, 59, 27}, {348, 0, 27, 23}, {}, {}}},
    {PopupKind::AssignKey,
     {SkinFamily::AssignKey,
      {274, 131, 54, 25},
      {334, 131, 55, 25},
      {378, 0, 19, 23},
      {132, 99, 63, 16},
      {}}},
};

} // namespace

// Every kind has its entry (a widget test lays out each one).
const PopupLayout& LayoutOf(PopupKind kind) {
    return std::find_if(std::begin(kLayouts), std::end(kLayouts),
                        [kind](const auto& entry) { return entry.first == kind; })
        ->second;
}

} // namespace torvik
