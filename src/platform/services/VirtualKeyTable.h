#pragma once

// Windows virtual-key codes for keys as Linux reports them.
//
// The mouse and the key names work with Windows virtual-key codes, so the global hooks turn what
// the desktop reports into those codes: an X keysym (what XKB gives for a key) or, where no keysym
// is known, a Qt key. Modifiers keep their side (Shift_L 0xA0, Shift_R 0xA1, ...), keypad keys
// their keypad codes, and the punctuation keys the US-layout OEM codes (0xBA..0xDE, the extra key
// of ISO keyboards 0xE2). Keys that Windows has no code for give 0.

#include <Qt>

namespace torvik {

// The code of an X keysym; 0 when unknown.
int VirtualKeyFromKeysym(quint32 keysym);

// The code of a Qt key; Qt::KeypadModifier picks the keypad codes. Qt does not tell left from
// right modifiers, so Shift, Control and Alt give the left ones. 0 when unknown.
int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace torvik
