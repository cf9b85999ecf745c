/* keycodes.h - the virtual keys both non-Windows backends name, and the
 * lParam bits of a key message.
 *
 * win32.h names only the key the program reads, VK_NUMPAD5, and the key
 * message it reads, WM_KEYDOWN; the backends make and read the others (Shift, Ctrl and Alt around a key, VK_PACKET for a
 * character no key types, the keys Qt reports), and they are named here
 * once, with Win32's numbers.  TvKeyBits gives a key message's lParam:
 * the set 1 scan code of the 101-key keyboard, as MapVirtualKey gives it
 * for the US layout, and whether the key is one of the extended keys
 * (bit 24), which Shift, Ctrl and Alt are not; TvPacketBits a VK_PACKET's;
 * TvKeyCharacters the characters TranslateMessage makes of a WM_KEYDOWN. */
#ifndef TARNVELL_KEYCODES_H
#define TARNVELL_KEYCODES_H

#include "../win32.h"

#include "codepage.h"

#include <string>

enum {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,      /* Alt */
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,   /* Caps Lock */
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,     /* Page Up */
    VK_NEXT = 0x22,      /* Page Down */
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_LWIN = 0x5B,
    VK_APPS = 0x5D,      /* the menu key: a field's context menu */
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,  /* the keypad's operators */
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,        /* F1..F24 follow in order */
    VK_F4 = 0x73,
    VK_F10 = 0x79,       /* with Shift: a field's context menu */
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_PACKET = 0xE7     /* a character no key types; its UTF-16 unit in
                          * lParam's high word (TvPacketBits) */
};

/* The messages of a key pressed while Alt is held, which the program
 * never answers. */
enum {
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106
};

/* The key-message bits of vk pressed (down) or released: repeat count 1,
 * the scan code, the extended bit; bits 30 and 31 set on the release.  A
 * press that repeats a held key (repeat) has bit 30, the previous state,
 * set: the key was down before it. */
inline LPARAM TvKeyBits(UINT vk, bool down, bool repeat = false)
{
    static const BYTE letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static const BYTE keypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    static const struct { UINT vk; BYTE scan; bool extended; } named[] = {
        {VK_BACK, 0x0E, false},    {VK_TAB, 0x0F, false},     {VK_RETURN, 0x1C, false},
        {VK_SHIFT, 0x2A, false},   {VK_CONTROL, 0x1D, false}, {VK_MENU, 0x38, false},
        {VK_ESCAPE, 0x01, false},  {VK_SPACE, 0x39, false},   {VK_END, 0x4F, true},
        {VK_HOME, 0x47, true},     {VK_LEFT, 0x4B, true},     {VK_UP, 0x48, true},
        {VK_RIGHT, 0x4D, true},    {VK_DOWN, 0x50, true},     {VK_INSERT, 0x52, true},
        {VK_DELETE, 0x53, true},   {VK_APPS, 0x5D, true},
    };
    unsigned scan = 0;
    bool extended = false;
    if (vk >= 'A' && vk <= 'Z')
        scan = letters[vk - 'A'];
    else if (vk >= '1' && vk <= '9')
        scan = 0x02 + (vk - '1');
    else if (vk == '0')
        scan = 0x0B;
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        scan = keypad[vk - VK_NUMPAD0];
    else if (vk >= VK_F1 && vk <= VK_F1 + 9) /* F1..F10 */
        scan = 0x3B + (vk - VK_F1);
    for (const auto &k : named)
        if (k.vk == vk) {
            scan = k.scan;
            extended = k.extended;
        }
    DWORD bits = 1 | (DWORD)scan << 16 | (extended ? 1u << 24 : 0);
    if (!down)
        bits |= 3u << 30;
    else if (repeat)
        bits |= 1u << 30;
    return (LPARAM)bits;
}

/* The lParam of a VK_PACKET key, pressed or released alike: the repeat
 * count 1 and the UTF-16 unit of the character in the high word, where
 * other keys have their scan code and flags (as Wine gives it). */
inline LPARAM TvPacketBits(char16_t unit)
{
    return (LPARAM)(1 | (DWORD)unit << 16);
}

/* The code page bytes TranslateMessage makes of a WM_KEYDOWN of vk with
 * lParam, Shift, Ctrl and Alt held or not, as the US keyboard layout
 * gives them; empty for a key that types nothing, as every key held with
 * both Ctrl and Alt (the layout has no AltGr characters: Ctrl+Alt+X
 * cuts nothing, under Wine too).  A VK_PACKET's character is the UTF-16
 * unit in lParam's high word, in code page 932. */
inline std::string TvKeyCharacters(UINT vk, LPARAM lParam, bool shift, bool ctrl,
                                   bool alt = false)
{
    int ch = -1;
    if (vk == VK_PACKET) {
        char16_t unit = (char16_t)(((DWORD)lParam >> 16) & 0xFFFF);
        return TvUtf16ToCp932(&unit, 1);
    }
    if (ctrl && alt)
        return std::string();
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9 && !ctrl) /* with Ctrl a digit types nothing */
        ch = '0' + (int)(vk - VK_NUMPAD0);
    else if (vk >= 'A' && vk <= 'Z')
        ch = ctrl ? (int)(vk - 'A' + 1) : shift ? (int)vk : (int)(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9' && !ctrl)
        ch = (int)vk;
    else if (vk == VK_BACK && ctrl)
        ch = 0x7F; /* Ctrl+Backspace */
    else if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE ||
             vk == VK_SPACE)
        ch = (int)vk;
    return ch < 0 ? std::string() : std::string(1, (char)ch);
}

#endif
