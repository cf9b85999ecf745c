// What both Linux backends refuse: every use of win32.h that their
// contracts do not cover stops the process with one line naming the call,
// in the headless backend as in the Qt layer.  The same table runs against
// both, so the program cannot come to rely on a use that one of them would
// take and the other refuse.  (Win32 itself takes all of these.)
#include "user.h"
#include "../platform/common/kernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

LRESULT CALLBACK RefusedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Numbers Win32 gives these; win32.h leaves out what the program does not use.
enum {
    WS_EX_CLIENTEDGE_ = 0x00000200,
    SW_MAXIMIZE_ = 3,
    SW_MINIMIZE_ = 6,
    MB_OKCANCEL_ = 0x00000001,
    MB_ICONHAND_ = 0x00000010,
    EM_SETREADONLY_ = 0x00CF,
    BLACK_BRUSH_ = 4,
    IDI_HAND_ = 32513,
    IDC_IBEAM_ = 32513,
    CP_1252_ = 1252,
    MB_USEGLYPHCHARS_ = 4,
};

// Public: the rows act on it from outside.
class Refused : public ::testing::Test {
public:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        user = MakeUser();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RefusedProc;
        wc.lpszClassName = "RefusedHost";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        host = CreateWindowExA(0, "RefusedHost", "Refused", WS_CAPTION, CW_USEDEFAULT,
                               CW_USEDEFAULT, 400, 185, NULL, NULL, user->Instance(), NULL);
        ASSERT_NE(host, (HWND)NULL);
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 110, 10, 270, 25, host,
                               NULL, user->Instance(), NULL);
        ASSERT_NE(edit, (HWND)NULL);
    }

    HWND Create(DWORD exStyle, const char *className, DWORD style, HWND parent,
                HMENU menu = NULL)
    {
        return CreateWindowExA(exStyle, className, "", style, 0, 0, 100, 20, parent, menu,
                               user->Instance(), NULL);
    }

    std::unique_ptr<User> user;
    HWND host = NULL, edit = NULL;
};

struct Row {
    const char *use;
    const char *message; // what the one line says after the call's name
    std::function<void(Refused &)> act;
};

