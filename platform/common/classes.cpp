/* classes.cpp - RegisterClassExA for the non-Windows backends.
 *
 * The program registers its one class, in the form RegistrationProblem
 * takes, before it makes its window; the class is given the atom 0xC001
 * and its name compared as it is spelt (the program spells "Quillbar"
 * and "EDIT" one way).
 *
 * Departures from Win32 of both backends, one a line: what they do;
 * "Win32:" what it does instead; the case whose skip marks it, or
 * "no case" and why.
 *  - Classes are process-wide: the instance is not part of a class's
 *    name.  Win32: a class belongs to the module that registered it.  no
 *    case: the program registers one class, for its own instance. */
#include "classes.h"

#include "kernel.h"
#include "unsupported.h"
#include "user.h"

#include <string.h>

#include <string>

/* The one class, its record pointing to its own copy of the name. */
static bool registered;
static std::string className;
static WNDCLASSEXA theClass;

bool TvIsEditClass(const char *name)
{
    return strcmp(name, "EDIT") == 0;
}

const WNDCLASSEXA *TvFindClass(const char *name)
{
    return registered && className == name ? &theClass : NULL;
}

void TvForgetClasses(void)
{
    registered = false;
}

/* What RegisterClassExA refuses of a record, or NULL. */
static const char *RegistrationProblem(const WNDCLASSEXA *wc)
{
    if (wc == NULL || wc->cbSize != sizeof *wc)
        return "a record other than a WNDCLASSEXA of its size";
    if (wc->lpszClassName == NULL || wc->lpszClassName[0] == '\0')
        return "a class without a name";
    if ((uintptr_t)wc->lpszClassName >> 16 == 0)
        return "a class named by an atom";
    for (const char *p = wc->lpszClassName; *p != '\0'; ++p)
        if (*p < ' ' || *p > '~')
            return "a class name of other than printable ASCII";
    if (wc->lpszMenuName != NULL)
        return "a class menu";
    if (wc->lpfnWndProc == NULL)
        return "a class without a window procedure";
    if (TvIsEditClass(wc->lpszClassName))
        return "a class named EDIT";
    if (wc->style != (CS_HREDRAW | CS_VREDRAW))
        return "a class style other than CS_HREDRAW | CS_VREDRAW";
    if (wc->cbClsExtra != 0 || wc->cbWndExtra != 0)
        return "extra bytes of a class or of its windows";
    if (wc->hbrBackground != (HBRUSH)GetStockObject(WHITE_BRUSH))
        return "a class brush other than WHITE_BRUSH";
    if (wc->hInstance != TvProgramInstance())
        return "a class of an instance other than the program's";
    if (wc->hIcon != LoadIconA(NULL, MAKEINTRESOURCEA(TV_STOCK_ICON)))
        return "a class icon other than IDI_APPLICATION";
    if (wc->hIconSm != LoadIconA(TvProgramInstance(), MAKEINTRESOURCEA(TV_PROGRAM_ICON)))
        return "a small class icon other than the program's icon 101";
    if (wc->hCursor != LoadCursorA(NULL, IDC_ARROW))
        return "a class cursor other than IDC_ARROW";
    if (registered)
        return "a second class";
    return NULL;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc)
{
    if (const char *problem = RegistrationProblem(wc))
        TvUnsupported("RegisterClassExA", problem);
    className = wc->lpszClassName;
    theClass = *wc;
    theClass.lpszClassName = className.c_str();
    registered = true;
    return (ATOM)0xC001;
}
