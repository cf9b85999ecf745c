// The main of the Qt layer's test binaries: the layer needs a QApplication,
// made as the program's own main makes it; listing the tests needs none,
// nor a display.
#include "platform/qt/win32_qt.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <stdio.h>

/* The offscreen platform says so each time a box is raised or grabs the
 * keyboard; the soak's thousands of boxes would bury the tests' output. */
static void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    TqInitApplication();
    return RUN_ALL_TESTS();
}
