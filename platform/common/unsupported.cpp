/*
 * Reports a refused call, naming the backend once one is set, then aborts.
 */
#include "unsupported.h"

#include <stdio.h>
#include <stdlib.h>

static const char *backendName; /* NULL until a backend is set */

void TvNameRefusingBackend(const char *name)
{
    // Keeps only the pointer, so the string must stay alive.
    backendName = name;
}

void TvUnsupported(const char *call, const char *what)
{
    if (backendName != NULL)
        fprintf(stderr, "Tarnvell platform (%s): %s: %s is not supported\n", backendName,
                call, what);
    else
        fprintf(stderr, "Tarnvell platform: %s: %s is not supported\n", call, what);
    // abort need not flush open streams.
    fflush(stderr);
    abort();
}
