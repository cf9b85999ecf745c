/* win32_headless.cpp - the Win32 subset of win32.h in memory.
 *
 * For whole-program tests: a real backend of the program, deterministic,
 * with no display and no wall clock.  Time moves only when the test (the
 * scripted user of headless.h) moves it or when the program waits for a
 * timer.  Each [X] claim names its case of the contract suite
 * (tests/contract/, Suite.Case), run here, on the Qt layer and on Win32
 * under Wine, or the other test that checks it and why win32.h cannot.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Hl is this backend's own, Tq the Qt layer's.
 *
 * Kernel (platform/common/kernel.cpp; KernelContract)
 * Classes and windows (WindowsContract)
 *  [X] RegisterClassExA (platform/common/classes.cpp); CreateWindowExA
 *      makes top-level windows of registered classes, NULL for a class
 *      never registered (AWindowOfAClassNeverRegisteredIsNotMade), and
 *      "EDIT" controls as their children, which go with their window
 *      (AnEditControlIsAChildOfItsWindow)
 *  [X] WM_CREATE comes before CreateWindowExA returns
 *      (WmCreateComesBeforeCreateWindowReturns); -1 fails the creation and
 *      the window is never shown (WmCreateReturningMinusOneFailsTheCreation)
 *  [X] created with WS_VISIBLE, a top-level window is shown as ShowWindow
 *      shows it (ATopLevelWindowCreatedVisibleIsShownActivatedAndPainted)
 *  [X] ShowWindow: a top-level window shown is activated and takes the
 *      focus itself, even from one of its fields
 *      (ATopLevelWindowShownTakesTheFocusItselfEvenFromItsField)
 *  [X] UpdateWindow paints at once a shown window that needs a paint, and
 *      nothing else (UpdateWindowPaintsAtOnceOnlyAWindowThatNeedsIt)
 *  [X] LoadIconA: the stock application icon, LoadCursorA: the arrow
 *      (TheStockIconAndTheArrowLoad); the program's icon 101 for its own
 *      instance (tests/headless_program_test.cpp: the contract suite's
 *      Win32 executable has no icon resource)
 * Message loop (MessagesContract)
 *  [X] DefWindowProcA: WM_CLOSE destroys the window and its children
 *      before SendMessageA returns (WmCloseDestroysTheWindowAndItsFields)
 *  [X] GetMessageA returns FALSE for WM_QUIT, with PostQuitMessage's code
 *      (GetMessageEndsOnWmQuitWithItsExitCode)
 *  [X] order of delivery: the WM_CHAR TranslateMessage made, WM_QUIT,
 *      input, WM_PAINT, WM_TIMER (MessagesComeOutInTheirOrder)
 *  [X] TranslateMessage is TRUE for WM_KEYDOWN and WM_KEYUP whether or not
 *      they make a character, FALSE for any other message
 *      (TranslateMessageIsTrueForEveryKeyMessageOnly,
 *      TranslateMessageIsFalseForACharacter)
 *  [X] keys: WM_KEYDOWN and WM_KEYUP with Win32's virtual keys, Shift and
 *      Ctrl pressed around a key as keys of their own, the character
 *      between them (ShiftAndCtrlArePressedAroundAKeyAsKeysOfTheirOwn);
 *      lParam holds the repeat count 1, the US keyboard's scan code, the
 *      extended bit for the arrows, Home, End and Delete, and on WM_KEYUP
 *      bits 30 and 31
 *      (AKeyMessageCarriesTheRepeatCountScanCodeAndTransitionBits)
 *  [X] typed letters and digits come as their keys; a character of two
 *      bytes as VK_PACKET with the character in lParam's high word, then
 *      one WM_CHAR a byte, lead byte first
 *      (TypedTextReachesAWindowAsItsKeysAndCharacters).  The scripted user
 *      types any other character (space, punctuation) as VK_PACKET too
 *      (headless.h's HlType, a test hook: Win32's user presses its key)
 *  [X] keys go where the focus is when a loop (GetMessageA's or a box's)
 *      takes them from the queue, not when they were queued: to the
 *      focused window if it takes input, or to the open box that has the
 *      focus (Return, Escape and Space press its OK button)
 *      (AKeyGoesWhereTheFocusIsWhenItIsTakenFromTheQueue).  A click made
 *      while keys are queued acts when it is taken, after them, and not
 *      on a window disabled by then (AClickBehindQueuedKeysActsWhenItIsTaken,
 *      AClickBehindAKeyThatOpensANoticeFindsItsWindowDisabled)
 * Timer (TimersContract)
 *  [X] SetTimer returns the id, 1 for id 0 (ATimerOfIdZeroIsATimer,
 *      SetTimerAnswersWithTheIdAndKillTimerEndsIt); KillTimer ends it; a
 *      destroyed window's timers go with it
 *      (ADestroyedWindowsTimersGoWithIt); WM_TIMER comes through the loop
 *      on the virtual clock, a period below 10 ms raised to 10 ms
 *      (ATimerTicksThroughTheLoopUntilItIsKilled; the period:
 *      tests/program_test.cpp, as no test times a tick)
 * Painting (PaintingContract)
 *  [X] BeginPaint: the class brush erases; fErase is TRUE only for a class
 *      without one (BeginPaintAsksTheProgramToEraseOnlyWithoutAClassBrush)
 *  [X] TextOutA, TextOutW and EndPaint succeed in a paint;
 *      GetStockObject(WHITE_BRUSH) (TextIsDrawnBetweenBeginPaintAndEndPaint).
 *      Each text is recorded with the font selected
 *      (tests/label_font_test.cpp: what is drawn is not read back through
 *      win32.h)
 * Fonts (FontsContract)
 *  [X] a DC from BeginPaint starts with the System font, of the character
 *      set GetACP's code page pairs with it (platform/common/kernel.h);
 *      GetTextMetricsA gives a cell of ascent and descent
 *      (TheDcFontIsOfTheCodePagesCharacterSet): here 16 px, bold, the rest
 *      0 (tests/label_font_test.cpp)
 *  [X] CreateFontA makes the DC font of FW_NORMAL weight; SelectObject into
 *      a painting DC returns the font before; DeleteObject deletes a font
 *      not selected (ACreatedFontIsSelectedAndDeletedOnceDeselected), and
 *      of a stock object is TRUE and deletes nothing
 *      (DeletingAStockObjectDeletesNothing).  CreateFontA takes only what
 *      the Qt layer takes: SHIFTJIS_CHARSET, no face name, a height of 0
 *      or 16, FW_NORMAL or no weight, the rest default
 *      (tests/refused_test.cpp)
 * Edit control (EditContract)
 *  [X] the modified flag is set by typing, paste, cut, delete and undo and
 *      cleared by SetWindowTextA and EM_SETMODIFY 0
 *      (TheModifiedFlagFollowsUserEditsOnly, UndoIsAnEdit)
 *  [X] EM_LIMITTEXT counts bytes and limits typing and paste, not
 *      SetWindowTextA (TheLimitHoldsForTheUserNotForTheProgram); 0 is the
 *      largest limit (LimitZeroIsTheLargestLimit), 32767 before it is sent
 *      (TheLimitIs32767BytesUntilItIsSet); a double-byte character, typed
 *      or pasted, that would cross it is left out whole
 *      (TheLimitCountsBytesAndKeepsDoubleByteCharactersWhole,
 *      ATypedDoubleByteCharacterIsOneCharacterToTheLimit); a key it
 *      refuses is answered with MessageBeep(MB_OK)
 *      (TheLimitBeepsWhenItRefusesAKey)
 *  [X] ES_UPPERCASE folds typed, pasted and written text
 *      (UpperCaseFoldsEverythingThatEnters): a-z and every lower-case
 *      letter of two bytes, full-width Latin, Greek, Cyrillic, small Roman
 *      numerals (UpperCaseFoldsEveryLetterOfTheCodePage,
 *      UpperCaseFoldsTypedLettersOfTheCodePage), never a second byte on
 *      its own (UpperCaseNeverFoldsTheSecondByteOfATypedCharacter)
 *  [X] a paste keeps the text before its first line break
 *      (APasteKeepsTheTextBeforeTheFirstLineBreak,
 *      APasteAlsoEndsAtALoneCarriageReturn); Tab inserts nothing and keeps
 *      the focus (TabInsertsNothingAndKeepsTheFocus)
 *  [X] the editing keys: Return inserts nothing; Home, End, the arrows,
 *      with Shift selecting; Backspace and Delete; Ctrl+C copies, Ctrl+X
 *      and Shift+Delete cut, Ctrl+V pastes
 *      (TheEditingKeysMoveSelectCutCopyAndDelete); Ctrl+Z undoes one
 *      level, a second Ctrl+Z undoing the undo, consecutive typed
 *      characters undone together (UndoIsAnEdit,
 *      UndoIsOneLevelAndASecondUndoUndoesIt); Ctrl+Backspace does nothing and Ctrl+Delete clears
 *      to the end, as on Win32
 *      (CtrlBackspaceDoesNothingAndCtrlDeleteClearsToTheEnd).  This
 *      backend has none of the Qt layer's Linux keys: no word deletion by
 *      Ctrl+Backspace or Ctrl+Delete, no redo (Ctrl+Shift+Z, Ctrl+Y), no
 *      context menu, no middle-click paste
 *  [X] the caret steps over a double-byte character whole
 *      (TheCaretStepsOverADoubleByteCharacterWhole)
 *  [X] EM_GETSEL and EM_SETSEL in bytes: a start of -1 drops the
 *      selection, an end of -1 is the end, the caret goes to the end given
 *      (TheSelectionIsReadAndSetInBytes,
 *      SelectionPlacesCountTheBytesOfDoubleByteCharacters); SetWindowTextA
 *      puts the caret at the start, nothing selected
 *      (AWriteByTheProgramPutsTheCaretAtTheStart)
 *  [X] GetWindowTextA stops at its buffer (ReadingIsBoundedByTheBuffer);
 *      GetWindowTextA, SetWindowTextA and SendMessageA on a destroyed
 *      window or a handle that never was one return 0 with
 *      ERROR_INVALID_WINDOW_HANDLE
 *      (CallsOnAWindowThatIsGoneFailWithInvalidWindowHandle)
 * Message boxes and beep (BoxesContract)
 *  [X] MessageBoxA (MB_OK) runs a modal loop that goes on dispatching; the
 *      owner's top-level window (for a field's box, the field's window) is
 *      disabled while it is open (ABoxOwnedByAFieldDisablesTheFieldsWindow);
 *      without an owner every window stays usable
 *      (ABoxWithoutAnOwnerLeavesEveryWindowUsable); destroying the owner
 *      ends the box, which then returns 0 (DestroyingTheOwnerEndsItsBox);
 *      WM_QUIT ends the box and is posted again
 *      (WmQuitEndsABoxAndIsPostedAgain)
 *  [X] MessageBeep(MB_OK) is counted (EveryBeepIsCounted)
 * Departs from the real platform:
 *  [ ] WM_CREATE's lParam is 0, not a CREATESTRUCT (the program does not
 *      read it); CW_USEDEFAULT places a window at (0, 0)
 *  [ ] when a box closes, the focus goes to its owner, or for a box with
 *      no owner back to the window that had it before
 *  [ ] Ctrl+A selects all (Win32's edit control: nothing, and what is
 *      typed next is appended)
 *  [ ] the limit's beep answers a paste it cuts or refuses too; Win32's
 *      edit control is known to beep only for a key it refuses
 *      (EditContract.TheLimitBeepsWhenItCutsAPaste)
 *  [ ] text wider than the control is taken; Win32's single-line edit
 *      control without ES_AUTOHSCROLL refuses it (EN_MAXTEXT); the
 *      program's limits keep its fields narrower
 *  [ ] only what the program uses, as the Qt layer: top-level windows of
 *      registered classes with edit controls as their children, no
 *      extended styles, no menus, no owned top-level windows; ShowWindow
 *      with SW_HIDE, SW_SHOWNORMAL, SW_SHOW and SW_SHOWDEFAULT; to an edit
 *      control only the edit messages above, WM_CLOSE and WM_DESTROY;
 *      MB_OK boxes and beeps; the icons and the font above; no painting
 *      of an edit control.  Any other use stops the process with one line
 *      naming the call (platform/common/unsupported.h; tests/refused_test.cpp) */
