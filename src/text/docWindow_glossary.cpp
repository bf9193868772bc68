// Glossary entries and their expansion in the text area. The application
// glossary is the user's own and ignores letter case; the glossaries of the
// support folder are read-only and match only in the same case. The
// application glossary always wins.
#include "core/GlobalsModule.h"
#include "core/menuItems.h"
#include "docwindow/docWindow.h"
#include "platform/Date.h"
#include "platform/Dictionary.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/ToolbarItem.h"
#include "text/glossaryDateCodes.h"

#include <algorithm>

namespace {

// How far back from the caret an abbreviation is looked for. A blank typed
// in a book-length section reads these characters and no others.
constexpr int kGlossaryWindow = 51;

const QChar kLineBreakInEntry(7);
const QChar kReturn(13);

// An entry's expansion in place of the selection, as one undo step.
void insertGlossaryText(docWindow &w, const QString &expansion)
{
    // With no section shown the text would belong to none.
    if (w.topicsList->ListIndex() < 0)
        return;
    w.saveUndo();
    QString text = expansion;
    text.replace(kLineBreakInEntry, kReturn);
    if (text.contains(QLatin1Char('#')))
        text = w.doGlossaryReplace(text);
    w.wpText->setSelText(text);
}

} // namespace

void docWindow::processGlossaryItem()
{
    EditField &field = *wpText;
    if (field.SelLength() > 0) {
        // A selection is the abbreviation exactly as selected.
        const QString abbreviation = field.SelText();
        const int n = returnGlossaryItem(abbreviation);
        if (n != 0) {
            doGlossaryItem(n);
            return;
        }
        if (gGlobalGlossaryExpand) {
            const int g = returnGlobalGlossaryItem(abbreviation);
            if (g != -1)
                doGlobalGlossaryItem(g);
        }
        return;
    }

    const int caret = field.SelStart();
    const int from = std::max(0, caret - kGlossaryWindow);
    QString window;
    window.reserve(caret - from);
    for (int pos = from; pos < caret; ++pos)
        window.append(field.CharacterAt(pos));

    // The word ends at the last character that is not white space; only a
    // blank or a line end starts it, so punctuation and tabs belong to it.
    qsizetype end = window.size();
    while (end > 0 && window.at(end - 1).isSpace())
        --end;
    qsizetype start = 0;
    while (start < end && window.at(start).isSpace())
        ++start;
    for (qsizetype i = end - 1; i >= start; --i) {
        if (window.at(i) == QLatin1Char(' ') || window.at(i) == kReturn) {
            start = i + 1;
            break;
        }
    }
    // Nothing but white space before the caret is no word at all.
    if (start >= end)
        return;
    const QString abbreviation = window.mid(start, end - start);

    const int n = returnGlossaryItem(abbreviation);
    const int g = n == 0 && gGlobalGlossaryExpand ? returnGlobalGlossaryItem(abbreviation) : -1;
    if (n == 0 && g == -1)
        return;

    // The word and the white space after it give way to the expansion.
    const int wordStart = from + int(start);
    field.setSelStart(wordStart);
    field.setSelLength(caret - wordStart);
    if (n != 0)
        doGlossaryItem(n);
    else
        doGlobalGlossaryItem(g);
}

void docWindow::doGlossaryItem(int index)
{
    if (index < 1 || index >= gGlossaryItems.size() || !gGlossaryItems.at(index))
        return;
    insertGlossaryText(*this, gGlossaryItems.at(index)->text);
}

int docWindow::returnGlossaryItem(const QString &abbreviation)
{
    // An entry without a name is no abbreviation, so the empty word finds
    // none.
    if (abbreviation.isEmpty())
        return 0;
    for (qsizetype i = 1; i < gGlossaryItems.size(); ++i) {
        const std::shared_ptr<glossaryClass> &entry = gGlossaryItems.at(i);
        if (entry && entry->name.compare(abbreviation, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return 0;
}

int docWindow::returnGlobalGlossaryItem(const QString &abbreviation)
{
    const Dictionary *dictionary = gGlobalGlossaryDictionary.get();
    // The dictionary's own key test ignores case and costs one look-up, so
    // a word that matches nothing never walks the keys.
    if (!dictionary || abbreviation.isEmpty() || !dictionary->HasKey(abbreviation))
        return -1;
    for (int i = 0; i < dictionary->Count(); ++i) {
        if (dictionary->Key(i).toString() == abbreviation)
            return i;
    }
    return -1;
}

void docWindow::doGlobalGlossaryItem(int index)
{
    const Dictionary *dictionary = gGlobalGlossaryDictionary.get();
    if (!dictionary || index < 0 || index >= dictionary->Count())
        return;
    insertGlossaryText(*this, dictionary->ValueAt(index).toString());
}

QString docWindow::doGlossaryReplace(const QString &entryText)
{
    return replaceGlossaryDateCodes(entryText, gDefaultDateFormats, Date());
}

void docWindow::buildGlossaryMenu()
{
    MenuItem *menu = glossaryButton->Menu();
    while (menu->Count() > 0)
        menu->Remove(menu->Count() - 1);
    for (qsizetype i = 1; i < gGlossaryItems.size(); ++i) {
        const std::shared_ptr<glossaryClass> &entry = gGlossaryItems.at(i);
        menu->Append(QString(), entry ? MenuItem::textOfName(entry->name) : QString());
    }
    glossaryButton->setEnabled(gGlossaryItems.size() > 1);
}

bool docWindow::_glossaryMenuItem_Action(int index)
{
    // Item 0 is the placeholder.
    if (index > 0) {
        if (MenuItem *item = glossaryMenuItem(index))
            doGlossaryItem(returnGlossaryItem(MenuItem::nameOfText(item->Text())));
    }
    return true;
}
