/*
 * Ties a document window's text field to the spelling code, which reaches the current document
 * through the finder set in the constructor.
 */
#include "docwindow/docWindowHosts.h"

#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "spelling/EFSpellingClass.h"

void docWindow::attachSpelling()
{
    auto spelling = std::make_unique<EFSpellingClass>(*wpText);
    // Taken before the move below empties the unique_ptr; the hook then travels with the field and
    // this pointer only observes it.
    wpTextSpelling = spelling.get();
    wpText->setHook(std::move(spelling));
}

windowSpellingHost::windowSpellingHost(docWindow &window) : m_window(window)
{
    setFrontFinder([]() -> spellingHost * { return gCurrentDoc ? &gCurrentDoc->spellingSide() : nullptr; });
}

EditField *windowSpellingHost::spellingTextArea()
{
    return m_window.wpText.get();
}

void windowSpellingHost::spellingBeforeEdit()
{
    m_window.saveUndo();
    m_window.textHasChanged(true);
}

void windowSpellingHost::spellingLookup(const QString &word)
{
    m_window.lookupDef(word);
}
