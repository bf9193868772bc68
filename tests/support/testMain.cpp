// Every test program starts here: a headless application inside a temporary
// home, so GUI behaviour runs in CI and no test touches the user's files. A
// modal that no test answered fails the test instead of waiting for a person.
#include "tempHome.h"

#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    QvApplication app(argc, argv);
    QvApplication::setApplicationName("Quovelle");
    ModalAnswers::setTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
