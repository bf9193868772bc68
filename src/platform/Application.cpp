/*
 * Runs the program's life from its opening events to its exit code through one shared Application
 * object. Run calls the opening handlers and enters Qt's event loop; quit asks and closes the
 * windows, then ends that loop. Handlers such as onOpen and onClose go through runGuarded, so what
 * they throw arrives in handleException and reportError, which may quit in turn. An event filter
 * on qApp sees key presses before their widgets do and offers them to the window's menu bar.
 * Changes to the windows are gathered into one queued update that shows or hides the small
 * application window.
 */
#include "platform/Application.h"

#include "platform/ApplicationWindow.h"
#include "platform/Keyboard.h"
#include "platform/MenuBar.h"
#include "platform/ModalAnswers.h"
#include "platform/ReentrancyGuard.h"
#include "platform/RuntimeException.h"
#include "platform/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Set by the constructor and cleared at the end of the destructor. Static functions that read it
// must cope with null.
Application *gApplication = nullptr;
bool gInDoEvents = false;

const QElapsedTimer &startUp()
{
    // start() changes the timer, so the lambda starts it before it becomes const. The first call
    // to startUp fixes the zero point.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Started with the program rather than at the first question.
const QElapsedTimer &gStartUp = startUp();

// While set, it stands in for the clock in Ticks; Microseconds keeps running.
std::optional<qint64> gTestTicks;

} // namespace

Application *App()
{
    return gApplication;
}

Application::Application(QObject *parent) : QObject(parent), m_menuBar(std::make_unique<::MenuBar>())
{
    Q_ASSERT_X(!gApplication, "Application", "only one application object");
    gApplication = this;
    // Without a document window the small application window takes over;
    // Qt must not quit in the moment between the two.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A filter on qApp sees events before their receivers do, so the QApplication has to exist by
    // now.
    qApp->installEventFilter(this);
    Keyboard::watchForCancel();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Application::applicationStateChanged);
    // Reading the state now keeps a program that is already active from getting onActivate for no
    // change.
    m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
}

Application::~Application()
{
    // Taken off first, so that no event sent while the windows are destroyed comes back into
    // eventFilter.
    qApp->removeEventFilter(this);
    // Windows go first: they still reach for the menu bar while they end.
    for (::Window *window : findChildren<::Window *>(Qt::FindDirectChildrenOnly))
        delete window;
    m_applicationWindow.reset();
    // Cleared last, since the windows' destructors may still ask for the application object.
    gApplication = nullptr;
}

Application *Application::instance()
{
    return gApplication;
}

bool Application::onUnhandledException(const RuntimeException &error)
{
    Q_UNUSED(error)
    return false;
}

int Application::Run()
{
    m_running = true;
    runGuarded([this] { onOpen(); });
    const QStringList files = commandLineFiles().existing;
    for (const QString &path : files) {
        // Tested before each file, so a Quit from onOpen or from an earlier document leaves the
        // rest unopened.
        if (m_quitRequested)
            break;
        runGuarded([&] { onOpenDocument(path); });
    }
    // A Quit during the opening handlers has already set m_exitCode, and its exit call came before
    // this loop, so the loop must not be entered.
    if (!m_quitRequested)
        m_exitCode = QCoreApplication::exec();
    m_running = false;
    return m_exitCode;
}

Application::CommandLineFiles Application::commandLineFiles(const QStringList &arguments)
{
    CommandLineFiles files;
    for (const QString &argument : arguments) {
        // An empty argument lands in neither list. A file whose name begins with "-" can still be
        // given as "./-name".
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        const QFileInfo info(argument);
        if (info.isFile())
            files.existing.append(info.absoluteFilePath());
        else
            files.missing.append(argument);
    }
    return files;
}

Application::CommandLineFiles Application::commandLineFiles()
{
    return commandLineFiles(QCoreApplication::arguments().mid(1));
}

void Application::Quit(int exitCode)
{
    quit(exitCode, true);
}

