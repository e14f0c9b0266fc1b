// A function drop-down of the mouse page opened, with the "Default Commands" sub-menu opened from
// it, and the angle-snapping drop-down of the sensor page opened. Menus are top-level windows:
// each is photographed on its own and laid over the page at its screen position.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "skin/buttons/CVixComboButton.h"

namespace torvik::gallery {

namespace {

constexpr int kDefaultCommands = 255;
constexpr int kMacroGroup = 14;
const QRect kFunction1(57, 41, 182, 25);
const QRect kAngleSnap(698, 37, 54, 21);
// The page around each button: the button's number badge, and the "Angle Snapping" label.
const QRect kFunction1Context(28, 33, 220, 41);
const QRect kAngleSnapContext(578, 32, 180, 32);

struct MenuEntry {
    int id;
    const char* text;
};

// The function menu in the order the mouse page builds it.
const MenuEntry kTopLevel[] = {
    {kDefaultCommands, "Default Commands"},
    {9, "Profile switch up"},
    {10, "Profile switch down"},
    {8, "Profile switch roll"},
    {11, "Scroll up"},
    {12, "Scroll down"},
    {13, "Single key assign..."},
    {kMacroGroup, "Assign record macro"},
    {15, "Disable Button"},
};
const MenuEntry kDefaultCommandItems[] = {
    {0, "Left Click"}, {1, "Right Click"}, {2, "Scroll Click"}, {3, "Forward"},
    {4, "Back"},       {5, "Dpi up"},      {6, "Dpi down"},     {7, "Dpi roll"},
};
const MenuEntry kMacros[] = {{16, "Macro1"}, {17, "Quick build"}};

QPoint RowCentre(const SkinMenuBase& menu, int row) {
    const ItemRect& r = menu.Items().at(static_cast<std::size_t>(row)).rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

Shot FunctionMenuShot() {
    ContextHost host(SkinFamily::MousePage, kFunction1Context);
    auto* combo = host.Place<CVixComboButton>(kFunction1);
    combo->SetImages(Cut(SkinFamily::MousePage, SkinState::Normal, kFunction1),
                     Cut(SkinFamily::MousePage, SkinState::Hover, kFunction1),
                     Cut(SkinFamily::MousePage, SkinState::Pressed, kFunction1));
    for (const MenuEntry& entry : kTopLevel) {
        combo->AddItem(entry.id, entry.text);
    }
    combo->Menu()->GetSubMenu(kDefaultCommands)->setGeometry(0, 0, 100, 20);
    for (const MenuEntry& entry : kDefaultCommandItems) {
        combo->AddSubItem(entry.id, kDefaultCommands, entry.text);
    }
    for (const MenuEntry& entry : kMacros) {
        combo->AddSubItem(entry.id, kMacroGroup, entry.text);
    }
    combo->Menu()
        ->GetSubMenu(kMacroGroup)
        ->setGeometry(0, 0, combo->Menu()->TextWidth(kMacroGroup) + 50, 20);
    combo->SetCurrent("Left Click", 0, -1);

    SendLeftPress(combo);
    SendLeftRelease(combo);
    CVixMenu* menu = combo->Menu();
    // The pointer rests on "Default Commands", then moves into its sub-menu onto "Right Click".
    SendMove(menu, RowCentre(*menu, 0));
    CVixMenu* sub = menu->GetSubMenu(kDefaultCommands);
    SendMove(sub, RowCentre(*sub, 1));
    return GrabWithPopups("menu open, sub-menu of \"Default Commands\" open, pointer on \"Right "
                          "Click\"",
                          host.Window(), {{"menu", menu}, {"sub-menu", sub}});
}

Shot AngleSnapMenuShot() {
    ContextHost host(SkinFamily::SensorPage, kAngleSnapContext);
    auto* combo = host.Place<CZUMComboButton>(kAngleSnap);
    combo->SetImages(Cut(SkinFamily::SensorPage, SkinState::Normal, kAngleSnap),
                     Cut(SkinFamily::SensorPage, SkinState::Hover, kAngleSnap),
                     Cut(SkinFamily::SensorPage, SkinState::Pressed, kAngleSnap));
    combo->SetCaptionFont();
    combo->CreateMenu();
    for (int level = 0; level <= 15; ++level) {
        combo->AddItem(level, QString::number(level));
    }
    combo->SetCurrent("0", 0, -1);
    SendLeftPress(combo);
    SendLeftRelease(combo);
    SkinMenuBase* menu = combo->Menu();
    SendMove(menu, RowCentre(*menu, 3));
    return GrabWithPopups("flat menu open, pointer on \"3\"", host.Window(), {{"menu", menu}});
}

} // namespace

RenderedFile RenderComboMenu() {
    std::vector<Section> sections;
    sections.push_back({"CVixComboButton 1012 \"Function1\" (mouse page)", {FunctionMenuShot()}});
    sections.push_back(
        {"CZUMComboButton 1095 angle snapping (sensor page)", {AngleSnapMenuShot()}});
    Composition composition = Compose("Drop-down buttons with their menus", sections);
    return {"combo-menu.png", std::move(composition.image), std::move(composition.shots)};
}

} // namespace torvik::gallery
