/* win32.h - the part of Win32 that Tarnvell calls.
 *
 * On Windows this is the system header and nothing else.  Elsewhere it is
 * our own short list of the types, constants and calls the program uses,
 * with the numeric values Win32 documents for them; platform/qt/ and
 * platform/headless/ implement the calls.  Nothing that core/ and shell/
 * do not use is declared here: a number only the layer or the tests use
 * lives beside the layer (platform/common/kernel.h, keycodes.h), or in
 * the tests (tests/contract/contract.h).
 *
 * Both backends implement the calls in the order of the sections below:
 * kernel, classes and windows, message loop, timer, painting, edit
 * control, message boxes and beep, entry. */
#ifndef TARNVELL_WIN32_H
#define TARNVELL_WIN32_H

#ifdef _WIN32
#include <windows.h>
#else

#include <stdint.h>

/* Calling conventions only matter on 32-bit Windows. */
#define WINAPI
#define CALLBACK
#define WINAPIV

#ifndef NULL
#define NULL 0
#endif
#define FALSE 0

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;         /* 32 bits on every Win32 target */
typedef int32_t LONG;           /* 32 bits, unlike long on LP64 */
typedef unsigned int UINT;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef void *LPVOID;
typedef char16_t WCHAR;         /* UTF-16, as wchar_t is on Windows */
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;

/* Handles are pointers to distinct incomplete types, so a window handle
 * cannot be passed where a device context is expected.  Each backend
 * completes the types it hands out. */
typedef struct TvWindow *HWND;
typedef struct TvInstance *HINSTANCE;
typedef struct TvIcon *HICON;
typedef struct TvCursor *HCURSOR;
typedef struct TvBrush *HBRUSH;
typedef struct TvMenu *HMENU;
typedef struct TvDc *HDC;
typedef struct TvFont *HFONT;
typedef void *HGDIOBJ;

typedef LRESULT (CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

typedef struct tagPOINT { LONG x, y; } POINT;
typedef struct tagRECT { LONG left, top, right, bottom; } RECT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

/* A font's metrics in logical units; tmHeight is the cell height. */
typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;

typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA;

/* A resource named by number rather than by string. */
#define MAKEINTRESOURCEA(i) ((LPSTR)(uintptr_t)(WORD)(i))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

/* Class and window styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L      /* title bar and thin border */
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_MINIMIZEBOX 0x00020000L  /* same bit as WS_GROUP, on top-levels */
#define WS_TABSTOP 0x00010000L
#define ES_UPPERCASE 0x0008L
#define CW_USEDEFAULT ((int)0x80000000)

/* Messages */
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_KEYDOWN 0x0100
#define WM_TIMER 0x0113
/* EM_GETSEL: the selection [start, end) in bytes into the DWORDs wParam
 * and lParam point to.  EM_SETSEL: selects from wParam to lParam, the
 * caret at lParam. */
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_LIMITTEXT 0x00C5

/* The one virtual key the program reads */
#define VK_NUMPAD5 0x65

/* Message boxes, stock objects */
#define MB_OK 0x00000000L
#define WHITE_BRUSH 0

/* Fonts: what CreateFontA is asked for */
#define FW_NORMAL 400
#define SHIFTJIS_CHARSET 128
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0x00

/* --- kernel ------------------------------------------------------------ */
int WINAPI lstrlenA(LPCSTR text);
DWORD WINAPI GetLastError(void);
int WINAPIV wsprintfA(LPSTR out, LPCSTR format, ...);
/* The ANSI code page: the encoding of every A call's text. */
UINT WINAPI GetACP(void);
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes,
                               int byteCount, LPWSTR wide, int wideCount);

/* --- classes and windows ----------------------------------------------- */
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title,
                            DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID param);
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow);
BOOL WINAPI UpdateWindow(HWND hwnd);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);

/* --- message loop ------------------------------------------------------ */
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL WINAPI TranslateMessage(const MSG *msg);
LRESULT WINAPI DispatchMessageA(const MSG *msg);
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam,
                              LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);

/* --- timer ------------------------------------------------------------- */
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);

/* --- painting ---------------------------------------------------------- */
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps);
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
HGDIOBJ WINAPI GetStockObject(int object);
BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
HFONT WINAPI CreateFontA(int height, int width, int escapement,
                         int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face);
/* Returns the object of the same kind that was selected before. */
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);

/* --- edit control ------------------------------------------------------ */
int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text);

/* --- message boxes and beep -------------------------------------------- */
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL WINAPI MessageBeep(UINT type);

/* --- entry ------------------------------------------------------------- */
/* The program's own entry point; the backend's main() calls it. */
int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine,
                   int cmdShow);

#endif /* _WIN32 */
#endif /* TARNVELL_WIN32_H */