void Application::quit(int exitCode, bool ask)
{
    // Stops a quit started from inside a window's or onClose's handler, including the one
    // reportError asks for, and any quit after a finished one.
    if (m_quitting || m_quitRequested)
        return;
    m_quitting = true;
    // Handlers may delete windows during the loops below; a QPointer turns null then, and the
    // entry is skipped.
    QList<QPointer<::Window>> windows;
    for (::Window *window : ::Window::frontToBack())
        windows.append(window);
    // All windows are asked before the first one closes, so a refusal leaves every window open. A
    // handler that throws counts as false, which lets its window close.
    if (ask) {
        for (const QPointer<::Window> &window : windows) {
            if (window && runGuarded([&] { return window->onCancelClose(true); })) {
                // Without this reset, a single refusal would block each later Quit.
                m_quitting = false;
                return;
            }
        }
    }
    for (const QPointer<::Window> &window : windows) {
        if (window)
            window->closeWithoutAsking();
    }
    if (m_applicationWindow)
        m_applicationWindow->Hide();
    // m_quitting is still set here, so a Quit called from onClose returns at once.
    runGuarded([this] { onClose(); });
    m_quitting = false;
    m_quitRequested = true;
    m_exitCode = exitCode;
    // Ending the loops of a program whose loop never started would end every
    // loop started later, so only a running program is told.
    if (m_running)
        QCoreApplication::exit(exitCode);
}

void Application::DoEvents(int milliseconds)
{
    ReentrancyGuard guard(gInDoEvents);
    if (!guard)
        return;
    // Zero and negative times are raised to 1 ms.
    QCoreApplication::processEvents(QEventLoop::AllEvents, qMax(1, milliseconds));
}

bool Application::isInDoEvents()
{
    return gInDoEvents;
}

qint64 Application::Ticks()
{
    if (gTestTicks)
        return *gTestTicks;
    // Multiplying first keeps the fraction: 50 ms gives 50 * 60 / 1000 = 3 ticks, while 50 / 1000
    // first would give 0.
    return gStartUp.elapsed() * kTicksPerSecond / 1000;
}

void Application::setTestTicks(std::optional<qint64> ticks)
{
    gTestTicks = ticks;
}

qint64 Application::Microseconds()
{
    return gStartUp.nsecsElapsed() / 1000;
}

int Application::WindowCount()
{
    return int(::Window::frontToBack().size());
}

::Window *Application::Window(int index)
{
    // The order is read afresh at each call, so an index holds only until a window opens, closes
    // or comes to the front.
    const QList<::Window *> windows = ::Window::frontToBack();
    return index >= 0 && index < windows.size() ? windows.at(index) : nullptr;
}

void Application::EnableMenuItems()
{
    m_menuBar->EnableMenuItems();
}

ApplicationWindow *Application::applicationWindow()
{
    if (!m_applicationWindow) {
        // Stored before runOpen, so code reached from there that asks for the window gets this one
        // and not a second.
        m_applicationWindow = std::make_unique<ApplicationWindow>();
        m_applicationWindow->runOpen();
        windowsChanged();
    }
    return m_applicationWindow.get();
}

void Application::handleException(std::exception_ptr error)
{
    Application *app = gApplication;
    // Rethrowing lets the catch clauses sort the error by type. The first clause that fits wins,
    // so the general ones stand last. Other types are wrapped in a RuntimeException, the one type
    // reportError takes.
    try {
        std::rethrow_exception(error);
    } catch (const UnansweredModal &e) {
        // A test waits for a dialog nobody will answer: stop it here, loudly,
        // since the handler that showed the dialog cannot pass the error on.
        if (ModalAnswers::testMode())
            qFatal("%s", e.what());
        if (app)
            app->reportError(RuntimeException(QString::fromUtf8(e.what())));
    } catch (const RuntimeException &e) {
        if (app)
            app->reportError(e);
        else
            qCritical("Unhandled %s: %s", qUtf8Printable(e.ClassName()), qUtf8Printable(e.Message()));
    } catch (const std::exception &e) {
        if (app)
            app->reportError(RuntimeException(QString::fromUtf8(e.what())));
        else
            qCritical("Unhandled exception: %s", e.what());
    } catch (...) {
        if (app)
            app->reportError(RuntimeException(QStringLiteral("Unknown exception")));
        else
            qCritical("Unhandled exception of unknown type");
    }
}

