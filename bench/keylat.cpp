// keylat TITLE X Y COUNT SEED - real key events into a field of the
// window titled TITLE on $DISPLAY, through the XTEST extension, as a
// keyboard would send them.
//
// Clicks at (X, Y) of the window's client area to focus the field, then
// types COUNT keys: digits 1-9 up to six of them, then five Backspaces,
// and again, so that every key changes the field.  Between keys it waits
// 30 to 70 ms (from SEED), longer than any answer should take, so each
// key lands at another point of the program's timer period.  Prints
// "key K NS" with NS the CLOCK_MONOTONIC time just before key K was sent.
#include "xwin.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>

static void Click(Display *dpy, Window w, int x, int y)
{
    Window child;
    int rx, ry;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
}

int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: keylat TITLE X Y COUNT SEED\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    int event, error, major, minor;
    if (dpy == NULL || !XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
        fprintf(stderr, "keylat: no display with the XTEST extension\n");
        return 2;
    }
    XwSearch search;
    Window w = XwFind(dpy, argv[1], &search);
    if (w == 0 || !XwViewable(dpy, w)) {
        fprintf(stderr, "keylat: no mapped window titled \"%s\"\n", argv[1]);
        return 3;
    }
    int count = atoi(argv[4]);
    std::mt19937 rng((unsigned)strtoul(argv[5], NULL, 10));

    Click(dpy, w, atoi(argv[2]), atoi(argv[3]));
    usleep(300000); // the click focuses the field; then the keys

    KeyCode backspace = XKeysymToKeycode(dpy, XK_BackSpace);
    int length = 0;
    bool deleting = false;
    for (int k = 0; k < count; ++k) {
        if (length == 6)
            deleting = true;
        else if (length == 1)
            deleting = false;
        KeyCode code = deleting ? backspace
                                : XKeysymToKeycode(dpy, (KeySym)(XK_1 + rng() % 9));
        length += deleting ? -1 : 1;
        long long sent = MonotonicNs();
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        XFlush(dpy);
        printf("key %d %lld\n", k, sent);
        usleep(30000 + (useconds_t)(rng() % 40000));
    }
    fflush(stdout);
    XCloseDisplay(dpy);
    return 0;
}
