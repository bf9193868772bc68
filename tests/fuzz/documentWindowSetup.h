#pragma once

// What a reader of documents needs around it in a fuzz target: a headless
// application in a home of its own, the menus, the settings at their
// defaults, and a fresh document window for each input.
#include "app/App.h"
#include "app/Menu.h"
#include "core/appPreferences.h"
#include "core/PrintGlobals.h"
#include "core/TextClass.h"
#include "docwindow/docWindow.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "platform/StyledText.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

inline void prepareDocumentReaders()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    static QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QvApplication qt(argc, argv);
    QvApplication::setApplicationName("Quovelle");
    // A message box no input answers must not wait for a person.
    ModalAnswers::setTestMode(true);
    static QuovelleApp app;
    Menu();
    app.addMenuHandlers();
    assignPreferenceDefaults();
    resetPrintGlobals();
}

// Closes the window and lets it go, so inputs do not pile windows up.
inline void dropWindow(QPointer<docWindow> &window)
{
    if (window && !window->isClosed())
        window->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