#include "headless.h"

#include "../common/classes.h"
#include "../common/codepage.h"
#include "../common/fonts.h"
#include "../common/kernel.h"
#include "../common/scancode.h"
#include "../common/unsupported.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <memory>

// --- data ------------------------------------------------------------------

struct TvInstance { int unused; };
struct TvIcon { int resource; };
struct TvCursor { int resource; };
struct TvBrush { int stock; };
struct TvMenu { int unused; };
struct TvFont {
    int height; /* cell height; 0 asks for the default */
    int weight;
    BYTE charset;
    std::string face;
};
struct TvDc { HWND hwnd; bool painting; TvFont *font; };

struct EditState {
    std::string text;
    size_t caret = 0, anchor = 0; /* selection is [min, max) of the two */
    bool modified = false;
    size_t limit = 32767;
    bool upper = false;
    std::string undo;
    bool canUndo = false;
    bool typing = false; /* the last edit was a typed character */
};

struct TvWindow {
    std::string className;
    WNDPROC proc = NULL; /* NULL for an edit control */
    DWORD style = 0, exStyle = 0;
    RECT rect = {0, 0, 0, 0};
    HWND parent = NULL;
    UINT_PTR id = 0;
    HINSTANCE instance = NULL;
    std::string title;
    bool isEdit = false;
    EditState edit;
    bool visible = false, enabled = true, destroyed = false;
    bool needsPaint = false;
    int erases = 0;
    int failWrites = 0;
    DWORD failCode = 0;
    TvDc dc = {NULL, false, NULL};
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT requested, period;
    DWORD due;
    TIMERPROC proc;
};

