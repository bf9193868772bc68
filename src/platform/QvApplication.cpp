#include "platform/QvApplication.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"

QvApplication::QvApplication(int &argc, char **argv) : QApplication(argc, argv)
{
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
