/*
 * Checks how the application object copes with errors, quitting, event pumping and command-line
 * names. Tests that need an application build a TestApp, cause a fault or a quit, and then read
 * what the app recorded: its errors, quit state, exit code and trace. The app is created before
 * the windows, so the windows are destroyed first. Loops build both afresh on each pass, so no
 * error or open window leaks from one case into the next.
 */
#include "FrameworkFixture.h"

#include "platform/MenuBar.h"
#include "platform/QvApplication.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <stdexcept>

namespace {

using ApplicationTest = FrameworkTest;

// Each case throws from a different kind of handler, and the app must record the type name, a
// colon and the message. The std::runtime_error case shows that an exception from outside the
// framework is reported as RuntimeException.
TEST_F(ApplicationTest, ErrorsInHandlersReachUnhandledException)
{
    enum class Source { TimerAction, MenuHandler, KeyDown };
    struct Case
    {
        Source source;
        std::function<void()> fault;
        QString expected;
    };
    const Case cases[] = {
        {Source::TimerAction, [] { throw OutOfBoundsException("row 7"); }, "OutOfBoundsException: row 7"},
        {Source::MenuHandler, [] { throw NilObjectException("no document"); },
         "NilObjectException: no document"},
        {Source::KeyDown, [] { throw std::runtime_error("bad key"); }, "RuntimeException: bad key"},
    };
    for (const Case &c : cases) {
        TestApp app;
        struct FaultyWindow : TracingWindow
        {
            using TracingWindow::TracingWindow;
            // The comma operator runs fault() first and uses true only as the return value, which
            // is never reached when the fault throws.
            bool onKeyDown(const QString &) override { return fault(), true; }
            std::function<void()> fault;
        } window("faulty");
        window.fault = c.fault;
        window.Show();
        switch (c.source) {
        case Source::TimerAction: {
            Timer timer(&window);
            timer.onAction = c.fault;
            timer.setPeriod(1);
            // A repeating timer with a period of 1 could fire again before the wait ends and
            // record a second error, which the one-element comparison after the switch would
            // reject.
            timer.setMode(Timer::ModeSingle);
            EXPECT_TRUE(waitUntil([&] { return !app.errors.isEmpty(); }));
            break;
        }
        case Source::MenuHandler: {
            MenuItem *item = app.MenuBar()->Append("FileMenu", "File")->Append("FileSave", "Save");
            window.bindMenuHandler("FileSave", [&](int) { return c.fault(), true; });
            app.MenuBar()->invoke(item);
            break;
        }
        case Source::KeyDown: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            // sendEvent runs the handler before it returns, so this case needs no wait, unlike the
            // timer.
            QApplication::sendEvent(window.widget(), &press);
            break;
        }
        }
        EXPECT_EQ(app.errors, QStringList{c.expected});
        EXPECT_FALSE(app.quitRequested()) << "UnhandledException said carry on";
    }
}

// An error the app declines to carry on from ends it with exit code 1. The window is set to refuse
// closing, yet it must close without cancelClose being called.
TEST_F(ApplicationTest, RefusedErrorQuitsWithoutAsking)
{
    TestApp app;
    app.carryOnAfterErrors = false;
    TracingWindow window("doc");
    window.refuseClose = true;
    window.Show();
    runGuarded([] { throw RuntimeException("fatal"); });
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_TRUE(window.isClosed());
    EXPECT_FALSE(window.trace.contains("cancelClose(quitting)"));
}

TEST_F(ApplicationTest, EventDispatchCatchesWhatEscapesAnyHandler)
{
    // Under a plain QApplication nothing would turn the exception into a recorded error, so there
    // would be nothing to test.
    if (!qobject_cast<QvApplication *>(qApp))
        GTEST_SKIP() << "the test program's QApplication is not a QvApplication";
    TestApp app;
    struct Throwing : QObject
    {
        bool event(QEvent *) override { throw XmlException("mismatched tag", 3); }
    } receiver;
    QEvent event(QEvent::User);
    // The handler threw before giving a result, so the event counts as not handled. The recorded
    // text holds only the message, without the 3 passed beside it.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_EQ(app.errors, QStringList{"XmlException: mismatched tag"});
}

// Quitting has two phases: windows are asked first, and they close only if none refuses. When back
// refuses, front must stay open too, and the app itself does not close.
TEST_F(ApplicationTest, QuitAsksEveryWindowAndStopsAtARefusal)
{
    struct Case
    {
        bool backRefuses;
        bool quits;
    };
    for (const Case &c : {Case{true, false}, Case{false, true}}) {
        TestApp app;
        TracingWindow back("back"), front("front");
        back.refuseClose = c.backRefuses;
        back.Show();
        front.Show();
        app.Quit();
        EXPECT_EQ(app.quitRequested(), c.quits);
        EXPECT_EQ(front.trace.contains("close"), c.quits) << "nothing closes before all agreed";
        EXPECT_EQ(back.trace.contains("close"), c.quits);
        EXPECT_TRUE(back.trace.contains("cancelClose(quitting)"));
        EXPECT_EQ(app.trace.contains("app closed"), c.quits);
    }
}

TEST_F(ApplicationTest, DoEventsInsideDoEventsReturnsAtOnce)
{
    QStringList order;
    bool nestedSawGuard = false;
    // Both timers are due at once, so the second is already waiting while the first handler runs.
    // If the nested DoEvents dispatched it, the order would be first, second, first done.
    QTimer::singleShot(0, [&] {
        order << "first";
        nestedSawGuard = Application::isInDoEvents();
        Application::DoEvents(50);
        order << "first done";
    });
    QTimer::singleShot(0, [&] { order << "second"; });
    EXPECT_TRUE(waitUntil([&] {
        Application::DoEvents(10);
        return order.size() == 3;
    }));
    EXPECT_TRUE(nestedSawGuard);
    EXPECT_EQ(order, (QStringList{"first", "first done", "second"}));
    EXPECT_FALSE(Application::isInDoEvents());
}

TEST_F(ApplicationTest, CommandLineNamesSplitIntoFilesThereAndNamesMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"chapter.qvx", "notes.qvx"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("drafts"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Read back instead of using dir.path(), because the system may spell the current directory
    // differently, for example after resolving a symbolic link.
    const QString here = QDir::currentPath();

    // The options and the empty string must end up in neither list.
    const Application::CommandLineFiles files =
        Application::commandLineFiles({"--verbose", "chapter.qvx", dir.filePath("gone.qvx"), "-x", "drafts",
                                       "", dir.filePath("notes.qvx")});
    // Put back before the checks, so later tests and the removal of the temporary folder do not
    // run from inside it.
    QDir::setCurrent(previous);
    EXPECT_EQ(files.existing, (QStringList{here + "/chapter.qvx", dir.filePath("notes.qvx")}))
        << "files come as absolute paths, in order";
    EXPECT_EQ(files.missing, (QStringList{dir.filePath("gone.qvx"), "drafts"}))
        << "names not there come as given; a folder is no document";
}

} // namespace
