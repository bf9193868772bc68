#pragma once

// What a reader of documents needs around it in a fuzz target: a headless
// application in a home of its own, the menus, the settings at their
// defaults, and a fresh document window for each input.
#include "app/App.h"
#include "app/htmlCharacterTable.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/PrintGlobals.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "core/GlobalsModule.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "platform/Resources.h"
#include "platform/StyledText.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

struct DocumentReaderEnvironment
{
    DocumentReaderEnvironment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
        qt = std::make_unique<QvApplication>(argc, argv);
        QvApplication::setApplicationName("Quovelle");
        // A message box no input answers must not wait for a person.
        ModalAnswers::setTestMode(true);
        app = std::make_unique<QuovelleApp>();
        Menu();
        app->addMenuHandlers();
        resetPrintGlobals();
        assignPreferenceDefaults();
    }

    QTemporaryDir home;
    int argc = 1;
    char name[8] = "fuzzer";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QvApplication> qt;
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

// A loaded document has a section, and each section styled text that holds
// its text and a selection inside it.
inline bool sectionsAreWhole(const docWindow &w)
{
    if (w.theText.size() < 2)
        return false;
    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        const auto &section = w.theText.at(i);
        if (!section || !section->sText || section->sText->Text() != section->text || section->selStart < 0 ||
            section->selLength < 0 || section->selStart + section->selLength > section->text.size())
            return false;
    }
    return true;
}
