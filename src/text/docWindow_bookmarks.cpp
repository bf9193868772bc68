// Bookmarks and links: the scan that lists the document's bookmark codes,
// the jumps to a named or the next bookmark, and the following of a link or
// insert code to its section or bookmark.
//
// Every search reads the sections' stored plain text, never the text area,
// and ignores letter case.
#include "docwindow/docWindow.h"

#include "core/menuItems.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/MsgBox.h"
#include "platform/ToolbarItem.h"

#include <optional>

namespace {

const QString kBookmarkKeyword = QStringLiteral("<bookmark ");
const QString kLinkKeyword = QStringLiteral("<link ");
const QString kInsertKeyword = QStringLiteral("<insert ");

// The whole bookmark code that starts at from or after it in text, as
// start and length; none when no "<bookmark " is closed by a ">" there. A
// keyword never closed is no code, and nor is any after it.
std::optional<std::pair<qsizetype, qsizetype>> nextBookmarkCode(const QString &text, qsizetype from)
{
    const qsizetype start = text.indexOf(kBookmarkKeyword, from, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = text.indexOf(QLatin1Char('>'), start + kBookmarkKeyword.size());
    if (end < 0)
        return std::nullopt;
    return std::make_pair(start, end - start + 1);
}

// The section row selected in the list, or section 1 when none is.
int currentSectionNumber(const docWindow &w)
{
    const int row = w.topicsList->ListIndex();
    return row >= 0 && row + 1 < w.theText.size() ? row + 1 : 1;
}

// Shows section and selects length characters from start, their line on top.
void showFoundCode(docWindow &w, int section, int start, int length)
{
    w.topicsList->setListIndex(section - 1);
    w.wpText->setSelStart(start);
    w.wpText->setSelLength(length);
    w.wpText->setScrollPosition(w.wpText->LineNumAtCharPos(start));
}

} // namespace

// Rescans every section (the shown one stored first) into namedBookmarks
// and the bookmark button's menu; the button is enabled when there is one.
void docWindow::buildNamedBookmarks()
{
    // The scan then sees what is on screen, unsaved typing included.
    storeShownSection(StoreShown::WhenEdited);

    namedBookmarks = QStringList{QString()};
    for (qsizetype i = 1; i < theText.size(); ++i) {
        if (!theText.at(i))
            continue;
        const QString &text = theText.at(i)->text;
        qsizetype from = 0;
        while (const auto code = nextBookmarkCode(text, from)) {
            const qsizetype nameStart = code->first + kBookmarkKeyword.size();
            const qsizetype nameEnd = code->first + code->second - 1;
            namedBookmarks.append(text.mid(nameStart, nameEnd - nameStart));
            // A keyword inside a name is a code of its own as well.
            from = nameStart + 1;
        }
    }

    // The entries already there are kept and retitled: a rescan that finds
    // the same bookmarks costs the menu nothing.
    MenuItem *menu = bookmarkButton->Menu();
    const int n = int(namedBookmarks.size()) - 1;
    while (menu->Count() > n)
        menu->Remove(menu->Count() - 1);
    for (int j = 0; j < n; ++j) {
        const QString text = MenuItem::textOfName(namedBookmarks.at(j + 1));
        if (j < menu->Count())
            menu->Item(j)->setText(text);
        else
            menu->Append(QString(), text);
    }
    bookmarkButton->setEnabled(n >= 1);
}

// Shows the first section from the current one on, round to the one
// before it, whose stored text holds code, and selects the code there.
bool docWindow::findNamedBookmark(const QString &code)
{
    const int sections = int(theText.size()) - 1;
    if (sections < 1 || code.isEmpty())
        return false;
    // The positions found in the stored text must be those of the text area.
    storeShownSection(StoreShown::WhenEdited);
    const int first = currentSectionNumber(*this);
    for (int k = 0; k < sections; ++k) {
        const int i = (first - 1 + k) % sections + 1;
        if (!theText.at(i))
            continue;
        const qsizetype p = theText.at(i)->text.indexOf(code, 0, Qt::CaseInsensitive);
        if (p >= 0) {
            showFoundCode(*this, i, int(p), int(code.size()));
            return true;
        }
    }
    return false;
}

// Jumps to the next closed bookmark code after the selection, going on
// through the following sections and round to the current one.
bool docWindow::findNextBookmark()
{
    const int sections = int(theText.size()) - 1;
    if (sections < 1)
        return false;
    storeShownSection(StoreShown::WhenEdited);
    const int m = currentSectionNumber(*this);
    // From the last selected character, or the one before the caret, so a
    // selected code is passed over and the next one found.
    const qsizetype from =
        topicsList->ListIndex() >= 0 ? std::max(0, wpText->SelStart() + wpText->SelLength() - 1) : 0;

    const auto search = [this](int section, qsizetype start) -> bool {
        if (!theText.at(section))
            return false;
        const auto code = nextBookmarkCode(theText.at(section)->text, start);
        if (!code)
            return false;
        showFoundCode(*this, section, int(code->first), int(code->second));
        return true;
    };
    if (search(m, from))
        return true;
    // The following sections, round from the last to the first, and at the
    // end the current one again from its start.
    for (int k = 1; k <= sections; ++k) {
        if (search((m - 1 + k) % sections + 1, 0))
            return true;
    }
    return false;
}

// Shows the section a link or insert code, or a bare name, names, else
// the bookmark of that name; false when neither exists.
bool docWindow::isHotLink(const QString &text)
{
    QString name = text;
    qsizetype at = name.indexOf(kLinkKeyword, 0, Qt::CaseInsensitive);
    if (at >= 0)
        name = name.mid(at + kLinkKeyword.size());
    at = name.indexOf(kInsertKeyword, 0, Qt::CaseInsensitive);
    if (at >= 0)
        name = name.mid(at + kInsertKeyword.size());
    if (name.endsWith(QLatin1Char('>')))
        name.chop(1);

    // A section wins over a bookmark of the same name.
    for (qsizetype i = 1; i < theText.size(); ++i) {
        if (theText.at(i) && theText.at(i)->name.compare(name, Qt::CaseInsensitive) == 0) {
            topicsList->setListIndex(int(i) - 1);
            return true;
        }
    }
    return findNamedBookmark(kBookmarkKeyword + name + QLatin1Char('>'));
}

// A bookmark chosen by name from a menu: jumps to it, or with Option puts
// a link to it in place of the selection. A stale name beeps and rescans.
void docWindow::chooseBookmark(const QString &name)
{
    if (Keyboard::AsyncOptionGesture()) {
        wpText->setSelText(kLinkKeyword + name + QLatin1Char('>'));
        return;
    }
    // The code was changed or deleted since the last scan: the rescan takes
    // the stale name off the lists.
    if (!findNamedBookmark(kBookmarkKeyword + name + QLatin1Char('>'))) {
        Beep();
        buildNamedBookmarks();
    }
}

void docWindow::bookmarkButton_Change(const QString &text, int index)
{
    Q_UNUSED(text)
    // The menu is made from the names in their order, so the position
    // gives the name as written, whatever the menu made of its "&".
    if (index >= 0 && index + 1 < namedBookmarks.size())
        chooseBookmark(namedBookmarks.at(index + 1));
}

bool docWindow::_bookmarkMenuItem_Action(int index)
{
    // Item 0 is the placeholder for a document without bookmarks.
    if (index <= 0)
        return true;
    if (MenuItem *item = bookmarkMenuItem(index))
        chooseBookmark(MenuItem::nameOfText(item->Text()));
    return true;
}

bool docWindow::_JumptoBookmark_Action()
{
    if (!findNextBookmark())
        Beep();
    return true;
}
