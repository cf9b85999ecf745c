/* classes.h - the one window class both non-Windows backends keep.
 *
 * RegisterClassExA is implemented here, once; a backend's CreateWindowExA
 * looks the class up with TvFindClass.  Class names are ASCII and compare
 * as they are spelt, the one way the program spells them; "EDIT" is the
 * built-in edit control and cannot be registered.  Knows nothing of windows.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_CLASSES_H
#define TARNVELL_CLASSES_H

#include "../win32.h"

bool TvIsEditClass(const char *name);

/* The registration of the class, its name its own copy; NULL when no
 * class of that name was registered.  Stays valid until TvForgetClasses. */
const WNDCLASSEXA *TvFindClass(const char *name);

void TvForgetClasses(void);

#endif
