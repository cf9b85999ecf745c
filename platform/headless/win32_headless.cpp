/* win32_headless.cpp - the Win32 subset of win32.h in memory.
 *
 * For whole-program tests: a real backend of the program, deterministic,
 * with no display and no wall clock.  Time moves only when the test (the
 * scripted user of headless.h) moves it or when the program waits for a
 * timer.  The rules it keeps are Win32's, written once in
 * platform/contract.md; what it draws is recorded (HlPaintLog).
 *
 * Departures from Win32, one a line: what this backend does; "Win32:" what
 * it does instead; the case whose skip marks it, or "no case" and why.
 * Those of both backends are in platform/common (kernel.cpp, classes.cpp,
 * unsupported.h).
 *  - The scripted user types every character but letters and digits as
 *    VK_PACKET (HlType, a test hook).  Win32: a user presses the key that
 *    types it.  no case: the suite types only letters, digits and
 *    double-byte characters.
 *  - A field's context menu names its commands in English (&Undo, Cu&t,
 *    &Copy, &Paste, &Delete, Select &All).  Win32: in the system's language
 *    (Wine 8 in Japanese under code page 932), the same letters underlined.
 *    no case: the suite picks and reads the commands by their letters.
 *  - The close box and Alt+F4 post WM_CLOSE to the window.  Win32: the
 *    default handling of either makes WM_SYSCOMMAND (SC_CLOSE), which the
 *    program passes to DefWindowProcA, whose handling sends WM_CLOSE;
 *    win32.h has no WM_SYSCOMMAND.  no case: the suite sees WM_CLOSE
 *    and what it does, the same on both. */
#include "headless.h"

#include "../common/codepage.h"
#include "../common/edit.h"
#include "../common/keycodes.h"
#include "../common/undo.h"
#include "../common/unsupported.h"
#include "../common/user.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

// --- data ------------------------------------------------------------------

struct EditState {
    std::string text;
    size_t caret = 0, anchor = 0; /* selection is [min, max) of the two */
    bool modified = false;
    TvUndo undo; /* Win32's one record (platform/common/undo.h) */
};

/* A window: the shared record and what only this backend keeps, a
 * field's edit state and the top-level window's paint. */
struct Window : TvWindow {
    EditState edit;
    bool needsPaint = false;
    int erases = 0;
};

struct Timer : TvTimer {
    DWORD due = 0;
};

/* The user's input the queue (platform/common/user.h) holds.  A key: it
 * goes to the window that has the focus when a loop takes it, as on
 * Win32; msg holds all but that window.  A VK_PACKET holds the UTF-16
 * unit of its character. */
struct HeldKey {
    MSG msg;
    char16_t packet;
};
/* A mouse press made while keys were queued, on hwnd or on another
 * program's window (NULL): it acts when a loop takes it, inField doing
 * what it does in a field that takes the focus (Press). */
struct HeldPress {
    HWND hwnd;
    std::function<void(HWND)> inField;
};

enum { WAIT_LIMIT = 3600 * 1000 }; /* a virtual hour without an end */

static bool userActed;   /* since the loop began to wait (Acted) */
static DWORD now;
static std::function<void()> idleHook;
static HWND focus;
static bool focusInBox;
static std::string clipboard;
/* The open boxes, the innermost last, each with the focus before it. */
struct OpenBox {
    size_t index; /* in TvTestBoxes() */
    HWND focusBefore;
};
static std::vector<OpenBox> openBoxes;
/* The box whose OK button Space holds down, plus one; 0 for none. */
static size_t spaceOnBox;
static int keyState; /* HL_SHIFT, HL_CTRL, HL_ALT: held as of the last key taken */
static char16_t packetTaken; /* the character of the last VK_PACKET taken */
/* The field whose context menu is open, or NULL: the menu takes the keys
 * a loop takes until a command or Escape closes it. */
static HWND menuField;
static std::vector<HlTextOut> paintLog;

// --- helpers ---------------------------------------------------------------

static Window *Own(HWND hwnd) { return static_cast<Window *>(hwnd); }
static Timer *Own(TvTimer *t) { return static_cast<Timer *>(t); }

/* A live window takes input unless a box its top-level window owns is
 * open (MessageBoxA disables the owner). */
static bool TakesInput(HWND hwnd)
{
    if (!TvLive(hwnd))
        return false;
    for (const OpenBox &open : openBoxes)
        if (TvTestBoxes()[open.index].owner == TvTopLevel(hwnd))
            return false;
    return true;
}

/* Whatever the user does is in the queue (keys, typed bytes, the close
 * box, clicks behind keys) or, for what took effect at once (a click, the
 * clipboard, time, a repaint, a box answered, a failed write asked for),
 * marked here.  So a loop whose idle hook neither queued nor marked
 * anything knows the user did nothing (Wait). */
