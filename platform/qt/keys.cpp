#include "keys.h"

#include "../common/keycodes.h"

#include <QKeyEvent>

static UINT VirtualKeyOfTable(int key)
{
    static const struct { int key; UINT vk; } table[] = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
        {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Meta, VK_LWIN}, {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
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
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (UINT)(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (UINT)(key - Qt::Key_F1);
    return VirtualKeyOfTable(key);
}
