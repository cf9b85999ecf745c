/* xwin.h - what the bench's X helpers share: the monotonic clock and
 * finding a top-level window by its title.
 *
 * A client's window starts as a child of the root; a reparenting window
 * manager (openbox) then puts it into a frame of its own.  So the search
 * looks at the root's children and at their children, and remembers the
 * windows whose title it has read and which do not match. */
#ifndef TARNVELL_BENCH_XWIN_H
#define TARNVELL_BENCH_XWIN_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string.h>
#include <time.h>

#include <set>

static inline long long MonotonicNs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct XwSearch {
    std::set<Window> others; /* titled, another title */
};

/* 1 when window w has the title, 0 when it has another, -1 when it has
 * none (yet). */
static inline int XwTitleIs(Display *dpy, Window w, const char *title)
{
    char *name = NULL;
    if (!XFetchName(dpy, w, &name) || name == NULL)
        return -1;
    int same = strcmp(name, title) == 0;
    XFree(name);
    return same;
}

static inline Window XwFindIn(Display *dpy, Window parent, const char *title,
                              XwSearch *s, int depth)
{
    Window root, up, *children = NULL, found = 0;
    unsigned n = 0;
    if (!XQueryTree(dpy, parent, &root, &up, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && found == 0; ++i) {
        Window w = children[i];
        if (s->others.count(w))
            continue;
        int same = XwTitleIs(dpy, w, title);
        if (same == 1)
            found = w;
        else if (same == 0)
            s->others.insert(w);
        else if (depth > 0)
            found = XwFindIn(dpy, w, title, s, depth - 1);
    }
    if (children != NULL)
        XFree(children);
    return found;
}

/* The window titled title under the root or in a frame, or 0. */
static inline Window XwFind(Display *dpy, const char *title, XwSearch *s)
{
    return XwFindIn(dpy, DefaultRootWindow(dpy), title, s, 1);
}

static inline bool XwViewable(Display *dpy, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

#endif
