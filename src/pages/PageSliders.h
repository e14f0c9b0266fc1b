#pragma once

#include "skin/Skin.h"

#include <QRect>

namespace torvik {

class CVixSliderCtrl;

// A one-thumb slider's range, step and the value it starts with.
struct SliderSetup {
    int minimum;
    int maximum;
    int step;
    int start;
};

// A one-thumb slider of a page at rect, set up (the start value is reported like any change).
CVixSliderCtrl* AddPageSlider(QWidget* page, int id, const QRect& rect, const SliderSetup& setup);
// Gives a page's one-thumb slider its pictures: the track cut from the page's normal sheet at the
// slider's place, and the common thumb, which looks the same held or not (only a disabled slider
// has its own).
void CutPageSliderPictures(CVixSliderCtrl& slider, SkinFamily page);

} // namespace torvik
