/* classes.cpp - RegisterClassExA for the non-Windows backends.
 *
 * RegisterClassExA gives 0 with ERROR_INVALID_PARAMETER for a record of
 * the wrong size or without a name; 0 for an empty name, the last error
 * untouched; 0 with ERROR_INSUFFICIENT_BUFFER for a name of more than 255
 * characters; 0 with ERROR_CLASS_ALREADY_EXISTS for a name already taken,
 * in any case of its letters (full-width, Greek and Cyrillic ones too);
 * otherwise an atom from 0xC001 up.  A class
 * without a window procedure is registered, and CreateWindowExA makes no
 * window of it (ERROR_INVALID_WINDOW_HANDLE, user.cpp).  These are
 * Win32's rules as Wine shows them (platform/contract.md, Classes and
 * windows).
 *
 * Departures from Win32 of both backends, one a line: what they do;
 * "Win32:" what it does instead; the case whose skip marks it, or
 * "no case" and why.
 *  - "EDIT" cannot be registered: 0, ERROR_CLASS_ALREADY_EXISTS, in any
 *    case; the backends have only their own edit control.  Win32 (seen
 *    under Wine): registers a class of the program's own by that name.
 *    WindowsContract.EditCannotBeRegistered
 *  - Classes are process-wide: the instance is not part of a class's
 *    name.  Win32: a class belongs to the module that registered it.  no
 *    case: the program registers one class, for its own instance. */
#include "classes.h"

#include "kernel.h"
#include "unsupported.h"

#include "codepage.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <string>


/* The longest class name, in characters. */
enum { MAX_CLASS_NAME = 255 };

struct Class {
    std::string name;
    WNDCLASSEXA wc;
};

/* A deque keeps every element where it is, so the names the records point
 * to stay put as classes are added. */
static std::deque<Class> classes;

/* A class name as Win32 keeps it: its characters, in code page 932 in
 * UTF-16, each in upper case; in another code page its bytes. */
static std::u16string NameKey(const char *name)
{
    std::u16string key;
    if (GetACP() == TV_ANSI_CODE_PAGE)
        TvCp932ToUtf16(name, strlen(name), &key);
    else
        for (const char *p = name; *p != '\0'; ++p)
            key += (char16_t)(unsigned char)*p;
    for (char16_t &u : key)
        u = TvCp932Upper(u);
    return key;
}

bool TvSameClassName(const char *a, const char *b)
{
    return NameKey(a) == NameKey(b);
}

bool TvIsEditClass(const char *name)
{
    return TvSameClassName("EDIT", name);
}

const WNDCLASSEXA *TvFindClass(const char *name)
{
    for (const auto &c : classes)
        if (TvSameClassName(c.name.c_str(), name))
            return &c.wc;
    return NULL;
}

void TvForgetClasses(void)
{
    classes.clear();
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc)
{
    if (wc == NULL || wc->cbSize != sizeof *wc || wc->lpszClassName == NULL) {
        TvSetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char *unsupported = (uintptr_t)wc->lpszClassName >> 16 == 0
                                  ? "a class named by an atom"
                              : wc->lpszMenuName != NULL ? "a class menu"
                                                         : NULL;
    if (unsupported != NULL)
        TvUnsupported("common", "RegisterClassExA", unsupported);
    if (wc->lpszClassName[0] == '\0')
        return 0;
    if (NameKey(wc->lpszClassName).size() > MAX_CLASS_NAME) {
        TvSetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (TvFindClass(wc->lpszClassName) != NULL ||
        TvIsEditClass(wc->lpszClassName)) {
        TvSetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    classes.push_back(Class{wc->lpszClassName, *wc});
    classes.back().wc.lpszClassName = classes.back().name.c_str();
    return (ATOM)(0xC000 + classes.size());
}
