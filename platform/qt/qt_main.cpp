/* qt_main.cpp - the process entry of the Qt platform: creates the
 * QApplication and hands over to the program's WinMain, whose result is
 * the exit code.  Separate from the layer so tests link the layer with a
 * main of their own. */
#include "win32_qt.h"

#include <QApplication>

#include <stdio.h>
#include <unistd.h>

#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TqInitApplication();

    /* WinMain's command line: the arguments after the program name. */
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            cmdLine += ' ';
        cmdLine += argv[i];
    }
    int code = WinMain(TqInstance(), NULL, &cmdLine[0], SW_SHOWDEFAULT);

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
