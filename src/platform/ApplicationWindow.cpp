#include "platform/ApplicationWindow.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kMinimumWidth = 360;
}

ApplicationWindow::ApplicationWindow() : Window(Kind::Document)
{
    setTitle(QCoreApplication::applicationName());
    mainWindow()->resize(kMinimumWidth, mainWindow()->menuBar()->sizeHint().height() + 40);
    // Its frame at the top left of the main screen's working area; hidden
    // and shown again, it comes back where the user left it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        mainWindow()->move(screen->availableGeometry().topLeft());
}

void ApplicationWindow::onOpen()
{
    // The menus are filled by now: every title shows, none folds into an overflow.
    QMenuBar *bar = mainWindow()->menuBar();
    mainWindow()->resize(std::max(kMinimumWidth, bar->sizeHint().width() + 16), bar->sizeHint().height() + 40);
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