static void Acted(void)
{
    userActed = true;
}

// --- kernel: platform/common/kernel.cpp ------------------------------------

// --- classes and windows ---------------------------------------------------

/* RegisterClassExA: platform/common/classes.cpp; CreateWindowExA:
 * platform/common/user.cpp, whose record holds all a window is made with
 * that this backend reads (a field is made empty). */

static void OpenMenu(HWND hwnd); /* edit control */
static void MenuKey(UINT vk);

static void CloseBox(size_t index); /* message boxes */

/* The window activated: it has the focus itself, not a field. */
static void Activate(HWND top)
{
    focus = top;
    focusInBox = false;
}

/* The window needs a paint, of its whole client area: only showing it
 * and uncovering it make it need one, as the fields paint themselves. */
static void NeedPaint(HWND hwnd)
{
    Own(hwnd)->needsPaint = true;
}

/* When the window and its fields go (WM_CLOSE to DefWindowProcA,
 * user.cpp), the focus and an open context menu go with them, there
 * being no other window to take them. */
static void Destroy(HWND)
{
    focus = NULL;
    menuField = NULL;
}

static TvWindow *NewWindow(void) { return new Window; }

/* ShowWindow's and UpdateWindow's part here (platform/common/user.cpp
 * checks): shown, the window needs a paint and is activated, the focus
 * on itself; UpdateWindow paints it at once, unless the loop has. */
static void Show(HWND hwnd)
{
    NeedPaint(hwnd);
    Activate(hwnd);
}

static void Update(HWND hwnd)
{
    if (Own(hwnd)->needsPaint)
        TvCallProc(hwnd, WM_PAINT, 0, 0);
}

// --- message loop ----------------------------------------------------------

/* A mouse press on a window it finds disabled by its box, at once or
 * when a loop takes it from behind queued keys: the window takes none of
 * it, and the system's default handling of the WM_SETCURSOR with HTERROR
 * and the button's message that Win32 sends it beeps, once a press. */
static bool RefusesClick(HWND hwnd)
{
    if (TakesInput(hwnd))
        return false;
    ::MessageBeep(MB_OK);
    return true;
}

/* What every click does, left or right: an open context menu closes, and
 * the click does nothing more; the window, when it is not active (the
 * focus in a box or in another program), is activated (it has the focus
 * itself); a field then takes the focus (true).  A click on the active
 * window beside its fields leaves the focus where it is, in a field too:
 * nothing under it takes the focus. */
static bool TakeClick(HWND hwnd)
{
    Acted();
    if (menuField != NULL) {
        menuField = NULL;
        return false;
    }
    HWND top = TvTopLevel(hwnd);
    if (focusInBox || !TvLive(focus))
        Activate(top);
    if (hwnd == top)
        return false;
    focus = hwnd;
    return true;
}

/* A click on another program's window: that window is activated, so
 * none of this program's has the focus, and a click on one of them
 * activates it again.  An open context menu closes, as on any click.
 * With a box open it is not modelled (nothing here clicks a box back). */
static void ClickElsewhere(void)
{
    if (!openBoxes.empty()) {
        fprintf(stderr, "Tarnvell platform (headless): HlClickElsewhere: "
                        "a click elsewhere while a box is open is not modelled\n");
        abort();
    }
    Acted();
    menuField = NULL;
    focus = NULL;
}

/* A press acting: on another program's window, or with what a click
 * does (TakeClick) and, on a field, inField. */
static void Pressed(const HeldPress &press)
{
    if (press.hwnd == NULL)
        ClickElsewhere();
    else if (TakeClick(press.hwnd))
        press.inField(press.hwnd);
}

/* A press acts at once, or waits behind the keys queued before it and
 * acts when a loop takes it, if its window still takes input. */
static void PressInTurn(HeldPress press)
{
    if (!TvInputQueued()) {
        Pressed(press);
        return;
    }
    TvHold([press](MSG *) {
        if (press.hwnd == NULL || (TvLive(press.hwnd) && !RefusesClick(press.hwnd)))
            Pressed(press);
        return false;
    });
}

/* A mouse press on a live window: false, with RefusesClick's beep, on
 * one its box disables; the same is asked again when a held press acts. */
static bool Press(HWND hwnd, std::function<void(HWND)> inField)
{
    if (!TvLive(hwnd) || RefusesClick(hwnd))
        return false;
    PressInTurn(HeldPress{hwnd, std::move(inField)});
    return true;
}

/* What Ctrl+C in a box puts on the clipboard: its caption, its text and
 * its button between rules, as Win32's message box writes them. */