enum {
    VK_PACKET_HL = 0xE7,          /* a typed character, in lParam's high word */
    VK_SHIFT_HL = 0x10,
    VK_CONTROL_HL = 0x11,
    CLICK_HL = 0x7FFF0001,        /* a click queued behind keys, not a message */
    SELECT_HL = 0x7FFF0002,       /* the same for a drag over a selection */
    WAIT_LIMIT = 3600 * 1000,     /* a virtual hour without an end */
    SYSTEM_FONT_HEIGHT = 16,      /* the System font's cell at 96 dpi */
    SYSTEM_FONT_ASCENT = 13,
    FW_BOLD_HL = 700,
    ANSI_CHARSET_HL = 0
};

static TvInstance instance;
static TvIcon stockIcon = {0}, programIcon = {TV_PROGRAM_ICON};
static TvCursor arrowCursor = {TV_STOCK_ICON};
static TvBrush whiteBrush = {WHITE_BRUSH};
static TvFont systemFont = {SYSTEM_FONT_HEIGHT, FW_BOLD_HL, ANSI_CHARSET_HL, "System"};
/* The window of a queued key: it goes to the window that has the focus
 * when a loop takes it from the queue, as on Win32. */
static TvWindow keyboardFocus;

static std::vector<std::unique_ptr<TvWindow>> windows;
static std::vector<Timer> timers;
static std::deque<MSG> queue;
static bool quitPosted;
static int quitCode;
static DWORD now;
static unsigned long activity; /* changes whenever the user does anything */
static std::function<void()> idleHook;
static HWND focus;
static bool focusInBox;
static std::string clipboard;
static std::vector<TvTestBox> boxes;
static std::vector<size_t> openBoxes;
static std::vector<HWND> boxFocusBefore;
static int beeps;
static int keyState; /* HL_SHIFT, HL_CTRL: held as of the last key taken */
static std::vector<HlTextOut> paintLog;
static TvFontTable<TvFont> fonts(&systemFont);
static int fontsCreated, endPaintsWithFont;

// --- helpers ---------------------------------------------------------------

[[noreturn]] static void Unsupported(const char *call, const char *what)
{
    TvUnsupported("headless", call, what);
}

static bool Live(HWND hwnd)
{
    if (hwnd == NULL)
        return false;
    for (const auto &w : windows)
        if (w.get() == hwnd)
            return !w->destroyed;
    return false;
}

static bool CheckWindow(HWND hwnd)
{
    if (Live(hwnd))
        return true;
    TvSetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

static HWND TopLevel(HWND hwnd)
{
    while (hwnd != NULL && hwnd->parent != NULL)
        hwnd = hwnd->parent;
    return hwnd;
}

/* A window takes input only when it and every parent are enabled. */
static bool TakesInput(HWND hwnd)
{
    for (; hwnd != NULL; hwnd = hwnd->parent)
        if (!hwnd->enabled || hwnd->destroyed)
            return false;
    return true;
}

static void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    memset(&m, 0, sizeof m);
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = now;
    queue.push_back(m);
}

static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam);

static LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    if (hwnd->isEdit)
        return EditProc(hwnd, message, wParam, lParam);
    return hwnd->proc(hwnd, message, wParam, lParam);
}

// --- kernel: platform/common/kernel.cpp ------------------------------------

// --- classes and windows ---------------------------------------------------

/* RegisterClassExA: platform/common/classes.cpp */

static std::string Fold(const std::string &s); /* edit control */

static void CloseBox(size_t index); /* message boxes */

static void DestroyTree(HWND hwnd)
{
    if (hwnd->destroyed)
        return;
    CallProc(hwnd, WM_DESTROY, 0, 0);
    for (const auto &w : windows)
        if (w->parent == hwnd)
            DestroyTree(w.get());
    hwnd->destroyed = true;
    for (size_t i = timers.size(); i-- > 0;)
        if (timers[i].hwnd == hwnd)
            timers.erase(timers.begin() + (long)i);
    if (focus == hwnd)
        focus = NULL;
    for (size_t i = openBoxes.size(); i-- > 0;) /* its boxes go with it */
        if (boxes[openBoxes[i]].owner == hwnd)
            CloseBox(openBoxes[i]);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title,
                            DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU menu, HINSTANCE inst,
                            LPVOID param)
{
    (void)param;
    if (className == NULL || (uintptr_t)className >> 16 == 0)
        Unsupported("CreateWindowExA", "a class named by an atom");
    bool isEdit = TvIsEditClass(className);
    const WNDCLASSEXA *c = isEdit ? NULL : TvFindClass(className);
    if (!isEdit && c == NULL) {
        TvSetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return NULL;
    }
    if (parent != NULL && !CheckWindow(parent))
        return NULL;
    if ((style & WS_CHILD) && parent == NULL) {
        TvSetLastError(ERROR_TLW_WITH_WSCHILD);
        return NULL;
    }
    if (const char *problem = TvCreationProblem(isEdit, exStyle, style, parent,
                                                parent != NULL && parent->isEdit, menu))
        Unsupported("CreateWindowExA", problem);

    windows.push_back(std::unique_ptr<TvWindow>(new TvWindow));
    HWND w = windows.back().get();
    w->className = isEdit ? "EDIT" : c->lpszClassName;
    w->proc = isEdit ? NULL : c->lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    if (x == CW_USEDEFAULT)
        x = y = 0;
    w->rect.left = x;
    w->rect.top = y;
    w->rect.right = x + width;
    w->rect.bottom = y + height;
    w->parent = (style & WS_CHILD) ? parent : NULL;
    w->id = (style & WS_CHILD) ? (UINT_PTR)menu : 0;
    w->instance = inst;
    w->isEdit = isEdit;
    w->visible = w->parent != NULL && (style & WS_VISIBLE) != 0;
    w->dc.hwnd = w;
    std::string text = title != NULL ? title : "";
    if (isEdit) {
        w->edit.upper = (style & ES_UPPERCASE) != 0;
        w->edit.text = w->edit.upper ? Fold(text) : text;
    } else {
        w->title = text;
    }
    if (CallProc(w, WM_CREATE, 0, 0) == -1) {
        DestroyTree(w);
        return NULL;
    }
    /* A top-level window created visible is shown as ShowWindow shows it. */
    if (w->parent == NULL && (style & WS_VISIBLE))
        ShowWindow(w, SW_SHOW);
    return w;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow)
{
    if (!CheckWindow(hwnd))
        return FALSE;
    if (cmdShow != SW_HIDE && cmdShow != SW_SHOWNORMAL && cmdShow != SW_SHOW &&
        cmdShow != SW_SHOWDEFAULT)
        Unsupported("ShowWindow", "a show command other than hide or show");
    BOOL was = hwnd->visible;
    hwnd->visible = cmdShow != 0;
    if (hwnd->visible && !was && hwnd->parent == NULL) {
        /* Activated, the window takes the focus itself, not its field. */
        hwnd->needsPaint = true;
        focus = hwnd;
        focusInBox = false;
    }
    if (!hwnd->visible && was && hwnd->parent == NULL && focus != NULL &&
        TopLevel(focus) == hwnd)
        focus = NULL; /* hidden, it is no longer active */
    return was;
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!CheckWindow(hwnd))
        return FALSE;
    if (hwnd->needsPaint && hwnd->visible)
        CallProc(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE inst, LPCSTR name)
{
    if ((uintptr_t)name >> 16 != 0)
        Unsupported("LoadIconA", "an icon named by a string");
    int id = (int)(uintptr_t)name;
    if (inst == NULL) {
        if (id != TV_STOCK_ICON)
            Unsupported("LoadIconA", "a stock icon other than IDI_APPLICATION");
        return &stockIcon;
    }
    if (inst != &instance || id != TV_PROGRAM_ICON)
        Unsupported("LoadIconA", "an icon other than the program's icon 101");
    return &programIcon;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE inst, LPCSTR name)
{
    if (inst != NULL || name != IDC_ARROW)
        Unsupported("LoadCursorA", "a cursor other than IDC_ARROW");
    return &arrowCursor;
}

