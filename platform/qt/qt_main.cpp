/* qt_main.cpp - the process entry of the Qt platform: creates the
 * QApplication and hands over to the program's WinMain, whose result is
 * the exit code.  Separate from the layer so tests link the layer with a
 * main of their own. */
#include "win32_qt.h"

#include <QApplication>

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
    return WinMain(TqInstance(), NULL, &cmdLine[0], SW_SHOWDEFAULT);
}
