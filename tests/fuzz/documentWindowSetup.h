#pragma once

// What a reader of documents needs around it in a fuzz target: a headless
// application in a home of its own, the menus, the settings at their
// defaults, and a fresh document window for each input.
#include "documentModelSetup.h"

#include "app/App.h"
#include "app/htmlCharacterTable.h"
#include "app/Menu.h"
#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/Resources.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>

// The model's environment, and the application with its menus that a window
// needs, made once.
struct DocumentReaderEnvironment
{
    DocumentReaderEnvironment()
    {
        prepareDocumentModels();
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
        // The settings at their defaults again, whatever making the
        // application did to them.
        resetPrintGlobals();
        assignPreferenceDefaults();
    }

    std::unique_ptr<QuovelleApp> app;
};

inline void prepareDocumentReaders()
{
    // Lives for the process, as the fuzzer does.
    static DocumentReaderEnvironment *environment = new DocumentReaderEnvironment;
    Q_UNUSED(environment)
}

// The HTML export's entity table, read once as start-up reads it.
inline void prepareHTMLExport()
{
    prepareDocumentReaders();
    static const bool tableRead = [] {
        gHTMLSpecialCharTable =
            parseHTMLSpecialChars(resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource));
        return true;
    }();
    Q_UNUSED(tableRead)
}

// Delivers every event an input left posted (layouts, timers' follow-ups,
// updates, deletions) so that none piles up for the inputs after it. A
// deletion may post more, hence the few rounds.
inline void drainPostedEvents()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Closes the window and lets it go, so inputs do not pile windows up.
inline void dropWindow(QPointer<docWindow> &window)
{
    if (window && !window->isClosed())
        window->closeWithoutAsking();
    drainPostedEvents();
}