// --- message loop ----------------------------------------------------------

[[noreturn]] static void EditMessageUnsupported(UINT message); /* edit control */

/* A click: the window takes the focus, an edit control with its caret
 * at the end of its text. */
static void ApplyClick(HWND hwnd)
{
    focus = hwnd;
    focusInBox = false;
    if (hwnd->isEdit) {
        hwnd->edit.caret = hwnd->edit.anchor = hwnd->edit.text.size();
        hwnd->edit.typing = false;
    }
}

static void ApplySelect(HWND hwnd, int start, int end)
{
    ApplyClick(hwnd);
    if (!hwnd->isEdit)
        return;
    EditState &e = hwnd->edit;
    size_t size = e.text.size();
    e.anchor = start < 0 ? 0 : (size_t)start > size ? size : (size_t)start;
    e.caret = end < 0 ? 0 : (size_t)end > size ? size : (size_t)end;
}

/* A key taken from the queue goes where the focus is now: to the open box
 * that has it (Return, Escape and Space press its OK button, other keys
 * do nothing there), or to the focused window if it takes input.  A
 * click queued behind keys takes effect here, if its window still takes
 * input.  False when the message has gone to a box or nowhere. */
static bool RouteInput(MSG *m)
{
    if (m->message == CLICK_HL || m->message == SELECT_HL) {
        if (Live(m->hwnd) && TakesInput(m->hwnd)) {
            if (m->message == CLICK_HL)
                ApplyClick(m->hwnd);
            else
                ApplySelect(m->hwnd, (int)(intptr_t)m->wParam, (int)m->lParam);
            ++activity;
        }
        return false;
    }
    if (m->hwnd != &keyboardFocus)
        return true;
    /* The key state follows the keys as a loop takes them. */
    int held = m->wParam == VK_SHIFT_HL ? HL_SHIFT : m->wParam == VK_CONTROL_HL ? HL_CTRL : 0;
    if (m->message == WM_KEYDOWN)
        keyState |= held;
    else if (m->message == WM_KEYUP)
        keyState &= ~held;
    if (focusInBox && !openBoxes.empty()) {
        UINT vk = (UINT)m->wParam;
        if (m->message == WM_KEYDOWN &&
            (vk == VK_RETURN || vk == VK_ESCAPE || vk == ' '))
            CloseBox(openBoxes.back());
        return false;
    }
    if (!Live(focus) || !TakesInput(focus))
        return false;
    m->hwnd = focus;
    return true;
}

static bool NextTimer(Timer **next)
{
    *next = NULL;
    for (auto &t : timers)
        if (*next == NULL || t.due < (*next)->due)
            *next = &t;
    return *next != NULL;
}

static HWND WindowToPaint(void)
{
    for (const auto &w : windows)
        if (!w->destroyed && w->needsPaint && w->visible &&
            TopLevel(w.get())->visible)
            return w.get();
    return NULL;
}

/* Input a user queued: keys, clicks behind keys, the close box. */
static bool IsInput(const MSG &m)
{
    return m.hwnd == &keyboardFocus || m.message == CLICK_HL || m.message == SELECT_HL ||
           m.message == WM_CLOSE;
}

/* The next message for a loop; false when the box the loop belongs to
 * (box >= 0) has been closed meanwhile. */
