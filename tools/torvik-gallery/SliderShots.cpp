// The sensor page's sliders and gauge on their page: the one-thumb sliders across their range,
// the two three-thumb resolution sliders, and the surface-quality gauge filled halfway.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "skin/sliders/CVixProgressCtrl.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <functional>

namespace torvik::gallery {

namespace {

// Positions on the sensor page's sheet as x, y, width, height. One rectangle serves both to place
// a control and to cut its background, so the two match.
const QRect kPointerSpeed(444, 209, 288, 18);
const QRect kLiftOff(424, 276, 329, 18);
const QRect kXAxis(43, 102, 736, 18);
const QRect kYAxis(43, 121, 736, 20);
const QRect kGauge(36, 207, 101, 107);
// Room below a slider for the scale drawn under its track.
constexpr QMargins kSliderContext(8, 6, 8, 22);
// Room left of the gauge for its scale.
constexpr QMargins kGaugeContext(34, 6, 8, 6);

// Widens a control's rectangle by the margins and clips it to the sheet, so the crop takes in no
// area beyond the picture. kPointerSpeed with kSliderContext becomes x 436, y 203, width 304,
// height 46 before clipping. If the sheet is not available, the unclipped rectangle is used.
QRect Context(const QRect& control, const QMargins& margins) {
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::SensorPage);
    const QRect around = control.marginsAdded(margins);
    return sheet != nullptr ? around.intersected(sheet->rect()) : around;
}

// The one thumb copy fills two of the picture slots, so both hold the same thumb. The range and
// step are in place on return, and the caller sets the position after that.
CVixSliderCtrl* MakeSlider(ContextHost& host, const QRect& rect, int minimum, int maximum) {
    auto* slider = host.Place<CVixSliderCtrl>(rect);
    const std::optional<QImage> thumb = Skin::Instance().SkinCopy(SkinFamily::SliderNormal);
    slider->SetPictures(Cut(SkinFamily::SensorPage, SkinState::Normal, rect), thumb, thumb,
                        Skin::Instance().SkinCopy(SkinFamily::SliderDisabled));
    slider->SetMinimum(minimum);
    slider->SetMaximum(maximum);
    slider->SetStep(1);
    return slider;
}

// The range 50 to 10000 in steps of 50 has 200 values; the thumb values in kResolutions are
// multiples of 50 and so lie on it.
CVixSliderCtrl3D* MakeResolutionSlider(ContextHost& host, const QRect& rect) {
    auto* slider = host.Place<CVixSliderCtrl3D>(rect);
    slider->SetPictures(Cut(SkinFamily::SensorPage, SkinState::Normal, rect),
                        Skin::Instance().SkinCopy(SkinFamily::SliderThumb1),
                        Skin::Instance().SkinCopy(SkinFamily::SliderThumb2),
                        Skin::Instance().SkinCopy(SkinFamily::SliderThumb3));
    slider->SetMinimum(50);
    slider->SetMaximum(10000);
    slider->SetStep(50);
    return slider;
}

struct SliderCase {
    const char* caption;
    // Refers to one of the rectangles above, which are defined before the table and live as long
    // as it does.
    const QRect& rect;
    int minimum;
    int maximum;
    int value;
    // Runs after the position is set and before the picture is taken; null leaves the slider as it
    // was set up.
    std::function<void(CVixSliderCtrl*)> act;
};

const SliderCase kSingleSliders[] = {
    {"pointer speed 1024 at 1 (minimum)", kPointerSpeed, 1, 10, 1, nullptr},
    {"pointer speed at 5 (middle)", kPointerSpeed, 1, 10, 5, nullptr},
    {"pointer speed at 10 (maximum)", kPointerSpeed, 1, 10, 10, nullptr},
    {"pointer speed at 6, hover", kPointerSpeed, 1, 10, 6,
     [](CVixSliderCtrl* slider) {
         SendEnter(slider);
     }},
    {"pointer speed at 6, disabled", kPointerSpeed, 1, 10, 6,
     [](CVixSliderCtrl* slider) {
         slider->setEnabled(false);
     }},
    {"lift-off distance 1025 at 1 (minimum)", kLiftOff, 1, 32, 1, nullptr},
    {"lift-off distance at 32 (maximum)", kLiftOff, 1, 32, 32, nullptr},
};

struct ResolutionCase {
    const char* caption;
    std::array<int, 3> x;
    std::array<int, 3> y;
};

const ResolutionCase kResolutions[] = {
    {"X 1022 and Y 1023 at the start values 3000, 5000, 7000",
     {3000, 5000, 7000},
     {3000, 5000, 7000}},
    {"separate X and Y: X 800, 1600, 3200; Y 50, 5000, 10000 (ends of the range)",
     {800, 1600, 3200},
     {50, 5000, 10000}},
    {"overlapping thumbs: 4000, 4100, 4200 (thumb 1 drawn on top)",
     {4000, 4100, 4200},
     {4000, 4100, 4200}},
};

struct GaugeCase {
    const char* caption;
    bool vertical;
    int value;
};

const GaugeCase kGauges[] = {
    {"vertical, 5 of 10", true, 5},
    {"vertical, 0 of 10", true, 0},
    {"vertical, 10 of 10", true, 10},
    {"horizontal, 5 of 10 (same pictures)", false, 5},
};

} // namespace

