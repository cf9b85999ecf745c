/* scancode.h - the scan code a key message's lParam carries, for the
 * keys win32.h names: set 1 scan codes of the 101-key keyboard, as
 * MapVirtualKey gives them for the US layout, and whether the key is one
 * of the extended keys (bit 24), which Shift, Ctrl and Alt are not; a typed
 * character no key names (VK_PACKET); and the characters TranslateMessage
 * makes of a WM_KEYDOWN.
 * Names: Tv is shared by both non-Windows backends. */
#ifndef TARNVELL_SCANCODE_H
#define TARNVELL_SCANCODE_H

#include "../win32.h"

#include "codepage.h"

#include <string>

enum { TV_VK_PACKET = 0xE7 };

/* The key-message bits of vk pressed (down) or released: repeat count 1,
 * the scan code, the extended bit; bits 30 and 31 set on the release. */
inline LPARAM TvKeyBits(UINT vk, bool down)
{
    static const BYTE letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static const BYTE keypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    static const struct { UINT vk; BYTE scan; bool extended; } named[] = {
        {VK_BACK, 0x0E, false},   {VK_TAB, 0x0F, false},   {VK_RETURN, 0x1C, false},
        {0x10, 0x2A, false},      {0x11, 0x1D, false},     {0x12, 0x38, false},     {VK_ESCAPE, 0x01, false},
        {0x20, 0x39, false},      {VK_END, 0x4F, true},    {VK_HOME, 0x47, true},
        {VK_LEFT, 0x4B, true},    {0x26, 0x48, true},      {VK_RIGHT, 0x4D, true},
        {0x28, 0x50, true},       {0x2D, 0x52, true},      {VK_DELETE, 0x53, true},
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
    else if (vk >= VK_F4 - 3 && vk <= VK_F4 + 6)
        scan = 0x3B + (vk - (VK_F4 - 3));
    for (const auto &k : named)
        if (k.vk == vk) {
            scan = k.scan;
            extended = k.extended;
        }
    DWORD bits = 1 | (DWORD)scan << 16 | (extended ? 1u << 24 : 0);
    if (!down)
        bits |= 3u << 30;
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
 * lParam, Shift and Ctrl held or not, as the US keyboard layout gives
 * them; empty for a key that types nothing.  A VK_PACKET's character is
 * the UTF-16 unit in lParam's high word, in code page 932; in another
 * (a test's reported code page, single-byte) the unit is U+0000 + byte. */
inline std::string TvKeyCharacters(UINT vk, LPARAM lParam, bool shift, bool ctrl)
{
    int ch = -1;
    if (vk == TV_VK_PACKET) {
        char16_t unit = (char16_t)(((DWORD)lParam >> 16) & 0xFFFF);
        if (GetACP() != 932) /* a single-byte code page: its byte as U+00xx */
            return std::string(1, unit <= 0xFF ? (char)unit : '?');
        return TvUtf16ToCp932(&unit, 1);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9 && !ctrl) /* with Ctrl a digit types nothing */
        ch = '0' + (int)(vk - VK_NUMPAD0);
    else if (vk >= 'A' && vk <= 'Z')
        ch = ctrl ? (int)(vk - 'A' + 1) : shift ? (int)vk : (int)(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9' && !ctrl)
        ch = (int)vk;
    else if (vk == VK_BACK && ctrl)
        ch = 0x7F; /* Ctrl+Backspace */
    else if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE ||
             vk == ' ')
        ch = (int)vk;
    return ch < 0 ? std::string() : std::string(1, (char)ch);
}

#endif
