// The main of the Qt layer's test binaries: the layer needs a QApplication,
// made as the program's own main makes it; listing the tests needs none,
// nor a display.
#include "platform/qt/win32_qt.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    TqInitApplication();
    return RUN_ALL_TESTS();
}
