#pragma once

// What a reader of documents needs around it in a fuzz target when the
// document goes into a model that no window shows: a headless application
// in a home of its own and the settings at their defaults.
#include "core/appPreferences.h"
#include "core/DocumentModel.h"
#include "core/PrintGlobals.h"
#include "core/TextClass.h"
#include "platform/ModalAnswers.h"
#include "platform/QvApplication.h"
#include "platform/StyledText.h"

#include <QTemporaryDir>

#include <memory>

struct DocumentModelEnvironment
{
    DocumentModelEnvironment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
        qt = std::make_unique<QvApplication>(argc, argv);
        QvApplication::setApplicationName("Quovelle");
        // A message box no input answers must not wait for a person.
        ModalAnswers::setTestMode(true);
        resetPrintGlobals();
        assignPreferenceDefaults();
    }

    QTemporaryDir home;
    int argc = 1;
    char name[8] = "fuzzer";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QvApplication> qt;
};

// The environment, made once; its home's path.
inline QString prepareDocumentModels()
{
    // Lives for the process, as the fuzzer does.
    static DocumentModelEnvironment *environment = new DocumentModelEnvironment;
    return environment->home.path();
}

// A loaded document has a section, and each section styled text that holds
// its text and a selection inside it.
inline bool sectionsAreWhole(const DocumentModel &doc)
{
    if (doc.theText.size() < 2)
        return false;
    for (qsizetype i = 1; i < doc.theText.size(); ++i) {
        const auto &section = doc.theText.at(i);
        if (!section || !section->sText || section->sText->Text() != section->text || section->selStart < 0 ||
            section->selLength < 0 || section->selStart + section->selLength > section->text.size())
            return false;
    }
    return true;
}
