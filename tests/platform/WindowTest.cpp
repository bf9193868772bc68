/*
 * Drives windows through a Qt application and checks what they report: front-to-back order, the
 * path from a close request to the window's end, modal running, key and mouse input, and where
 * windows and dialogs land on the screen. The windows under test write their events into a `trace`
 * list, so a missing, extra or misplaced event shows up in a comparison. Framework modals take
 * their answers from a queue, so an answer is pushed before the call that waits for it. Activation
 * and the application window's coming and going arrive through the event loop, so the tests wait
 * for those.
 */
#include "FrameworkFixture.h"

#include "platform/ApplicationWindow.h"
#include "platform/MessageDialog.h"
#include "platform/MsgBox.h"
#include "platform/PageSetupDialog.h"
#include "platform/PrinterDialog.h"
#include "platform/PushButton.h"
#include "platform/Timer.h"

#include <cstdlib>
#include <functional>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QScopeGuard>
#include <QStyle>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

using WindowTest = FrameworkTest;

// Titles are compared in place of pointers, so a failed order check prints names that can be read.
QStringList namesFrontToBack()
{
    QStringList names;
    for (Window *w : Window::frontToBack())
        names << w->Title();
    return names;
}

// Showing puts a window in front, so showing a, b, c in turn gives c, b, a. Activating a then
// moves only a: c and b keep their order behind it.
TEST_F(WindowTest, OrderFollowsActivationFrontToBack)
{
    TestApp app;
    TracingWindow a("a"), b("b"), c("c");
    a.Show();
    b.Show();
    c.Show();
    EXPECT_EQ(namesFrontToBack(), (QStringList{"c", "b", "a"}));

    // The window system confirms activation later, through the event loop. Without the wait the
    // order could be read before the change arrives.
    a.widget()->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == a.widget(); }));
    EXPECT_EQ(namesFrontToBack(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(Application::Window(0), &a);
    // With three windows the valid indexes are 0 to 2, so 3 is the first one past the end and must
    // give null.
    EXPECT_EQ(Application::Window(3), nullptr);

    // Hidden windows keep their place; closed ones leave the list, and the
    // application's own window is never in it.
    c.Hide();
    // Of a, c, b only b goes: the hidden c still counts, which makes the count below 2 and not 1.
    b.Close();
    app.applicationWindow()->Show();
    EXPECT_EQ(namesFrontToBack(), (QStringList{"a", "c"}));
    EXPECT_EQ(Window::frontWindow(), &a);
    EXPECT_EQ(Application::WindowCount(), 2);
}

// A close has two steps in the trace: the question, "cancelClose", and the end, "close". A refusal
// stops after the first and must leave the window visible, listed and with its timer running.
TEST_F(WindowTest, CloseAsksThenEndsTheWindowAndItsTimers)
{
    // `byTheUser` picks the route: Qt's own `close()` on the widget, or the framework's `Close()`,
    // which also returns whether the window closed. Both routes must leave the same trace.
    struct Case
    {
        bool refuse;
        bool byTheUser;
        QStringList expected;
    };
    const Case cases[] = {
        {true, false, {"open", "cancelClose"}},
        {false, false, {"open", "cancelClose", "close"}},
        {true, true, {"open", "cancelClose"}},
        {false, true, {"open", "cancelClose", "close"}},
    };
    for (const Case &c : cases) {
        TracingWindow window("w");
        // The timer's mode is read again after the close, so ending the window may switch the
        // timer off but must not destroy it yet.
        auto *timer = new Timer(&window);
        timer->setMode(Timer::ModeMultiple);
        window.refuseClose = c.refuse;
        window.Show();
        if (c.byTheUser)
            window.widget()->close();
        else
            EXPECT_EQ(window.Close(), !c.refuse);

        EXPECT_EQ(window.trace, c.expected);
        EXPECT_EQ(window.Visible(), c.refuse);
        EXPECT_EQ(window.isClosed(), !c.refuse);
        EXPECT_EQ(Window::frontToBack().contains(&window), c.refuse);
        EXPECT_EQ(timer->Mode(), c.refuse ? Timer::ModeMultiple : Timer::ModeOff);
        // A second close does nothing more.
        window.refuseClose = false;
        // In the refusing rows this first call is the one that really closes, as the refusal has
        // just been lifted, and the second is the repeat. In the other rows both are repeats.
        // Either way "close" stands in the trace exactly once.
        window.Close();
        window.Close();
        EXPECT_EQ(window.trace.count("close"), 1);
    }
}

// A window made by `create` lives on the heap and nobody here deletes it: closing it must do so.
// The deletion is deferred, which is why the pending deletes are flushed before the check.
TEST_F(WindowTest, CreatedWindowIsOpenedAtOnceAndEndsWhenClosed)
{
    TestApp app;
    TracingWindow *made = Window::create<TracingWindow>("made");
    EXPECT_EQ(made->trace, QStringList{"open"});
    made->Show();
    EXPECT_EQ(made->trace, QStringList{"open"}) << "Open runs once";

    // A QPointer turns null when its object is destroyed, so it can still be asked after `made`
    // has become a dangling pointer.
    const QPointer<TracingWindow> watch(made);
    made->Close();
    flushDeletes();
    EXPECT_TRUE(watch.isNull());
}

// `ShowModal` does not return until the window is hidden or closed, so the modal state can only be
// seen from inside the answer. The answer copies it into locals that are checked afterwards.
TEST_F(WindowTest, ShowModalRunsTheAnswerWhileModalAndReturnsAfterIt)
{
    TracingWindow dialog("Options", Window::Kind::MovableModal);
    bool wasModal = false;
    bool wasVisible = false;
    // The answer must be queued before `ShowModal`, which finds it there and runs it with the
    // window already visible and modal.
    ModalAnswers::push([&](Window &w) {
        wasModal = w.isModal();
        wasVisible = w.Visible();
        w.Hide();
    });
    dialog.ShowModal();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(dialog.Visible());

    // Closing ends the modal as well, and a document window can be modal too.
    TracingWindow document("About");
    ModalAnswers::push([](Window &w) { w.Close(); });
    document.ShowModal();
    EXPECT_TRUE(document.isClosed());
    // The modality was set for the run only. Left on the widget, it would make a later plain
    // `Show` block the other windows.
    EXPECT_EQ(document.widget()->windowModality(), Qt::NonModal);
}

// The close box of a dialog that asks is its Cancel button; a window that
// asks nothing, or has no Cancel, just closes.
TEST_F(WindowTest, TheCloseBoxOfAModalDialogPushesItsCancel)
{
    enum Cancel { NoCancel, CancelEnabled, CancelDisabled };
    // `pushesCancel` and `closes` are separate because a disabled Cancel gives neither: the close
    // box is then ignored and the dialog stays open. With no Cancel at all the close goes through
    // without a push.
    struct Case
    {
        const char *what;
        Window::Kind kind;
        bool modal;
        Cancel cancel;
        bool pushesCancel;
        bool closes;
    };
    const Case cases[] = {
        {"a modal dialog", Window::Kind::MovableModal, true, CancelEnabled, true, true},
        {"a sheet", Window::Kind::Sheet, true, CancelEnabled, true, true},
        {"a Cancel that cannot be pushed", Window::Kind::MovableModal, true, CancelDisabled, false, false},
        {"a dialog without Cancel", Window::Kind::MovableModal, true, NoCancel, false, true},
        {"a dialog shown as a window", Window::Kind::MovableModal, false, CancelEnabled, false, true},
        {"a document", Window::Kind::Document, true, CancelEnabled, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TracingWindow dialog("Ask", c.kind);
        // The buttons are declared after the dialog, so they are destroyed before the content
        // widget they were made on.
        PushButton ok(dialog.contentWidget());
        ok.setCaption("OK");
        ok.onAction = [&] {
            dialog.trace << "OK";
            dialog.Close();
        };
        std::unique_ptr<PushButton> cancel;
        if (c.cancel != NoCancel) {
            cancel = std::make_unique<PushButton>(dialog.contentWidget());
            cancel->setCaption("Cancel");
            cancel->setCancel(true);
            cancel->setEnabled(c.cancel == CancelEnabled);
            cancel->onAction = [&] {
                dialog.trace << "Cancel";
                dialog.Close();
            };
        }
        // Sending the close event straight to the widget takes the path of a click on the close
        // box, and it has been handled by the time `sendEvent` returns.
        const auto closeBox = [](Window &w) {
            QCloseEvent event;
            QApplication::sendEvent(w.widget(), &event);
        };
        if (c.modal) {
            ModalAnswers::push([&](Window &w) {
                closeBox(w);
                // A row whose close box is refused would leave the window open, and an answer that
                // does so makes `ShowModal` throw. Hiding ends the modal run without adding a
                // close to the trace.
                if (!w.isClosed())
                    w.Hide();
            });
            dialog.ShowModal();
        } else {
            dialog.Show();
            closeBox(dialog);
        }
        // Cancel's action itself calls `Close`, so a pushed Cancel comes before the close steps:
        // "open", "Cancel", "cancelClose", "close". With a disabled Cancel the list stays at
        // "open".
        QStringList expected{"open"};
        if (c.pushesCancel)
            expected << "Cancel";
        if (c.closes)
            expected << "cancelClose"
                     << "close";
        EXPECT_EQ(dialog.trace, expected);
        EXPECT_EQ(dialog.isClosed(), c.closes);
        // The row with the disabled Cancel ends with its window merely hidden, so the window is
        // ended here for good, without another question.
        dialog.closeWithoutAsking();
    }
}

// A modal that nobody ends would hang the whole test run. Both ways of getting there must throw
// instead: no answer in the queue, and an answer that returns with the window still up. The dialog
// is hidden after each, so the same one can be shown again.
TEST_F(WindowTest, ShowModalWithoutAnAnswerFailsInsteadOfWaiting)
{
    TracingWindow dialog("Nobody answers", Window::Kind::Sheet);
    EXPECT_THROW(dialog.ShowModal(), UnansweredModal);
    EXPECT_FALSE(dialog.Visible());

    ModalAnswers::push([](Window &) {});
    EXPECT_THROW(dialog.ShowModal(), UnansweredModal) << "an answer that leaves the window open";
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(WindowTest, KeysReachKeyDownAsCharacters)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString expected;
    };
    // Return and the keypad's Enter both carry "\r" as text but must arrive as 13 and 3, so the
    // key decides and not the text alone. Control-K carries character 11, which is also what Page
    // Up must give, so it has to arrive as the plain letter "k" to be told apart.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", QString(QChar(27))},
        {Qt::Key_Return, Qt::NoModifier, "\r", QString(QChar(13))},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", QString(QChar(3))},
        {Qt::Key_Tab, Qt::NoModifier, "\t", QString(QChar(9))},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", QString(QChar(8))},
        {Qt::Key_Delete, Qt::NoModifier, "", QString(QChar(127))},
        {Qt::Key_Left, Qt::NoModifier, "", QString(QChar(28))},
        {Qt::Key_Right, Qt::NoModifier, "", QString(QChar(29))},
        {Qt::Key_Up, Qt::NoModifier, "", QString(QChar(30))},
        {Qt::Key_Down, Qt::NoModifier, "", QString(QChar(31))},
        {Qt::Key_PageUp, Qt::NoModifier, "", QString(QChar(11))},
        {Qt::Key_F1, Qt::NoModifier, "", QString(QChar(5))},
        {Qt::Key_A, Qt::ShiftModifier, "A", "A"},
        {Qt::Key_K, Qt::ControlModifier, "\x0b", "k"},
    };
    TracingWindow window("keys");
    window.Show();
    // The keys go to one window and are compared as one list, so a key that gives no character, or
    // two, shows as well as a wrong one.
    for (const Case &c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(window.widget(), &press);
    }
    QStringList expected;
    for (const Case &c : cases)
        expected << c.expected;
    EXPECT_EQ(window.keys, expected);

    // Shift pressed by itself carries no text, and the list must not grow by an empty entry.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(window.widget(), &shift);
    EXPECT_EQ(window.keys.size(), expected.size()) << "a lone modifier types nothing";
}