static std::string BoxCopy(const TvTestBox &box)
{
    const std::string rule = "---------------------------\r\n";
    return rule + box.caption + "\r\n" + rule + box.text + "\r\n" + rule + "OK   \r\n" + rule;
}

/* A key taken from the queue goes where the focus is now: to the open box
 * that has it (Return, Escape and Space press its OK button, other keys
 * do nothing there), or to the focused window if it takes input (true,
 * in m).  False when it has gone to a box or nowhere. */
static bool TakeKey(const HeldKey &key, MSG *m)
{
    *m = key.msg;
    packetTaken = key.packet;
    /* The key state follows the keys as a loop takes them. */
    int held = m->wParam == VK_SHIFT     ? HL_SHIFT
               : m->wParam == VK_CONTROL ? HL_CTRL
               : m->wParam == VK_MENU    ? HL_ALT
                                         : 0;
    if (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN)
        keyState |= held;
    else if (m->message == WM_KEYUP || m->message == WM_SYSKEYUP)
        keyState &= ~held;
    if (focusInBox) {
        /* Return and Escape answer the box on their press, and Alt+F4
         * (a system key: Alt without Ctrl), its close box, too; Space
         * pushes the OK button, which answers on the key's release. */
        UINT vk = (UINT)m->wParam;
        size_t box = openBoxes.back().index;
        bool altF4 = m->message == WM_SYSKEYDOWN && vk == VK_F4;
        if ((m->message == WM_KEYDOWN && (vk == VK_RETURN || vk == VK_ESCAPE)) || altF4)
            CloseBox(box);
        else if (m->message == WM_KEYDOWN && vk == VK_SPACE)
            spaceOnBox = box + 1;
        else if (m->message == WM_KEYUP && vk == VK_SPACE && spaceOnBox == box + 1) {
            spaceOnBox = 0;
            CloseBox(box);
        } else if (m->message == WM_KEYDOWN && vk == 'C' &&
                   (keyState & (HL_CTRL | HL_SHIFT | HL_ALT)) == HL_CTRL)
            clipboard = BoxCopy(TvTestBoxes()[box]);
        return false;
    }
    if (menuField != NULL) {
        /* An open context menu takes the keys: the letter of a command,
         * Escape. */
        if (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN)
            MenuKey((UINT)m->wParam);
        return false;
    }
    if (!TakesInput(focus))
        return false;
    m->hwnd = focus;
    return true;
}

static HWND WindowToPaint(void)
{
    for (const auto &w : TvWindows())
        if (!w->destroyed && Own(w.get())->needsPaint && w->shown)
            return w.get();
    return NULL;
}

/* A message that is ready, in the real platform's order.  WM_QUIT comes
 * after posted messages (a character TranslateMessage made) but before
 * input, as on Win32. */
static TvTaken TakeMessage(MSG *m)
{
    memset(m, 0, sizeof *m);
    if (TvQueued() && !(TvQuitPosted() && TvInputFirst()))
        return TvPopQueued(m) ? TV_TAKEN : TV_AGAIN;
    if (TvTakeQuit(m))
        return TV_TAKEN;
    if (HWND w = WindowToPaint()) {
        m->hwnd = w;
        m->message = WM_PAINT;
        return TV_TAKEN;
    }
    Timer *t = Own(TvTheTimer());
    if (t == NULL || t->due > now)
        return TV_NOTHING;
    TvTimerMessage(m, t, now);
    t->due = now + TV_TIMER_MINIMUM;
    return TV_TAKEN;
}

/* Nothing is ready: the idle hook plays the user; if it left the queue
 * empty, it did nothing, and time passes to the next timer. */
static void Wait(void)
{
    userActed = false;
    if (idleHook)
        idleHook();
    if (userActed || TvQueued())
        return;
    Timer *t = Own(TvTheTimer());
    if (t == NULL) {
        fprintf(stderr, "Tarnvell platform (headless): GetMessageA: "
                        "nothing is queued, no timer runs and the "
                        "scripted user did nothing: the program would "
                        "wait for ever\n");
        abort();
    }
    if (t->due > now)
        now = t->due;
    if (now > WAIT_LIMIT) {
        fprintf(stderr, "Tarnvell platform (headless): GetMessageA: "
                        "a virtual hour passed and the scripted user "
                        "never ended the program\n");
        abort();
    }
}

/* The next message for a loop; false when the box the loop belongs to
 * (box >= 0) has been closed meanwhile. */
static bool NextMessage(MSG *m, long box)
{
    return TvNextMessage(
        m, [box] { return box >= 0 && !TvTestBoxes()[(size_t)box].open; }, TakeMessage,
        Wait);
}

/* GetMessageA's wait (platform/common/user.cpp checks). */
static void Next(MSG *msg)
{
    NextMessage(msg, -1);
}

