/* kernel.h - what the non-Windows backends share besides win32.h. */
#ifndef TARNVELL_KERNEL_H
#define TARNVELL_KERNEL_H

#include "../win32.h"

/* Sets the number GetLastError returns, as SetLastError does on Windows. */
void TvSetLastError(DWORD code);

#endif