// Qt's own QDialog takes Escape as a rejection and hides itself. Here the dialog must stay, and
// the key must reach the window as character 27 so that its code can decide.
TEST_F(WindowTest, EscapeDoesNotDismissADialogBehindItsButtons)
{
    TracingWindow dialog("progress", Window::Kind::MovableModal);
    dialog.Show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.widget(), &escape);
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.keys, QStringList{QString(QChar(27))});
}

TEST_F(WindowTest, MouseDownIsInContentCoordinates)
{
    TracingWindow window("mouse");
    window.Show();
    QWidget *content = window.contentWidget();
    // If content and window were the same widget, their coordinates would be equal and the check
    // below could not tell one from the other.
    ASSERT_NE(content, window.widget()) << "a document window's content sits below its menu bar";
    const QPointF at(10, 20);
    // The event holds the point twice, local to the content and on the screen, and the two must
    // agree. The trace has to show 10,20 with no menu bar height added.
    QMouseEvent press(QEvent::MouseButtonPress, at, content->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(content, &press);
    EXPECT_EQ(window.trace.last(), "mouseDown 10,20");
}

// Qt reads "[*]" in a window title as the place for its modified mark and "[*][*]" as a literal
// "[*]". The widget's title therefore doubles the one the caller wrote and adds a single one at
// the end, while `Title` gives back the caller's text unchanged.
TEST_F(WindowTest, GeometryTitleAndModifiedMark)
{
    TracingWindow window("Chapter [*] One");
    window.setMinWidth(200);
    // 150 lies below the minimum of 200, so the width ends at 200 and the request is raised, not
    // dropped.
    window.setWidth(150);
    EXPECT_EQ(window.Width(), 200) << "the minimum holds";
    // Setting the width may already have counted as a resize, so only growth from here on says
    // something about the height.
    const int before = window.resized;
    window.setHeight(333);
    EXPECT_EQ(window.Height(), 333);
    EXPECT_GT(window.resized, before) << "Resized runs for a hidden window too";

    window.setModified(true);
    EXPECT_EQ(window.Title(), "Chapter [*] One");
    EXPECT_EQ(window.widget()->windowTitle(), "Chapter [*][*] One[*]");
    EXPECT_TRUE(window.Modified());
}

// The application window is visible while no document window is, and hides when one shows. Only
// documents count: the palette stays up throughout and does not keep the application window away
// once the document closes.
TEST_F(WindowTest, ApplicationWindowStandsInWhileNoDocumentIsShown)
{
    TestApp app;
    ApplicationWindow *standIn = app.applicationWindow();
    ASSERT_TRUE(waitUntil([&] { return standIn->Visible(); }));
    EXPECT_EQ(standIn->mainWindow()->menuBar(), standIn->widget()->findChild<QMenuBar *>());

    TracingWindow palette("palette", Window::Kind::FloatingPalette);
    palette.Show();
    TracingWindow document("document");
    document.Show();
    ASSERT_TRUE(waitUntil([&] { return !standIn->Visible(); }));
    EXPECT_TRUE(palette.Visible());

    document.Close();
    ASSERT_TRUE(waitUntil([&] { return standIn->Visible(); })) << "a palette is no document window";
    // Closing the last document must not end the application, since its own window takes over.
    EXPECT_FALSE(app.quitRequested());
}

// Whether a dialog lies as every dialog should over its owner: centred
// across it, the dialog's frame starting below the owner's title bar, and
// wholly on the screen, which a tall dialog over a low window puts first.
void expectOverBelowTitleBar(const QWidget &dialog, const QWidget &owner)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = dialog.frameGeometry();
    const QRect below = owner.geometry();
    // QRect's `bottom()` is the last row inside, one less than top plus height, hence the + 1. On
    // a screen with rows 0 to 599, a frame 124 high under a title bar ending at 60 needs 60 + 124
    // = 184, at most 600, so it fits and its top must lie in 60 to 69.
    if (below.top() + frame.height() <= area.bottom() + 1) {
        EXPECT_GE(frame.top(), below.top()) << "on the owner's title bar";
        EXPECT_LT(frame.top(), below.top() + 10) << "just below it";
    } else {
        EXPECT_EQ(frame.bottom(), area.bottom()) << "as low as the screen lets it";
    }
    EXPECT_GE(frame.top(), area.top());
    EXPECT_LE(frame.bottom(), area.bottom());
    EXPECT_GE(frame.left(), area.left());
    EXPECT_LE(frame.right(), area.right());
    // Centring can only be asked for where the screen's edge does not interfere: a dialog wider
    // than its owner, or an owner reaching past the right edge, may have been shifted. One pixel
    // is allowed for the rounding of odd widths.
    if (frame.width() <= below.width() && owner.frameGeometry().right() <= area.right()) {
        EXPECT_LE(std::abs(dialog.geometry().center().x() - below.center().x()), 1);
    }
}

