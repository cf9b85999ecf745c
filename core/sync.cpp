#include "sync.h"

#include <string.h>

HWND hwndField[FIELD_COUNT];

/* Every text lives in a 256-byte buffer; a field is read with room for
 * 254 bytes and the terminating zero. */
enum { TEXT_BUFFER = 256, READ_LIMIT = 255 };

static BOOL IsModified(int i)
{
    return ::SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0) != 0;
}

static void ClearModified(int i)
{
    ::SendMessageA(hwndField[i], EM_SETMODIFY, 0, 0);
}

void OnTimerTick(void)
{
    for (int i = 0; i < FIELD_COUNT; ++i) {
        if (IsModified(i)) {
            FilterField(i);
            ClearModified(i);
            UpdateOtherFields(i);
            return;
        }
    }
}

/* Where a caret or selection end at place (between bytes) stands once
 * the byte at removed is gone. */
static DWORD KeptPlace(DWORD place, DWORD removed)
{
    return place > removed ? place - 1 : place;
}

void FilterField(int i)
{
    char text[TEXT_BUFFER] = "";
    char copy[TEXT_BUFFER];
    ::GetWindowTextA(hwndField[i], text, READ_LIMIT);

    if (::lstrlenA(text) == 0) {
        ::SetWindowTextA(hwndField[i], "");
        return;
    }

    /* One pass removes exactly the first non-digit: from there on every
     * byte is copied from one place to its right, so the terminating zero
     * is copied too.  Each byte is tested where it stands in the text. */
    int shift = 0;
    DWORD removed = 0;
    for (int p = 0; text[p] != '\0'; ++p) {
        if (IsInvalidDigit(text[p], i) && !shift) {
            shift = 1;
            removed = (DWORD)p;
        }
        copy[p] = text[p + shift];
    }
    if (shift) {
        /* Writing a text puts an edit control's caret at its start with
         * nothing selected, and this is the field the user is typing in:
         * read, filter and write alone would send the next key to the
         * start of the field.  To mend that, the caret and the selection
         * are taken before the write (EM_GETSEL) and put back after it
         * (EM_SETSEL), each one place to the left where it stood after the
         * removed byte. */
        DWORD start = 0, end = 0;
        ::SendMessageA(hwndField[i], EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        ::SetWindowTextA(hwndField[i], copy);
        ::SendMessageA(hwndField[i], EM_SETSEL, KeptPlace(start, removed),
                       KeptPlace(end, removed));
        ::MessageBeep(MB_OK);
    }
}

void UpdateOtherFields(int i)
{
    char text[TEXT_BUFFER] = "";
    char out[TEXT_BUFFER];
    ::GetWindowTextA(hwndField[i], text, READ_LIMIT);
    int value = TextToValue(text, fieldBase[i]);

    for (int j = 0; j < FIELD_COUNT; ++j) {
        if (j == i)
            continue;
        ValueToText(value, fieldBase[j], out, sizeof out);
        if (::SetWindowTextA(hwndField[j], out))
            continue;
        ShowErrorCode();

        /* The notice runs a modal loop in which ticks go on.  If the user
         * edited a field while it was open, newer ticks own the fields
         * now: writing the old value on, or clearing the flags, would
         * overwrite their result or drop a pending edit. */
        char now[TEXT_BUFFER] = "";
        ::GetWindowTextA(hwndField[i], now, READ_LIMIT);
        if (strcmp(now, text) != 0)
            return;
        for (int k = 0; k < FIELD_COUNT; ++k)
            if (IsModified(k))
                return;
    }

    for (int j = 0; j < FIELD_COUNT; ++j)
        ClearModified(j);
}

void ShowErrorCode(void)
{
    DWORD code = ::GetLastError();
    char codeText[TEXT_BUFFER];
    char message[TEXT_BUFFER];
    ValueToText((int)code, 10, codeText, sizeof codeText);
    ::wsprintfA(message, "%s%s", "Error Code:", codeText);
    ::MessageBoxA(NULL, message, "Fatal Error", MB_OK);
}