static bool NextMessage(MSG *m, long box)
{
    memset(m, 0, sizeof *m);
    for (;;) {
        if (box >= 0 && !boxes[(size_t)box].open)
            return false;
        /* WM_QUIT comes after posted messages (a character
         * TranslateMessage made) but before input, as on Win32. */
        if (!queue.empty() && !(quitPosted && IsInput(queue.front()))) {
            *m = queue.front();
            queue.pop_front();
            if (!RouteInput(m))
                continue;
            return true;
        }
        if (quitPosted) {
            quitPosted = false;
            m->message = WM_QUIT;
            m->wParam = (WPARAM)quitCode;
            return true;
        }
        if (HWND w = WindowToPaint()) {
            m->hwnd = w;
            m->message = WM_PAINT;
            return true;
        }
        Timer *t;
        if (NextTimer(&t) && t->due <= now) {
            m->hwnd = t->hwnd;
            m->message = WM_TIMER;
            m->wParam = t->id;
            m->lParam = (LPARAM)t->proc;
            m->time = now;
            t->due = now + t->period;
            return true;
        }
        unsigned long before = activity;
        if (idleHook)
            idleHook();
        if (activity != before)
            continue;
        if (!NextTimer(&t)) {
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
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (msg == NULL)
        return -1;
    if (hwnd != NULL || first != 0 || last != 0)
        Unsupported("GetMessageA", "a window or message filter");
    NextMessage(msg, -1);
    return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (msg == NULL || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP))
        return FALSE;
    if (msg->message == WM_KEYUP)
        return TRUE;
    UINT vk = (UINT)msg->wParam;
    int mods = keyState;
    int ch = -1;
    if (vk == VK_PACKET_HL)
        ch = (int)(((DWORD)msg->lParam >> 16) & 0xFFFF);
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        ch = '0' + (int)(vk - VK_NUMPAD0);
    else if (vk >= 'A' && vk <= 'Z')
        ch = (mods & HL_CTRL) ? (int)(vk - 'A' + 1)
             : (mods & HL_SHIFT) ? (int)vk : (int)(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9')
        ch = (int)vk;
    else if (vk == VK_BACK && (mods & HL_CTRL))
        ch = 0x7F; /* Ctrl+Backspace, as the US keyboard layout gives it */
    else if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN ||
             vk == VK_ESCAPE)
        ch = (int)vk;
    if (ch < 0)
        return TRUE; /* a key message, translated or not */
    /* The character is read by the next GetMessageA, before later input.
     * One of two bytes reaches a window as two WM_CHAR, lead byte first,
     * as in an ANSI window; an edit control takes it as one character. */
    MSG c = *msg;
    c.message = WM_CHAR;
    c.wParam = (WPARAM)ch;
    if (ch > 0xFF && !(Live(msg->hwnd) && msg->hwnd->isEdit)) {
        c.wParam = (WPARAM)(ch & 0xFF);
        queue.push_front(c);
        c.wParam = (WPARAM)(ch >> 8);
    }
    queue.push_front(c);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    if (msg == NULL)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, now);
        return 0;
    }
    if (!Live(msg->hwnd))
        return 0;
    return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam,
                              LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (!CheckWindow(hwnd))
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyTree(hwnd);
        return 0;
    case WM_PAINT:
        hwnd->needsPaint = false;
        return 0;
    }
    return 0;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam)
{
    if (!CheckWindow(hwnd))
        return 0;
    /* The program talks to an edit control with the edit messages, and
     * may close it; input and painting are the control's own. */
    if (hwnd->isEdit && message != EM_GETMODIFY && message != EM_SETMODIFY &&
        message != EM_LIMITTEXT && message != EM_GETSEL && message != EM_SETSEL &&
        message != WM_CLOSE && message != WM_DESTROY)
        EditMessageUnsupported(message);
    return CallProc(hwnd, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

// --- timer -----------------------------------------------------------------

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd == NULL)
        Unsupported("SetTimer", "a timer without a window");
    if (!CheckWindow(hwnd))
        return 0;
    UINT period = elapse < TV_TIMER_MINIMUM ? (UINT)TV_TIMER_MINIMUM : elapse;
    for (auto &t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.requested = elapse;
            t.period = period;
            t.due = now + period;
            t.proc = proc;
            return id != 0 ? id : 1;
        }
    }
    timers.push_back(Timer{hwnd, id, elapse, period, now + period, proc});
    return id != 0 ? id : 1; /* success is nonzero, as on Win32 */
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].hwnd == hwnd && timers[i].id == id) {
            timers.erase(timers.begin() + (long)i);
            return TRUE;
        }
    }
    TvSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// --- painting --------------------------------------------------------------

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (!CheckWindow(hwnd) || ps == NULL)
        return NULL;
    if (hwnd->isEdit)
        Unsupported("BeginPaint", "painting an edit control");
    memset(ps, 0, sizeof *ps);
    ps->hdc = &hwnd->dc;
    /* The class brush erases; without one the program is asked to. */
    const WNDCLASSEXA *c = TvFindClass(hwnd->className.c_str());
    ps->fErase = c == NULL || c->hbrBackground == NULL;
    ps->rcPaint.right = hwnd->rect.right - hwnd->rect.left;
    ps->rcPaint.bottom = hwnd->rect.bottom - hwnd->rect.top;
    hwnd->needsPaint = false;
    hwnd->erases++;
    hwnd->dc.painting = true;
    hwnd->dc.font = &systemFont;
    return &hwnd->dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    if (!CheckWindow(hwnd) || ps == NULL || ps->hdc != &hwnd->dc)
        return FALSE;
    if (hwnd->dc.font != &systemFont)
        ++endPaintsWithFont;
    hwnd->dc.painting = false;
    hwnd->dc.font = NULL;
    return TRUE;
}

/* What a record says of the font a text was drawn in. */
static HlFont FontRecord(const TvFont *font)
{
    /* The System font is of the system's character set. */
    BYTE charset = font == &systemFont ? TvCharsetOfCodePage(GetACP()) : font->charset;
    return HlFont{font == &systemFont, font->height, font->weight, charset, font->face};
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (dc == NULL || !dc->painting)
        Unsupported("TextOutA", "drawing outside BeginPaint and EndPaint");
    if (text == NULL || count < 0)
        return FALSE;
    paintLog.push_back(HlTextOut{dc->hwnd, x, y, std::string(text, (size_t)count),
                                 std::u16string(), false, FontRecord(dc->font)});
    return TRUE;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (dc == NULL || !dc->painting)
        Unsupported("TextOutW", "drawing outside BeginPaint and EndPaint");
    if (text == NULL || count < 0)
        return FALSE;
    paintLog.push_back(HlTextOut{dc->hwnd, x, y, std::string(),
                                 std::u16string(text, (size_t)count), true,
                                 FontRecord(dc->font)});
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int object)
{
    if (object != WHITE_BRUSH)
        Unsupported("GetStockObject", "a stock object other than WHITE_BRUSH");
    return &whiteBrush;
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    if (dc == NULL || !dc->painting)
        Unsupported("GetTextMetricsA", "a DC outside BeginPaint and EndPaint");
    if (metrics == NULL)
        return FALSE;
    HlFont f = FontRecord(dc->font);
    int height = f.height != 0 ? f.height : SYSTEM_FONT_HEIGHT;
    memset(metrics, 0, sizeof *metrics);
    metrics->tmHeight = height;
    metrics->tmAscent = height * SYSTEM_FONT_ASCENT / SYSTEM_FONT_HEIGHT;
    metrics->tmDescent = height - metrics->tmAscent;
    metrics->tmWeight = f.weight;
    metrics->tmCharSet = f.charset;
    return TRUE;
}

HFONT WINAPI CreateFontA(int height, int width, int escapement,
                         int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    /* The Qt layer's rule: only the DC font, of the Japanese character
     * set, at its own cell height or the default one. */
    if (charSet != SHIFTJIS_CHARSET || (face != NULL && face[0] != '\0') ||
        (height != 0 && height != SYSTEM_FONT_HEIGHT) || (weight != 0 && weight != FW_NORMAL) ||
        width != 0 || escapement != 0 || orientation != 0 || italic || underline ||
        strikeOut || outPrecision != OUT_DEFAULT_PRECIS ||
        clipPrecision != CLIP_DEFAULT_PRECIS || quality != DEFAULT_QUALITY ||
        pitchAndFamily != (DEFAULT_PITCH | FF_DONTCARE))
        Unsupported("CreateFontA", "a font other than the DC font at its own height");
    ++fontsCreated;
    return fonts.Make(TvFont{height, weight, (BYTE)charSet, face != NULL ? face : ""});
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    if (dc == NULL || !dc->painting)
        Unsupported("SelectObject", "a DC outside BeginPaint and EndPaint");
    if (object == &whiteBrush)
        Unsupported("SelectObject", "selecting a brush");
    TvFont *font = fonts.Find(object);
    if (font == NULL)
        return NULL; /* not a live object: Win32 fails the same way */
    TvFont *old = dc->font;
    dc->font = font;
    return old;
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    if (object == &whiteBrush)
        return TRUE; /* a stock object */
    bool selected = false;
    for (const auto &w : windows)
        selected = selected || (w->dc.painting && w->dc.font == object);
    return fonts.Delete(object, selected);
}