TEST_F(WindowTest, ADialogOpensOverItsWindowBelowItsTitleBarKeptOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TracingWindow front("front"), other("other");
    front.Show();
    other.Show();
    // Showing `front` a second time brings it before `other`, so that a plain `ShowModal` takes it
    // as the owner.
    front.Show();
    front.widget()->setGeometry(area.left() + 40, area.top() + 60, 400, 300);
    // Half off the screen's right edge.
    other.widget()->setGeometry(area.right() - 100, area.top() + 80, 400, 300);
    struct Case
    {
        const char *what;
        Window *parent; // null: ShowModal
        bool atRightEdge;
    };
    const Case cases[] = {
        {"the front window", nullptr, false},
        {"a named window", &other, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TracingWindow dialog("dialog", Window::Kind::MovableModal);
        dialog.widget()->setGeometry(0, 0, 300, 100);
        QRect place;
        QRect frame;
        QWindow *owner = nullptr;
        Window *parent = c.parent ? c.parent : &front;
        // The place and the owner are read inside the answer, because the owner is taken away
        // again when the modal run ends.
        ModalAnswers::push([&](Window &shown) {
            place = shown.widget()->geometry();
            frame = shown.widget()->frameGeometry();
            owner = shown.widget()->windowHandle()->transientParent();
            expectOverBelowTitleBar(*shown.widget(), *parent->widget());
            shown.Hide();
        });
        if (c.parent)
            dialog.ShowModalWithin(c.parent);
        else
            dialog.ShowModal();
        EXPECT_EQ(place.size(), QSize(300, 100));
        if (c.atRightEdge) {
            // Centred over `other`, the 300 wide dialog would start at the right edge - 100 + 50
            // and end 249 pixels past that edge. It must be pushed back until its frame just
            // touches it.
            EXPECT_EQ(frame.right(), area.right());
        }
        EXPECT_EQ(owner, parent->widget()->windowHandle());
        EXPECT_EQ(dialog.widget()->windowHandle()->transientParent(), nullptr)
            << "given back after the modal";
        EXPECT_FALSE(dialog.widget()->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

TEST_F(WindowTest, MessagesAndTheDesktopsDialogsOpenOverTheFrontWindowBelowItsTitleBar)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TracingWindow front("front");
    // The second owner starts 150 pixels above the last row of the screen, so a dialog frame of up
    // to 151 pixels fits below its title bar. A taller one takes the other branch of the check and
    // must sit on the bottom edge.
    front.Show();
    // Off the screen's centre, and near its bottom, where a tall dialog
    // must move up to stay on it.
    const QList<QRect> owners{QRect(area.left() + 30, area.top() + 40, 520, 400),
                              QRect(area.left() + 10, area.bottom() - 150, 600, 140)};
    struct Case
    {
        const char *what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"message box", [] { MsgBox(QStringLiteral("38 occurrences replaced.")); }},
        {"message dialog",
         [] {
             MessageDialog dialog;
             dialog.setMessage(QStringLiteral("Sorry, the text wasn't found in the document."));
             dialog.ShowModal();
         }},
        {"page setup",
         [] {
             QPageLayout layout;
             PageSetupDialog::run(layout);
         }},
        {"print",
         [] {
             QPrinter printer;
             PrinterDialog::run(printer, 1, 3);
         }},
    };
    // Test mode is switched off so that real dialogs open and can be measured. The guard switches
    // it on again however the test ends, as later tests rely on queued answers.
    ModalAnswers::setTestMode(false);
    const auto restore = qScopeGuard([] { ModalAnswers::setTestMode(true); });
    for (const QRect &ownerPlace : owners) {
        front.widget()->setGeometry(ownerPlace);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            bool shown = false;
            QTimer poll;
            // `open` blocks in the dialog's own event loop, so the look at the dialog has to come
            // from a timer that runs inside that loop. Ticks before the dialog is visible do
            // nothing, and the first one after it checks the place and rejects the dialog, which
            // lets `open` return.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!open || !open->isVisible())
                    return;
                shown = true;
                expectOverBelowTitleBar(*open, *front.widget());
                open->reject();
            });
            poll.start(20);
            c.open();
            poll.stop();
            // Without this a dialog that never came up would pass, as none of the checks in the
            // timer would have run.
            EXPECT_TRUE(shown);
        }
    }
}

