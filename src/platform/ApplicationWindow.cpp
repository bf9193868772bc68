#include "platform/ApplicationWindow.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

ApplicationWindow::ApplicationWindow() : Window(Kind::Document)
{
    setTitle(QCoreApplication::applicationName());
    mainWindow()->resize(360, mainWindow()->menuBar()->sizeHint().height() + 40);
}

bool ApplicationWindow::onCancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    // Quitting asks the document windows first, after this close is over.
    if (Application *app = Application::instance())
        QTimer::singleShot(0, app, [app] { app->Quit(); });
    return true;
}
