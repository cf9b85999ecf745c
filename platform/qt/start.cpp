#include "start.h"

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

TqOption TqStartOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0)
            break;
        if (strcmp(argv[i], "--help") == 0)
            return TQ_HELP;
        if (strcmp(argv[i], "--version") == 0)
            return TQ_VERSION;
    }
    return TQ_RUN;
}

/* The value of Qt's option NAME ("-platform"), which Qt also takes with
 * two dashes; the last one counts, as in Qt.  NULL when not given. */
static const char *QtOption(int argc, char **argv, const char *name)
{
    const char *value = NULL;
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (strcmp(arg, name) == 0)
            value = argv[++i];
    }
    return value;
}

static bool IsSet(const char *value) { return value != NULL && value[0] != '\0'; }

static TqPlugin Plugin(std::string name)
{
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    TqSystem system = TQ_OTHER;
    if (name == "xcb")
        system = TQ_X11;
    else if (name.compare(0, 7, "wayland") == 0)
        system = TQ_WAYLAND;
    return TqPlugin{name, system};
}

std::vector<TqPlugin> TqPluginsToTry(int argc, char **argv, TqGetEnv env)
{
    std::vector<TqPlugin> plugins;
    const char *list = QtOption(argc, argv, "-platform");
    if (list == NULL && IsSet(env("QT_QPA_PLATFORM")))
        list = env("QT_QPA_PLATFORM");
    if (list == NULL) {
        const char *session = env("XDG_SESSION_TYPE");
        if (env("WAYLAND_DISPLAY") != NULL || (session != NULL && strcmp(session, "wayland") == 0))
            plugins.push_back(Plugin("wayland"));
        plugins.push_back(Plugin("xcb"));
        return plugins;
    }
    /* "wayland:arg;xcb": entries split at ';', the name before any ':';
     * empty ones are skipped. */
    std::string rest = list;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(';', start);
        if (end == std::string::npos)
            end = rest.size();
        std::string entry = rest.substr(start, end - start);
        std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty())
            plugins.push_back(Plugin(name));
        start = end + 1;
    }
    return plugins;
}

/* The check's X connection, open until TqEndChecks. */
static xcb_connection_t *checkX;

static std::string WhyNoX11(int argc, char **argv, TqGetEnv env)
{
    /* Qt's xcb plugin reads -display, and an empty one falls back to
     * DISPLAY, as Xlib does. */
    const char *name = QtOption(argc, argv, "-display");
    if (!IsSet(name))
        name = env("DISPLAY");
    if (!IsSet(name))
        return "no X display (DISPLAY is not set)";
    TqEndChecks();
    xcb_connection_t *conn = xcb_connect(name, NULL);
    if (xcb_connection_has_error(conn) == 0) {
        checkX = conn;
        return "";
    }
    xcb_disconnect(conn);
    return std::string("cannot connect to the X display ") + name;
}

static std::string WhyNoWayland(TqGetEnv env)
{
    /* The client library's own rules: a socket handed over in
     * WAYLAND_SOCKET is used as it is; else WAYLAND_DISPLAY, by default
     * wayland-0, is a path, or a name in XDG_RUNTIME_DIR. */
    if (env("WAYLAND_SOCKET") != NULL)
        return "";
    const char *display = env("WAYLAND_DISPLAY");
    if (display == NULL)
        display = "wayland-0";
    std::string path = display;
    if (display[0] != '/') {
        const char *runtime = env("XDG_RUNTIME_DIR");
        if (runtime == NULL || runtime[0] != '/')
            return std::string("no Wayland display ") + display +
                   " (XDG_RUNTIME_DIR is not set)";
        path = std::string(runtime) + "/" + display;
    }
    struct sockaddr_un addr;
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return "the Wayland display path " + path + " is too long";
    memcpy(addr.sun_path, path.c_str(), path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "";  /* no socket to ask with: let the client library try */
    int failed = connect(fd, (struct sockaddr *)&addr, sizeof addr);
    int error = errno;
    close(fd);
    if (failed == 0)
        return "";
    return "cannot connect to the Wayland display " + path + " (" + strerror(error) + ")";
}

std::string TqWhyUnreachable(const TqPlugin &plugin, int argc, char **argv, TqGetEnv env)
{
    switch (plugin.system) {
    case TQ_X11: return WhyNoX11(argc, argv, env);
    case TQ_WAYLAND: return WhyNoWayland(env);
    case TQ_OTHER: break;
    }
    return "";
}

std::string TqNoWindowReason(int argc, char **argv, TqGetEnv env)
{
    std::vector<TqPlugin> plugins = TqPluginsToTry(argc, argv, env);
    if (plugins.empty())
        return "QT_QPA_PLATFORM or -platform names no platform plugin";
    /* The plain terminal: nothing set at all, said in one phrase. */
    if (QtOption(argc, argv, "-platform") == NULL && !IsSet(env("QT_QPA_PLATFORM")) &&
        plugins.size() == 1 && !IsSet(env("DISPLAY")) && !IsSet(QtOption(argc, argv, "-display")))
        return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    std::string reasons;
    for (const TqPlugin &plugin : plugins) {
        std::string why = TqWhyUnreachable(plugin, argc, argv, env);
        if (why.empty())
            return "";
        if (reasons.find(why) == std::string::npos)
            reasons += (reasons.empty() ? "" : "; ") + why;
    }
    return reasons;
}

void TqEndChecks(void)
{
    if (checkX != NULL)
        xcb_disconnect(checkX);
    checkX = NULL;
}
