#pragma once

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "docwindow/docWindow.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "support/tempHome.h"
#include "text/canvasIconClass.h"
#include "text/myEditClass.h"

#include <gtest/gtest.h>
#include <memory>
#include <QPointer>

// A document window as the creators make it: the application object with
// its menu bar, the settings at their defaults, a window whose controls and
// Open event have run. Each case has a home of its own.
class DocWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        app = makeApp();
        Menu();
        app->addMenuHandlers();
        assignPreferenceDefaults();
        w = Window::create<docWindow>();
    }

    void TearDown() override
    {
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        app.reset();
        resetPaletteHooks();
        resetGlobalsModule();
        Keyboard::clearTestModifiers();
        Application::setTestTicks(std::nullopt);
        ModalAnswers::clear();
        home.reset();
    }

    // The application object; a case may watch its services.
    virtual std::unique_ptr<QuovelleApp> makeApp() { return std::make_unique<QuovelleApp>(); }

    // A section named name holding text, appended with its row.
    int addSection(const QString &name, const QString &text = {})
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->text = text;
        section->sText = std::make_shared<StyledText>();
        section->sText->setText(text);
        return w->appendSection(section);
    }

    // The program in front and an info line wide enough that no hint is
    // shortened, for cases that read the hints.
    void showHintsWhole()
    {
        isActive = true;
        w->infoDisplay->setWidth(4000);
    }

    // Shows section n in the text area, as a click on its row does.
    void showSection(int n) { w->topicsList->setListIndex(n - 1); }

    std::unique_ptr<TempHome> home;
    std::unique_ptr<QuovelleApp> app;
    QPointer<docWindow> w;
};