/* TranslateMessage's part here (platform/common/user.cpp): a key press's
 * characters come from the key and the Shift, Ctrl and Alt state, a
 * VK_PACKET's from the character it was typed for. */
static std::string KeyChars(const MSG *msg)
{
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
        return "";
    if (msg->wParam == VK_PACKET)
        return TvUtf16ToCp932(&packetTaken, 1);
    return TvKeyCharacters((UINT)msg->wParam, (keyState & HL_SHIFT) != 0,
                           (keyState & HL_CTRL) != 0, (keyState & HL_ALT) != 0);
}

/* The close box of a top-level window that takes input: WM_CLOSE comes
 * through the queue, as the system's handling of the box sends it.  A
 * click on the box is input, in its turn behind the keys before it
 * (last); the close of a key already taken, Alt+F4, is posted, and comes
 * before the input behind it, the key's own release too. */
static bool PostClose(HWND top, bool last)
{
    if (!TakesInput(top))
        return false;
    MSG close = TvMessage(top, WM_CLOSE, 0, 0, now);
    if (last)
        TvPost(close);
    else
        TvPostFirst(close);
    return true;
}

/* The system's handling of a system key, the window's or a field's:
 * Alt+F4 (F4 as a system key: with Alt, without Ctrl), on the window or
 * one of its fields, is its top-level window's close box. */
static void SystemKey(HWND hwnd, UINT message, WPARAM wParam)
{
    if (message == WM_SYSKEYDOWN && wParam == VK_F4)
        PostClose(TvTopLevel(hwnd), false);
    else if (message == WM_SYSCHAR && wParam > ' ' && wParam < 0x7F)
        /* Alt with a letter, a digit or a sign looks for the menu entry
         * it underlines; the window has no menu, and Win32 beeps. */
        ::MessageBeep(MB_OK);
}

// --- timer -----------------------------------------------------------------

/* SetTimer's part here (platform/common/user.cpp): the first tick is a
 * period from now. */
static TvTimer *StartTimer(void)
{
    Timer *t = new Timer;
    t->due = now + TV_TIMER_MINIMUM;
    return t;
}

// --- painting --------------------------------------------------------------

/* BeginPaint's part here (platform/common/user.cpp checks): a window
 * that needs a paint is painted whole, the class's white brush erasing
 * it, so the program is told to erase nothing. */
static void BeginPaintHere(HWND hwnd, PAINTSTRUCT *ps)
{
    Window *w = Own(hwnd);
    if (w->needsPaint) {
        ps->rcPaint = RECT{0, 0, TV_CLIENT_WIDTH, TV_CLIENT_HEIGHT};
        w->erases++;
    }
    w->needsPaint = false;
}

/* TextOutA's part here (platform/common/user.cpp checks): the text is
 * recorded. */
static void RecordText(HDC dc, int x, int y, LPCSTR bytes, int count)
{
    paintLog.push_back(HlTextOut{dc->hwnd, x, y, std::string(bytes, (size_t)count)});
}

// --- edit control ----------------------------------------------------------

/* A text as the field keeps it: read into UTF-16 (so a lone lead byte
 * becomes a character of two bytes) and folded as Win32's CharUpper
 * folds the code page's letters (ES_UPPERCASE). */
static std::u16string FieldText(const std::string &bytes)
{
    std::u16string wide;
    TvCp932ToUtf16(bytes.data(), bytes.size(), &wide);
    for (char16_t &c : wide)
        c = TvCp932Upper(c);
    return wide;
}

static size_t SelStart(const EditState &e) { return e.caret < e.anchor ? e.caret : e.anchor; }
static size_t SelEnd(const EditState &e) { return e.caret < e.anchor ? e.anchor : e.caret; }

/* Replaces the bytes [start, end) with insert, as every edit does, the
 * undo record told of it; what was replaced is then behind the caret. */
static void Replace(EditState &e, size_t start, size_t end, const std::string &insert)
{
    e.undo.Edit(start, e.text.substr(start, end - start), insert.size());
    e.text = e.text.substr(0, start) + insert + e.text.substr(end);
    e.caret = e.anchor = start + insert.size();
    e.modified = true;
}

/* Every user edit that brings text ends here: what the field makes of
 * it (platform/common/edit.h) replaces the selection. */
static void ReplaceSelection(HWND hwnd, const std::string &bytes)
{
    EditState &e = Own(hwnd)->edit;
    size_t start = SelStart(e), end = SelEnd(e);
    bool cut = false;
    std::u16string fitted = TvFitInsert(FieldText(bytes), e.text.size() - (end - start),
                                        hwnd->limit, &cut);
    if (cut)
        ::MessageBeep(MB_OK); /* the limit refuses or cuts it */
    if (fitted.empty() && start == end) {
        if (cut) /* refused whole, it still counts as an edit */
            e.modified = true;
        return;
    }
    Replace(e, start, end, TvUtf16ToCp932(fitted));
}

