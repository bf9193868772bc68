#pragma once

#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/scriptModuleSettings.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/StyledText.h"
#include "platform/Window.h"
#include "scripting/rbsClass.h"
#include "spelling/EFSpellingClass.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <memory>
#include <QPointer>

// The application with one document of three sections, Intro shown. A
// script's printed text is collected in printed, one entry per Print.
class ScriptHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
        assignPreferenceDefaults();
        w = makeDocument({{"Intro", "Once upon\ra time"}, {"Body", "the body text"}, {"End", "The end"}});
        rbsClass::printHandler = [this](const QString &text) { printed << text; };
    }

    void TearDown() override
    {
        rbsClass::printHandler = nullptr;
        rbsClass::reportHandler = nullptr;
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        app.reset();
        resetPaletteHooks();
        resetGlobalsModule();
        ModalAnswers::clear();
        home.reset();
    }

    QPointer<docWindow> makeDocument(const QList<std::pair<QString, QString>> &sections)
    {
        QPointer<docWindow> document = Window::create<docWindow>();
        for (const auto &[name, text] : sections) {
            auto section = std::make_shared<TextClass>();
            section->name = name;
            section->text = text;
            section->sText = std::make_shared<StyledText>();
            section->sText->setText(text);
            document->appendSection(section);
        }
        if (!sections.isEmpty())
            document->topicsList->setListIndex(0);
        document->textHasChanged(false);
        return document;
    }

    void run(const QString &source, bool fromEditor = false)
    {
        rbsClass runner;
        runner.executeScript(source, QStringLiteral("Test Script"), fromEditor);
    }

    QStringList names() const
    {
        QStringList list;
        for (int i = 1; i < w->theText.size(); ++i)
            list << w->theText.at(i)->name;
        return list;
    }

    // A section's text as the document will save it: the record, or the
    // text area for the shown one.
    QString savedText(const QString &name) const
    {
        w->commitShownSection();
        for (int i = 1; i < w->theText.size(); ++i)
            if (w->theText.at(i)->name == name)
                return w->theText.at(i)->text;
        return QStringLiteral("<none>");
    }

    QString current() const
    {
        const int row = w->topicsList->ListIndex();
        return row < 0 ? QString() : w->topicsList->List(row);
    }

    std::unique_ptr<TempHome> home;
    std::unique_ptr<QuovelleApp> app;
    QPointer<docWindow> w;
    QStringList printed;
};
