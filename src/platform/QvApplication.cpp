#include "platform/QvApplication.h"

#include "platform/Application.h"

QvApplication::QvApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool QvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application::handleException(std::current_exception());
    }
    return false;
}