/* Ctrl+Z and Alt+Backspace: what the record took away comes back in
 * place of what it put in, selected, the caret at its end; that is an
 * edit too, so the next undo undoes it.  With nothing to undo the caret
 * goes to where the last step began. */
static void Undo(EditState &e)
{
    if (e.undo.Empty()) {
        e.caret = e.anchor = TvCharStartAt(e.text, e.undo.place);
        return;
    }
    TvUndo step = e.undo.Take();
    Replace(e, step.place, step.place + step.inserted, step.deleted);
    e.anchor = e.undo.place;
    e.caret = e.undo.place + e.undo.inserted;
}

static void MoveCaret(EditState &e, size_t pos, bool extend)
{
    e.caret = pos;
    if (!extend)
        e.anchor = pos;
}

/* Ctrl+A and the menu's Select All. */
static void SelectAll(EditState &e)
{
    e.anchor = 0;
    e.caret = e.text.size();
}

static void EditChar(HWND hwnd, unsigned c)
{
    EditState &e = Own(hwnd)->edit;
    if (c > 0xFF) { /* a typed character of two bytes */
        ReplaceSelection(hwnd, std::string{(char)(c >> 8), (char)(c & 0xFF)});
        return;
    }
    switch (c) {
    case 0x01: /* Ctrl+A; Ctrl+Shift+A selects nothing, as in Qt */
        if (!(keyState & HL_SHIFT))
            SelectAll(e);
        return;
    case 0x03: /* Ctrl+C, Ctrl+Insert */
        if (SelStart(e) != SelEnd(e))
            clipboard = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
        return;
    case 0x08: /* Backspace; as Ctrl+H, with Ctrl held, it deletes nothing */
        if (keyState & HL_CTRL)
            return;
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret == 0)
                return;
            e.anchor = TvCharStartBefore(e.text, e.caret);
        }
        Replace(e, SelStart(e), SelEnd(e), "");
        return;
    case 0x16: /* Ctrl+V, Shift+Insert: the clipboard holds a C string */
        ReplaceSelection(hwnd, clipboard.c_str());
        return;
    case 0x18: /* Ctrl+X, Shift+Delete */
        if (SelStart(e) == SelEnd(e))
            return;
        clipboard = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
        Replace(e, SelStart(e), SelEnd(e), "");
        return;
    case 0x1A: /* Ctrl+Z, Alt+Backspace */
        Undo(e);
        return;
    default:
        if (TvInsertable((char16_t)c))
            ReplaceSelection(hwnd, std::string(1, (char)c));
    }
}

static void EditKey(HWND hwnd, UINT vk, int mods)
{
    EditState &e = Own(hwnd)->edit;
    bool shift = (mods & HL_SHIFT) != 0;
    switch (vk) {
    case VK_HOME: MoveCaret(e, 0, shift); break;
    case VK_END: MoveCaret(e, e.text.size(), shift); break;
    /* Left and Right step from the caret, whether or not something is
     * selected, and without Shift drop the selection; with Ctrl they step
     * over a word.  On a single line Up is Left and Down is Right. */
    case VK_LEFT:
    case VK_UP:
        MoveCaret(e, (mods & HL_CTRL) ? TvWordStartBefore(e.text, e.caret)
                                      : TvCharStartBefore(e.text, e.caret), shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        MoveCaret(e, (mods & HL_CTRL) ? TvNextWordStart(e.text, e.caret)
                                      : TvCharEnd(e.text, e.caret), shift);
        break;
    case VK_INSERT: /* Shift+Insert pastes, Ctrl+Insert copies */
        if (shift)
            EditChar(hwnd, 0x16);
        else if (mods & HL_CTRL)
            EditChar(hwnd, 0x03);
        break;
    case VK_DELETE:
        if (shift && (mods & HL_CTRL)) /* Ctrl+Shift+Delete does nothing */
            break;
        if (shift) { /* cuts a selection; with none, deletes as Backspace */
            EditChar(hwnd, SelStart(e) != SelEnd(e) ? 0x18 : 0x08);
            break;
        }
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret >= e.text.size())
                break;
            /* Ctrl+Delete clears to the end, Delete one character. */
            e.anchor = (mods & HL_CTRL) ? e.text.size() : TvCharEnd(e.text, e.caret);
        }
        Replace(e, SelStart(e), SelEnd(e), "");
        break;
    case VK_F10: /* Shift+F10, with Ctrl too: the context menu, as the menu key's */
        if (shift)
            OpenMenu(hwnd);
        break;
    }
}

