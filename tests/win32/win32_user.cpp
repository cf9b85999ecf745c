// The contract suite's user on the real Win32: keys and clicks go in
// through SendInput, the road the keyboard and mouse drivers take, so the
// system routes them to the window that has the focus when the thread
// takes them from its queue, keeps the key state Shift and Ctrl need and
// turns keys into characters with TranslateMessage.  Posted WM_KEYDOWN
// and WM_CHAR messages would skip all three: the key state stays up (Ctrl+V
// and Shift+End would not work without faking it), a posted key keeps the
// window it was posted to, and a disabled window would still take it.
// Wine keeps that routing for SendInput too: a key queued before a box
// opens reaches the box.
//
// A click is a real left click near the right end of the control, not
// SetFocus and EM_SETSEL: only a click goes where the system sends a
// user's click, so a window disabled by an open box does not take it, and
// the click activates the window as a user's does.
//
// Under Wine, SendInput hands the input to the wine server before it
// returns; on Windows it goes through the system's input thread.  Either
// way Pump knows when all of it has come: every batch of input ends with
// a marker key that a keyboard hook takes out of the queue where this
// thread takes it (in Pump's loop or in the loop of a box a key opened),
// and Pump waits, with a generous deadline, until every marker has come.
// Input that never comes fails the test, naming what did not arrive.
#include "user.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Data

/* MessageBeep calls made by this executable (the tests and any program
 * code linked into it), counted by pointing the executable's own import
 * of MessageBeep at a counter that calls on to the real one.  A beep of
 * the edit control is made inside the system's DLLs, which do not go
 * through this executable's imports: no test can count it here, and the
 * tests that would mark it UNSEEN_ON_WIN32. */
int beeps;
BOOL(WINAPI *realMessageBeep)(UINT);

/* Two places to click, 8 pixels apart: the system takes two clicks within
 * the double-click time and SM_CXDOUBLECLK pixels of each other for a
 * double click, which selects a word.  Alternating between them keeps
 * every click a single one without waiting the double-click time. */
int clicks;

/* How long Pump waits for input still on its way before it fails the
 * test, and the clipboard's wait for another program (Wine's clipboard
 * manager) to close it. */
enum { INPUT_DEADLINE_MS = 10000, CLIPBOARD_TRIES = 200, CLIPBOARD_WAIT_MS = 10 };

/* The marker key, which no test and no program uses, and the markers
 * sent and taken so far; markers taken are counted at their key-up. */
const UINT MARKER_VK = VK_F24;
HHOOK markerHook;
int markersSent, markersTaken;

HWND clipboardOwner;

/* Keys sent since the last Pump, perhaps not yet taken from the queue. */
bool keysQueued;

// Main code

/* The user's own failures go to standard output with GoogleTest's report:
 * the Wine runner keeps only that. */
[[noreturn]] void Fail(const char *what)
{
    printf("win32 user: %s failed (error %lu)\n", what,
           (unsigned long)GetLastError());
    fflush(stdout);
    abort();
}

/* The thread's keyboard hook: called as a key message is taken from the
 * queue; a nonzero result drops the message, so no window sees the
 * marker. */
LRESULT CALLBACK MarkerHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == MARKER_VK) {
        if (lParam & 0x80000000) // the key-up
            ++markersTaken;
        return 1;
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

BOOL WINAPI CountedMessageBeep(UINT type)
{
    ++beeps;
    return realMessageBeep(type);
}

/* Points this executable's import of USER32!MessageBeep at
 * CountedMessageBeep: the import directory of the image lists, for each
 * DLL, the names of the functions it imports beside the slots the loader
 * filled with their addresses. */
void CountBeeps()
{
    if (realMessageBeep != NULL)
        return;
    BYTE *image = (BYTE *)GetModuleHandleA(NULL);
    IMAGE_DOS_HEADER *dos = (IMAGE_DOS_HEADER *)image;
    IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(image + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    IMAGE_IMPORT_DESCRIPTOR *dll = (IMAGE_IMPORT_DESCRIPTOR *)(image + dir.VirtualAddress);
    for (; dir.VirtualAddress != 0 && dll->Name != 0; ++dll) {
        if (lstrcmpiA((const char *)(image + dll->Name), "user32.dll") != 0)
            continue;
        IMAGE_THUNK_DATA *name = (IMAGE_THUNK_DATA *)(image + dll->OriginalFirstThunk);
        IMAGE_THUNK_DATA *slot = (IMAGE_THUNK_DATA *)(image + dll->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME *by =
                (IMAGE_IMPORT_BY_NAME *)(image + name->u1.AddressOfData);
            if (strcmp((const char *)by->Name, "MessageBeep") != 0)
                continue;
            DWORD old;
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function,
                                PAGE_READWRITE, &old))
                Fail("VirtualProtect");
            realMessageBeep = (BOOL(WINAPI *)(UINT))slot->u1.Function;
            slot->u1.Function = (ULONG_PTR)CountedMessageBeep;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            return;
        }
    }
    SetLastError(0);
    Fail("finding this executable's import of MessageBeep");
}