// --- edit control ----------------------------------------------------------

static bool IsLeadByte(char c)
{
    unsigned char b = (unsigned char)c;
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

static size_t CharEnd(const std::string &s, size_t pos)
{
    if (pos >= s.size())
        return s.size();
    return (IsLeadByte(s[pos]) && pos + 1 < s.size()) ? pos + 2 : pos + 1;
}

static size_t CharStartBefore(const std::string &s, size_t pos)
{
    size_t p = 0, prev = 0;
    while (p < pos && p < s.size()) {
        prev = p;
        p = CharEnd(s, p);
    }
    return prev;
}

/* The start of the character at byte place n of s, or the end of s. */
static size_t CharStartAt(const std::string &s, size_t n)
{
    size_t p = 0;
    while (p < s.size() && CharEnd(s, p) <= n)
        p = CharEnd(s, p);
    return p;
}

/* The first n bytes of s, not cutting a double-byte character in two. */
static std::string Prefix(const std::string &s, size_t n)
{
    return s.substr(0, CharStartAt(s, n));
}

/* Every lower-case letter of the code page to upper case, as Win32's
 * CharUpper: a-z, and of two bytes the full-width Latin, Greek, Cyrillic
 * and small Roman numeral letters; never a second byte on its own. */
static std::string Fold(const std::string &s)
{
    std::string out;
    for (size_t p = 0; p < s.size();) {
        size_t end = CharEnd(s, p);
        std::string ch = s.substr(p, end - p);
        p = end;
        if (ch.size() == 1) {
            if (ch[0] >= 'a' && ch[0] <= 'z')
                ch[0] = (char)(ch[0] - 'a' + 'A');
            out += ch;
            continue;
        }
        std::u16string wide;
        TvCp932ToUtf16(ch.data(), ch.size(), TV_UNDEFINED_KEEP, &wide);
        char16_t u = wide.size() == 1 ? wide[0] : 0, upper = u;
        if ((u >= 0xFF41 && u <= 0xFF5A) || (u >= 0x03B1 && u <= 0x03C9 && u != 0x03C2) ||
            (u >= 0x0430 && u <= 0x044F))
            upper = (char16_t)(u - 0x20);
        else if (u == 0x0451)
            upper = 0x0401;
        else if (u >= 0x2170 && u <= 0x217F)
            upper = (char16_t)(u - 0x10);
        std::string folded = upper != u ? TvUtf16ToCp932(&upper, 1) : ch;
        out += folded.size() == 2 ? folded : ch;
    }
    return out;
}

static size_t SelStart(const EditState &e) { return e.caret < e.anchor ? e.caret : e.anchor; }
static size_t SelEnd(const EditState &e) { return e.caret < e.anchor ? e.anchor : e.caret; }

/* Every user edit ends here: the text changes, the undo buffer keeps the
 * old text, the modified flag is set. */
static void ReplaceSelection(HWND hwnd, std::string insert, bool typed)
{
    EditState &e = hwnd->edit;
    size_t cut = insert.find_first_of("\r\n");
    if (cut != std::string::npos)
        insert.erase(cut);
    if (e.upper)
        insert = Fold(insert);
    size_t start = SelStart(e), end = SelEnd(e);
    size_t kept = e.text.size() - (end - start);
    size_t room = e.limit > kept ? e.limit - kept : 0;
    if (insert.size() > room) {
        insert = Prefix(insert, room);
        ::MessageBeep(MB_OK); /* the limit refuses or cuts it */
    }
    if (insert.empty() && start == end)
        return;
    std::string text = e.text.substr(0, start) + insert + e.text.substr(end);
    if (!(typed && e.typing)) {
        e.undo = e.text;
        e.canUndo = true;
    }
    e.typing = typed;
    e.text = text;
    e.caret = e.anchor = start + insert.size();
    e.modified = true;
}

static void MoveCaret(EditState &e, size_t pos, bool extend)
{
    e.caret = pos;
    if (!extend)
        e.anchor = pos;
    e.typing = false;
}

static void EditChar(HWND hwnd, unsigned c)
{
    EditState &e = hwnd->edit;
    if (c > 0xFF) { /* a typed character of two bytes */
        ReplaceSelection(hwnd, std::string{(char)(c >> 8), (char)(c & 0xFF)}, true);
        return;
    }
    switch (c) {
    case 0x01: /* Ctrl+A */
        e.anchor = 0;
        e.caret = e.text.size();
        e.typing = false;
        return;
    case 0x03: /* Ctrl+C */
        if (SelStart(e) != SelEnd(e))
            clipboard = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
        return;
    case 0x08: /* Backspace */
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret == 0)
                return;
            e.anchor = CharStartBefore(e.text, e.caret);
        }
        ReplaceSelection(hwnd, "", false);
        return;
    case 0x16: /* Ctrl+V: the clipboard holds a C string */
        ReplaceSelection(hwnd, clipboard.c_str(), false);
        return;
    case 0x18: /* Ctrl+X */
        if (SelStart(e) == SelEnd(e))
            return;
        clipboard = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
        ReplaceSelection(hwnd, "", false);
        return;
    case 0x1A: /* Ctrl+Z */
        if (e.canUndo) {
            std::string previous = e.text;
            e.text = e.undo;
            e.undo = previous;
            e.caret = e.anchor = e.text.size();
            e.typing = false;
            e.modified = true;
        }
        return;
    default:
        if (c < 0x20 || c == 0x7F) /* Tab, Return, Escape, Ctrl+Backspace... */
            return;
        ReplaceSelection(hwnd, std::string(1, (char)c), true);
    }
}

static void EditKey(HWND hwnd, UINT vk, int mods)
{
    EditState &e = hwnd->edit;
    bool shift = (mods & HL_SHIFT) != 0;
    switch (vk) {
    case VK_HOME: MoveCaret(e, 0, shift); break;
    case VK_END: MoveCaret(e, e.text.size(), shift); break;
    case VK_LEFT:
        if (!shift && SelStart(e) != SelEnd(e))
            MoveCaret(e, SelStart(e), false);
        else
            MoveCaret(e, e.caret == 0 ? 0 : CharStartBefore(e.text, e.caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && SelStart(e) != SelEnd(e))
            MoveCaret(e, SelEnd(e), false);
        else
            MoveCaret(e, CharEnd(e.text, e.caret), shift);
        break;
    case VK_DELETE:
        if (shift) {
            EditChar(hwnd, 0x18);
            break;
        }
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret >= e.text.size())
                break;
            /* Ctrl+Delete clears to the end, Delete one character. */
            e.anchor = (mods & HL_CTRL) ? e.text.size() : CharEnd(e.text, e.caret);
        }
        ReplaceSelection(hwnd, "", false);
        break;
    }
}

/* EM_GETSEL: the selection in bytes, start before end whichever end the
 * caret is at. */
