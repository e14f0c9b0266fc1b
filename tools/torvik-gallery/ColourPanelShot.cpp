// The lighting page's zone choice in "Select" mode, with the wheel's colour button clicked so
// that its colour panel is open below it.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixCbnColorButton.h"

namespace torvik::gallery {

namespace {

const QRect kWheelColour(73, 145, 17, 16);
const QRect kLogoColour(73, 166, 17, 16);
const QRect kWheelBox(106, 146, 108, 18);
const QRect kLogoBox(106, 164, 108, 19);
// Tall enough for the open panel to lie over the page, as on screen.
const QRect kContext(40, 132, 190, 122);

CVixCbnColorButton* MakeColourButton(ContextHost& host, const QRect& rect) {
    auto* button = host.Place<CVixCbnColorButton>(rect);
    button->SetPictures(Cut(SkinFamily::LightingPage, SkinState::Normal, rect),
                        Cut(SkinFamily::LightingPage, SkinState::Hover, rect),
                        Cut(SkinFamily::LightingPage, SkinState::Pressed, rect),
                        Skin::Instance().SkinCopy(SkinFamily::ColorPanel));
    return button;
}

void MakeZoneBox(ContextHost& host, const QRect& rect, bool checked) {
    auto* box = host.Place<CVixCheckBox>(rect);
    box->SetImages(Cut(SkinFamily::LightingPage, SkinState::Normal, rect),
                   Cut(SkinFamily::LightingPage, SkinState::Hover, rect),
                   Cut(SkinFamily::LightingPage, SkinState::Pressed, rect),
                   Cut(SkinFamily::LightingPage, SkinState::Disabled, rect));
    box->SetChecked(checked);
}

} // namespace

RenderedFile RenderColourPanel() {
    ContextHost host(SkinFamily::LightingBackground, kContext);
    CVixCbnColorButton* wheel = MakeColourButton(host, kWheelColour);
    MakeColourButton(host, kLogoColour);
    MakeZoneBox(host, kWheelBox, true);
    MakeZoneBox(host, kLogoBox, false);

    // A click leaves the button in its normal look, the pointer still on it.
    SendLeftPress(wheel);
    SendLeftRelease(wheel);

    Shot open = GrabWithPopups("colour button 1034 clicked, panel open below it", host.Window(),
                               {{"panel", wheel->Panel()}});
    Shot enlarged = open;
    enlarged.caption = "the same";
    enlarged.zoom = 3;
    enlarged.parts.clear();
    Composition composition =
        Compose("Colour button and colour panel (lighting page, \"Select\" mode)",
                {{"CVixCbnColorButton with its CColorPanel (ColorPanel.bmp)",
                  {std::move(open), std::move(enlarged)}}});
    return {"colour-panel.png", std::move(composition.image), std::move(composition.shots)};
}

} // namespace torvik::gallery
