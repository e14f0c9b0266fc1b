// The main window as the program builds it: its sheet as the background, the page, profile and
// bottom buttons cut from the four Main sheets, the version label and the mouse page in the page
// area. A few controls are put into other states so that one picture shows all of them.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"

#include <QFontMetrics>
#include <QPainter>
#include <map>
#include <span>

namespace torvik::gallery {

namespace {

struct Control {
    int id;
    QRect rect;
    QString caption;
};

const Control kPageButtons[] = {
    {1000, {65, 150, 122, 35}, {}},  {1001, {187, 150, 182, 35}, {}},
    {1002, {369, 150, 141, 35}, {}}, {1003, {519, 150, 136, 35}, {}},
    {1004, {655, 150, 97, 35}, {}},
};
const Control kProfileButtons[] = {
    {1007, {25, 187, 140, 20}, "Profile1"},  {1008, {182, 187, 139, 20}, "Profile2"},
    {1009, {337, 187, 140, 20}, "Profile3"}, {1010, {492, 187, 141, 20}, "Profile4"},
    {1011, {649, 187, 142, 20}, "Profile5"},
};
const Control kProfileMenuButtons[] = {
    {1020, {9, 187, 16, 20}, {}},   {1019, {165, 187, 17, 20}, {}}, {1018, {321, 187, 16, 20}, {}},
    {1017, {477, 187, 15, 20}, {}}, {1016, {633, 187, 16, 20}, {}},
};
const Control kBottomButtons[] = {
    {1031, {38, 563, 89, 24}, {}},
    {1041, {555, 563, 56, 24}, {}},
    {1042, {617, 563, 55, 24}, {}},
    {1044, {678, 563, 54, 24}, {}},
};
const QRect kVersionLabel(214, 6, 22, 13);
const QRect kPageArea(9, 209, 783, 349);

// The states shown, and the legend under the window that names them.
constexpr int kSelectedPage = 1000;
constexpr int kHoveredPage = 1002;
constexpr int kSelectedProfile = 1007;
constexpr int kDisabledProfile = 1011;
constexpr int kPressedButton = 1042;
const char* const kLegend[] = {
    "Selected: page button 1000 \"Mouse Settings\" and profile button 1007 \"Profile1\".",
    "Hovered (enter event): page button 1002 \"Color Settings\".  Pressed (left button held): "
    "1042 \"Apply\".",
    "Disabled: profile button 1011 \"Profile5\".  Page area: the mouse page's normal sheet "
    "(its controls are not built here).",
};

CVixButton* AddButton(CVixImageDialog& window, const Control& control) {
    auto* button = new CVixButton(&window);
    SetControlId(button, control.id);
    button->setGeometry(control.rect);
    button->SetImages(Cut(SkinFamily::Main, SkinState::Normal, control.rect),
                      Cut(SkinFamily::Main, SkinState::Hover, control.rect),
                      Cut(SkinFamily::Main, SkinState::Pressed, control.rect),
                      Cut(SkinFamily::Main, SkinState::Disabled, control.rect));
    button->SetCaption(control.caption);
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
    for (const std::span<const Control> group :
         {std::span<const Control>(kPageButtons), std::span<const Control>(kProfileButtons),
          std::span<const Control>(kBottomButtons)}) {
        for (const Control& control : group) {
            buttons[control.id] = AddButton(window, control);
        }
    }
    for (const Control& control : kProfileMenuButtons) {
        auto* combo = new CVixComboButton(&window);
        SetControlId(combo, control.id);
        combo->setGeometry(control.rect);
        combo->SetImages(Cut(SkinFamily::Main, SkinState::Normal, control.rect),
                         Cut(SkinFamily::Main, SkinState::Hover, control.rect),
                         Cut(SkinFamily::Main, SkinState::Pressed, control.rect));
    }
    auto* version = new CVixStatic(&window);
    SetControlId(version, 1080);
    version->setGeometry(kVersionLabel);
    version->SetBackgroundImage(Cut(SkinFamily::Main, SkinState::Normal, kVersionLabel));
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
