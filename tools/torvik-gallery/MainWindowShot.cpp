// The main window as the program builds it: its sheet as the background, the page, profile and
// bottom buttons cut from the four Main sheets, the version label and the mouse page in the page
// area. A few controls are put into other states so that one picture shows all of them.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "app/MainWindowLayout.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"

#include <QFontMetrics>
#include <QPainter>
#include <map>
#include <span>

namespace torvik::gallery {

namespace {

// The states shown, and the legend under the window that names them.
constexpr int kSelectedPage = kPageButtons[0].id;
constexpr int kHoveredPage = kPageButtons[2].id;
constexpr int kSelectedProfile = kProfileButtons[0].id;
constexpr int kDisabledProfile = kProfileButtons[4].id;
constexpr int kPressedButton = kApplyButton.id;
const char* const kLegend[] = {
    "Selected: page button 1000 \"Mouse Settings\" and profile button 1007 \"Profile1\".",
    "Hovered (enter event): page button 1002 \"Color Settings\".  Pressed (left button held): "
    "1042 \"Apply\".",
    "Disabled: profile button 1011 \"Profile5\".  Page area: the mouse page's normal sheet "
    "(its controls are not built here).",
};

CVixButton* AddButton(CVixImageDialog& window, const PlacedControl& control) {
    auto* button = new CVixButton(&window);
    SetControlId(button, control.id);
    button->setGeometry(control.rect);
    button->SetImages(Cut(SkinFamily::Main, SkinState::Normal, control.rect),
                      Cut(SkinFamily::Main, SkinState::Hover, control.rect),
                      Cut(SkinFamily::Main, SkinState::Pressed, control.rect),
                      Cut(SkinFamily::Main, SkinState::Disabled, control.rect));
    return button;
}

} // namespace

RenderedFile RenderMainWindow() {
    CVixImageDialog window;
    if (std::optional<QImage> background = Skin::Instance().SkinCopy(SkinFamily::Main)) {
        window.SetBackgroundImage(*background);
    }
    window.move(0, 0);

    // The mouse page is the one shown at start; pages are child windows at the page rectangle.
    auto* page = new CVixImageDialog(&window);
    page->setWindowFlags(Qt::Widget);
    if (std::optional<QImage> sheet = Skin::Instance().SkinCopy(SkinFamily::MousePage)) {
        page->SetBackgroundImage(*sheet);
    }
    page->setGeometry(kPageArea);

    std::map<int, CVixButton*> buttons;
    for (const std::span<const PlacedControl> group :
         {std::span<const PlacedControl>(kPageButtons),
          std::span<const PlacedControl>(kProfileButtons),
          std::span<const PlacedControl>(kBottomButtons)}) {
        for (const PlacedControl& control : group) {
            buttons[control.id] = AddButton(window, control);
        }
    }
    for (std::size_t i = 0; i < kProfileButtons.size(); ++i) {
        buttons[kProfileButtons[i].id]->SetCaption(QString("Profile%1").arg(i + 1));
    }
    for (const PlacedControl& control : kProfileMenuButtons) {
        auto* combo = new CVixComboButton(&window);
        SetControlId(combo, control.id);
        combo->setGeometry(control.rect);
        combo->SetImages(Cut(SkinFamily::Main, SkinState::Normal, control.rect),
                         Cut(SkinFamily::Main, SkinState::Hover, control.rect),
                         Cut(SkinFamily::Main, SkinState::Pressed, control.rect));
        combo->SetDrawCaption(false);
    }
    auto* version = new CVixStatic(&window);
    SetControlId(version, 1080);
    version->setGeometry(kVersionLabel.rect);
    version->SetBackgroundImage(Cut(SkinFamily::Main, SkinState::Normal, kVersionLabel.rect));
    version->SetFontHeight(13);
    version->SetText("1.44");

    window.show();
    page->show();
    buttons[kSelectedPage]->SetSelected(true);
    buttons[kSelectedProfile]->SetSelected(true);
    buttons[kDisabledProfile]->setEnabled(false);
    SendEnter(buttons[kHoveredPage]);
    SendLeftPress(buttons[kPressedButton]);

    const QImage shot = window.grab().toImage();
    const QFontMetrics metrics(CaptionFont());
    const int lineHeight = metrics.height() + 2;
    const int legendTop = shot.height() + 8;
    RenderedFile file{"main-window.png",
                      QImage(shot.width(), legendTop + lineHeight * int(std::size(kLegend)) + 8,
                             QImage::Format_RGB32),
                      {{"main window", shot.rect()}}};
    file.image.fill(QColor::fromRgba(kCanvasColor));
    QPainter painter(&file.image);
    // The window at the origin, so that its pixels keep the sheets' coordinates.
    painter.drawImage(0, 0, shot);
    painter.setFont(CaptionFont());
    painter.setPen(QColor::fromRgba(kCaptionColor));
    for (std::size_t i = 0; i < std::size(kLegend); ++i) {
        painter.drawText(8, legendTop + lineHeight * int(i) + metrics.ascent(), kLegend[i]);
    }
    return file;
}

} // namespace torvik::gallery
