#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "spelling/EFSpellingClass.h"

void docWindow::attachSpelling()
{
    auto spelling = std::make_unique<EFSpellingClass>(*wpText);
    wpTextSpelling = spelling.get();
    wpText->setHook(std::move(spelling));
    spellingHost::setFrontFinder([]() -> spellingHost * { return gCurrentDoc; });
}

EditField *docWindow::spellingTextArea()
{
    return wpText.get();
}

void docWindow::spellingBeforeEdit()
{
    saveUndo();
    textHasChanged(true);
}

void docWindow::spellingLookup(const QString &word)
{
    lookupDef(word);
}
