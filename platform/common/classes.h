/* classes.h - the window class table both non-Windows backends share.
 *
 * RegisterClassExA is implemented here, once; a backend's CreateWindowExA
 * looks the class up with TvFindClass.  Class names are ASCII and compare
 * without regard to its case, as on Win32; "EDIT" is the built-in edit
 * control and cannot be registered.  Knows nothing of windows.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_CLASSES_H
#define TARNVELL_CLASSES_H

#include "../win32.h"

bool TvSameClassName(const char *a, const char *b);
bool TvIsEditClass(const char *name);

/* The registration of a class, its name owned by the table; NULL when no
 * such class was registered.  Stays valid until TvForgetClasses. */
const WNDCLASSEXA *TvFindClass(const char *name);

void TvForgetClasses(void);

#endif
