#include "platform/QvApplication.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"

#include <csignal>

QvApplication::QvApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // A file grown past the user's file-size limit would end the program in
    // the middle of a save; ignored, the signal leaves a write that fails,
    // which the save reports as it reports a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

QvApplication::~QvApplication()
{
    // The windows still in its keeping (closed ones whose deletion never
    // came round, open ones at exit) hold widgets, which must go while the
    // widget system still stands: after this body it is torn down.
    qDeleteAll(findChildren<Window *>(Qt::FindDirectChildrenOnly));
}

bool QvApplication::notify(QObject *receiver, QEvent *event)
{
    const Keyboard::EventScope scope(event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application::handleException(std::current_exception());
    }
    return false;
}