static LRESULT GetSelection(const EditState &e, DWORD *start, DWORD *end)
{
    DWORD s = (DWORD)SelStart(e), t = (DWORD)SelEnd(e);
    if (start != NULL)
        *start = s;
    if (end != NULL)
        *end = t;
    if (s > 0xFFFF || t > 0xFFFF)
        return -1;
    return (LRESULT)(s | (t << 16));
}

/* EM_SETSEL: anchor at start, caret at end; a start of (DWORD)-1 keeps
 * the caret and drops the selection; a place past the text (an end of -1
 * among them) is the end of the text.  A place inside a double-byte
 * character moves to its start. */
static void SetSelection(EditState &e, DWORD start, DWORD end)
{
    if (start == (DWORD)-1) {
        e.anchor = e.caret;
    } else {
        e.anchor = CharStartAt(e.text, start);
        e.caret = CharStartAt(e.text, end);
    }
    e.typing = false;
}

[[noreturn]] static void EditMessageUnsupported(UINT message)
{
    char what[64];
    snprintf(what, sizeof what, "message 0x%04X to an edit control", message);
    Unsupported("SendMessageA", what);
}

static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    switch (message) {
    case EM_GETMODIFY:
        return hwnd->edit.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        hwnd->edit.modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        hwnd->edit.limit = wParam != 0 ? (size_t)wParam : 0x7FFFFFFE;
        return 0;
    case EM_GETSEL:
        return GetSelection(hwnd->edit, (DWORD *)wParam, (DWORD *)lParam);
    case EM_SETSEL:
        SetSelection(hwnd->edit, (DWORD)wParam, (DWORD)lParam);
        return 0;
    case WM_CHAR: /* input from the queue; SendMessageA refuses it */
        EditChar(hwnd, (unsigned)wParam & 0xFFFF);
        return 0;
    case WM_KEYDOWN:
        EditKey(hwnd, (UINT)wParam, keyState);
        return 0;
    case WM_KEYUP:
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_PAINT: /* the control draws itself */
        hwnd->needsPaint = false;
        return 0;
    case WM_CLOSE:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    EditMessageUnsupported(message);
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer != NULL && size > 0)
        buffer[0] = '\0';
    if (!CheckWindow(hwnd) || buffer == NULL || size <= 0)
        return 0;
    const std::string &text = hwnd->isEdit ? hwnd->edit.text : hwnd->title;
    size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return (int)n;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!CheckWindow(hwnd))
        return FALSE;
    if (hwnd->failWrites > 0) {
        hwnd->failWrites--;
        TvSetLastError(hwnd->failCode);
        return FALSE;
    }
    std::string s = text != NULL ? text : "";
    if (!hwnd->isEdit) {
        hwnd->title = s;
        return TRUE;
    }
    EditState &e = hwnd->edit;
    if (e.upper)
        s = Fold(s);
    e.text = s;
    e.caret = e.anchor = 0;
    e.modified = false;
    e.canUndo = false;
    e.typing = false;
    return TRUE;
}

// --- message boxes and beep ------------------------------------------------

