#pragma once

#include "profiles/Profile.h"
#include "skin/Skin.h"

#include <QRect>
#include <array>

class QWidget;

namespace torvik {

class CVixComboButton;
class MacroCatalog;

// Menu item ids beside the button function codes.
namespace FunctionMenuId {
inline constexpr int DefaultCommands = 255; // holds the click, back/forward and DPI functions
inline constexpr int MacroIdBase = 16;      // macro ids count up from here
} // namespace FunctionMenuId

// The six function buttons of the mouse page: their menus, what a choice does, and how the
// bindings move between the buttons and a profile. A choice changes only the buttons; the
// profile follows at Store.
class FunctionCombos {
public:
    static constexpr std::array<int, kMouseButtonCount> kComboIds{1012, 1021, 1022,
                                                                  1023, 1024, 1025};
    // "Function7".."Function9": made and hidden, never filled or read.
    static constexpr std::array<int, 3> kHiddenComboIds{1026, 1031, 1038};
    static const std::array<QRect, kMouseButtonCount> kComboRects;

    // Makes the buttons as children of page (which receives their choices) with their menus,
    // each showing its default function.
    FunctionCombos(QWidget& page, const MacroCatalog& macros);

    CVixComboButton& Combo(int button) const { return *combos_[button]; }
    void CutPictures(SkinFamily family, int state);

    // Puts the catalogue's macros, in its order, into each button's "Assign record macro"
    // sub-menu, replacing what was there.
    void RebuildMacroMenus();
    // A choice of item on the button with this control ID; false for another control.
    bool HandleChoice(int controlId, int item);

    // Buttons to bindings 0..5: a macro binding takes a fresh copy of its macro, or falls back to
    // its default function when the macro is gone. Bindings 6..8 are never touched.
    void Store(Profile& profile) const;
    // Bindings 0..5 to the buttons; a function no menu carries is shown as unknown and kept, with
    // its parameter, until the user chooses another.
    void Load(const Profile& profile);

private:
    // The last "Left Click" button may not lose it: the mouse would have no left click.
    bool IsLastLeftClick(const CVixComboButton& combo) const;
    void CaptureKey(CVixComboButton& combo);

    QWidget& page_;
    const MacroCatalog& macros_;
    std::array<CVixComboButton*, kMouseButtonCount> combos_{};
};

} // namespace torvik
