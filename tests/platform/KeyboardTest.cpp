/*
 * Checks how cancel keys and modifier keys are reported, using events sent straight to a plain
 * widget. A modifier query has up to three sources: a value set by the test, the input event being
 * handled, and the keyboard's present state. The plain queries take the event's modifiers while an
 * input event is handled, the Async ones go to the keyboard, and a value set by the test wins over
 * both. These settings are static, so the tests clear their modifiers when they end.
 */
#include "platform/Keyboard.h"

#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The held keys as the queries report them, the Async ones when asked.
Qt::KeyboardModifiers reported(bool async = false)
{
    // Collects the four answers into one set of flags so that a single comparison covers them all.
    // Command is read from Ctrl, Option from Alt and Control from the Meta key.
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ControlModifier, async ? Keyboard::AsyncCommandKey() : Keyboard::CommandKey());
    held.setFlag(Qt::AltModifier, async ? Keyboard::AsyncOptionKey() : Keyboard::OptionKey());
    held.setFlag(Qt::ShiftModifier, async ? Keyboard::AsyncShiftKey() : Keyboard::ShiftKey());
    held.setFlag(Qt::MetaModifier, async ? Keyboard::AsyncControlKey() : Keyboard::ControlKey());
    return held;
}

// Asks the modifier queries from inside the input events a widget gets, and
// from inside a plain event sent while one of them is handled.
class ModifierProbe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            // The filter runs while the event is being delivered, which is the moment when the
            // plain queries should answer from it.
            inEvent = reported();
            asyncInEvent = reported(true);
            // A plain event sent from here is handled before the outer one is finished. It carries
            // no modifiers, so the queries made in customEvent have to turn to the keyboard and
            // not to the key press around them.
            QEvent plain(QEvent::User);
            QCoreApplication::sendEvent(this, &plain);
        }
        // The base class returns false, so the event still goes on to the widget.
        return QObject::eventFilter(watched, event);
    }
    void customEvent(QEvent *) override { inNestedEvent = reported(); }

    Qt::KeyboardModifiers inEvent;
    Qt::KeyboardModifiers asyncInEvent;
    Qt::KeyboardModifiers inNestedEvent;
};

TEST(Keyboard, CancelKeysAreNoticedOnceEach)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool cancels;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_Period, Qt::ControlModifier, true},
        {Qt::Key_Period, Qt::NoModifier, false},
        {Qt::Key_C, Qt::ControlModifier, false},
    };
    // Reading the flag also clears it, so this call throws away a cancel left over from an earlier
    // test.
    Keyboard::UserCancelled();
    QWidget target;
    for (const Case &c : cases) {
        // The target is a bare widget with no key handling of its own, so the key has to be
        // noticed on its way through the application.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&target, &press);
        // Escape and Ctrl+period cancel; the period alone and Ctrl+C do not. The first read takes
        // the cancel, and the second must find none, or one key press would stop two operations.
        EXPECT_EQ(Keyboard::UserCancelled(), c.cancels) << "key " << c.key;
        EXPECT_FALSE(Keyboard::UserCancelled()) << "a cancel is reported once";
    }
}

TEST(Keyboard, ModifiersUnderTheirDesktopNames)
{
    struct Case
    {
        Qt::KeyboardModifiers held;
        bool command, option, shift, control;
    };
    // The second case holds two keys at once and must raise both answers, and nothing beyond them.
    const Case cases[] = {
        {Qt::ControlModifier, true, false, false, false},
        {Qt::AltModifier | Qt::ShiftModifier, false, true, true, false},
        {Qt::MetaModifier, false, false, false, true},
    };
    for (const Case &c : cases) {
        Keyboard::setTestModifiers(c.held);
        EXPECT_EQ(Keyboard::CommandKey(), c.command);
        EXPECT_EQ(Keyboard::OptionKey(), c.option);
        EXPECT_EQ(Keyboard::AsyncOptionKey(), c.option);
        EXPECT_EQ(Keyboard::ShiftKey(), c.shift);
        EXPECT_EQ(Keyboard::ControlKey(), c.control);
    }
    Keyboard::clearTestModifiers();
}

TEST(Keyboard, OptionGesturesTakeAltOrCtrlShift)
{
    struct Case
    {
        Qt::KeyboardModifiers held;
        bool option;
    };
    // Alt is enough whatever else is held. Without it both Ctrl and Shift are needed, so either
    // one alone fails, and Meta+Shift fails because Meta does not stand in for Ctrl.
    const Case cases[] = {
        {Qt::AltModifier, true},
        {Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, true},
        {Qt::ControlModifier, false},
        {Qt::ShiftModifier, false},
        {Qt::MetaModifier | Qt::ShiftModifier, false},
        {Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        Keyboard::setTestModifiers(c.held);
        EXPECT_EQ(Keyboard::OptionGesture(), c.option) << int(c.held);
        EXPECT_EQ(Keyboard::AsyncOptionGesture(), c.option) << int(c.held);
    }
    Keyboard::clearTestModifiers();
}

TEST(Keyboard, ModifiersAreTheEventsInsideAnInputEventAndTheKeyboardsOutside)
{
    struct Case
    {
        const char *what;
        std::optional<Qt::KeyboardModifiers> test; // the test seam, when set
        Qt::KeyboardModifiers keyboard;            // what the keyboard holds now
        bool mouse;                                // a click, else a key press
        Qt::KeyboardModifiers withEvent;
        Qt::KeyboardModifiers inEvent;
        Qt::KeyboardModifiers outside;
    };
    // The keyboard and the event disagree on purpose, so the source of each answer can be told. In
    // the click case the event says Alt and the keyboard nothing: Alt is due inside the event,
    // nothing for the Async queries, the nested event and afterwards.
    const Case cases[] = {
        {"key press", std::nullopt, Qt::ShiftModifier, false, Qt::ControlModifier, Qt::ControlModifier,
         Qt::ShiftModifier},
        {"click", std::nullopt, Qt::NoModifier, true, Qt::AltModifier, Qt::AltModifier, Qt::NoModifier},
        {"test seam", Qt::MetaModifier, Qt::ShiftModifier, false, Qt::ControlModifier, Qt::MetaModifier,
         Qt::MetaModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The value set by an earlier case would win over everything, so it goes before the
        // keyboard state is set, and a new one is put in only where the case has one.
        Keyboard::clearTestModifiers();
        Keyboard::setTestKeyboardState(c.keyboard);
        if (c.test)
            Keyboard::setTestModifiers(*c.test);
        // What a query must answer when no input event is in play: the value set by the test if
        // there is one, else the keyboard.
        const Qt::KeyboardModifiers now = c.test ? *c.test : c.keyboard;
        QWidget target;
        ModifierProbe probe;
        target.installEventFilter(&probe);
        if (c.mouse) {
            QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                              Qt::LeftButton, c.withEvent);
            QApplication::sendEvent(&target, &click);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_S, c.withEvent);
            QApplication::sendEvent(&target, &press);
        }
        EXPECT_EQ(probe.inEvent, c.inEvent);
        EXPECT_EQ(probe.asyncInEvent, now) << "the Async queries always ask the keyboard";
        EXPECT_EQ(probe.inNestedEvent, now) << "a plain event inside an input event asks the keyboard";
        // sendEvent has returned, so the event's modifiers must no longer be reported. For the key
        // press that means Shift from the keyboard and not Ctrl from the event.
        EXPECT_EQ(reported(), c.outside);
        EXPECT_EQ(reported(true), now);
    }
    Keyboard::clearTestModifiers();
}

} // namespace
