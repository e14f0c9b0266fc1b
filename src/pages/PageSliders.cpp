#include "pages/PageSliders.h"

#include "skin/ControlMessages.h"
#include "skin/sliders/CVixSliderCtrl.h"

namespace torvik {

CVixSliderCtrl* AddPageSlider(QWidget* page, int id, const QRect& rect, const SliderSetup& setup) {
    auto* slider = AddControl<CVixSliderCtrl>(page, id, rect);
    slider->SetMinimum(setup.minimum);
    slider->SetMaximum(setup.maximum);
    slider->SetStep(setup.step);
    slider->SetPosition(setup.start);
    return slider;
}

void CutPageSliderPictures(CVixSliderCtrl& slider, SkinFamily page) {
    Skin& skin = Skin::Instance();
    const std::optional<QImage> thumb = skin.SkinCopy(SkinFamily::SliderNormal);
    slider.SetPictures(skin.SkinPicture(page, SkinState::Normal, slider.geometry()), thumb, thumb,
                       skin.SkinCopy(SkinFamily::SliderDisabled));
}

} // namespace torvik