/* Clicks in quick succession before byte place: the first puts the caret
 * there, selecting from the anchor with Shift held; the second is a
 * double click, which selects a word (TvWordAt).  A third is a click
 * again, Win32 making a double click of two clicks only. */
static void EditClick(EditState &e, int place, int count, bool shift)
{
    size_t at = TvCharStartAt(e.text, place < 0 ? 0 : (size_t)place);
    for (int i = 1; i <= count; ++i) {
        if (i % 2 == 1)
            MoveCaret(e, at, shift);
        else
            TvWordAt(e.text, at, &e.anchor, &e.caret);
    }
}

/* The context menu: Win32's commands, each named with the letter that
 * picks it underlined, "-" a separator. */
static const char *const menuNames[] = {
    "&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All",
};

/* The underlined letter, as its key's virtual key: upper case. */
static char MenuLetter(const char *name)
{
    const char *amp = strchr(name, '&');
    return amp != NULL ? (char)toupper((unsigned char)amp[1]) : 0;
}

/* Undo when there is something to undo; Cut, Copy and Delete with a
 * selection; Paste always (the clipboard always holds a text here, maybe
 * an empty one, which Ctrl+V pastes too); Select All unless all is
 * selected. */
static bool MenuEnabled(const EditState &e, char letter)
{
    bool selected = SelStart(e) != SelEnd(e);
    switch (letter) {
    case 'U': return !e.undo.Empty();
    case 'T':
    case 'C':
    case 'D': return selected;
    case 'A': return SelStart(e) != 0 || SelEnd(e) != e.text.size();
    default: return true;
    }
}

/* A right click, the menu key or Shift+F10 in a field opens its menu. */
static void OpenMenu(HWND hwnd)
{
    menuField = hwnd;
}

/* A key pressed while the menu is open: Escape closes it; the letter of
 * a command closes it and, where the command is enabled, does it, on the
 * road of the key that does it; any other key does nothing. */
static void MenuKey(UINT vk)
{
    HWND hwnd = menuField;
    if (vk == VK_ESCAPE) {
        menuField = NULL;
        return;
    }
    char letter = 0;
    for (const char *name : menuNames)
        if ((UINT)MenuLetter(name) == vk)
            letter = MenuLetter(name);
    if (letter == 0)
        return;
    menuField = NULL;
    if (!MenuEnabled(Own(hwnd)->edit, letter))
        return;
    switch (letter) {
    case 'U': EditChar(hwnd, 0x1A); break;        /* Ctrl+Z */
    case 'T': EditChar(hwnd, 0x18); break;        /* Ctrl+X */
    case 'C': EditChar(hwnd, 0x03); break;        /* Ctrl+C */
    case 'P': EditChar(hwnd, 0x16); break;        /* Ctrl+V */
    case 'D': EditKey(hwnd, VK_DELETE, 0); break; /* Delete, with a selection */
    case 'A': SelectAll(Own(hwnd)->edit); break;
    }
}

static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState &e = Own(hwnd)->edit;
    switch (message) {
    case EM_GETMODIFY:
        return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY: /* 0 alone (user.cpp checks) */
        e.modified = false;
        return 0;
    case EM_GETSEL:
        /* Start before end, whichever end the caret is at; the program
         * reads these, not the result. */
        *(DWORD *)wParam = (DWORD)SelStart(e);
        *(DWORD *)lParam = (DWORD)SelEnd(e);
        return 0;
    case EM_SETSEL:
        /* Anchor at start, caret at end (user.cpp checks that they are
         * within the text); a place inside a double-byte character moves
         * to its start. */
        e.anchor = TvCharStartAt(e.text, (DWORD)wParam);
        e.caret = TvCharStartAt(e.text, (DWORD)lParam);
        return 0;
    case WM_CHAR: /* input from the queue; SendMessageA refuses it */
        EditChar(hwnd, (unsigned)wParam & 0xFFFF);
        return 0;
    case WM_KEYDOWN:
        EditKey(hwnd, (UINT)wParam, keyState);
        return 0;
    case WM_SYSKEYDOWN:
        /* Alt+Backspace is the control's undo key, Ctrl+Z's twin; other
         * system keys take the default handling (Alt+F4). */
        if ((UINT)wParam == VK_BACK)
            EditChar(hwnd, 0x1A);
        else if ((UINT)wParam == VK_F10) /* with Shift, the menu, as without Alt */
            EditKey(hwnd, VK_F10, keyState);
        else
            SystemKey(hwnd, message, wParam);
        return 0;
    case WM_SYSCHAR: /* the window's: Alt with a character */
        SystemKey(hwnd, message, wParam);
        return 0;
    case WM_KEYUP: /* the menu key opens the menu on its release */
        if ((UINT)wParam == VK_APPS)
            OpenMenu(hwnd);
        return 0;
    case WM_SYSKEYUP:
    case WM_DESTROY:
        return 0;
    }
    TvRefuseEditMessage("DispatchMessageA", message); /* SendMessageA refuses first */
}