static void CloseBox(size_t index)
{
    TvTestBox &box = boxes[index];
    if (!box.open)
        return;
    box.open = false;
    for (size_t i = 0; i < openBoxes.size(); ++i) {
        if (openBoxes[i] != index)
            continue;
        HWND before = boxFocusBefore[i];
        openBoxes.erase(openBoxes.begin() + (long)i);
        boxFocusBefore.erase(boxFocusBefore.begin() + (long)i);
        bool ownerStillBlocked = false;
        for (size_t k : openBoxes)
            if (boxes[k].owner == box.owner)
                ownerStillBlocked = true;
        if (Live(box.owner) && !ownerStillBlocked)
            box.owner->enabled = true;
        HWND next = box.owner != NULL ? box.owner : before;
        focus = Live(next) ? next : NULL;
        focusInBox = focus == NULL && !openBoxes.empty();
        break;
    }
    ++activity;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (type != MB_OK)
        Unsupported("MessageBoxA", "a box type other than MB_OK");
    if (owner != NULL && !CheckWindow(owner))
        return 0;
    owner = TopLevel(owner); /* a field's box disables its whole window */
    TvTestBox box = {owner, caption != NULL ? caption : "Error",
                     text != NULL ? text : "", true};
    boxes.push_back(box);
    long index = (long)boxes.size() - 1;
    openBoxes.push_back((size_t)index);
    boxFocusBefore.push_back(focus);
    if (owner != NULL)
        owner->enabled = false;
    focusInBox = true;
    ++activity;

    MSG m;
    while (NextMessage(&m, index)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage((int)m.wParam);
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    CloseBox((size_t)index);
    /* Ended by its owner's destruction, not by OK: the call failed. */
    return owner != NULL && !Live(owner) ? 0 : IDOK;
}

BOOL WINAPI MessageBeep(UINT type)
{
    if (type != MB_OK)
        Unsupported("MessageBeep", "a sound other than MB_OK");
    beeps++;
    return TRUE;
}

// --- entry -----------------------------------------------------------------

/* No main() here: a test calls WinMain with TvTestInstance(). */

// --- tests: platform/common/test_platform.h --------------------------------

void TvTestReset(void)
{
    windows.clear();
    TvForgetClasses();
    timers.clear();
    queue.clear();
    quitPosted = false;
    quitCode = 0;
    now = 0;
    activity = 0;
    idleHook = nullptr;
    focus = NULL;
    focusInBox = false;
    clipboard.clear();
    boxes.clear();
    openBoxes.clear();
    boxFocusBefore.clear();
    beeps = 0;
    keyState = 0;
    paintLog.clear();
    fonts.Forget();
    fontsCreated = 0;
    endPaintsWithFont = 0;
    TvSetLastError(0);
    TvSetReportedCodePage(TV_ANSI_CODE_PAGE);
}

HINSTANCE TvTestInstance(void) { return &instance; }
void TvTestOnIdle(std::function<void()> hook) { idleHook = hook; }

int TvTestPump(void)
{
    int n = 0;
    while (!queue.empty()) {
        MSG m = queue.front();
        queue.pop_front();
        if (!RouteInput(&m))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

void TvTestFailWrites(HWND hwnd, int count, DWORD code)
{
    if (!Live(hwnd))
        Unsupported("TvTestFailWrites", "an invalid window");
    hwnd->failWrites = count;
    hwnd->failCode = code;
    ++activity;
}

int TvTestBeeps(void) { return beeps; }
const std::vector<TvTestBox> &TvTestBoxes(void) { return boxes; }

HWND TvTestFindWindow(const char *className)
{
    for (const auto &w : windows)
        if (!w->destroyed && w->parent == NULL && TvSameClassName(w->className.c_str(), className))
            return w.get();
    return NULL;
}

unsigned TvTestTimerPeriod(HWND hwnd, UINT_PTR id)
{
    for (const auto &t : timers)
        if (t.hwnd == hwnd && t.id == id)
            return t.period;
    return 0;
}

// --- tests: this backend only ----------------------------------------------

/* headless.h */

DWORD HlNow(void) { return now; }

void HlAdvance(DWORD ms)
{
    now += ms;
    ++activity;
}

/* Input waits in the queue: keys, or clicks queued behind them. */
static bool InputQueued(void)
{
    for (const MSG &m : queue)
        if (m.hwnd == &keyboardFocus || m.message == CLICK_HL || m.message == SELECT_HL)
            return true;
    return false;
}

bool HlClick(HWND hwnd)
{
    if (!Live(hwnd) || !TakesInput(hwnd))
        return false;
    ++activity;
    if (InputQueued())
        Post(hwnd, CLICK_HL, 0, 0);
    else
        ApplyClick(hwnd);
    return true;
}

bool HlSelect(HWND hwnd, int start, int end)
{
    if (!Live(hwnd) || !TakesInput(hwnd))
        return false;
    ++activity;
    if (InputQueued())
        Post(hwnd, SELECT_HL, (WPARAM)(intptr_t)start, (LPARAM)end);
    else
        ApplySelect(hwnd, start, end);
    return hwnd->isEdit;
}

/* A key pressed and released with Shift and Ctrl held around it, as a
 * keyboard sends them; a VK_PACKET carries its character in the high
 * word instead of the scan code. */
static void PostKey(UINT vk, int mods, unsigned packet = 0)
{
    if (mods & HL_SHIFT)
        Post(&keyboardFocus, WM_KEYDOWN, VK_SHIFT_HL, TvKeyBits(VK_SHIFT_HL, true));
    if (mods & HL_CTRL)
        Post(&keyboardFocus, WM_KEYDOWN, VK_CONTROL_HL, TvKeyBits(VK_CONTROL_HL, true));
    LPARAM down = TvKeyBits(vk, true), up = TvKeyBits(vk, false);
    if (vk == VK_PACKET_HL) {
        down = (LPARAM)(1 | (DWORD)packet << 16);
        up = down;
    }
    Post(&keyboardFocus, WM_KEYDOWN, vk, down);
    Post(&keyboardFocus, WM_KEYUP, vk, up);
    if (mods & HL_CTRL)
        Post(&keyboardFocus, WM_KEYUP, VK_CONTROL_HL, TvKeyBits(VK_CONTROL_HL, false));
    if (mods & HL_SHIFT)
        Post(&keyboardFocus, WM_KEYUP, VK_SHIFT_HL, TvKeyBits(VK_SHIFT_HL, false));
}

void HlKey(UINT vk, int modifiers)
{
    ++activity;
    PostKey(vk, modifiers);
}

void HlType(const char *bytes)
{
    ++activity;
    if (bytes == NULL)
        return;
    for (const char *p = bytes; *p != '\0'; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z')
            PostKey((UINT)(c - 'a' + 'A'), 0); /* the keys that type them */
        else if (c >= 'A' && c <= 'Z')
            PostKey((UINT)c, HL_SHIFT);
        else if (c >= '0' && c <= '9')
            PostKey((UINT)c, 0);
        else if (IsLeadByte(c) && p[1] != '\0') { /* one character of two bytes */
            PostKey(VK_PACKET_HL, 0, (unsigned char)c << 8 | (unsigned char)p[1]);
            ++p;
        } else /* any other byte as a character no key types */
            PostKey(VK_PACKET_HL, 0, (unsigned char)c);
    }
}

bool HlClose(HWND hwnd)
{
    if (!Live(hwnd) || hwnd->parent != NULL || !TakesInput(hwnd))
        return false;
    Post(hwnd, WM_CLOSE, 0, 0);
    ++activity;
    return true;
}

void HlInvalidate(HWND hwnd)
{
    if (Live(hwnd)) {
        hwnd->needsPaint = true;
        ++activity;
    }
}

void HlSetClipboard(const std::string &text)
{
    clipboard = text;
    ++activity;
}

std::string HlClipboard(void) { return clipboard; }

bool HlAnswerBox(void)
{
    if (openBoxes.empty())
        return false;
    CloseBox(openBoxes.back());
    return true;
}

const std::vector<HlTextOut> &HlPaintLog(void) { return paintLog; }
int HlErases(HWND hwnd) { return Live(hwnd) ? hwnd->erases : 0; }
int HlFontsCreated(void) { return fontsCreated; }
int HlFontsLive(void) { return (int)fonts.Live(); }
int HlEndPaintsWithFont(void) { return endPaintsWithFont; }

std::vector<HlTimer> HlTimers(void)
{
    std::vector<HlTimer> out;
    for (const auto &t : timers)
        out.push_back(HlTimer{t.hwnd, t.id, t.requested, t.period});
    return out;
}

bool HlIsWindow(HWND hwnd) { return Live(hwnd); }
HWND HlFocus(void) { return focusInBox ? NULL : focus; }
bool HlEnabled(HWND hwnd) { return Live(hwnd) && TakesInput(hwnd); }
bool HlVisible(HWND hwnd) { return Live(hwnd) && hwnd->visible; }

std::string HlText(HWND hwnd)
{
    if (!Live(hwnd))
        return "";
    return hwnd->isEdit ? hwnd->edit.text : hwnd->title;
}

int HlCaret(HWND hwnd) { return Live(hwnd) && hwnd->isEdit ? (int)hwnd->edit.caret : -1; }
int HlLimit(HWND hwnd) { return Live(hwnd) && hwnd->isEdit ? (int)hwnd->edit.limit : -1; }
bool HlModified(HWND hwnd) { return Live(hwnd) && hwnd->isEdit && hwnd->edit.modified; }
DWORD HlStyle(HWND hwnd) { return Live(hwnd) ? hwnd->style : 0; }
DWORD HlExStyle(HWND hwnd) { return Live(hwnd) ? hwnd->exStyle : 0; }

RECT HlRect(HWND hwnd)
{
    RECT none = {0, 0, 0, 0};
    return Live(hwnd) ? hwnd->rect : none;
}

UINT_PTR HlChildId(HWND hwnd) { return Live(hwnd) ? hwnd->id : 0; }
HINSTANCE HlWindowInstance(HWND hwnd) { return Live(hwnd) ? hwnd->instance : NULL; }
HWND HlParent(HWND hwnd) { return Live(hwnd) ? hwnd->parent : NULL; }
std::string HlClassName(HWND hwnd) { return Live(hwnd) ? hwnd->className : ""; }

std::vector<HWND> HlChildren(HWND parent)
{
    std::vector<HWND> out;
    for (const auto &w : windows)
        if (!w->destroyed && w->parent == parent && parent != NULL)
            out.push_back(w.get());
    return out;
}

const WNDCLASSEXA *HlClass(const char *className)
{
    return TvFindClass(className);
}

int HlIconResource(HICON icon)
{
    return icon == NULL ? -1 : icon->resource;
}