TEST_F(WindowTest, ApplicationWindowOpensAtTheTopLeftAndComesBackWhereItWasLeft)
{
    TestApp app;
    ApplicationWindow *standIn = app.applicationWindow();
    ASSERT_TRUE(waitUntil([&] { return standIn->Visible(); }));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(standIn->widget()->testAttribute(Qt::WA_Moved)) << "placed, not left to chance";
    EXPECT_EQ(standIn->widget()->frameGeometry().topLeft(), area.topLeft());

    const QPoint left = area.topLeft() + QPoint(200, 150);
    // For a top-level widget `move` places the frame and not the inside, so the check at the end
    // compares the frame's corner.
    standIn->widget()->move(left);
    TracingWindow document("document");
    document.Show();
    ASSERT_TRUE(waitUntil([&] { return !standIn->Visible(); }));
    document.Close();
    ASSERT_TRUE(waitUntil([&] { return standIn->Visible(); }));
    EXPECT_EQ(standIn->widget()->frameGeometry().topLeft(), left);
}

} // namespace

namespace {

// Null means either that the palette has no native window yet or that it has no owner.
QWindow *ownerOf(const Window &palette)
{
    const QWindow *handle = palette.widget()->windowHandle();
    return handle ? handle->transientParent() : nullptr;
}

// The desktop keeps a tool window over the window it belongs to, and only
// over that one: a palette belongs to whichever document is in front, from
// the moment either shows, however they came up.
TEST_F(WindowTest, PalettesBelongToTheDocumentInFront)
{
    TestApp app;
    struct Case
    {
        const char *what;
        bool paletteFirst;
    };
    for (const Case c : {Case{"palette shown before the documents, as at start-up", true},
                         Case{"palette shown over an open document", false}}) {
        SCOPED_TRACE(c.what);
        TracingWindow palette("palette", Window::Kind::FloatingPalette);
        TracingWindow first("first"), second("second");
        if (c.paletteFirst)
            palette.Show();
        first.Show();
        if (!c.paletteFirst)
            palette.Show();
        // The document's own handle could be null too, and two nulls would compare equal, so the
        // owner is first shown to exist.
        ASSERT_NE(ownerOf(palette), nullptr);
        EXPECT_EQ(ownerOf(palette), first.widget()->windowHandle());

        second.Show();
        EXPECT_EQ(ownerOf(palette), second.widget()->windowHandle());
        first.widget()->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == first.widget(); }));
        EXPECT_EQ(ownerOf(palette), first.widget()->windowHandle()) << "follows a click into a document";
        EXPECT_TRUE(palette.Visible());

        first.Close();
        EXPECT_EQ(ownerOf(palette), second.widget()->windowHandle()) << "goes on to the next document";
        second.Close();
        // With no document left the palette must let go of the closed window instead of pointing
        // at it.
        EXPECT_EQ(ownerOf(palette), nullptr);
    }
}

} // namespace

