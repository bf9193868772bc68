/*
 * Checks that a TextLoop holds its document still while long work yields to the event loop, and
 * that the user can still stop that work. The tests mostly post Qt events, then pause and yield,
 * so the events arrive inside the loop's own yield and are refused or taken as a stop there. The
 * hold begins when a TextLoop is constructed and ends when it is destroyed, so the inner braces in
 * the tests mark its span. The fixture supplies a shown window with one section and a focused text
 * area, and its teardown ends a progress window a test left up.
 */
#include "docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/progressWindow.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "text/textLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

namespace {

void postKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Posted, not sent: the event waits in the queue until a yield runs it, and the queue owns and
    // deletes it.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Long enough that the loop's next yield lets the events run.
bool yieldAfterAPause(TextLoop &loop)
{
    QThread::msleep(TextLoop::kYieldMilliseconds + 5);
    return loop.yieldShouldStop();
}

bool busyPointerShown()
{
    // overrideCursor() is null while no override is set, so it is tested before its shape is read.
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace

class TextLoopTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();
        addSection("One", "some text");
        showSection(1);
        area = w->wpText->widget();
        area->setFocus();
    }

    void TearDown() override
    {
        // The word class is needed because a function of the same name hides the type.
        if (class progressWindow *window = progressWindow::current())
            window->stopProgress();
        DocWindowTest::TearDown();
    }

    QWidget *area = nullptr;
};

TEST_F(TextLoopTest, TheDocumentHoldsStillWhileALoopYields)
{
    const QString before = w->wpText->Text();
    const int beepsBefore = ModalAnswers::beeps();
    {
        TextLoop loop(&w->textHost());
        EXPECT_TRUE(TextLoop::running(&w->textHost()));
        EXPECT_TRUE(busyPointerShown());

        postKey(area, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        postKey(area, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        postKey(area, Qt::Key_V, Qt::ControlModifier, QString());
        // Ctrl+W is File > Close.
        postKey(area, Qt::Key_W, Qt::ControlModifier, QString());
        QCoreApplication::postEvent(w->widget(), new QCloseEvent);
        // Refusing input is not a stop: the yield still answers false after all five requests.
        EXPECT_FALSE(yieldAfterAPause(loop));
        EXPECT_EQ(w->wpText->Text(), before);
        EXPECT_FALSE(w->isClosed());
        // Only a rise is asked for, so the test does not depend on how many of the refused events
        // beep.
        EXPECT_GT(ModalAnswers::beeps(), beepsBefore);

        // Commands reached any other way are refused too.
        EXPECT_FALSE(w->Close());
        EXPECT_FALSE(app->MenuBar()->invoke(FileClose()));
        EXPECT_FALSE(w->isClosed());
        EXPECT_FALSE(loop.stopped());

        postKey(area, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        EXPECT_TRUE(yieldAfterAPause(loop));
        // No new key and no pause this time: the answer must come from the stop already recorded.
        EXPECT_TRUE(loop.yieldShouldStop()) << "a stop stays";
    }
    EXPECT_FALSE(TextLoop::running(&w->textHost()));
    EXPECT_FALSE(busyPointerShown());

    // The hold ends with the loop.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent delivers at once and leaves ownership with the caller, so an event on the stack is
    // fine here.
    QApplication::sendEvent(area, &press);
    EXPECT_NE(w->wpText->Text(), before);
}

TEST_F(TextLoopTest, StopComesFromTheCancelKeysOrTheProgressWindow)
{
    struct Case
    {
        const char *name;
        std::function<void()> press;
    };
    // Each press runs after its loop was made; a progress window is therefore started inside the
    // hold, not before it.
    const Case cases[] = {
        {"Ctrl+. in the text area", [this] { postKey(area, Qt::Key_Period, Qt::ControlModifier, "."); }},
        {"Escape in the progress window",
         [] {
             progressWindow()->startProgress("Working", "Step", 10);
             postKey(progressWindow()->widget(), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
         }},
        {"the progress window's Stop",
         [] {
             progressWindow()->startProgress("Working", "Step", 10);
             progressWindow()->PushButton1.Push();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextLoop loop(&w->textHost());
        // Each case has a fresh loop, so this also shows that the previous case's stop was not
        // carried over.
        EXPECT_FALSE(yieldAfterAPause(loop));
        c.press();
        EXPECT_TRUE(yieldAfterAPause(loop));
        if (class progressWindow *window = progressWindow::current()) {
            EXPECT_TRUE(window->gPleaseStop) << "callers watching the flag stop too";
            window->stopProgress();
        }
    }

    // A press made before a loop began does not stop it.
    postKey(area, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    // Runs the queued Escape while no loop exists; left in the queue, it would reach the loop
    // below and stop it.
    QCoreApplication::processEvents();
    TextLoop loop(&w->textHost());
    EXPECT_FALSE(yieldAfterAPause(loop));
}

TEST_F(TextLoopTest, NestedLoopsKeepTheHoldUntilTheOutermostEnds)
{
    auto other = Window::create<docWindow>();
    {
        TextLoop outer(&w->textHost());
        EXPECT_TRUE(TextLoop::running(&w->textHost()));
        EXPECT_FALSE(TextLoop::running(&other->textHost()));
        EXPECT_TRUE(TextLoop::running());
        {
            // Work that does not know its document holds them all.
            TextLoop inner(nullptr);
            EXPECT_TRUE(TextLoop::running(&other->textHost()));
            // Escape stops the whole operation, not just its inner step.
            postKey(area, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
            EXPECT_TRUE(yieldAfterAPause(inner));
            // The outer loop has not yielded itself; it learns of the stop through the inner one.
            EXPECT_TRUE(outer.stopped());
        }
        // With the inner loop gone the hold shrinks back to the one document the outer loop named.
        EXPECT_FALSE(TextLoop::running(&other->textHost()));
        EXPECT_TRUE(TextLoop::running(&w->textHost()));
        EXPECT_TRUE(busyPointerShown());
    }
    EXPECT_FALSE(TextLoop::running());
    EXPECT_FALSE(busyPointerShown());
}
