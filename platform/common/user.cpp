/* user.cpp - the USER32 and GDI logic both non-Windows backends share
 * (user.h), and PostQuitMessage, which touches no window.
 *
 * PostQuitMessage's WM_QUIT comes once, after the queued messages, with
 * the exit code of the last call.  The rules these keep are
 * platform/contract.md's. */
#include "user.h"

#include "codepage.h"

#include <stdio.h>
#include <string.h>

// --- data ------------------------------------------------------------------

static TvBrush whiteBrush = {WHITE_BRUSH};
static bool quitPosted;
static int quitCode;
static std::vector<TvTestBox> boxes;
static int beeps;

// --- windows ---------------------------------------------------------------

bool TvCheckLive(bool live)
{
    if (!live)
        TvSetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return live;
}

bool TvCheckCreationClass(const char *backend, LPCSTR className, TvCreation *made)
{
    if (className == NULL) { /* no class is no class registered */
        TvSetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    if ((uintptr_t)className >> 16 == 0)
        TvUnsupported(backend, "CreateWindowExA", "a class named by an atom");
    made->isEdit = TvIsEditClass(className);
    made->wc = made->isEdit ? NULL : TvFindClass(className);
    if (!made->isEdit && made->wc == NULL) {
        TvSetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    if (!made->isEdit && made->wc->lpfnWndProc == NULL) { /* registered, yet no window */
        TvSetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

bool TvCheckCreationStyle(const char *backend, const TvCreation &made, DWORD exStyle,
                          DWORD style, HWND parent, bool parentIsEdit, HMENU menu)
{
    if ((style & WS_CHILD) && parent == NULL) {
        TvSetLastError(ERROR_TLW_WITH_WSCHILD);
        return false;
    }
    if (const char *problem = TvCreationProblem(made.isEdit, exStyle, style, parent,
                                                parentIsEdit, menu))
        TvUnsupported(backend, "CreateWindowExA", problem);
    return true;
}

void TvTopLevelSize(const char *backend, int *width, int *height)
{
    enum { MIN_WIDTH = 112, MIN_HEIGHT = 27 };
    if (*width == CW_USEDEFAULT || *height == CW_USEDEFAULT)
        TvUnsupported(backend, "CreateWindowExA", "a size of CW_USEDEFAULT");
    *width = *width < MIN_WIDTH ? MIN_WIDTH : *width;
    *height = *height < MIN_HEIGHT ? MIN_HEIGHT : *height;
}

bool TvFailedWrites::Take()
{
    if (count <= 0)
        return false;
    count--;
    TvSetLastError(code);
    return true;
}

int TvIconResource(const char *backend, HINSTANCE inst, HINSTANCE program, LPCSTR name)
{
    if ((uintptr_t)name >> 16 != 0)
        TvUnsupported(backend, "LoadIconA", "an icon named by a string");
    int id = (int)(uintptr_t)name;
    if (inst == NULL) {
        if (id != TV_STOCK_ICON)
            TvUnsupported(backend, "LoadIconA", "a stock icon other than IDI_APPLICATION");
        return TV_STOCK_ICON;
    }
    if (inst != program || id != TV_PROGRAM_ICON)
        TvUnsupported(backend, "LoadIconA", "an icon other than the program's icon 101");
    return TV_PROGRAM_ICON;
}

void TvCheckCursor(const char *backend, HINSTANCE inst, LPCSTR name)
{
    if (inst != NULL || name != IDC_ARROW)
        TvUnsupported(backend, "LoadCursorA", "a cursor other than IDC_ARROW");
}

// --- message loop ----------------------------------------------------------

bool TvCheckGetMessage(const char *backend, LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (msg == NULL)
        return false;
    if (hwnd != NULL || first != 0 || last != 0)
        TvUnsupported(backend, "GetMessageA", "a window or message filter");
    return true;
}

MSG TvMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG m;
    memset(&m, 0, sizeof m);
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = time;
    return m;
}

void WINAPI PostQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

bool TvQuitPosted(void)
{
    return quitPosted;
}

bool TvTakeQuit(MSG *m)
{
    if (!quitPosted)
        return false;
    quitPosted = false;
    m->message = WM_QUIT;
    m->wParam = (WPARAM)quitCode;
    return true;
}

bool TvDispatchTimerProc(const MSG *msg, DWORD time)
{
    if (msg == NULL)
        return true;
    if (msg->message != WM_TIMER || msg->lParam == 0)
        return false;
    ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, time);
    return true;
}

void TvCheckEditMessage(const char *backend, UINT message)
{
    switch (message) {
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_LIMITTEXT:
    case EM_GETSEL:
    case EM_SETSEL:
    case WM_CLOSE:
    case WM_DESTROY:
        return;
    }
    TvRefuseEditMessage(backend, message);
}

void TvCheckDispatchedEditMessage(const char *backend, UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case 0x0104: /* WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR: keys held with */
    case 0x0105: /* Alt, which win32.h leaves out */
    case 0x0106:
    case WM_PAINT:
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_LIMITTEXT:
    case EM_GETSEL:
    case EM_SETSEL:
    case WM_CLOSE:
    case WM_DESTROY:
        return;
    }
    TvRefuseEditMessage(backend, message, "DispatchMessageA");
}

void TvRefuseEditMessage(const char *backend, UINT message, const char *call)
{
    char what[64];
    snprintf(what, sizeof what, "message 0x%04X to an edit control", message);
    TvUnsupported(backend, call, what);
}

// --- painting --------------------------------------------------------------

HGDIOBJ TvStockObject(const char *backend, int object)
{
    if (object != WHITE_BRUSH)
        TvUnsupported(backend, "GetStockObject", "a stock object other than WHITE_BRUSH");
    return &whiteBrush;
}

BOOL TvPutTextMetrics(LPTEXTMETRICA metrics, const TvCell &cell)
{
    memset(metrics, 0, sizeof *metrics);
    metrics->tmHeight = cell.height;
    metrics->tmAscent = cell.ascent;
    metrics->tmDescent = cell.descent;
    metrics->tmExternalLeading = cell.leading;
    metrics->tmAveCharWidth = cell.averageWidth;
    metrics->tmMaxCharWidth = cell.maxWidth;
    metrics->tmWeight = cell.weight;
    metrics->tmCharSet = cell.charset;
    return TRUE;
}

bool TvDcFontOnly(int height, int cellHeight, int width, int escapement, int orientation,
                  int weight, DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face)
{
    return charSet == SHIFTJIS_CHARSET && (face == NULL || face[0] == '\0') &&
           (height == 0 || height == cellHeight) && (weight == 0 || weight == FW_NORMAL) &&
           width == 0 && escapement == 0 && orientation == 0 && !italic && !underline &&
           !strikeOut && outPrecision == OUT_DEFAULT_PRECIS &&
           clipPrecision == CLIP_DEFAULT_PRECIS && quality == DEFAULT_QUALITY &&
           pitchAndFamily == (DEFAULT_PITCH | FF_DONTCARE);
}

// --- edit control ----------------------------------------------------------

bool TvClearBuffer(LPSTR buffer, int size)
{
    if (buffer == NULL || size <= 0)
        return false;
    buffer[0] = '\0';
    return true;
}

int TvCopyText(const std::string &text, LPSTR buffer, int size)
{
    size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return (int)n;
}

int TvCopyTitle(const std::string &title, LPSTR buffer, int size)
{
    size_t room = (size_t)size - 1, n = 0;
    while (n < title.size()) {
        size_t next = n + (TvIsLeadByte(title[n]) && n + 1 < title.size() ? 2 : 1);
        if (next > room)
            break;
        n = next;
    }
    memcpy(buffer, title.data(), n);
    buffer[n] = '\0';
    return (int)n;
}

std::string TvFieldBytes(const std::string &bytes)
{
    if (GetACP() != TV_ANSI_CODE_PAGE)
        return bytes;
    return TvCp932RoundTrip(bytes.data(), bytes.size());
}

// --- message boxes and beep ------------------------------------------------

void TvCheckBoxType(const char *backend, UINT type)
{
    if (type != MB_OK)
        TvUnsupported(backend, "MessageBoxA", "a box type other than MB_OK");
}

size_t TvRecordBox(HWND owner, LPCSTR text, LPCSTR caption)
{
    boxes.push_back(TvTestBox{owner, caption != NULL ? caption : "Error",
                              text != NULL ? text : "", true});
    return boxes.size() - 1;
}

void TvRecordBoxClosed(size_t index)
{
    boxes[index].open = false;
}

void TvCountBeep(const char *backend, UINT type)
{
    if (type != MB_OK)
        TvUnsupported(backend, "MessageBeep", "a sound other than MB_OK");
    beeps++;
}

// --- tests -----------------------------------------------------------------

int TvTestBeeps(void) { return beeps; }
const std::vector<TvTestBox> &TvTestBoxes(void) { return boxes; }

void TvForgetShared(void)
{
    TvForgetClasses();
    quitPosted = false;
    quitCode = 0;
    boxes.clear();
    beeps = 0;
    TvSetLastError(0);
    TvSetReportedCodePage(TV_ANSI_CODE_PAGE);
}