// Fills three sections, with a new host and new controls for each case, so that hover, disabled
// state or positions cannot carry over into the next picture. The image and shots that Compose
// makes of them are moved into the returned file.
RenderedFile RenderSliders() {
    std::vector<Section> sections;

    Section single{"CVixSliderCtrl (thumb Slider_Normal.bmp, disabled Slider_Disable.bmp)", {}};
    for (const SliderCase& slider : kSingleSliders) {
        ContextHost host(SkinFamily::SensorPage, Context(slider.rect, kSliderContext));
        CVixSliderCtrl* control = MakeSlider(host, slider.rect, slider.minimum, slider.maximum);
        control->SetPosition(slider.value);
        if (slider.act) {
            slider.act(control);
        }
        single.shots.push_back({slider.caption, host.Grab(), 1, {}});
    }
    sections.push_back(std::move(single));

    Section resolution{"CVixSliderCtrl3D (thumbs Slider1.bmp, Slider2.bmp, Slider3.bmp)", {}};
    for (const ResolutionCase& values : kResolutions) {
        // The union of the two tracks is x 43, y 102, width 736, height 39, so one crop holds both
        // sliders, with the room for the scale below the lower one.
        ContextHost host(SkinFamily::SensorPage, Context(kXAxis | kYAxis, kSliderContext));
        CVixSliderCtrl3D* x = MakeResolutionSlider(host, kXAxis);
        CVixSliderCtrl3D* y = MakeResolutionSlider(host, kYAxis);
        // Thumbs are numbered from 1 and the arrays from 0, hence the minus one. The arrays hold
        // three values, so kThumbs must not be greater than 3.
        for (int thumb = 1; thumb <= CVixSliderCtrl3D::kThumbs; ++thumb) {
            x->SetThumb(thumb, values.x[static_cast<std::size_t>(thumb - 1)], false);
            y->SetThumb(thumb, values.y[static_cast<std::size_t>(thumb - 1)], false);
        }
        resolution.shots.push_back({values.caption, host.Grab(), 1, {}});
    }
    sections.push_back(std::move(resolution));

    Section gauges{"CVixProgressCtrl 1026 (Sensor_Normal background, Sensor_Down fill)", {}};
    for (const GaugeCase& gauge : kGauges) {
        ContextHost host(SkinFamily::SensorPage, Context(kGauge, kGaugeContext));
        auto* control = host.Place<CVixProgressCtrl>(kGauge);
        control->SetBackground(Cut(SkinFamily::SensorPage, SkinState::Normal, kGauge));
        // Cut at the same rectangle as the background, so the filled part lines up with the
        // unfilled part pixel for pixel.
        control->SetFill(Cut(SkinFamily::SensorPage, SkinState::Pressed, kGauge));
        control->SetMinimum(0);
        control->SetMaximum(10);
        control->SetVertical(gauge.vertical);
        control->SetValue(gauge.value);
        gauges.shots.push_back({gauge.caption, host.Grab(), 1, {}});
    }
    sections.push_back(std::move(gauges));

    Composition composition = Compose("Sliders and gauge of the sensor page", sections);
    return {"sliders.png", std::move(composition.image), std::move(composition.shots)};
}

} // namespace torvik::gallery