bool Extended(UINT vk)
{
    switch (vk) {
    case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
        return true;
    }
    return false;
}

void AddKey(INPUT *in, int *n, UINT vk, bool up, bool keypad = false)
{
    INPUT &k = in[(*n)++];
    memset(&k, 0, sizeof k);
    k.type = INPUT_KEYBOARD;
    k.ki.wVk = (WORD)vk;
    k.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    if (keypad && vk == VK_CLEAR)
        k.ki.wScan = 0x4C; // keypad 5
    k.ki.dwFlags = (Extended(vk) && !keypad ? KEYEVENTF_EXTENDEDKEY : 0) |
                   (up ? KEYEVENTF_KEYUP : 0);
}

/* The marker, pressed and released, at the end of a batch of input. */
void AddMarker(INPUT *in, int *n)
{
    AddKey(in, n, MARKER_VK, false);
    AddKey(in, n, MARKER_VK, true);
}

/* Sends a batch of input ending with its marker. */
void Send(INPUT *in, int n)
{
    if (SendInput((UINT)n, in, sizeof in[0]) != (UINT)n)
        Fail("SendInput");
    ++markersSent;
}

/* vk pressed and released with the modifiers held around it. */
void Press(UINT vk, int modifiers)
{
    INPUT in[10];
    int n = 0;
    if (modifiers & USER_ALT)
        AddKey(in, &n, VK_MENU, false);
    if (modifiers & USER_SHIFT)
        AddKey(in, &n, VK_SHIFT, false);
    if (modifiers & USER_CTRL)
        AddKey(in, &n, VK_CONTROL, false);
    AddKey(in, &n, vk, false, (modifiers & USER_KEYPAD) != 0);
    AddKey(in, &n, vk, true, (modifiers & USER_KEYPAD) != 0);
    if (modifiers & USER_CTRL)
        AddKey(in, &n, VK_CONTROL, true);
    if (modifiers & USER_SHIFT)
        AddKey(in, &n, VK_SHIFT, true);
    if (modifiers & USER_ALT)
        AddKey(in, &n, VK_MENU, true);
    AddMarker(in, &n);
    Send(in, n);
    keysQueued = true;
}

/* Characters typed as Unicode keystrokes: VK_PACKET down and up each. */
void TypeUnicode(const WCHAR *wide, int count)
{
    INPUT in[6];
    int n = 0;
    for (int i = 0; i < count && n + 2 <= 4; ++i) {
        for (int up = 0; up < 2; ++up) {
            INPUT &k = in[n++];
            memset(&k, 0, sizeof k);
            k.type = INPUT_KEYBOARD;
            k.ki.wScan = wide[i];
            k.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
        }
    }
    AddMarker(in, &n);
    Send(in, n);
    keysQueued = true;
}

BOOL CALLBACK FindBox(HWND hwnd, LPARAM found)
{
    char name[16];
    if (GetClassNameA(hwnd, name, sizeof name) > 0 && strcmp(name, "#32770") == 0 &&
        IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
        *(HWND *)found = hwnd;
    return TRUE;
}

BOOL CALLBACK FindShown(HWND hwnd, LPARAM found)
{
    if (IsWindowVisible(hwnd))
        *(bool *)found = true;
    return TRUE;
}

/* No window of this thread is shown to take keys: what was sent after
 * its last window went (Alt+F4 closing it) reaches another program. */
bool NoWindowShown()
{
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindShown, (LPARAM)&found);
    return !found;
}

bool OpenTheClipboard()
{
    for (int i = 0; i < CLIPBOARD_TRIES; ++i) {
        if (OpenClipboard(clipboardOwner))
            return true;
        Sleep(CLIPBOARD_WAIT_MS);
    }
    return false;
}

