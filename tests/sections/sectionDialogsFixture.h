#pragma once

#include "app/App.h"
#include "app/Menu.h"
#include "core/GlobalsModule.h"
#include "platform/Keyboard.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

// The application with its menu bar, which the dialogs' menu enabling reads,
// and the hand-over globals cleared.
class SectionDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModalAnswers::clear();
        app = std::make_unique<QuovelleApp>();
        Menu();
        gSectionName.clear();
        gSectionRange.clear();
        gDialogReturn = false;
        gMoveSectionList.clear();
        gTheResult.clear();
    }

    void TearDown() override
    {
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        app.reset();
        resetGlobalsModule();
        Keyboard::clearTestModifiers();
        ModalAnswers::clear();
    }

    // A key as the desktop delivers it to the window.
    static void press(Window &window, int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(window.widget(), &event);
    }

    static QString tabbed(const QStringList &names) { return names.join(QChar(9)); }

    std::unique_ptr<QuovelleApp> app;
};
