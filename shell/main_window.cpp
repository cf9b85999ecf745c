#include "main_window.h"

#include "../core/sync.h"

// Data

HINSTANCE hInst;

/* Field layout in client coordinates: rows 40 pixels apart, each label
 * 4 pixels below the top of its field. */
enum {
    FIELD_X = 110, FIELD_Y = 10, FIELD_W = 270, FIELD_H = 25,
    ROW_STEP = 40, LABEL_X = 0, LABEL_Y = 14
};

/* "２進数：", "８進数：", "１０進数：", "１６進数：" in code page 932,
 * two bytes a character. */
const char *const labelText[FIELD_COUNT] = {
    "\x82\x51\x90\x69\x90\x94\x81\x46",
    "\x82\x57\x90\x69\x90\x94\x81\x46",
    "\x82\x50\x82\x4f\x90\x69\x90\x94\x81\x46",
    "\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46",
};
const int labelBytes[FIELD_COUNT] = {8, 8, 10, 10};

// Main code

static void CreateFields(HWND hwnd)
{
    for (int i = 0; i < FIELD_COUNT; ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP |
                      ES_UPPERCASE | (i == 0 ? WS_GROUP : 0);
        hwndField[i] = ::CreateWindowExA(
            0, "EDIT", "", style, FIELD_X, FIELD_Y + ROW_STEP * i, FIELD_W,
            FIELD_H, hwnd, (HMENU)(UINT_PTR)ID_FIELD, hInst, NULL);
    }
    for (int i = 0; i < FIELD_COUNT; ++i)
        ::SendMessageA(hwndField[i], EM_LIMITTEXT, (WPARAM)fieldLimit[i], 0);
}

/* TextOutA reads its bytes in the system's ANSI code page.  Where that is
 * not 932 the labels would come out as other characters, so there they
 * are converted from 932 and drawn as UTF-16; if the system cannot convert
 * from 932, the bytes are drawn as they are. */
static void DrawLabel(HDC dc, int i)
{
    int y = LABEL_Y + ROW_STEP * i;
    if (::GetACP() != 932) {
        WCHAR wide[16];
        int n = ::MultiByteToWideChar(932, 0, labelText[i], labelBytes[i],
                                      wide, sizeof wide / sizeof wide[0]);
        if (n > 0) {
            ::TextOutW(dc, LABEL_X, y, wide, n);
            return;
        }
    }
    ::TextOutA(dc, LABEL_X, y, labelText[i], labelBytes[i]);
}

/* The device context's default font, the raster System font, has
 * Japanese glyphs only on a system whose code page is 932, and GDI links
 * no other font to it.  Elsewhere a font of the Japanese character set
 * is asked for instead: the font mapper gives the installed Japanese UI
 * font.  It has the System font's cell height (read from the paint DC),
 * so the labels keep their place in the rows. */
HFONT CreateLabelFont(HDC dc)
{
    TEXTMETRICA tm;
    if (!::GetTextMetricsA(dc, &tm))
        return NULL;
    return ::CreateFontA(tm.tmHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                         FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, NULL);
}

/* On a code page 932 system the labels are drawn with the device
 * context's defaults.  Elsewhere they are drawn in the label font, made
 * for this paint and deleted after it, the DC's own font put back
 * before EndPaint. */
static void PaintLabels(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    HFONT font = ::GetACP() != 932 ? CreateLabelFont(dc) : NULL;
    HGDIOBJ oldFont = font != NULL ? ::SelectObject(dc, font) : NULL;
    for (int i = 0; i < FIELD_COUNT; ++i)
        DrawLabel(dc, i);
    if (font != NULL) {
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
    }
    ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam,
                         LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateFields(hwnd);
        ::SetTimer(hwnd, ID_TIMER, 1, NULL);
        break;
    case WM_PAINT:
        PaintLabels(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_NUMPAD5)
            ::MessageBoxA(hwnd, "That's right", "MessageBox", MB_OK);
        break;
    case WM_TIMER:
        OnTimerTick();
        break;
    case WM_DESTROY:
        ::KillTimer(hwnd, ID_TIMER);
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance,
                   LPSTR lpCmdLine, int nCmdShow)
{
    (void)hPrevInstance;
    (void)lpCmdLine;
    hInst = hInstance;

    WNDCLASSEXA wc;
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInst;
    wc.hIcon = ::LoadIconA(NULL, IDI_APPLICATION);
    wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)::GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = CLASS_NAME;
    wc.hIconSm = ::LoadIconA(hInst, MAKEINTRESOURCE(IDI_TARNVELL));
    ::RegisterClassExA(&wc);

    HWND hwnd = ::CreateWindowExA(
        0, CLASS_NAME, "Tarnvell", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        CW_USEDEFAULT, CW_USEDEFAULT, 400, 185, NULL, NULL, hInstance, NULL);
    ::ShowWindow(hwnd, nCmdShow);
    ::UpdateWindow(hwnd);

    /* GetMessageA returns -1 on an error; looping on it would never end. */
    MSG msg;
    msg.wParam = 0;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
