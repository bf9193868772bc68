#include "platform/Keyboard.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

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
    Keyboard::UserCancelled();
    QWidget target;
    for (const Case &c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&target, &press);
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

} // namespace
