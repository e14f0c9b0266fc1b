#include "pages/functions/FunctionCombos.h"

#include "pages/MacroCatalog.h"
#include "pages/PageCaptions.h"
#include "pages/keys/KeyNames.h"
#include "pages/popup/CPopDlg.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixComboButton.h"

#include <algorithm>

namespace torvik {

namespace {

struct MenuEntry {
    int id;
    const char* text;
};

// Top level, in menu order.
constexpr MenuEntry kTopLevel[] = {
    {FunctionMenuId::DefaultCommands, "Default Commands"},
    {ButtonFunction::ProfileUp, "Profile switch up"},
    {ButtonFunction::ProfileDown, "Profile switch down"},
    {ButtonFunction::ProfileRoll, "Profile switch roll"},
    {ButtonFunction::ScrollUp, "Scroll up"},
    {ButtonFunction::ScrollDown, "Scroll down"},
    {ButtonFunction::SingleKey, "Single key assign..."},
    {ButtonFunction::Macro, "Assign record macro"},
    {ButtonFunction::Disabled, "Disable Button"},
};

// Under "Default Commands", in menu order.
constexpr MenuEntry kDefaultCommands[] = {
    {ButtonFunction::LeftClick, "Left Click"},
    {ButtonFunction::RightClick, "Right Click"},
    {ButtonFunction::ScrollClick, "Scroll Click"},
    {ButtonFunction::Forward, "Forward"},
    {ButtonFunction::Back, "Back"},
    {ButtonFunction::DpiUp, "Dpi up"},
    {ButtonFunction::DpiDown, "Dpi down"},
    {ButtonFunction::DpiRoll, "Dpi roll"},
};

constexpr QRect kDefaultCommandsMenuRect(0, 0, 100, 20);
// Room beside the widest macro name for the menu's margins.
constexpr int kMacroMenuExtraWidth = 50;
constexpr int kMenuRowHeight = 20;

// Shows a function the menu offers by its item's text.
void ShowMenuFunction(CVixComboButton& combo, int function) {
    if (const MenuItem* item = combo.Menu()->FindItem(function)) {
        combo.SetCurrent(item->text, function, combo.CurrentParam());
    }
}

// Short enough to stay whole on the button, which cuts a caption too wide for it.
QString UnknownFunctionCaption(int function) {
    return QString("Unknown (%1)").arg(function);
}

// A code no menu offers (the mouse's DPI shift, or one a newer program wrote) stays on the button
// with its parameter, so that storing the page gives the profile back unchanged. Only codes up to
// "Disable Button" are functions of the menu: above them are the group item and the macro ids.
void ShowStoredFunction(CVixComboButton& combo, const ButtonBinding& binding) {
    if (binding.function <= ButtonFunction::Disabled) {
        ShowMenuFunction(combo, binding.function);
    } else {
        combo.SetCurrent(UnknownFunctionCaption(binding.function), binding.function, binding.param);
    }
}

} // namespace

const std::array<QRect, kMouseButtonCount> FunctionCombos::kComboRects{{
    {57, 41, 182, 25},
    {57, 74, 182, 25},
    {57, 107, 182, 25},
    {57, 139, 182, 25},
    {57, 171, 182, 25},
    {57, 203, 182, 25},
}};

FunctionCombos::FunctionCombos(QWidget& page, const MacroCatalog& macros)
    : page_(page), macros_(macros) {
    const std::array<ButtonBinding, kBindingCount> defaults = Profile::DefaultBindings();
    for (int button = 0; button < kMouseButtonCount; ++button) {
        // The menu takes its width from the button, so the button is placed first.
        auto* combo = AddControl<CVixComboButton>(&page, kComboIds[button], kComboRects[button]);
        // Named after the number beside it: "Button 1 function".
        DescribeControl(combo, QString("Button %1 function").arg(captions::kButtonNumbers[button]));
        for (const MenuEntry& entry : kTopLevel) {
            combo->AddItem(entry.id, entry.text);
        }
        combo->Menu()
            ->GetSubMenu(FunctionMenuId::DefaultCommands)
            ->setGeometry(kDefaultCommandsMenuRect);
        for (const MenuEntry& entry : kDefaultCommands) {
            combo->AddSubItem(entry.id, FunctionMenuId::DefaultCommands, entry.text);
        }
        ShowMenuFunction(*combo, defaults[button].function);
        combos_[button] = combo;
    }
    for (const int id : kHiddenComboIds) {
        AddControl<CVixComboButton>(&page, id)->hide();
    }
}

void FunctionCombos::CutPictures(SkinFamily family, int state) {
    for (CVixComboButton* combo : combos_) {
        combo->CutPicture(family, state);
    }
}

void FunctionCombos::RebuildMacroMenus() {
    const std::vector<MacroListEntry> list = macros_.MacroList();
    for (CVixComboButton* combo : combos_) {
        CVixMenu* sub = combo->Menu()->GetSubMenu(ButtonFunction::Macro);
        sub->ClearItems();
        sub->SetHighlighted(-1);
        for (const MacroListEntry& macro : list) {
            combo->AddSubItem(macro.id, ButtonFunction::Macro, macro.name);
        }
    }
    const int width = combos_[0]->Menu()->TextWidth(ButtonFunction::Macro) + kMacroMenuExtraWidth;
    for (CVixComboButton* combo : combos_) {
        combo->Menu()->GetSubMenu(ButtonFunction::Macro)->setGeometry(0, 0, width, kMenuRowHeight);
    }
}

bool FunctionCombos::IsLastLeftClick(const CVixComboButton& combo) const {
    const auto leftClicks = std::count_if(combos_.begin(), combos_.end(), [](const auto* c) {
        return c->CurrentFunction() == ButtonFunction::LeftClick;
    });
    return combo.CurrentFunction() == ButtonFunction::LeftClick && leftClicks <= 1;
}

bool FunctionCombos::HandleChoice(int controlId, int item) {
    const auto found = std::find(kComboIds.begin(), kComboIds.end(), controlId);
    if (found == kComboIds.end()) {
        return false;
    }
    CVixComboButton& combo = *combos_[found - kComboIds.begin()];
    // Before every other rule, so a key or a macro cannot take the last left click either.
    if (IsLastLeftClick(combo) && item != ButtonFunction::LeftClick) {
        CPopDlg warning(PopupKind::LeftClickWarning, &page_);
        warning.exec();
        combo.SetCaptionFollowsMenu(false);
    } else if (item == ButtonFunction::SingleKey) {
        CaptureKey(combo);
    } else if (item >= FunctionMenuId::MacroIdBase) {
        combo.SetCaptionFollowsMenu(false);
        combo.SetCurrent(combo.FindItemText(item), ButtonFunction::Macro, item);
    }
    // Any other function: the button itself shows the item once this returns.
    return true;
}

void FunctionCombos::CaptureKey(CVixComboButton& combo) {
    // OK gives the button the key; OK, Cancel and Close all keep the menu's text off it.
    CPopDlg capture(PopupKind::AssignKey, &page_);
    capture.SetTargetCombo(&combo);
    capture.exec();
}

void FunctionCombos::Store(Profile& profile) const {
    for (int button = 0; button < kMouseButtonCount; ++button) {
        const CVixComboButton& combo = *combos_[button];
        ButtonBinding& binding = profile.buttons[button];
        const int function = combo.CurrentFunction();
        if (function == ButtonFunction::SingleKey) {
            binding.function = ButtonFunction::SingleKey;
            binding.param = static_cast<std::int16_t>(combo.CurrentParam());
        } else if (function == ButtonFunction::Macro) {
            binding.function = ButtonFunction::Macro;
            binding.param = static_cast<std::int16_t>(combo.CurrentParam());
            const std::optional<ProfileMacro> macro = macros_.CopyMacroForProfile(binding.param);
            AttachMacro(macro ? &*macro : nullptr, binding, profile);
        } else {
            // The parameter stays: a key or macro id may follow in a later choice.
            binding.function = static_cast<std::uint8_t>(function);
        }
    }
}

void FunctionCombos::Load(const Profile& profile) {
    RebuildMacroMenus();
    for (int button = 0; button < kMouseButtonCount; ++button) {
        CVixComboButton& combo = *combos_[button];
        const ButtonBinding& binding = profile.buttons[button];
        if (binding.function == ButtonFunction::SingleKey) {
            combo.SetCurrent(KeyName(binding.param), ButtonFunction::SingleKey, binding.param);
        } else if (binding.function == ButtonFunction::Macro) {
            // The profile's own copy names it, also when the macro page no longer lists it.
            combo.SetCurrent(QString::fromStdU16String(BoundMacroName(profile, binding)),
                             ButtonFunction::Macro, binding.param);
        } else {
            ShowStoredFunction(combo, binding);
        }
    }
}

} // namespace torvik
