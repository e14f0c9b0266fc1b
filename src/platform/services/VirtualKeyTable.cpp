/*
 * Translates X11 keysyms and Qt key codes into Windows virtual-key codes, with 0 for a key that
 * has none. Both public functions go through Lookup, which tries runs of consecutive keys first
 * and then a list of single pairs, so letters, digits and function keys need no entry of their
 * own. The two sources keep separate tables because their key numbers differ. A Qt key pressed
 * with the keypad modifier is looked up in the keypad tables first and in the general ones after
 * that. All tables are constant, so calls share no changing state and may come in any order.
 */
#include "platform/services/VirtualKeyTable.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <cstddef>

namespace torvik {

namespace {

constexpr int kVkDigit0 = 0x30;
constexpr int kVkA = 0x41;
constexpr int kVkNumpad0 = 0x60;
constexpr int kVkF1 = 0x70;

// One key and its code. from holds a keysym or a Qt key, depending on the table the entry stands
// in.
struct KeyCode {
    quint32 from;
    int vk;
};

// Keysyms outside the runs in kKeysymRanges. Several may share a code, as XK_Return and
// XK_KP_Enter do with 0x0D, but each keysym stands here once, since Lookup stops at the first
// match. Left and right modifiers are separate keysyms and keep separate codes: XK_Shift_L gives
// 0xA0, XK_Shift_R 0xA1.
constexpr KeyCode kKeysyms[] = {
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},
    {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},
    {XK_space, 0x20},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Select, 0x29},
    {XK_Execute, 0x2B},
    {XK_Print, 0x2C},
    {XK_Sys_Req, 0x2C},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Help, 0x2F},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
    {XF86XK_Sleep, 0x5F},
    // The keypad without Num Lock: navigation codes, the middle key is Clear.
    {XK_KP_Prior, 0x21},
    {XK_KP_Next, 0x22},
    {XK_KP_End, 0x23},
    {XK_KP_Home, 0x24},
    {XK_KP_Left, 0x25},
    {XK_KP_Up, 0x26},
    {XK_KP_Right, 0x27},
    {XK_KP_Down, 0x28},
    {XK_KP_Begin, 0x0C},
    {XK_KP_Insert, 0x2D},
    {XK_KP_Delete, 0x2E},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    {XK_Shift_L, 0xA0},
    {XK_Shift_R, 0xA1},
    {XK_Control_L, 0xA2},
    {XK_Control_R, 0xA3},
    {XK_Alt_L, 0xA4},
    {XK_Alt_R, 0xA5},
    {XK_ISO_Level3_Shift, 0xA5}, // AltGr, which Windows reports as the right Alt
    {XF86XK_Back, 0xA6},
    {XF86XK_Forward, 0xA7},
    {XF86XK_Refresh, 0xA8},
    {XF86XK_Stop, 0xA9},
    {XF86XK_Search, 0xAA},
    {XF86XK_Favorites, 0xAB},
    {XF86XK_HomePage, 0xAC},
    {XF86XK_AudioMute, 0xAD},
    {XF86XK_AudioLowerVolume, 0xAE},
    {XF86XK_AudioRaiseVolume, 0xAF},
    {XF86XK_AudioNext, 0xB0},
    {XF86XK_AudioPrev, 0xB1},
    {XF86XK_AudioStop, 0xB2},
    {XF86XK_AudioPlay, 0xB3},
    {XF86XK_Mail, 0xB4},
    {XF86XK_AudioMedia, 0xB5},
    {XF86XK_MyComputer, 0xB6},
    {XF86XK_Calculator, 0xB7},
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
};

