/* start - what the program's entry settles before Qt starts: the two
 * options it answers (--help, --version), and whether any window system
 * Qt is going to try can be reached at all.
 *
 * Qt ends the process with an abort when none of its platform plugins
 * starts.  These checks let the entry say so in its own words and exit
 * with a status instead, for the cases that can be seen beforehand: no
 * X display named, an X server that does not answer, a Wayland socket
 * that is missing or has no compositor behind it.  A plugin these checks
 * know nothing of (offscreen, vnc, a misspelt name) counts as reachable:
 * Qt finds out, and the entry catches Qt's fatal message.
 *
 * The plugins are tried in Qt's order: QT_QPA_PLATFORM's list ("a;b",
 * each entry "name:arguments"), overridden by a -platform argument;
 * without either, Wayland first where a Wayland session is announced
 * (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland), then X11.
 *
 * It opens no window and knows nothing of Qt's objects; it reads the
 * environment only through the function it is given. */
#ifndef TARNVELL_QT_START_H
#define TARNVELL_QT_START_H

#include <string>
#include <vector>

typedef const char *(*TqGetEnv)(const char *name);

enum TqOption { TQ_RUN, TQ_HELP, TQ_VERSION };

/* The first --help or --version among the arguments, up to a "--";
 * every other argument is left to Qt and otherwise ignored. */
TqOption TqStartOption(int argc, char **argv);

enum TqSystem { TQ_X11, TQ_WAYLAND, TQ_OTHER };

struct TqPlugin {
    std::string name;  /* lower case, without its ":arguments" */
    TqSystem system;   /* xcb is X11; wayland, wayland-egl ... are Wayland */
};

/* The platform plugins Qt will try, in order. */
std::vector<TqPlugin> TqPluginsToTry(int argc, char **argv, TqGetEnv env);

/* Why the window system behind one plugin cannot be reached ("cannot
 * connect to the X display :5"), or "" when it can, or when it is one
 * these checks cannot tell about.  X11 is asked with a real connection
 * (the display named by a -display argument, else DISPLAY); Wayland by
 * connecting to the socket the client library would use. */
std::string TqWhyUnreachable(const TqPlugin &plugin, int argc, char **argv, TqGetEnv env);

/* What stands in the way of opening a window, as the rest of the
 * sentence "cannot open a window: ...", or "" when some plugin's window
 * system can be reached or cannot be checked, and Qt should start.
 * Stops at the first plugin that may work. */
std::string TqNoWindowReason(int argc, char **argv, TqGetEnv env);

/* Closes the connection of an X server that answered, which the check
 * keeps open until then; call it once Qt has its own.  An X server with
 * no other client (xvfb-run's) resets when its last client leaves and
 * refuses connections meanwhile: Qt's connection would race that. */
void TqEndChecks(void);

#endif
