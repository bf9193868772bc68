/*
 * Fills the text area's contextual menu and runs the item chosen from it. The construct handler
 * offers items by the state of the selection, clipboard, attributes, glossary and bookmarks, and
 * appendItem tags each with a command kind and a name. The action handler passes that tag to
 * runContextualCommand, which calls the window or the text area; an item tagged otherwise goes by
 * its text through editContextualMenu_Action, which ends in the same dispatcher. A new command
 * therefore needs a branch there as well as an item.
 */
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "platform/Clipboard.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "spelling/EFSpellingClass.h"

#include <QStringList>

namespace {

// Each item carries its command in its tag, so a glossary entry or bookmark
// whose name reads like another item's text still does its own command.
const QString kCopy = QStringLiteral("copy");
const QString kPaste = QStringLiteral("paste");
const QString kCopyAttributes = QStringLiteral("copyAttributes");
const QString kPasteAttributes = QStringLiteral("pasteAttributes");
const QString kSelectAll = QStringLiteral("selectAll");
const QString kSpeakSelection = QStringLiteral("speakSelection");
const QString kSpeakAll = QStringLiteral("speakAll");
const QString kLookupDefinition = QStringLiteral("lookupDefinition");
const QString kLookupSynonyms = QStringLiteral("lookupSynonyms");
const QString kGlossary = QStringLiteral("glossary");
const QString kBookmark = QStringLiteral("bookmark");

// Both prefixes need exactly one blank, at their end, because the text path takes the name from
// after the first blank: in "Glossary: New York" that blank is at 9, so the name starts at 10.
const QString kGlossaryPrefix = QStringLiteral("Glossary: ");
const QString kBookmarkPrefix = QStringLiteral("Bookmark: ");

struct FixedItem
{
    const char *text;
    const QString &kind;
};

// Read only when a command is looked up by text. The menu builder spells out the same labels
// itself, so a reworded label has to change in both places.
const FixedItem kFixedItems[] = {
    {"Copy", kCopy},
    {"Paste", kPaste},
    {"Copy Attributes", kCopyAttributes},
    {"Paste Attributes", kPasteAttributes},
    {"Select All", kSelectAll},
    {"Lookup Definition on the Internet", kLookupDefinition},
    {"Lookup Synonyms on the Internet", kLookupSynonyms},
    {"Speak the selected text", kSpeakSelection},
    {"Speak the all text", kSpeakAll},
};

MenuItem *appendItem(MenuItem &base, const QString &text, const QString &kind, const QString &name = {})
{
    MenuItem *item = base.Append(QString(), MenuItem::textOfName(text));
    // Two elements even for a fixed command, whose name stays empty: the action handler recognises
    // a tag by that size. The name is stored as given, while the visible text has passed through
    // textOfName.
    item->setTag(QStringList{kind, name});
    return item;
}

// One of the window's contextual commands, by the kind its item is
// tagged with; name is the glossary entry or bookmark of those items.
void runContextualCommand(docWindow &w, const QString &kind, const QString &name)
{
    // A kind that matches no branch does nothing.
    if (kind == kCopy) {
        w.wpTextSpelling->_EditCopy_Action();
        w.wpText->Copy();
    } else if (kind == kPaste) {
        w.wpText->Paste();
    } else if (kind == kCopyAttributes) {
        w.menuDoCopyAttributes();
    } else if (kind == kPasteAttributes) {
        w.menuDoPasteAttributes();
    } else if (kind == kSelectAll) {
        w.wpText->setSelStart(0);
        w.wpText->setSelLength(w.wpText->TextLength());
    } else if (kind == kLookupDefinition) {
        w.lookupDef(w.wpText->SelText());
    } else if (kind == kLookupSynonyms) {
        w.lookupSyn(w.wpText->SelText());
    } else if (kind == kSpeakSelection) {
        w.speakText(w.wpText->SelText());
    } else if (kind == kSpeakAll) {
        w.speakText(w.wpText->Text());
    } else if (kind == kGlossary) {
        // The tag holds a name, not a pointer, so the entry is looked up at the moment it is
        // chosen.
        w.doGlossaryItem(w.returnGlossaryItem(name));
    } else if (kind == kBookmark) {
        w.chooseBookmark(name);
    }
}

} // namespace

