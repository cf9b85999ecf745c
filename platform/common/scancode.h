/* scancode.h - the scan code a key message's lParam carries, for the
 * keys win32.h names: set 1 scan codes of the 101-key keyboard, as
 * MapVirtualKey gives them for the US layout, and whether the key is one
 * of the extended keys (bit 24), which Shift, Ctrl and Alt are not.
 * Names: Tv is shared by both non-Windows backends. */
#ifndef TARNVELL_SCANCODE_H
#define TARNVELL_SCANCODE_H

#include "../win32.h"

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

#endif