void Application::reportError(const RuntimeException &error)
{
    bool carryOn = false;
    try {
        // Called directly and not through runGuarded, which would bring an error thrown here back
        // to this method without end. After such an error carryOn stays false and the program
        // quits.
        carryOn = onUnhandledException(error);
    } catch (...) {
        qCritical("The UnhandledException event failed itself");
    }
    if (carryOn)
        return;
    qCritical("Unhandled %s: %s", qUtf8Printable(error.ClassName()), qUtf8Printable(error.Message()));
    // The windows are not asked, so none can keep the program running after an uncaught error.
    quit(1, false);
}

void Application::windowsChanged()
{
    Application *app = gApplication;
    if (!app || !app->m_applicationWindow || app->m_updateQueued)
        return;
    // Later, so a window closed and another opened at once (revert) does
    // not make the small window flash.
    app->m_updateQueued = true;
    // With app as context, the call is dropped if the application object is gone by then.
    QTimer::singleShot(0, app, [app] {
        // Cleared before the update, so a change that the Show or Hide itself reports can queue a
        // fresh one.
        app->m_updateQueued = false;
        app->updateApplicationWindow();
    });
}

void Application::updateApplicationWindow()
{
    // While quitting, the closing documents would otherwise bring the small window up.
    if (!m_applicationWindow || m_quitting || m_quitRequested)
        return;
    bool documentShown = false;
    for (::Window *window : ::Window::allWindows()) {
        // The small window is of kind Document itself; counted here, it would hide itself as soon
        // as it was shown.
        if (window != m_applicationWindow.get() && window->kind() == ::Window::Kind::Document &&
            window->Visible())
            documentShown = true;
    }
    if (!documentShown && !m_applicationWindow->Visible())
        m_applicationWindow->Show();
    else if (documentShown && m_applicationWindow->Visible())
        m_applicationWindow->Hide();
}

void Application::applicationStateChanged(Qt::ApplicationState state)
{
    // Inactive, hidden and suspended all count as not active, so a move between them raises no
    // event.
    const bool active = state == Qt::ApplicationActive;
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        runGuarded([this] { onActivate(); });
    else
        runGuarded([this] { onDeactivate(); });
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // An unused key travels up from the focused widget to its window, and
    // each step passes here; the command key is looked for only once.
    auto *widget = static_cast<QWidget *>(watched);
    // The stored event pointer is only compared, never read through. A new event may reuse the old
    // address, but it starts again at the focused widget, so the receiver is the same one or no
    // ancestor of it, and it counts as new.
    const bool sameEventGoingUp = event == m_lastKeyEvent && m_lastKeyReceiver &&
                                  m_lastKeyReceiver != watched && m_lastKeyReceiver->isWidgetType() &&
                                  widget->isAncestorOf(static_cast<QWidget *>(m_lastKeyReceiver.data()));
    // Noted even when the event is only going up, so that the next step is compared with this
    // widget.
    m_lastKeyEvent = event;
    m_lastKeyReceiver = watched;
    if (sameEventGoingUp)
        return false;
    ::Window *window = ::Window::fromWidget(widget);
    // Below, the keypad flag is ignored for Escape, but Shift or another modifier makes it a
    // different key.
    const auto &key = *static_cast<QKeyEvent *>(event);
    // A key acts on the window it was typed in: Escape or the close chord
    // in a palette closes the palette, never the document behind it.
    if (window && window->kind() == ::Window::Kind::FloatingPalette && !window->takesCancelKey() &&
        ((key.key() == Qt::Key_Escape && !(key.modifiers() & ~Qt::KeypadModifier)) ||
         key.matches(QKeySequence::Close))) {
        window->Close();
        return true;
    }
    ::MenuBar *bar = window ? window->MenuBar() : nullptr;
    // True swallows the key; false lets it go on to the widget it was sent to.
    return bar && bar->handleKeyPress(key);
}