/* GetWindowTextA's text of an edit control (platform/common/user.cpp). */
static std::string EditText(HWND hwnd)
{
    return Own(hwnd)->edit.text;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!TvBeginFieldWrite(hwnd, text))
        return FALSE;
    EditState &e = Own(hwnd)->edit;
    e.text = TvUtf16ToCp932(FieldText(text));
    e.caret = e.anchor = 0;
    e.modified = false;
    e.undo.Forget();
    return TRUE;
}

// --- message boxes and beep ------------------------------------------------

/* Boxes close innermost first, as each one's loop runs inside the loop
 * of the one before. */
static void CloseBox(size_t index)
{
    const TvTestBox &box = TvTestBoxes()[index];
    if (!box.open)
        return;
    TvRecordBoxClosed(index);
    HWND before = openBoxes.back().focusBefore;
    openBoxes.pop_back();
    /* While another box still disables the window activated, that box
     * keeps the focus. */
    focus = NULL;
    if (HWND next = TvActiveAfterBox(box.owner, before))
        Activate(next);
    focusInBox = !openBoxes.empty() && !TakesInput(focus);
    Acted();
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    long index = (long)TvOpenBox(owner, text, caption, type);
    menuField = NULL; /* the box takes the focus from an open menu */
    openBoxes.push_back(OpenBox{(size_t)index, focus});
    focusInBox = true;
    Acted();

    TvRunBoxLoop([index](MSG *m) { return NextMessage(m, index); });
    CloseBox((size_t)index);
    return IDOK;
}

// --- entry -----------------------------------------------------------------

/* No main() here: a test calls WinMain with TvProgramInstance().  What the
 * shared code needs of this backend, set before main. */

static const TvBackend headless = {
    "headless", NewWindow, NULL, Show, Update, Next, KeyChars, StartTimer, BeginPaintHere, RecordText,
    EditText, EditProc, Destroy, SystemKey, NULL, Acted,
};
static const bool headlessSet = (TvSetBackend(&headless), true);

// --- tests: platform/common/test_platform.h --------------------------------

void TvTestReset(void)
{
    TvForgetShared(true);
    userActed = false;
    now = 0;
    idleHook = nullptr;
    focus = NULL;
    focusInBox = false;
    clipboard.clear();
    openBoxes.clear();
    spaceOnBox = 0;
    keyState = 0;
    menuField = NULL;
    paintLog.clear();
}

void TvTestOnIdle(std::function<void()> hook) { idleHook = hook; }

int TvTestPump(void)
{
    return TvPumpRound([] {});
}

// --- tests: this backend only ----------------------------------------------

/* headless.h */

DWORD HlNow(void) { return now; }

void HlAdvance(DWORD ms)
{
    now += ms;
    Acted();
}

/* A click puts a field's caret at the end of its text. */
bool HlClick(HWND hwnd)
{
    return Press(hwnd, [](HWND field) {
        EditState &e = Own(field)->edit;
        e.caret = e.anchor = e.text.size();
    });
}

void HlClickElsewhere(void)
{
    PressInTurn(HeldPress{NULL, nullptr});
}

bool HlClickAt(HWND hwnd, int place, int count, int modifiers)
{
    bool shift = (modifiers & HL_SHIFT) != 0;
    return Press(hwnd, [=](HWND field) { EditClick(Own(field)->edit, place, count, shift); }) &&
           hwnd->isEdit;
}

/* A right click on a field opens its context menu; the selection stays. */
bool HlRightClick(HWND hwnd)
{
    return Press(hwnd, OpenMenu) && hwnd->isEdit;
}

std::string HlMenuItems(void)
{
    std::string items;
    if (menuField == NULL)
        return items;
    for (const char *name : menuNames) {
        items += name;
        if (strcmp(name, "-") != 0 && !MenuEnabled(Own(menuField)->edit, MenuLetter(name)))
            items += " (disabled)";
        items += "\n";
    }
    return items;
}

bool HlSelect(HWND hwnd, int start, int end)
{
    return Press(hwnd, [start, end](HWND field) {
        EditState &e = Own(field)->edit;
        size_t size = e.text.size();
        e.anchor = start < 0 ? 0 : (size_t)start > size ? size : (size_t)start;
        e.caret = end < 0 ? 0 : (size_t)end > size ? size : (size_t)end;
    }) && hwnd->isEdit;
}

