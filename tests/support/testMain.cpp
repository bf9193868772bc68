// Every test program starts here: a headless application inside a temporary
// home, so GUI behaviour runs in CI and no test touches the user's files. A
// modal that no test answered fails the test instead of waiting for a person.
#include "tempHome.h"

#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>

namespace {

// Qt takes the keys and buttons of the last input event it was handed for
// the ones still held, and a case that typed Alt+1 would leave Alt held for
// every case after it in the program: a plain double-click became an
// Option-double-click. Each case starts as a program does, nothing held.
class NothingHeldAtEachStart : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        QWidget target;
        QMouseEvent move(QEvent::MouseMove, QPointF(), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Qt updates what it takes for held only from input of the desktop's.
        QSpontaneKeyEvent::setSpontaneous(&move);
        QCoreApplication::instance()->notify(&target, &move);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    QvApplication app(argc, argv);
    QvApplication::setApplicationName("Quovelle");
    ModalAnswers::setTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NothingHeldAtEachStart);
    return RUN_ALL_TESTS();
}
