#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <type_traits>

class ApplicationWindow;
class MenuBar;
class RuntimeException;
class Window;

// The program's application object: one instance, made after the
// QApplication (a QvApplication, so that errors escaping event handlers are
// caught) and subclassed for the events.
class Application : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTicksPerSecond = 60;

    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    static Application *instance();

    virtual void onOpen() {}
    virtual void onOpenDocument(const QString &path) { Q_UNUSED(path) }
    virtual void onClose() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onEnableMenuItems() {}
    // A run-time error no handler caught. True carries on; false quits.
    virtual bool onUnhandledException(const RuntimeException &error);

    // Runs onOpen, hands the files named on the command line that are there
    // to onOpenDocument, then runs the event loop until Quit.
    int Run();

    // The documents named on a command line: each argument that is not an
    // option (an option starts with "-"), the files that are there as
    // absolute paths, in order, and the names that are not (a folder is no
    // document) as they were given.
    struct CommandLineFiles
    {
        QStringList existing;
        QStringList missing;
    };
    static CommandLineFiles commandLineFiles(const QStringList &arguments);
    // Those of the program's own command line.
    static CommandLineFiles commandLineFiles();
    // Asks every window whether it may close (onCancelClose with
    // appQuitting), then closes them all, runs onClose and ends the event
    // loop. Returns at once when a window refused.
    void Quit(int exitCode = 0);
    bool quitRequested() const { return m_quitRequested; }
    int exitCode() const { return m_exitCode; }

    // One pass of the pending events, for up to the given time. A DoEvents
    // reached from inside another returns at once.
    static void DoEvents(int milliseconds = 1);
    static bool isInDoEvents();
    // Sixtieths of a second since start-up.
    static qint64 Ticks();
    // Tests: the tick count stands at ticks, so that what a case dates in
    // ticks reads the same however long a loaded machine takes between two
    // lines; none lets the clock run again.
    static void setTestTicks(std::optional<qint64> ticks);
    static qint64 Microseconds();

    // The windows front (0) to back; null past the end.
    static int WindowCount();
    static ::Window *Window(int index);

    ::MenuBar *MenuBar() const { return m_menuBar.get(); }
    // Brings the menus up to date now.
    void EnableMenuItems();

    // The small window that carries the menu bar while no document window
    // is shown. Once asked for, it comes and goes by itself.
    ApplicationWindow *applicationWindow();

    // Hands an error caught around an event handler to onUnhandledException.
    static void handleException(std::exception_ptr error);
    // Windows were shown, hidden, opened or closed.
    static void windowsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void quit(int exitCode, bool ask);
    void reportError(const RuntimeException &error);
    void updateApplicationWindow();
    void applicationStateChanged(Qt::ApplicationState state);

    std::unique_ptr<::MenuBar> m_menuBar;
    std::unique_ptr<ApplicationWindow> m_applicationWindow;
    const QEvent *m_lastKeyEvent = nullptr;
    QPointer<QObject> m_lastKeyReceiver;
    bool m_running = false;
    bool m_quitting = false;
    bool m_quitRequested = false;
    bool m_active = false;
    bool m_updateQueued = false;
    int m_exitCode = 0;
};

// The application object, or null before it is made.
Application *App();

// Runs an event handler and hands whatever it throws to the application's
// UnhandledException event, so no error escapes into Qt. A handler that
// threw returns a default value (false for Boolean events).
template <typename Handler> auto runGuarded(Handler &&handler) -> std::invoke_result_t<Handler &>
{
    using Result = std::invoke_result_t<Handler &>;
    try {
        return handler();
    } catch (...) {
        Application::handleException(std::current_exception());
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}
