#include "beep.h"

#include <QApplication>
#include <QGuiApplication>

#include <stdio.h>

#ifdef TARNVELL_HAVE_CANBERRA
#include <canberra.h>
#include <dlfcn.h>
#endif

#ifdef TARNVELL_HAVE_CANBERRA
/* libcanberra, opened at the first beep rather than at start-up: it
 * brings its sound codecs with it, memory and start-up time that a run
 * without a beep never needs. */
struct Canberra {
    decltype(&ca_context_create) create;
    decltype(&ca_context_change_props) changeProps;
    decltype(&ca_context_open) open;
    decltype(&ca_context_play) play;
    decltype(&ca_strerror) strerror;
};

static bool LoadCanberra(Canberra *ca)
{
    void *lib = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        fprintf(stderr, "Tarnvell platform (qt): MessageBeep: cannot load "
                        "libcanberra (%s); ringing the window system's bell "
                        "instead\n", dlerror());
        return false;
    }
    ca->create = (decltype(ca->create))dlsym(lib, "ca_context_create");
    ca->changeProps = (decltype(ca->changeProps))dlsym(lib, "ca_context_change_props");
    ca->open = (decltype(ca->open))dlsym(lib, "ca_context_open");
    ca->play = (decltype(ca->play))dlsym(lib, "ca_context_play");
    ca->strerror = (decltype(ca->strerror))dlsym(lib, "ca_strerror");
    return ca->create && ca->changeProps && ca->open && ca->play && ca->strerror;
}
#endif

void TqPlayBell(void)
{
    QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
#ifdef TARNVELL_HAVE_CANBERRA
    static Canberra ca;
    static ca_context *context = NULL;
    static bool failed = false;
    if (context == NULL && !failed) {
        failed = !LoadCanberra(&ca) || ca.create(&context) != CA_SUCCESS;
        if (!failed) {
            ca.changeProps(context, CA_PROP_APPLICATION_NAME, "Tarnvell",
                           CA_PROP_APPLICATION_ID, "tarnvell", NULL);
            failed = ca.open(context) != CA_SUCCESS;
        }
    }
    /* ca_context_play returns at once; the sound plays on its own.  Where
     * it cannot play (no sound device), the window system's bell rings
     * from then on: the X bell on X11; on Wayland Qt 6.4 has none. */
    if (!failed) {
        int result = ca.play(context, 0, CA_PROP_EVENT_ID, "bell",
                             CA_PROP_EVENT_DESCRIPTION, "Beep", NULL);
        if (result == CA_SUCCESS)
            return;
        fprintf(stderr, "Tarnvell platform (qt): MessageBeep: libcanberra "
                        "cannot play the bell (%s); ringing the window "
                        "system's bell instead\n", ca.strerror(result));
        failed = true;
    }
#endif
    QApplication::beep();
}

