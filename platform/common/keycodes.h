/* keycodes.h - the virtual keys both non-Windows backends name, and the
 * characters a key types.
 *
 * win32.h names only the key the program reads, VK_NUMPAD5, and the key
 * message it reads, WM_KEYDOWN; the backends make and read the others (Shift, Ctrl and Alt around a key, VK_PACKET for a
 * character no key types, the keys Qt reports), and they are named here
 * once, with Win32's numbers.  TvKeyCharacters gives the characters
 * TranslateMessage makes of a WM_KEYDOWN.  A key message's lParam is no
 * part of what the layer gives the program, which passes it on unread:
 * the layer leaves it 0. */
#ifndef TARNVELL_KEYCODES_H
#define TARNVELL_KEYCODES_H

#include "../win32.h"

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
    VK_PACKET = 0xE7     /* a character no key types */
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

/* The code page bytes TranslateMessage makes of a WM_KEYDOWN of vk,
 * Shift, Ctrl and Alt held or not, as the US keyboard layout gives them;
 * empty for a key that types nothing, as every key held with both Ctrl
 * and Alt (the layout has no AltGr characters: Ctrl+Alt+X cuts nothing,
 * under Wine too).  A VK_PACKET's character is the one it was typed for,
 * which the backend keeps. */
inline std::string TvKeyCharacters(UINT vk, bool shift, bool ctrl, bool alt = false)
{
    int ch = -1;
    if (ctrl && alt)
        return std::string();
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9 && !ctrl) /* with Ctrl a digit types nothing */
        ch = '0' + (int)(vk - VK_NUMPAD0);
    else if (vk >= 'A' && vk <= 'Z')
        ch = ctrl ? (int)(vk - 'A' + 1) : shift ? (int)vk : (int)(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9' && !ctrl)
        ch = shift ? ")!@#$%^&*("[vk - '0'] : (int)vk;
    else if (vk == VK_BACK && ctrl)
        ch = 0x7F; /* Ctrl+Backspace */
    else if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE ||
             vk == VK_SPACE)
        ch = (int)vk;
    return ch < 0 ? std::string() : std::string(1, (char)ch);
}

#endif
