/* qt_main.cpp - the process entry of the Qt platform: answers --help and
 * --version, makes sure a window can be opened, creates the QApplication
 * and hands over to the program's WinMain, whose result is the exit
 * code.  Separate from the layer so tests link the layer with a main of
 * their own.
 *
 * Exit statuses: 0 when the window was closed, or after --help or
 * --version; 1 (TQ_EXIT_NO_WINDOW) when no window can be opened, the
 * status Qt itself exits with when the connection to the display breaks
 * later; the same 1 when --help or --version cannot write its text. */
#include "start.h"
#include "win32_qt.h"
#include "../common/kernel.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#ifndef TARNVELL_VERSION
#error "TARNVELL_VERSION is the project's version, set by CMake"
#endif

enum { TQ_EXIT_NO_WINDOW = 1 };

static const char helpText[] =
    "Usage: tarnvell [--help | --version]\n"
    "Tarnvell shows one 32-bit integer in binary, octal, decimal and hexadecimal\n"
    "in a small desktop window whose four fields convert into each other as you\n"
    "type.  It needs a graphical session (X11 or Wayland).  It takes no other\n"
    "options, and other arguments are ignored.  The manual: man tarnvell.\n";

/* The two lines that start every report of a window that cannot open. */
static void SayNoWindow(const std::string &reason)
{
    fprintf(stderr,
            "tarnvell: cannot open a window: %s\n"
            "tarnvell: it needs a graphical session (X11 or Wayland); for a virtual one, "
            "run it under xvfb-run or set QT_QPA_PLATFORM (see man tarnvell)\n",
            reason.c_str());
}

static int PrintAndExit(const char *text)
{
    fputs(text, stdout);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        perror("tarnvell: cannot write to standard output");
        return TQ_EXIT_NO_WINDOW;
    }
    return 0;
}

// --- Qt's messages while the QApplication is created ------------------------

/* Qt reports a platform plugin that does not start with warnings and
 * then qFatal, which aborts.  While the QApplication is created its
 * messages are held back: at a fatal one our lines go first, Qt's
 * follow, and the process exits with a status instead of a signal;
 * otherwise they are passed on as Qt would have shown them. */
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

/* Qt's threads may report too, the Wayland plugin's among them. */
static std::mutex heldLock;
static std::vector<HeldMessage> heldMessages;
static std::string startPlugins;  /* "\"wayland\", \"xcb\"" for the fatal line */
static size_t startPluginCount;

/* A null context field stays null: the message pattern leaves out a
 * category that is not there. */
static const char *Chars(const QByteArray &b) { return b.isNull() ? NULL : b.constData(); }

static void HoldMessage(QtMsgType type, const QMessageLogContext &ctx, const QString &text)
{
    std::lock_guard<std::mutex> hold(heldLock);
    if (type != QtFatalMsg) {
        heldMessages.push_back(HeldMessage{type, QByteArray(ctx.file), QByteArray(ctx.function),
                                           QByteArray(ctx.category), ctx.line, text});
        return;
    }
    SayNoWindow(startPluginCount == 1
                    ? "Qt's platform plugin " + startPlugins + " did not start"
                    : "none of Qt's platform plugins " + startPlugins + " started");
    for (const HeldMessage &m : heldMessages) {
        QMessageLogContext held(Chars(m.file), m.line, Chars(m.function), Chars(m.category));
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, held, m.text)));
    }
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, ctx, text)));
    fflush(stderr);
    _exit(TQ_EXIT_NO_WINDOW);
}

static void PassHeldMessages(void)
{
    std::lock_guard<std::mutex> hold(heldLock);
    for (const HeldMessage &m : heldMessages) {
        QMessageLogContext held(Chars(m.file), m.line, Chars(m.function), Chars(m.category));
        qt_message_output(m.type, held, m.text);
    }
    heldMessages.clear();
}

// --- the entry ---------------------------------------------------------------

static const char *GetEnv(const char *name) { return getenv(name); }

int main(int argc, char **argv)
{
    switch (TqStartOption(argc, argv)) {
    case TQ_HELP: return PrintAndExit(helpText);
    case TQ_VERSION: return PrintAndExit("tarnvell " TARNVELL_VERSION "\n");
    case TQ_RUN: break;
    }

    std::string reason = TqNoWindowReason(argc, argv, GetEnv);
    if (!reason.empty()) {
        SayNoWindow(reason);
        return TQ_EXIT_NO_WINDOW;
    }
    for (const TqPlugin &plugin : TqPluginsToTry(argc, argv, GetEnv)) {
        startPlugins += (startPlugins.empty() ? "\"" : ", \"") + plugin.name + "\"";
        ++startPluginCount;
    }

    QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    TqEndChecks();
    PassHeldMessages();
    TqInitApplication();

    /* WinMain's command line: the arguments after the program name. */
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            cmdLine += ' ';
        cmdLine += argv[i];
    }
    int code = WinMain(TvProgramInstance(), NULL, &cmdLine[0], SW_SHOWDEFAULT);

    /* Qt 6.4's Wayland plugin can hang for ever while the QApplication is
     * destroyed: when the compositor's answer to the windows' destruction
     * arrives just then, one of its event threads is stopped holding a
     * prepared read, and the other waits on that read.  The program keeps
     * nothing that needs tearing down, and the compositor forgets a client
     * that disconnects, so on Wayland the process ends here. */
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        fflush(stdout);
        fflush(stderr);
        _exit(code);
    }
    return code;
}
