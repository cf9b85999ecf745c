/* classes.h - the one window class both non-Windows backends keep.
 *
 * RegisterClassExA is implemented here, once; CreateWindowExA looks the
 * class up with TvFindClass.  "EDIT" is the built-in edit control and
 * cannot be registered. */
#ifndef TARNVELL_CLASSES_H
#define TARNVELL_CLASSES_H

#include "../win32.h"

bool TvIsEditClass(const char *name);

/* The registration of the class, its name its own copy; NULL when no
 * class of that name was registered.  Stays valid until TvForgetClasses. */
const WNDCLASSEXA *TvFindClass(const char *name);

void TvForgetClasses(void);

#endif