bool docWindow::wpText_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    const bool selected = wpText->SelLength() > 0;
    if (selected)
        appendItem(base, QStringLiteral("Copy"), kCopy);
    if (Clipboard().TextAvailable())
        appendItem(base, QStringLiteral("Paste"), kPaste);
    if (selected)
        appendItem(base, QStringLiteral("Copy Attributes"), kCopyAttributes);
    if (theAttributes && !theAttributes->textfont.isEmpty())
        appendItem(base, QStringLiteral("Paste Attributes"), kPasteAttributes);
    // Offered while some text is still unselected: 10 of 200 characters selected shows it, 200 of
    // 200 or an empty text (0 of 0) does not.
    if (wpText->SelLength() < wpText->TextLength())
        appendItem(base, QStringLiteral("Select All"), kSelectAll);

    // Offered whether or not speech can be heard now: choosing one says why
    // it cannot.
    if (selected) {
        base.AppendSeparator();
        appendItem(base, QStringLiteral("Speak the selected text"), kSpeakSelection);
    } else if (wpText->TextLength() > 0) {
        appendItem(base, QStringLiteral("Speak the all text"), kSpeakAll);
    }
    if (selected) {
        base.AppendSeparator();
        appendItem(base, QStringLiteral("Lookup Definition on the Internet"), kLookupDefinition);
        appendItem(base, QStringLiteral("Lookup Synonyms on the Internet"), kLookupSynonyms);
    }

    // Index 0 is not listed, so a size of 1 counts as an empty glossary and adds no separator.
    if (gGlossaryItems.size() > 1) {
        base.AppendSeparator();
        for (qsizetype i = 1; i < gGlossaryItems.size(); ++i) {
            const QString name = gGlossaryItems.at(i) ? gGlossaryItems.at(i)->name : QString();
            appendItem(base, kGlossaryPrefix + name, kGlossary, name);
        }
    }
    // buildNamedBookmarks puts an empty string at index 0, so one bookmark makes the size 2. The
    // names are those of its last scan; opening the menu does not rescan.
    if (namedBookmarks.size() > 1) {
        base.AppendSeparator();
        for (qsizetype j = 1; j < namedBookmarks.size(); ++j)
            appendItem(base, kBookmarkPrefix + namedBookmarks.at(j), kBookmark, namedBookmarks.at(j));
    }
    return false;
}

bool docWindow::wpText_ContextualMenuAction(MenuItem &item)
{
    const QStringList tag = item.Tag().toStringList();
    if (tag.size() == 2)
        runContextualCommand(*this, tag.at(0), tag.at(1));
    else
        editContextualMenu_Action(item.Text());
    return false;
}

// Fixed labels are compared whole and first, then the two prefixes, all ignoring case.
void docWindow::editContextualMenu_Action(const QString &item)
{
    for (const FixedItem &fixed : kFixedItems) {
        if (item.compare(QLatin1String(fixed.text), Qt::CaseInsensitive) == 0) {
            runContextualCommand(*this, fixed.kind, QString());
            return;
        }
    }
    // The name is everything after the first blank, so a name with blanks
    // in it stays whole. Only the start tells the kind: a bookmark named
    // "Glossary: x" is a bookmark.
    const QString name = item.mid(item.indexOf(QLatin1Char(' ')) + 1);
    // Text without a blank leaves name as the whole text, but then neither prefix can match and
    // nothing runs.
    if (item.startsWith(kGlossaryPrefix, Qt::CaseInsensitive))
        runContextualCommand(*this, kGlossary, name);
    else if (item.startsWith(kBookmarkPrefix, Qt::CaseInsensitive))
        runContextualCommand(*this, kBookmark, name);
}
