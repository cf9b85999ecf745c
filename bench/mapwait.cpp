// mapwait TITLE COMMAND [ARGS...] - starts COMMAND and reports when its
// window titled TITLE is mapped (viewable) on $DISPLAY, looking every
// millisecond; then stays until COMMAND ends and exits with its status.
//
// Prints "pid N" when COMMAND has started and "mapped_ms T" (ms from just
// before exec) once the window is viewable.  Exits 3 when COMMAND ends or
// 60 s pass before that.
#include "xwin.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

static int ExitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mapwait TITLE COMMAND [ARGS...]\n");
        return 2;
    }
    const char *title = argv[1];
    Display *dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        fprintf(stderr, "mapwait: cannot open the display\n");
        return 2;
    }
    long long start = MonotonicNs();
    pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[2], argv + 2);
        fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[2], strerror(errno));
        _exit(127);
    }
    printf("pid %d\n", (int)pid);
    fflush(stdout);

    XwSearch search;
    Window w = 0;
    for (;;) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "mapwait: %s ended (%d) before its window was mapped\n",
                    argv[2], ExitStatus(status));
            return 3;
        }
        if (w == 0)
            w = XwFind(dpy, title, &search);
        if (w != 0 && XwViewable(dpy, w))
            break;
        if (MonotonicNs() - start > 60000000000LL) {
            fprintf(stderr, "mapwait: no window titled \"%s\" after 60 s\n", title);
            kill(pid, SIGKILL);
            return 3;
        }
        usleep(1000);
    }
    printf("mapped_ms %.3f\n", (MonotonicNs() - start) / 1e6);
    printf("window 0x%lx\n", (unsigned long)w);
    fflush(stdout);
    XCloseDisplay(dpy);

    int status;
    while (waitpid(pid, &status, 0) != pid)
        if (errno != EINTR)
            return 3;
    return ExitStatus(status);
}