/* The items of the last popup menu opened, as WM_INITMENUPOPUP's
 * handling left them, named in UTF-8. */
std::string menuItems;
HHOOK menuHook;

/* Called in the menu's loop: the first time, the open menu's items are
 * read from its window (class #32768, MN_GETHMENU). */
LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_MENU && menuItems == "(no menu opened)\n") {
        HWND window = FindWindowA("#32768", NULL);
        HMENU menu = window != NULL ? (HMENU)SendMessageA(window, 0x01E1, 0, 0) : NULL;
        if (menu != NULL)
            menuItems.clear();
        for (int i = 0; menu != NULL && i < GetMenuItemCount(menu); ++i) {
            char name[128] = "";
            WCHAR wide[128];
            char utf8[256] = "";
            GetMenuStringA(menu, (UINT)i, name, sizeof name, MF_BYPOSITION);
            int w = MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 128);
            WideCharToMultiByte(CP_UTF8, 0, wide, w, utf8, sizeof utf8, NULL, NULL);
            UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
            if (state & MF_SEPARATOR) { /* whose state has the disabled bits too */
                menuItems += "-\n";
                continue;
            }
            menuItems += utf8;
            if (state & (MF_GRAYED | MF_DISABLED))
                menuItems += " (disabled)";
            menuItems += "\n";
        }
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

/* A mouse event at a point of the screen. */
void AddMouse(INPUT *in, int *n, POINT at, DWORD flags)
{
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT &m = in[(*n)++];
    memset(&m, 0, sizeof m);
    m.type = INPUT_MOUSE;
    m.mi.dx = (LONG)((((LONGLONG)at.x << 16) + w - 1) / w);
    m.mi.dy = (LONG)((((LONGLONG)at.y << 16) + h - 1) / h);
    m.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
}

/* The screen point before byte `place` of an edit control's text. */
POINT PlacePoint(HWND edit, int place)
{
    RECT r;
    GetClientRect(edit, &r);
    LRESULT pos = SendMessageA(edit, EM_POSFROMCHAR, (WPARAM)place, 0);
    POINT at = {(short)LOWORD(pos) + 1, r.bottom / 2};
    if (pos == -1) // past the end: after the text
        at.x = r.right - 4;
    ClientToScreen(edit, &at);
    return at;
}

