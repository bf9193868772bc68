/*
 * Lets the text code work on a document window without knowing its class. The free functions and
 * the window finder lead from the current document or a given window to its host, and the host
 * forwards each request to the window's own fields and methods.
 */
#include "docwindow/docWindowHosts.h"

#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/StaticText.h"
#include "sections/ConfirmDialog.h"
#include "spelling/EFSpellingClass.h"
#include "text/myEditClass.h"

TextHost *currentTextHost()
{
    return gCurrentDoc ? &gCurrentDoc->textHost() : nullptr;
}

DocumentModel *currentDocumentModel()
{
    return gCurrentDoc;
}

windowTextHost::windowTextHost(docWindow &window) : m_window(window)
{
    // qobject_cast gives null for a null pointer or another kind of window, so callers have to
    // expect no host.
    setWindowFinder([](Window *w) -> TextHost * {
        auto *document = qobject_cast<docWindow *>(w);
        return document ? &document->textHost() : nullptr;
    });
}

DocumentModel &windowTextHost::hostDocument()
{
    return m_window;
}

documentHost &windowTextHost::storageHost()
{
    return m_window.storageHost();
}

Listbox &windowTextHost::sectionList()
{
    return *m_window.topicsList;
}

EditField *windowTextHost::selectedSectionText()
{
    // A negative index means no section is selected, and the caller gets null; hostTextArea
    // returns the same field without that check.
    return m_window.topicsList->ListIndex() >= 0 ? m_window.wpText.get() : nullptr;
}

EditField &windowTextHost::hostTextArea()
{
    return *m_window.wpText;
}

myEditClass *windowTextHost::scratchField()
{
    return m_window.hiddenEdit4.get();
}

void windowTextHost::storeShownText()
{
    m_window.storeShownSection();
}

void windowTextHost::applyStylesheetStyle(int i)
{
    m_window.applyStyle(i);
}

void windowTextHost::stylesheetChanged()
{
    m_window.textHasChanged(true);
    m_window.updateDisplay();
}

void windowTextHost::beforePaste()
{
    // The snapshot has to come first, while the text is still as it was before the paste.
    m_window.saveUndo();
    m_window.textHasChanged(true);
}

bool windowTextHost::confirmed(const QString &question, Window &within)
{
    // Only an OK to this very question counts, not one left from an earlier
    // confirmation.
    gTheResult.clear();
    ConfirmDialog *confirm = ConfirmDialog::instance();
    confirm->question().setText(question);
    confirm->ShowModalWithin(&within);
    return gTheResult == QLatin1String("OK");
}
