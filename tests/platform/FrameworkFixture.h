#pragma once

// Shared by the window, menu and application tests: an application object
// whose events the test can watch, in a fresh state for every test.

#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/ModalAnswers.h"
#include "platform/RuntimeException.h"
#include "platform/Window.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

class TestApp : public Application
{
public:
    void onEnableMenuItems() override
    {
        if (enableRule)
            enableRule();
    }
    bool onUnhandledException(const RuntimeException &error) override
    {
        errors << error.ClassName() + ": " + error.Message();
        return carryOnAfterErrors;
    }
    void onClose() override { trace << "app closed"; }

    std::function<void()> enableRule;
    QStringList errors;
    QStringList trace;
    bool carryOnAfterErrors = true;
};

// A window whose events land in a trace.
class TracingWindow : public Window
{
public:
    explicit TracingWindow(const QString &name, Kind kind = Kind::Document) : Window(kind), name(name)
    {
        setTitle(name);
    }
    void onOpen() override { trace << "open"; }
    void onClose() override { trace << "close"; }
    bool onCancelClose(bool appQuitting) override
    {
        trace << (appQuitting ? "cancelClose(quitting)" : "cancelClose");
        return refuseClose;
    }
    bool onKeyDown(const QString &key) override
    {
        keys << key;
        return swallowKeys;
    }
    bool onMouseDown(int x, int y) override
    {
        trace << QStringLiteral("mouseDown %1,%2").arg(x).arg(y);
        return true;
    }
    void onResized() override { ++resized; }
    void onEnableMenuItems() override
    {
        if (enableRule)
            enableRule();
    }

    QString name;
    QStringList trace;
    QStringList keys;
    bool refuseClose = false;
    bool swallowKeys = false;
    int resized = 0;
    std::function<void()> enableRule;
};

// Lets events run until the condition holds or a generous deadline passes;
// the tests then assert on the condition, never on the time taken.
inline bool waitUntil(const std::function<bool()> &condition, int deadlineMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Ends the objects that closed windows and menu items left to the event loop.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FrameworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModalAnswers::clear();
        ModalAnswers::setTestMode(true);
        Keyboard::clearTestModifiers();
    }
    void TearDown() override
    {
        EXPECT_EQ(ModalAnswers::pending(), 0) << "answers queued for modals that never came";
        ModalAnswers::clear();
        flushDeletes();
    }
};
