/*
 * Checks the descriptor once at start-up, then sends each line to it with a single unbuffered
 * write. Both functions share traceFd, where -1 means no tracing.
 */
#include "trace.h"

#ifdef TARNVELL_TRACE

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

static int traceFd = -1; /* TARNVELL_TRACE_FD, or -1 */

void TqStartTrace(void)
{
    const char *fd = getenv("TARNVELL_TRACE_FD");
    if (fd == NULL)
        return;
    char *end = NULL;
    long n = strtol(fd, &end, 10);
    // strtol reads "12x" as 12 and "" as 0: *end turns away the first, *fd the second, and F_GETFD
    // fails for a number that is not open.
    if (*fd == '\0' || *end != '\0' || n < 0 || n > 65535 ||
        fcntl((int)n, F_GETFD) == -1) {
        fprintf(stderr, "Tarnvell platform (qt): TqInitApplication: "
                        "TARNVELL_TRACE_FD=%s is not an open file "
                        "descriptor\n", fd);
        exit(2);
    }
    traceFd = (int)n;
    /* A reader that has gone ends the trace, not the program. */
    signal(SIGPIPE, SIG_IGN);
}

void TqTraceWrite(int field, const char *text)
{
    if (traceFd < 0)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[400];
    int n = snprintf(line, sizeof line, "SetWindowTextA %d %lld %s\n", field,
                     (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                     text);
    // snprintf returns the untruncated length: 450 becomes 399, the characters line really holds.
    n = std::min(n, (int)sizeof line - 1);
    if (write(traceFd, line, (size_t)n) != n) {
        fprintf(stderr, "Tarnvell platform (qt): SetWindowTextA: cannot "
                        "write the trace to TARNVELL_TRACE_FD=%d (%s); "
                        "tracing stops\n", traceFd, strerror(errno));
        // Later calls return at once, so the message appears only once.
        traceFd = -1;
    }
}

#endif
