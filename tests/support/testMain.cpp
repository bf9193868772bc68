// Every test program starts here: a headless QApplication inside a temporary
// home, so GUI behaviour runs in CI and no test touches the user's files.
#include "tempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quovelle");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
