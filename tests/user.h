/* user.h - a user at the keyboard and mouse, as a backend simulates one.
 *
 * The platform contract suite (contract_test.cpp) is written once against
 * win32.h and this interface, and runs against every backend: headless
 * always, Qt offscreen where Qt is present.  Each backend's test binary
 * supplies MakeUser(), which returns its own implementation:
 *   headless: input goes through the layer's own message queue;
 *   Qt:       real key and mouse events are sent to the widgets.
 * Either way the input takes the same road as a real user's. */
#ifndef TARNVELL_TEST_USER_H
#define TARNVELL_TEST_USER_H

#include "../platform/win32.h"

#include <memory>
#include <string>

enum { USER_SHIFT = 1, USER_CTRL = 2 };

class User {
public:
    virtual ~User() {}
    /* A mouse click into the window: an edit control takes the focus with
     * the caret at the end of its text. */
    virtual void Click(HWND hwnd) = 0;
    /* Printable ASCII typed at the caret of the focused window. */
    virtual void Type(const char *text) = 0;
    /* One key pressed and released: VK_BACK, VK_DELETE, VK_HOME, VK_END,
     * VK_LEFT, VK_RIGHT, VK_TAB, VK_RETURN, VK_ESCAPE, VK_NUMPAD5, or
     * 'A'..'Z' with USER_CTRL (Ctrl+V pastes, Ctrl+X cuts, Ctrl+Z undoes).
     * Keys, typed text and clicks are queued as a real user's are: each
     * goes where the focus is when the program's loop takes it. */
    virtual void Key(UINT vk, int modifiers = 0) = 0;
    /* The system clipboard, as text in the layer's code page. */
    virtual void SetClipboard(const std::string &text) = 0;
    virtual std::string Clipboard() = 0;
    /* Delivers every input and message that is pending, without running
     * the program's timers. */
    virtual void Pump() = 0;
    /* The window that has the keyboard focus, or NULL. */
    virtual HWND Focus() = 0;
    /* The caret position in the focused edit control, in bytes. */
    virtual int Caret() = 0;
    /* How many times MessageBeep has been called so far. */
    virtual int Beeps() = 0;
    /* The instance handle of the process, as WinMain gets it (on Win32
     * GetModuleHandleA(NULL)). */
    virtual HINSTANCE Instance() = 0;
};

/* The backend's user; also resets the backend to a clean state. */
std::unique_ptr<User> MakeUser();

#endif
