// glyphs.exe - do the labels have glyphs in the font the program draws
// them in?  Run under Wine (or on Windows) from scripts/test-windows.
//
// It takes the font the way the program's paint does: on a system whose
// ANSI code page is not 932, the shell's label font made for a DC with
// the default System font; on a 932 system, that default font itself.
// Then it asks the font for the glyph of every character of the four
// labels (GetGlyphIndicesW marks a missing one 0xFFFF).  A missing glyph
// is drawn as a box.  It also checks that the label font has the System
// font's cell height, so the labels keep their rows.  Prints what it
// found; the exit code is 0 when every glyph is there.
#include "shell/main_window.h"

#include <stdio.h>

static int Missing(HDC dc, const WCHAR *text, int n)
{
    WORD glyphs[16];
    if (::GetGlyphIndicesW(dc, text, n, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return n;
    int missing = 0;
    for (int i = 0; i < n; ++i)
        missing += glyphs[i] == 0xFFFF;
    return missing;
}

static void Describe(HDC dc, const char *what)
{
    char face[LF_FACESIZE] = "";
    TEXTMETRICA tm;
    ::GetTextFaceA(dc, sizeof face, face);
    ::GetTextMetricsA(dc, &tm);
    printf("%s: \"%s\", cell height %ld, character set %d\n", what, face,
           (long)tm.tmHeight, tm.tmCharSet);
}

int main()
{
    HDC dc = ::CreateCompatibleDC(NULL);
    if (dc == NULL) {
        printf("FAIL no device context\n");
        return 2;
    }
    UINT acp = ::GetACP();
    printf("ANSI code page %u\n", acp);
    TEXTMETRICA system;
    ::GetTextMetricsA(dc, &system);
    Describe(dc, "default font");

    int status = 0;
    HFONT font = NULL;
    HGDIOBJ old = NULL;
    if (acp != 932) {
        font = CreateLabelFont(dc);
        if (font == NULL) {
            printf("FAIL the label font cannot be made\n");
            return 1;
        }
        old = ::SelectObject(dc, font);
        Describe(dc, "label font");
        TEXTMETRICA tm;
        ::GetTextMetricsA(dc, &tm);
        if (tm.tmHeight != system.tmHeight) {
            printf("FAIL the label font's cell is %ld pixels, the System font's %ld\n",
                   (long)tm.tmHeight, (long)system.tmHeight);
            status = 1;
        }
    }

    for (int i = 0; i < FIELD_COUNT; ++i) {
        WCHAR wide[16];
        int n = ::MultiByteToWideChar(932, 0, labelText[i], labelBytes[i], wide, 16);
        if (n <= 0) {
            printf("FAIL label %d: no conversion from code page 932\n", i);
            status = 1;
            continue;
        }
        int missing = Missing(dc, wide, n);
        if (missing > 0) {
            printf("FAIL label %d: %d of its %d characters have no glyph\n", i, missing, n);
            status = 1;
        }
    }
    if (font != NULL) {
        ::SelectObject(dc, old);
        WCHAR sample[] = {0x9032, 0x6570}; // two characters of every label
        printf("(the default font has %d of 2 sample characters)\n",
               2 - Missing(dc, sample, 2));
        ::DeleteObject(font);
    }
    ::DeleteDC(dc);
    if (status == 0)
        printf("PASS every character of the four labels has a glyph\n");
    return status;
}