namespace {

// A window placed with its inside at the top of the screen, one taller than
// the screen and a palette remembered past the bottom right all open with
// their whole frame, title bar included, on the working area.
TEST_F(WindowTest, EveryWindowOpensWithItsFrameInsideTheWorkingArea)
{
    // The margins are left, top, right, bottom: 3 + 3 across and 24 + 4 down. That is where the 6
    // and the 28 taken off the oversized window below come from.
    const QMargins frame(3, 24, 3, 4);
    Window::setTestFrameMargins(frame);
    // The margins are shared by every window, so they are cleared on leaving, or later tests would
    // place their windows by them.
    const auto restore = qScopeGuard([] { Window::setTestFrameMargins(std::nullopt); });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *what;
        Window::Kind kind;
        QRect placed;   // relative to the area's top left
        QSize expected; // what is left of the size; empty: as placed
    };
    // With the frame added, the third row ends at width - 204 + 200 + 3, one pixel inside the
    // right edge, but at height - 285 + 300 + 4, which is 19 below the bottom, so it has to move
    // up. Only the second row cannot be cured by moving and must shrink.
    const Case cases[] = {
        {"inside at the top left", Window::Kind::Document, {0, 0, 300, 200}, {}},
        {"taller and wider than the screen",
         Window::Kind::Document,
         {10, 40, area.width() + 50, area.height() + 50},
         {area.width() - 6, area.height() - 28}},
        {"palette past the bottom right",
         Window::Kind::FloatingPalette,
         {area.width() - 204, area.height() - 285, 200, 300},
         {}},
        {"palette above and left of the screen", Window::Kind::FloatingPalette, {-80, -30, 200, 100}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TracingWindow window("window", c.kind);
        window.widget()->setGeometry(c.placed.translated(area.topLeft()));
        window.Show();
        const QRect outside = window.widget()->geometry().marginsAdded(frame);
        EXPECT_TRUE(area.contains(outside))
            << outside.x() << "," << outside.y() << " " << outside.width() << "x" << outside.height();
        // A default QSize counts as empty, so rows that give none must keep the size they were
        // placed with: moving comes before shrinking.
        EXPECT_EQ(window.widget()->size(), c.expected.isEmpty() ? c.placed.size() : c.expected);
    }
}

} // namespace

namespace {

// A progress window is a dialog shown while its work goes on, not modally;
// it opens over the window whose command started the work, as a dialog does.
TEST_F(WindowTest, ADialogShownWithoutWaitingOpensOverTheFrontWindow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TracingWindow document("document");
    document.Show();
    document.widget()->setGeometry(area.left() + 30, area.top() + 50, 420, 320);
    TracingWindow progress("progress", Window::Kind::MovableModal);
    // Only the size is set. A position would count as the dialog's own place and keep it from
    // opening over the document.
    progress.widget()->resize(300, 120);
    progress.Show();
    expectOverBelowTitleBar(*progress.widget(), *document.widget());
    progress.Hide();

    // Shown again for another window's work, it opens over that one.
    TracingWindow other("other");
    other.Show();
    other.widget()->setGeometry(area.left() + 200, area.top() + 120, 420, 320);
    progress.Show();
    expectOverBelowTitleBar(*progress.widget(), *other.widget());
    progress.Hide();

    // A place of its own it keeps.
    progress.setLeft(area.left() + 5);
    progress.Show();
    EXPECT_EQ(progress.Left(), area.left() + 5);
    progress.Hide();
}

} // namespace
