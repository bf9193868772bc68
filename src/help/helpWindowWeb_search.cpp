#include "help/helpWindowWeb.h"

#include "platform/EditField.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/PushButton.h"

void helpWindowWeb::findEdit_TextChange()
{
    findButton->setCaption(QStringLiteral("Find"));
    if (findEdit->Text().isEmpty()) {
        findButton->setEnabled(false);
    } else {
        findButton->setEnabled(true);
        m_firstSearch = true;
    }
}

void helpWindowWeb::findEdit_GotFocus()
{
    m_findHasFocus = true;
}

void helpWindowWeb::findEdit_LostFocus()
{
    m_findHasFocus = false;
}

void helpWindowWeb::findButton_Action()
{
    const bool again = !m_firstSearch && findButton->Caption() == QLatin1String("Find Next");
    m_firstSearch = false;
    findButton->setCaption(QStringLiteral("Find Next"));
    const QString find = findEdit->Text();
    const QString folded = find.toCaseFolded();
    helpRefillSearchTexts();
    const int n = m_pages.Count();
    const int s = topicsList->ListIndex() < 0 ? -1 : helpReturnIndex(topicsList->Text());
    // Find Next goes on through the page shown before it leaves it.
    if (again && !find.isEmpty() && hViewer->findNext(find))
        return;
    // From the page after the chosen topic round to that topic's own page; an
    // empty text is on no page.
    for (int k = 1; k <= n && !find.isEmpty(); ++k) {
        const int p = (s + k) % n;
        if (m_pages.page(p).searchText.contains(folded)) {
            helpSelectTopic(m_pages.page(p).title);
            // The page shows its first place with the text, marked.
            hViewer->findFirst(find);
            return;
        }
    }
    Beep();
    MsgBox(QStringLiteral("Sorry, I couldn't find \u2018") + find +
           QStringLiteral("\u2019 anywhere in the help files."));
    findButton->setCaption(QStringLiteral("Find"));
}