// Qt::Key_Shift, Key_Control and Key_Alt don't tell the side, so they get the code of the left
// key; the keysym table is the one that can tell right from left.
constexpr KeyCode kQtKeys[] = {
    {Qt::Key_Backspace, 0x08},    {Qt::Key_Tab, 0x09},         {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},        {Qt::Key_Return, 0x0D},      {Qt::Key_Enter, 0x0D},
    {Qt::Key_Pause, 0x13},        {Qt::Key_CapsLock, 0x14},    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},        {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},          {Qt::Key_Home, 0x24},        {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},           {Qt::Key_Right, 0x27},       {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},       {Qt::Key_Execute, 0x2B},     {Qt::Key_Print, 0x2C},
    {Qt::Key_SysReq, 0x2C},       {Qt::Key_Insert, 0x2D},      {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},         {Qt::Key_Meta, 0x5B},        {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},      {Qt::Key_Menu, 0x5D},        {Qt::Key_Sleep, 0x5F},
    {Qt::Key_NumLock, 0x90},      {Qt::Key_ScrollLock, 0x91},  {Qt::Key_Shift, 0xA0},
    {Qt::Key_Control, 0xA2},      {Qt::Key_Alt, 0xA4},         {Qt::Key_AltGr, 0xA5},
    {Qt::Key_Back, 0xA6},         {Qt::Key_Forward, 0xA7},     {Qt::Key_Refresh, 0xA8},
    {Qt::Key_Stop, 0xA9},         {Qt::Key_Search, 0xAA},      {Qt::Key_Favorites, 0xAB},
    {Qt::Key_HomePage, 0xAC},     {Qt::Key_VolumeMute, 0xAD},  {Qt::Key_VolumeDown, 0xAE},
    {Qt::Key_VolumeUp, 0xAF},     {Qt::Key_MediaNext, 0xB0},   {Qt::Key_MediaPrevious, 0xB1},
    {Qt::Key_MediaStop, 0xB2},    {Qt::Key_MediaPlay, 0xB3},   {Qt::Key_MediaTogglePlayPause, 0xB3},
    {Qt::Key_LaunchMail, 0xB4},   {Qt::Key_LaunchMedia, 0xB5}, {Qt::Key_Calculator, 0xB7},
    {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Equal, 0xBB},       {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},  {Qt::Key_Less, 0xE2},
};

// Keys whose code differs on the keypad.
constexpr KeyCode kQtKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},   {Qt::Key_Comma, 0x6C},
    {Qt::Key_Minus, 0x6D},    {Qt::Key_Period, 0x6E}, {Qt::Key_Slash, 0x6F},
};

// count keys in a row from first, with codes in a row from vk.
struct KeyRange {
    quint32 first;
    // Must not be negative: InRange compares it as an unsigned number.
    int count;
    // Must not be 0, which InRange returns for a key outside the range.
    int vk;
};

// Small and capital letters are separate runs of keysyms that lead to the same codes: XK_c and
// XK_C both give 0x43.
constexpr KeyRange kKeysymRanges[] = {
    {XK_a, 26, kVkA},          {XK_A, 26, kVkA},   {XK_0, 10, kVkDigit0},
    {XK_KP_0, 10, kVkNumpad0}, {XK_F1, 24, kVkF1},
};

// Qt has one key value per letter whatever the case, so one run of letters is enough here.
constexpr KeyRange kQtRanges[] = {
    {Qt::Key_0, 10, kVkDigit0}, {Qt::Key_A, 26, kVkA}, {Qt::Key_F1, 24, kVkF1}};
// The keypad digits carry the same Qt key values as the main row; only the modifier sets them
// apart.
constexpr KeyRange kQtKeypadRanges[] = {{Qt::Key_0, 10, kVkNumpad0}};

// The code at the same offset into the range, or 0 when from lies outside. XK_F5 is 4 after XK_F1,
// so it gives 0x70 + 4 = 0x74.
int InRange(const KeyRange& range, quint32 from) {
    return from >= range.first && from - range.first < static_cast<quint32>(range.count)
               ? range.vk + static_cast<int>(from - range.first)
               : 0;
}

// The array sizes are deduced from the arguments, so a table can grow without a count to keep in
// step.
template <std::size_t RangeCount, std::size_t KeyCount>
int Lookup(const KeyRange (&ranges)[RangeCount], const KeyCode (&keys)[KeyCount], quint32 from) {
    for (const KeyRange& range : ranges) {
        if (const int vk = InRange(range, from)) {
            return vk;
        }
    }
    for (const KeyCode& entry : keys) {
        if (entry.from == from) {
            return entry.vk;
        }
    }
    return 0;
}

} // namespace

int VirtualKeyFromKeysym(quint32 keysym) {
    return Lookup(kKeysymRanges, kKeysyms, keysym);
}

// With the keypad modifier Key_5 gives 0x65 and Key_Minus 0x6D; without it they give 0x35 and
// 0xBD.
int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    const auto code = static_cast<quint32>(key);
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (const int vk = Lookup(kQtKeypadRanges, kQtKeypadKeys, code)) {
            return vk;
        }
    }
    // Also reached by keypad keys the keypad tables lack: Key_Enter still gives 0x0D and Key_Home
    // 0x24.
    return Lookup(kQtRanges, kQtKeys, code);
}

} // namespace torvik
