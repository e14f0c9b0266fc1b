/*
 * Checks two table lookups that turn a key into its Windows virtual-key code, one from an X11
 * keysym and one from a Qt key with its modifiers. Both tests walk a list of keys with expected
 * codes, and 0 is the answer for a key that has none. The keysym alone tells left from right and
 * keypad from main keys, while the Qt lookup needs the keypad modifier for that second
 * distinction.
 */
#include "platform/services/VirtualKeyTable.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

// vk is the expected code, or 0 where the lookup must find none.
struct KeysymCase {
    quint32 keysym;
    int vk;
};

// Letters share one code for both cases: XK_a and XK_A would both mean 0x41. Function keys count
// up from 0x70, so F13 is 0x70 + 12 = 0x7C and F24 is 0x87; F25 lies past the end and gives 0.
// Keypad keys without Num Lock act as their navigation twins, so XK_KP_Home and XK_Home both give
// 0x24.
TEST(VirtualKeyFromKeysym, GivesTheWindowsCode) {
    const KeysymCase cases[] = {
        // Letters at either case, digits, function keys.
        {XK_a, 0x41},
        {XK_z, 0x5A},
        {XK_Q, 0x51},
        {XK_0, 0x30},
        {XK_9, 0x39},
        {XK_F1, 0x70},
        {XK_F12, 0x7B},
        {XK_F13, 0x7C},
        {XK_F24, 0x87},
        // Modifiers keep their side.
        {XK_Shift_L, 0xA0},
        {XK_Shift_R, 0xA1},
        {XK_Control_L, 0xA2},
        {XK_Control_R, 0xA3},
        {XK_Alt_L, 0xA4},
        {XK_Alt_R, 0xA5},
        {XK_ISO_Level3_Shift, 0xA5},
        {XK_Super_L, 0x5B},
        {XK_Super_R, 0x5C},
        {XK_Menu, 0x5D},
        // Keypad with and without Num Lock.
        {XK_KP_0, 0x60},
        {XK_KP_9, 0x69},
        {XK_KP_Multiply, 0x6A},
        {XK_KP_Add, 0x6B},
        {XK_KP_Subtract, 0x6D},
        {XK_KP_Decimal, 0x6E},
        {XK_KP_Divide, 0x6F},
        {XK_KP_Enter, 0x0D},
        {XK_KP_Home, 0x24},
        {XK_KP_Begin, 0x0C},
        {XK_KP_Delete, 0x2E},
        // Editing, navigation and locks.
        {XK_Return, 0x0D},
        {XK_Escape, 0x1B},
        {XK_Tab, 0x09},
        {XK_BackSpace, 0x08},
        {XK_space, 0x20},
        {XK_Prior, 0x21},
        {XK_Next, 0x22},
        {XK_End, 0x23},
        {XK_Home, 0x24},
        {XK_Left, 0x25},
        {XK_Up, 0x26},
        {XK_Right, 0x27},
        {XK_Down, 0x28},
        {XK_Insert, 0x2D},
        {XK_Delete, 0x2E},
        {XK_Print, 0x2C},
        {XK_Pause, 0x13},
        {XK_Caps_Lock, 0x14},
        {XK_Num_Lock, 0x90},
        {XK_Scroll_Lock, 0x91},
        // OEM keys of the US layout and the extra ISO key.
        {XK_semicolon, 0xBA},
        {XK_equal, 0xBB},
        {XK_comma, 0xBC},
        {XK_minus, 0xBD},
        {XK_period, 0xBE},
        {XK_slash, 0xBF},
        {XK_grave, 0xC0},
        {XK_bracketleft, 0xDB},
        {XK_backslash, 0xDC},
        {XK_bracketright, 0xDD},
        {XK_apostrophe, 0xDE},
        {XK_less, 0xE2},
        // Browser and media keys.
        {XF86XK_Back, 0xA6},
        {XF86XK_Forward, 0xA7},
        {XF86XK_Refresh, 0xA8},
        {XF86XK_AudioMute, 0xAD},
        {XF86XK_AudioLowerVolume, 0xAE},
        {XF86XK_AudioRaiseVolume, 0xAF},
        {XF86XK_AudioPlay, 0xB3},
        // No Windows code.
        {XK_F25, 0},
        {XK_exclam, 0},
        {XK_eacute, 0},
        {XK_KP_Equal, 0},
        {0, 0},
    };
    for (const KeysymCase& c : cases) {
        // The keysym is printed in hexadecimal, as the X11 headers list it, so a failing row can
        // be found from the message.
        EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk) << std::hex << "keysym 0x" << c.keysym;
    }
}

// Unlike a keysym, a Qt key is the same on the keypad and the main block, so the modifiers belong
// to the input.
struct QtKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int vk;
};

// Qt::Key_5 gives 0x35 on the main block but 0x60 + 5 = 0x65 with the keypad modifier, and minus
// changes from 0xBD to 0x6D. Home keeps 0x24 even with that modifier. Shift, Control and Alt carry
// no side in Qt, so they give the left-hand codes.
TEST(VirtualKeyFromQtKey, GivesTheWindowsCode) {
    // Default construction leaves no modifier set.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const QtKeyCase cases[] = {
        {Qt::Key_A, none, 0x41},       {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_5, none, 0x35},       {Qt::Key_5, keypad, 0x65},
        {Qt::Key_Minus, none, 0xBD},   {Qt::Key_Minus, keypad, 0x6D},
        {Qt::Key_Plus, keypad, 0x6B},  {Qt::Key_Asterisk, keypad, 0x6A},
        {Qt::Key_Slash, keypad, 0x6F}, {Qt::Key_Period, keypad, 0x6E},
        {Qt::Key_Enter, keypad, 0x0D}, {Qt::Key_Return, none, 0x0D},
        {Qt::Key_Home, keypad, 0x24},  {Qt::Key_F1, none, 0x70},
        {Qt::Key_F24, none, 0x87},     {Qt::Key_Shift, none, 0xA0},
        {Qt::Key_Control, none, 0xA2}, {Qt::Key_Alt, none, 0xA4},
        {Qt::Key_AltGr, none, 0xA5},   {Qt::Key_Escape, none, 0x1B},
        {Qt::Key_Back, none, 0xA6},    {Qt::Key_VolumeDown, none, 0xAE},
        {Qt::Key_Less, none, 0xE2},    {Qt::Key_BracketLeft, none, 0xDB},
        {Qt::Key_F25, none, 0},        {Qt::Key_Exclam, none, 0},
        {Qt::Key_unknown, none, 0},
    };
    for (const QtKeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFromQtKey(c.key, c.modifiers), c.vk)
            << std::hex << "Qt key 0x" << c.key;
    }
}

} // namespace