TEST_F(Refused, EveryUseOutsideTheContractStopsBothBackendsAlike)
{
    const Row rows[] = {
        // Windows
        {"an extended style", "CreateWindowExA: an extended style",
         [](Refused &t) { t.Create(WS_EX_CLIENTEDGE_, "EDIT", WS_CHILD, t.host); }},
        {"a window menu", "CreateWindowExA: a window menu",
         [](Refused &t) { t.Create(0, "RefusedHost", 0, NULL, (HMENU)(UINT_PTR)1); }},
        {"an owned top-level window", "CreateWindowExA: an owned top-level window",
         [](Refused &t) { t.Create(0, "RefusedHost", 0, t.host); }},
        {"a child window of a registered class",
         "CreateWindowExA: a child window of a registered class",
         [](Refused &t) { t.Create(0, "RefusedHost", WS_CHILD, t.host); }},
        {"a top-level edit control", "CreateWindowExA: an edit control that is not a child",
         [](Refused &t) { t.Create(0, "EDIT", 0, NULL); }},
        {"a child of an edit control", "CreateWindowExA: a child of an edit control",
         [](Refused &t) { t.Create(0, "EDIT", WS_CHILD, t.edit); }},
        {"a class named by an atom", "CreateWindowExA: a class named by an atom",
         [](Refused &t) { t.Create(0, MAKEINTRESOURCEA(0xC001), 0, NULL); }},
        {"a size of the system's choosing", "CreateWindowExA: a size of CW_USEDEFAULT",
         [](Refused &t) {
             CreateWindowExA(0, "RefusedHost", "", WS_CAPTION, 0, 0, CW_USEDEFAULT, 0, NULL,
                             NULL, t.user->Instance(), NULL);
         }},
        {"maximising", "ShowWindow: a show command",
         [](Refused &t) { ShowWindow(t.host, SW_MAXIMIZE_); }},
        {"minimising", "ShowWindow: a show command",
         [](Refused &t) { ShowWindow(t.host, SW_MINIMIZE_); }},
        // Classes, icons, cursors, stock objects
        {"a class menu", "RegisterClassExA: a class menu",
         [](Refused &) {
             WNDCLASSEXA wc = {};
             wc.cbSize = sizeof wc;
             wc.lpfnWndProc = RefusedProc;
             wc.lpszClassName = "RefusedMenu";
             wc.lpszMenuName = "Menu";
             RegisterClassExA(&wc);
         }},
        {"an icon of the program other than 101", "LoadIconA: an icon other than",
         [](Refused &t) { LoadIconA(t.user->Instance(), MAKEINTRESOURCEA(102)); }},
        {"an icon named by a string", "LoadIconA: an icon named by a string",
         [](Refused &t) { LoadIconA(t.user->Instance(), "Tarnvell"); }},
        {"another stock icon", "LoadIconA: a stock icon other than",
         [](Refused &) { LoadIconA(NULL, MAKEINTRESOURCEA(IDI_HAND_)); }},
        {"another cursor", "LoadCursorA: a cursor other than",
         [](Refused &) { LoadCursorA(NULL, MAKEINTRESOURCEA(IDC_IBEAM_)); }},
        {"another stock object", "GetStockObject: a stock object other than",
         [](Refused &) { GetStockObject(BLACK_BRUSH_); }},
        // Messages and timers
        {"a message filter", "GetMessageA: a window or message filter",
         [](Refused &) {
             MSG m;
             GetMessageA(&m, NULL, WM_KEYDOWN, WM_KEYUP);
         }},
        {"an unknown edit message", "SendMessageA: message 0x00CF to an edit control",
         [](Refused &t) { SendMessageA(t.edit, EM_SETREADONLY_, 1, 0); }},
        {"a character sent to an edit control", "SendMessageA: message 0x0102 to an edit control",
         [](Refused &t) { SendMessageA(t.edit, WM_CHAR, '1', 0); }},
        {"an unknown edit message dispatched",
         "DispatchMessageA: message 0x00CF to an edit control",
         [](Refused &t) {
             MSG m = {t.edit, EM_SETREADONLY_, 1, 0, 0, {0, 0}};
             DispatchMessageA(&m);
         }},
        // Edit controls as the program has them: limits of 8 to 32 bytes,
        // texts it reads with 255 bytes, code page 932.
        {"a limit of 0", "SendMessageA: EM_LIMITTEXT other than 1 to 255 bytes",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 0, 0); }},
        {"a limit above 255 bytes", "SendMessageA: EM_LIMITTEXT other than 1 to 255 bytes",
         [](Refused &t) { SendMessageA(t.edit, EM_LIMITTEXT, 256, 0); }},
        {"a longer write", "SetWindowTextA: more than 255 bytes into an edit control",
         [](Refused &t) { SetWindowTextA(t.edit, std::string(256, '1').c_str()); }},
        {"a field written in another code page",
         "SetWindowTextA: an edit control's text in a code page other than 932",
         [](Refused &t) {
             TvSetReportedCodePage(CP_1252_);
             SetWindowTextA(t.edit, "1");
         }},
        {"a field typed into in another code page",
         "typing or pasting: an edit control's text in a code page other than 932",
         [](Refused &t) {
             TvSetReportedCodePage(CP_1252_);
             ShowWindow(t.host, SW_SHOWNORMAL);
             t.user->Pump();
             t.user->Click(t.edit);
             t.user->Type("1");
             t.user->Pump();
         }},
        {"a timer without a window", "SetTimer: a timer without a window",
         [](Refused &) { SetTimer(NULL, 1, 10, NULL); }},
        // Painting
        {"painting an edit control", "BeginPaint: painting an edit control",
         [](Refused &t) {
             PAINTSTRUCT ps;
             BeginPaint(t.edit, &ps);
         }},
        {"drawing outside a paint", "TextOutA: drawing outside BeginPaint",
         [](Refused &t) {
             PAINTSTRUCT ps;
             HDC dc = BeginPaint(t.host, &ps);
             EndPaint(t.host, &ps);
             TextOutA(dc, 0, 0, "x", 1);
         }},
        // Fonts: only the DC font, as both backends draw every text in it
        {"a font with a face name", "CreateFontA: a font other than the DC font",
         [](Refused &) {
             CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, "MS Gothic");
         }},
        {"a font of another character set", "CreateFontA: a font other than the DC font",
         [](Refused &) {
             CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         NULL);
         }},
        {"a bold font", "CreateFontA: a font other than the DC font",
         [](Refused &) {
             CreateFontA(0, 0, 0, 0, 700, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, NULL);
         }},
        {"a font of another height", "CreateFontA: a font other than the DC font",
         [](Refused &) {
             CreateFontA(40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, NULL);
         }},
        // Boxes, beeps, code pages
        {"a box with Cancel", "MessageBoxA: a box type other than MB_OK",
         [](Refused &t) { MessageBoxA(t.host, "text", "caption", MB_OKCANCEL_); }},
        {"another sound", "MessageBeep: a sound other than MB_OK",
         [](Refused &) { MessageBeep(MB_ICONHAND_); }},
        {"another code page", "MultiByteToWideChar: a code page other than 932",
         [](Refused &) {
             WCHAR wide[4];
             MultiByteToWideChar(CP_1252_, 0, "a", 1, wide, 4);
         }},
        {"a flag of MultiByteToWideChar", "MultiByteToWideChar: a flag other than",
         [](Refused &) {
             WCHAR wide[4];
             MultiByteToWideChar(932, MB_USEGLYPHCHARS_, "a", 1, wide, 4);
         }},
        // Win32 writes "f" for %f, "q" for %q; the C library a number.
        {"a floating-point conversion", "wsprintfA: a conversion other than",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%.1f", 1.5);
         }},
        // Win32 writes a flag out of its order as text, and garbage for
        // '#' on a decimal.
        {"flags out of order", "wsprintfA: a conversion other than",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%#-5x", 255);
         }},
        {"'#' on a decimal", "wsprintfA: a conversion other than",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%#d", 5);
         }},
        // Win32 writes "%5%" as five spaces, "%-5%" as nothing.
        {"a width on %%", "wsprintfA: a conversion other than",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%5%");
         }},
        {"a long", "wsprintfA: a conversion other than",
         [](Refused &) {
             char out[64];
             wsprintfA(out, "%ld", (LONG)-3);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.use);
        // One line: the platform, the call, the use.
        std::string pattern = std::string("Tarnvell platform \\([a-z]+\\): ") + row.message;
        EXPECT_DEATH(row.act(*this), pattern) << row.use;
    }
}

} // namespace