class Win32User : public User {
public:
    Win32User()
    {
        CountBeeps();
        keysQueued = false;
        if (markerHook == NULL) {
            markerHook = SetWindowsHookExA(WH_KEYBOARD, MarkerHook, NULL,
                                           GetCurrentThreadId());
            if (markerHook == NULL)
                Fail("SetWindowsHookExA for the marker key");
        }
        markersTaken = markersSent;
        if (clipboardOwner == NULL) {
            // EmptyClipboard gives the clipboard to the window that opened
            // it; with no window, SetClipboardData would fail.
            clipboardOwner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0,
                                             HWND_MESSAGE, NULL, NULL, NULL);
            if (clipboardOwner == NULL)
                Fail("CreateWindowExA for the clipboard");
        }
    }

    /* A left click on the control's client area near its right end, after
     * any short text, where the edit control puts the caret at the end.
     * With nothing queued ahead of it the click is taken at once, as the
     * other users' are; behind queued keys it waits its turn and does what
     * the window under it allows by then: nothing, if a box has opened and
     * disabled it. */
    void Click(HWND hwnd) override
    {
        RECT r;
        if (!GetClientRect(hwnd, &r))
            return;
        POINT at = {r.right - 4 - 8 * (clicks++ % 2), r.bottom / 2};
        ClientToScreen(hwnd, &at);
        int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        INPUT in[5];
        memset(in, 0, sizeof in);
        for (int i = 0; i < 3; ++i) {
            INPUT &m = in[i];
            m.type = INPUT_MOUSE;
            // Absolute coordinates run from 0 to 65535 across the screen;
            // rounding up gives back the same pixel on the way in.
            m.mi.dx = (LONG)((((LONGLONG)at.x << 16) + w - 1) / w);
            m.mi.dy = (LONG)((((LONGLONG)at.y << 16) + h - 1) / h);
            m.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
        }
        in[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
        in[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
        int n = 3;
        AddMarker(in, &n);
        Send(in, n);
        if (!keysQueued)
            Pump();
    }

    /* Each ASCII character as the key the keyboard layout gives it, with
     * Shift where the layout needs it; any other character of the ANSI
     * code page as a Unicode keystroke (VK_PACKET), the road of input
     * methods and on-screen keyboards. */
    void Type(const char *text) override
    {
        for (const char *p = text; *p != '\0'; ++p) {
            if ((unsigned char)*p >= 0x80) {
                int size = IsDBCSLeadByte((BYTE)*p) && p[1] != '\0' ? 2 : 1;
                WCHAR wide[2];
                int n = MultiByteToWideChar(CP_ACP, 0, p, size, wide, 2);
                if (n <= 0)
                    Fail("MultiByteToWideChar");
                TypeUnicode(wide, n);
                p += size - 1;
                continue;
            }
            SHORT key = VkKeyScanA(*p);
            if (key == -1) {
                SetLastError(0);
                Fail("VkKeyScanA (no key types the character)");
            }
            Press(LOBYTE(key), HIBYTE(key) & 1 ? USER_SHIFT : 0);
        }
    }

    void Key(UINT vk, int modifiers) override { Press(vk, modifiers); }

    /* The press, repeated as the keyboard repeats a held key, then the
     * release; the system marks each repeat with the previous-state bit. */
    void Hold(UINT vk, int repeats) override
    {
        INPUT in[64];
        int n = 0;
        for (int i = 0; i <= repeats && n < 60; ++i)
            AddKey(in, &n, vk, false);
        AddKey(in, &n, vk, true);
        AddMarker(in, &n);
        Send(in, n);
        keysQueued = true;
    }

    void ClickAt(HWND edit, int place, int count, int modifiers) override
    {
        INPUT in[16];
        int n = 0;
        POINT at = PlacePoint(edit, place);
        if (modifiers & USER_SHIFT)
            AddKey(in, &n, VK_SHIFT, false);
        for (int i = 0; i < count && i < 4; ++i) {
            AddMouse(in, &n, at, MOUSEEVENTF_LEFTDOWN);
            AddMouse(in, &n, at, MOUSEEVENTF_LEFTUP);
        }
        if (modifiers & USER_SHIFT)
            AddKey(in, &n, VK_SHIFT, true);
        AddMarker(in, &n);
        Send(in, n);
        Pump();
        Sleep(GetDoubleClickTime() + 50); // the next click is a click of its own
    }

    void Select(HWND edit, int start, int end) override
    {
        INPUT in[8];
        int n = 0;
        POINT from = PlacePoint(edit, start), to = PlacePoint(edit, end);
        POINT mid = {(from.x + to.x) / 2, from.y};
        AddMouse(in, &n, from, MOUSEEVENTF_LEFTDOWN);
        AddMouse(in, &n, mid, 0);
        AddMouse(in, &n, to, 0);
        AddMouse(in, &n, to, MOUSEEVENTF_LEFTUP);
        AddMarker(in, &n);
        Send(in, n);
        Pump();
    }

    /* A right click in the middle of the control (or the key, with its
     * modifiers), then the command's underlined letter in the menu the
     * edit control opens, in one batch: the menu's loop takes the letter,
     * and the batch's marker only after it has closed. */
    std::string ContextMenu(HWND edit, char command, UINT key, int modifiers) override
    {
        if (menuHook == NULL)
            menuHook = SetWindowsHookExA(WH_MSGFILTER, MenuHook, NULL,
                                         GetCurrentThreadId());
        menuItems = "(no menu opened)\n";
        INPUT in[12];
        int n = 0;
        if (key != 0) {
            if (modifiers & USER_SHIFT)
                AddKey(in, &n, VK_SHIFT, false);
            AddKey(in, &n, key, false);
            AddKey(in, &n, key, true);
            if (modifiers & USER_SHIFT)
                AddKey(in, &n, VK_SHIFT, true);
        } else {
            RECT r;
            GetClientRect(edit, &r);
            POINT at = {r.right / 2, r.bottom / 2};
            ClientToScreen(edit, &at);
            AddMouse(in, &n, at, MOUSEEVENTF_RIGHTDOWN);
            AddMouse(in, &n, at, MOUSEEVENTF_RIGHTUP);
        }
        AddKey(in, &n, command != 0 ? (UINT)command : VK_ESCAPE, false);
        AddKey(in, &n, command != 0 ? (UINT)command : VK_ESCAPE, true);
        AddMarker(in, &n);
        Send(in, n);
        Pump();
        return menuItems;
    }

    /* The close box: its click reaches the window as WM_SYSCOMMAND with
     * SC_CLOSE, whose default handling sends WM_CLOSE.  A window its box
     * disables takes no click. */
    void Close(HWND hwnd) override
    {
        if (IsWindow(hwnd) && IsWindowEnabled(hwnd))
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        Pump();
    }

    /* The window covered and uncovered: all of it needs a paint, erased
     * by its class brush, which the next loop gives. */
    void Repaint(HWND hwnd) override { InvalidateRect(hwnd, NULL, TRUE); }

    /* A real click on the OK button of the innermost open message box:
     * the last enabled, visible dialog of this thread. */
    void AnswerBox() override
    {
        HWND box = NULL;
        EnumThreadWindows(GetCurrentThreadId(), FindBox, (LPARAM)&box);
        if (box == NULL)
            return;
        HWND ok = GetDlgItem(box, IDOK);
        if (ok == NULL)
            ok = GetDlgItem(box, IDCANCEL);
        if (ok != NULL)
            Click(ok);
    }

    void SetClipboard(const std::string &text) override
    {
        if (!OpenTheClipboard())
            Fail("OpenClipboard");
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (memory == NULL)
            Fail("GlobalAlloc");
        memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        if (!EmptyClipboard() || SetClipboardData(CF_TEXT, memory) == NULL)
            Fail("SetClipboardData");
        CloseClipboard();
    }

    std::string Clipboard() override
    {
        if (!OpenTheClipboard())
            Fail("OpenClipboard");
        std::string text;
        if (HANDLE memory = GetClipboardData(CF_TEXT)) {
            text = (const char *)GlobalLock(memory);
            GlobalUnlock(memory);
        }
        CloseClipboard();
        return text;
    }

    /* Every message in the order the system hands them out, until all
     * the input sent has come (every marker is taken) and the queue is
     * empty.  The program's timers do not run: a WM_TIMER is taken and
     * dropped, which only starts that timer's period again.  (Taking the
     * messages below and above WM_TIMER in two ranges instead would hand
     * out keys before the clicks sent ahead of them.) */
    void Pump() override
    {
        const DWORD wake = QS_INPUT | QS_POSTMESSAGE | QS_PAINT | QS_SENDMESSAGE;
        DWORD start = GetTickCount();
        MSG msg;
        for (;;) {
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_TIMER)
                    continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            bool arrived = markersTaken >= markersSent;
            if (!arrived && NoWindowShown())
                markersTaken = markersSent, arrived = true;
            if (arrived && MsgWaitForMultipleObjects(0, NULL, FALSE, 0, wake) != WAIT_OBJECT_0)
                break;
            if (!arrived && GetTickCount() - start >= INPUT_DEADLINE_MS) {
                ADD_FAILURE() << "win32 user: waited " << INPUT_DEADLINE_MS / 1000
                              << " s for the input sent to reach this thread: "
                              << markersSent - markersTaken << " of " << markersSent
                              << " batches of keys and clicks never came "
                              << "(the focus is in another thread's window?)";
                markersTaken = markersSent;
                break;
            }
            MsgWaitForMultipleObjects(0, NULL, FALSE, 50, wake);
        }
        keysQueued = false;
    }

    HWND Focus() override { return GetFocus(); }

    /* With nothing selected both ends of EM_GETSEL are the caret; with a
     * selection the caret is at one of its ends: the start where the
     * caret stands at the start's place on the screen, else the end. */
    int Caret() override
    {
        HWND edit = GetFocus();
        if (edit == NULL)
            return -1;
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        if (start == end)
            return (int)start;
        POINT caret;
        GetCaretPos(&caret);
        int x = (short)LOWORD(SendMessageA(edit, EM_POSFROMCHAR, start, 0));
        return abs(caret.x - x) <= 1 ? (int)start : (int)end;
    }

    int Beeps() override { return beeps; }
    /* The hook already counts outside USER32, at the executable's import. */
    int BeepCalls() override { return beeps; }
    HINSTANCE Instance() override { return ::GetModuleHandleA(NULL); }
};

} // namespace

std::unique_ptr<User> MakeUser()
{
    return std::unique_ptr<User>(new Win32User);
}
