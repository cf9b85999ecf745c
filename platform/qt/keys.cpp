#include "keys.h"

#include <QKeyEvent>

static UINT VirtualKeyOfTable(int key)
{
    static const struct { int key; UINT vk; } table[] = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Clear, 0x0C},
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, 0x10}, {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
        {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, 0x20},
        {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
        {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, 0x26},
        {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, 0x28},
        {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Meta, 0x5B}, {Qt::Key_NumLock, 0x90},
        {Qt::Key_ScrollLock, 0x91},
    };
    for (const auto &row : table)
        if (row.key == key)
            return row.vk;
    return 0;
}

/* Qt marks keypad keys with KeypadModifier: keypad 5 with Num Lock on is
 * Key_5 there and VK_NUMPAD5 here.  On Wayland Qt 6.4 leaves the mark
 * out; the keysym, the native virtual key on X11 and Wayland alike,
 * tells it there (XKB_KEY_KP_Space to XKB_KEY_KP_9, as Qt's own rule). */
UINT TqVirtualKey(const QKeyEvent *event)
{
    int key = event->key();
    quint32 keysym = event->nativeVirtualKey();
    bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0 ||
                  (keysym >= 0xff80 && keysym <= 0xffb9);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (UINT)(key - Qt::Key_0)
                      : '0' + (UINT)(key - Qt::Key_0);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (UINT)(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (UINT)(key - Qt::Key_F1);
    return VirtualKeyOfTable(key);
}
