/* edit - the Qt layer's edit control: a QLineEdit that keeps Win32's
 * rules (platform/contract.md, "Edit control"), edit.cpp says how.
 * win32_qt.cpp makes the field, hands it the program's messages and
 * writes, and asks for its text and flag. */
#ifndef TARNVELL_QT_EDIT_H
#define TARNVELL_QT_EDIT_H

#include "../win32.h"

#include <string>

class QWidget;

struct TqEditLayer {
    /* The widget of a live window, or NULL. */
    QWidget *(*widget)(HWND hwnd);
    /* Something the idle rule counts happened: an edit, a write, a flag
     * set by the program. */
    void (*stirred)(void);
};

void TqStartEdit(const TqEditLayer *layer);

/* The field of hwnd in parent, at its place, as the program makes its
 * fields (user.cpp checks): visible, framed, upper case, empty. */
QWidget *TqMakeEdit(HWND hwnd, QWidget *parent, int x, int y, int width, int height);

/* The edit messages the program sends a field but EM_LIMITTEXT, which
 * user.cpp keeps (and checks them all).  Keys reach the field as Qt
 * events, never as messages. */
LRESULT TqEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* GetWindowTextA's and SetWindowTextA's part: the text in code page 932
 * bytes; a write is no edit, leaves nothing to undo, clears the flag and
 * puts the caret at the start. */
std::string TqEditText(HWND hwnd);
void TqWriteEdit(HWND hwnd, const char *text);

/* EM_GETMODIFY's flag. */
bool TqEditModified(HWND hwnd);

#endif
