/* user.h - a user at the keyboard and mouse, as a backend simulates one.
 *
 * The platform contract suite (contract/) and the whole-program
 * suite (program_test.cpp) are written once against win32.h, the backends'
 * common test calls (platform/common/test_platform.h) and this interface,
 * and run against every backend: headless always, Qt offscreen where Qt
 * is present.  Each backend's test binary supplies MakeUser(), which
 * returns its own implementation:
 *   headless: input goes through the layer's own message queue;
 *   Qt:       real key and mouse events are sent to the widgets.
 * Either way the input takes the same road as a real user's. */
#ifndef TARNVELL_TEST_USER_H
#define TARNVELL_TEST_USER_H

#include "../platform/win32.h"
#ifndef _WIN32
/* The numbers of Win32 the tests use beyond the program's, as the layer
 * names them; on Windows the system header has them all. */
#include "../platform/common/kernel.h"
#include "../platform/common/keycodes.h"
#endif

#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>

enum { USER_SHIFT = 1, USER_CTRL = 2, USER_ALT = 4, USER_KEYPAD = 8 };

class User {
public:
    virtual ~User() {}
    /* A mouse click into the window: an edit control takes the focus with
     * the caret at the end of its text. */
    virtual void Click(HWND hwnd) = 0;
    /* Printable ASCII typed at the caret of the focused window. */
    virtual void Type(const char *text) = 0;
    /* One key pressed and released: VK_BACK, VK_DELETE, VK_HOME, VK_END,
     * VK_LEFT, VK_RIGHT, VK_TAB, VK_RETURN, VK_ESCAPE, VK_NUMPAD5, Up, Down
     * and Insert (0x26, 0x28, 0x2D, which win32.h leaves out), or
     * 'A'..'Z' with USER_CTRL (Ctrl+V pastes, Ctrl+X cuts, Ctrl+Z undoes);
     * USER_ALT holds Alt around the key (Alt+Backspace undoes).
     * USER_KEYPAD makes it the keypad's key with Num Lock off: VK_CLEAR
     * (0x0C) for keypad 5, VK_LEFT, VK_RIGHT, VK_HOME, VK_END and
     * VK_DELETE for 4, 6, 7, 1 and the decimal point (no extended keys,
     * as the arrow block's are); VK_NUMLOCK (0x90) is Num Lock itself.
     * Keys, typed text and clicks are queued as a real user's are: each
     * goes where the focus is when the program's loop takes it. */
    virtual void Key(UINT vk, int modifiers = 0) = 0;
    /* A key held down until the keyboard has repeated it `repeats` times,
     * then released: Win32 sends each repeat as a WM_KEYDOWN, and no
     * WM_KEYUP until the release. */
    virtual void Hold(UINT vk, int repeats) = 0;
    /* `count` clicks in quick succession (2: a double click, 3: a triple
     * click) on an edit control before byte `place` of its text, with
     * USER_SHIFT held if asked. */
    virtual void ClickAt(HWND edit, int place, int count = 1, int modifiers = 0) = 0;
    /* A right click in the middle of an edit control (or, given `key`,
     * that key pressed with `modifiers` in the focused one), then the
     * command of the context menu it opens, by the letter underlined in
     * Win32's names: 'U' Undo, 'T' Cut, 'C' Copy, 'P' Paste, 'D' Delete,
     * 'A' Select All; 0 closes the menu with Escape.  Returns the menu's
     * items, one a line, "-" for a separator, " (disabled)" after an item
     * that is. */
    virtual std::string ContextMenu(HWND edit, char command, UINT key = 0,
                                    int modifiers = 0) = 0;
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
    /* How many times MessageBeep has been called so far: the count the
     * layer keeps, which also sees the beeps of its own edit controls. */
    virtual int Beeps() = 0;
    /* How many of those calls the code of this executable made, counted
     * outside the layer: on Win32 at the executable's import of
     * MessageBeep, on Linux at the link (beep_witness.cpp). */
    virtual int BeepCalls() = 0;
    /* The instance handle of the process, as WinMain gets it (on Win32
     * GetModuleHandleA(NULL)). */
    virtual HINSTANCE Instance() = 0;

    // For the whole-program suite; a user that cannot do it says so.
    /* The close box of a top-level window; a disabled window refuses it. */
    virtual void Close(HWND hwnd)
    {
        (void)hwnd;
        Missing("Close");
    }
    /* A click on the OK button of the innermost open message box. */
    virtual void AnswerBox() { Missing("AnswerBox"); }

    // For the scripted user of the soaks and the fuzz target
    // (scripted_user.h); a user that cannot do it says so.
    /* A mouse drag over bytes [start, end) of an edit control, the ends
     * cut to its text; a disabled window refuses it. */
    virtual void Select(HWND edit, int start, int end)
    {
        (void)edit;
        (void)start;
        (void)end;
        Missing("Select");
    }
    /* The window was covered and uncovered: it paints again. */
    virtual void Repaint(HWND hwnd)
    {
        (void)hwnd;
        Missing("Repaint");
    }
    /* Whether the window takes input: the owner of an open box does not. */
    virtual bool Enabled(HWND hwnd)
    {
        (void)hwnd;
        Missing("Enabled");
    }
    /* Alt+F4 as a person presses it for a top-level window: a click
     * beside its fields activates the window first (a window its box
     * disables refuses it), then the key goes where the focus is, to an
     * open box that has it too. */
    virtual void AltF4(HWND hwnd)
    {
        (void)hwnd;
        Missing("AltF4");
    }
    /* Lets one timer period pass, so the timer fires once before the next
     * wait: headless, the clock moves; where the timer runs by itself
     * there is nothing to do. */
    virtual void Tick() {}
    /* Called when the user has done its part of one wait of the program:
     * headless, the clock must not then move on as for a user who did
     * nothing. */
    virtual void Acted() {}

private:
    [[noreturn]] static void Missing(const char *call)
    {
        fprintf(stderr, "user: %s is not implemented by this backend's user\n", call);
        abort();
    }
};

/* The backend's user; also resets the backend to a clean state. */
std::unique_ptr<User> MakeUser();

#endif