/* A key message as the layer keeps it: no lParam, which the program
 * never reads (a VK_PACKET's character rides with the held key). */
static void PostKeyMessage(UINT message, UINT vk, char16_t packet = 0)
{
    HeldKey key{TvMessage(NULL, message, vk, 0, now), packet};
    TvHold([key](MSG *m) { return TakeKey(key, m); });
}

/* A key pressed and released with Shift, Ctrl and Alt held around it, as
 * a keyboard sends them.  While Alt alone is held a key comes as
 * WM_SYSKEYDOWN and WM_SYSKEYUP; the release of Alt after it is a plain
 * WM_KEYUP, as on Win32.  A key held until the keyboard repeats it comes
 * with `repeats` presses more before its one release. */
static void PostKey(UINT vk, int mods, char16_t packet = 0, int repeats = 0)
{
    bool alt = (mods & HL_ALT) != 0;
    UINT down = alt ? (UINT)WM_SYSKEYDOWN : (UINT)WM_KEYDOWN;
    UINT up = alt ? (UINT)WM_SYSKEYUP : (UINT)WM_KEYUP;
    if (alt)
        PostKeyMessage(WM_SYSKEYDOWN, VK_MENU);
    if (mods & HL_SHIFT)
        PostKeyMessage(down, VK_SHIFT);
    if (mods & HL_CTRL) {
        PostKeyMessage(WM_KEYDOWN, VK_CONTROL);
        /* With Ctrl held as well, Alt's keys are plain key messages. */
        down = WM_KEYDOWN;
        up = WM_KEYUP;
    }
    for (int i = 0; i <= repeats; ++i)
        PostKeyMessage(down, vk, packet);
    PostKeyMessage(up, vk, packet);
    if (mods & HL_CTRL)
        PostKeyMessage(WM_KEYUP, VK_CONTROL);
    if (mods & HL_SHIFT)
        PostKeyMessage(up, VK_SHIFT);
    if (alt)
        PostKeyMessage(WM_KEYUP, VK_MENU);
}

void HlKey(UINT vk, int modifiers)
{
    PostKey(vk, modifiers);
}

void HlHold(UINT vk, int repeats)
{
    PostKey(vk, 0, 0, repeats < 0 ? 0 : repeats);
}

void HlType(const char *bytes)
{
    if (bytes == NULL || *bytes == '\0') {
        Acted(); /* typing nothing is still the user's turn */
        return;
    }
    for (const char *p = bytes; *p != '\0'; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z')
            PostKey((UINT)(c - 'a' + 'A'), 0); /* the keys that type them */
        else if (c >= 'A' && c <= 'Z')
            PostKey((UINT)c, HL_SHIFT);
        else if (c >= '0' && c <= '9')
            PostKey((UINT)c, 0);
        else { /* any other character as one no key types */
            size_t size = TvIsLeadByte(c) && p[1] != '\0' ? 2 : 1;
            std::u16string wide;
            TvCp932ToUtf16(p, size, &wide);
            PostKey(VK_PACKET, 0, wide.empty() ? u'?' : wide[0]);
            p += size - 1;
        }
    }
}

bool HlClose(HWND hwnd)
{
    return PostClose(hwnd, true);
}

void HlInvalidate(HWND hwnd)
{
    if (TvLive(hwnd)) {
        NeedPaint(hwnd);
        Acted();
    }
}

void HlSetClipboard(const std::string &text)
{
    clipboard = text;
    Acted();
}

std::string HlClipboard(void) { return clipboard; }

bool HlAnswerBox(void)
{
    if (openBoxes.empty())
        return false;
    CloseBox(openBoxes.back().index);
    return true;
}

const std::vector<HlTextOut> &HlPaintLog(void) { return paintLog; }
int HlErases(HWND hwnd) { return TvLive(hwnd) ? Own(hwnd)->erases : 0; }

std::vector<HlTimer> HlTimers(void)
{
    std::vector<HlTimer> out;
    if (TvTimer *t = TvTheTimer())
        out.push_back(HlTimer{t->hwnd});
    return out;
}

HWND HlFocus(void) { return focusInBox ? NULL : focus; }
bool HlEnabled(HWND hwnd) { return TakesInput(hwnd); }
std::string HlText(HWND hwnd) { return TvLive(hwnd) && hwnd->isEdit ? Own(hwnd)->edit.text : ""; }
int HlCaret(HWND hwnd) { return TvLive(hwnd) && hwnd->isEdit ? (int)Own(hwnd)->edit.caret : -1; }
bool HlModified(HWND hwnd) { return TvLive(hwnd) && hwnd->isEdit && Own(hwnd)->edit.modified; }
