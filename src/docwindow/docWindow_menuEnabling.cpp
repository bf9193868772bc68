// Which document commands can be chosen, which carry a check mark and what
// some are called, decided for the front document window each time the
// menus are brought up to date: as a menu opens and before a command key is
// acted on. Nothing here yields: the menu is shown right after it.
#include "docwindow/docWindow.h"

#include "app/dynamicMenuItems.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/glossaryClass.h"
#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"
#include "platform/textFunctions.h"
#include "spelling/spellingModule.h"
#include "storage/fileModule.h"
#include "text/textLoop.h"

#include <QPointer>

namespace {

void enable(MenuItem *item, bool on = true)
{
    if (item)
        item->setEnabled(on);
}

void check(MenuItem *item, bool on)
{
    if (item)
        item->setChecked(on);
}

void retitle(MenuItem *item, const QString &text)
{
    if (item && item->Text() != text)
        item->setText(text);
}

// The Color submenu in step with the colour list, the selection's
// colour checked; items above a shortened list are removed.
void refreshColorMenu(const docWindow &w)
{
    MenuItem *black = ColorItem(0);
    if (!black)
        return;
    const int n = gColorByName ? std::max(1, gColorByName->Count()) : 1;
    // Items above a shortened list would stand for colours that are gone.
    while (gColorMenuItem.size() > n + 1) {
        if (MenuItem *extra = gColorMenuItem.takeLast())
            extra->Close();
    }
    gColorMenuItem.resize(n + 1);
    gColorMenuItem[0] = black;
    black->setEnabled(true);
    black->setChecked(false);
    for (int i = 1; i <= n; ++i) {
        if (!gColorMenuItem.at(i))
            gColorMenuItem[i] = ::ColorItem::install();
        MenuItem *item = gColorMenuItem.at(i);
        retitle(item, MenuItem::textOfName(returnColorName(i)));
        item->setEnabled(true);
        item->setChecked(false);
    }
    const int chosen = returnColorMenuItem(w.wpText->SelTextColor());
    if (chosen >= 0 && chosen < gColorMenuItem.size() && gColorMenuItem.at(chosen))
        gColorMenuItem.at(chosen)->setChecked(true);
}

// What a list submenu was last made from, to tell whether it must be made
// again.
struct BuiltList
{
    QPointer<QObject> window;
    QPointer<MenuBar> bar;
    QStringList texts;
    QStringList keys;
};

bool listCurrent(const BuiltList &built, const QObject *window, const MenuBar *bar, const QStringList &texts,
                 const QStringList &keys, const QList<QPointer<MenuItem>> &items)
{
    if (built.window != window || built.bar != bar || built.texts != texts || built.keys != keys)
        return false;
    if (items.size() != texts.size() + 1)
        return false;
    for (qsizetype j = 1; j < items.size(); ++j) {
        if (!items.at(j))
            return false;
    }
    return true;
}

// Brings one submenu in step with its entries when they or the window
// changed: item j keeps standing for entry j, so the items there are
// retitled where their entry changed, and only the difference in count is
// made or closed. A submenu whose items are not all there is made anew.
void rebuildList(const char *arrayName, BuiltList &built, const QObject *window, MenuBar *bar,
                 const QStringList &texts, const QStringList &keys, QList<QPointer<MenuItem>> &items)
{
    if (listCurrent(built, window, bar, texts, keys, items)) {
        for (qsizetype j = 1; j < items.size(); ++j)
            items.at(j)->setEnabled(true);
        return;
    }
    const QString name = QString::fromLatin1(arrayName);
    bool whole = built.bar != bar || items.isEmpty();
    for (qsizetype j = 1; !whole && j < items.size(); ++j)
        whole = !items.at(j);
    if (whole) {
        items = rebuildMenuItemArray(name, {});
        items[0] = nullptr;
    }
    const qsizetype n = texts.size();
    while (items.size() - 1 > n) {
        if (MenuItem *last = items.takeLast())
            last->Close();
    }
    for (qsizetype j = 1; j <= n; ++j) {
        if (j == items.size())
            items.append(installMenuItem(name));
        MenuItem *item = items.at(j);
        item->setText(texts.at(j - 1));
        const QString key = j - 1 < keys.size() ? keys.at(j - 1) : QString();
        if (item->CommandKey() != key)
            item->setCommandKey(key);
        item->setEnabled(true);
    }
    if (MenuItem *placeholder = bar->Lookup(name, 0))
        placeholder->setVisible(n == 0);
    built.window = const_cast<QObject *>(window);
    built.bar = bar;
    built.texts = texts;
    built.keys = keys;
}

// The Stylesheets, Glossary Items and Bookmarks submenus, remade only
// when their entries or the front window changed since they were made.
void rebuildListMenus(const docWindow &w)
{
    ::MenuBar *bar = w.MenuBar();
    if (!bar || !stylesheetItem(0) || !glossaryMenuItem(0) || !bookmarkMenuItem(0))
        return;
    static BuiltList styles;
    static BuiltList glossary;
    static BuiltList bookmarks;

    QStringList styleNames;
    QStringList styleKeys;
    for (qsizetype j = 1; j < w.theStylesheet.size(); ++j) {
        const std::shared_ptr<styleClass> &style = w.theStylesheet.at(j);
        styleNames.append(style ? MenuItem::textOfName(style->name) : QString());
        const int key = style ? style->fkey : -1;
        styleKeys.append(key >= 0 && key <= 9 ? QString::number(key) : QString());
    }
    rebuildList("stylesheetItem", styles, &w, bar, styleNames, styleKeys, gStylesheetMenuItems);

    QStringList glossaryNames;
    for (qsizetype j = 1; j < gGlossaryItems.size(); ++j) {
        const std::shared_ptr<glossaryClass> &entry = gGlossaryItems.at(j);
        glossaryNames.append(entry ? MenuItem::textOfName(entry->name) : QString());
    }
    // The glossary is the application's: the same in every window.
    rebuildList("glossaryMenuItem", glossary, nullptr, bar, glossaryNames, {}, gGlossaryMenuItems);

    QStringList bookmarkNames = w.namedBookmarks.mid(1);
    for (QString &name : bookmarkNames)
        name = MenuItem::textOfName(name);
    rebuildList("bookmarkMenuItem", bookmarks, &w, bar, bookmarkNames, {}, gBookmarkMenuItems);
}

} // namespace

void docWindow::onEnableMenuItems()
{
    // While a text tool works on this document, none of its commands starts;
    // the items come back the next time the menus are brought up to date.
    if (TextLoop::running(&textHost())) {
        if (::MenuBar *bar = MenuBar())
            bar->forEachDescendant([](MenuItem *item) { item->setEnabled(false); });
        return;
    }
    // While a document is being written or read, nothing starts another:
    // only one load or save runs at a time, whichever window it is for.
    const bool idle = !storageBusy();

    const int row = topicsList->ListIndex();
    const bool selected = row >= 0;
    const int rows = topicsList->ListCount();
    const int textLength = wpText->TextLength();
    const bool hasText = textLength > 0;
    const int selLength = wpText->SelLength();
    const int selStart = wpText->SelStart();
    const int sections = int(theText.size()) - 1;

    // The settings, the header and footer, a backup of a saved file, speech
    // of some text, and a contents list of two sections or more.
    enable(filePreferences());
    enable(FileDocumentPreferences());
    enable(FileEditHeadersFooters());
    enable(FileMakeBackup(), document.has_value());
    enable(UtilitiesSpeakText(), hasText);
    enable(InsertTableofContents(), sections >= 2);

    // The Font submenu's check mark: the submenu is walked only when the
    // selection's font changed.
    const QString font = wpText->SelTextFont();
    if (font.compare(theCheckedFont, Qt::CaseInsensitive) != 0)
        updateFontMenu(font);

    // The Size submenu: the selection's size checked, Other... when it is
    // none of the listed sizes.
    const int size = wpText->SelTextSize();
    bool sizeListed = false;
    for (int i = 0; i <= 5; ++i) {
        MenuItem *item = TypeSizeSize(i);
        if (!item)
            continue;
        item->setEnabled(true);
        const bool match = int(Val(item->Text())) == size;
        item->setChecked(match);
        sizeListed = sizeListed || match;
    }
    enable(TypeSizeOther());
    check(TypeSizeOther(), !sizeListed);

    // The toolbar items: the Show/Hide title, and the view checked while
    // the toolbar is shown.
    enable(EditToolbar());
    enable(EditShowButtonbar());
    const std::array<MenuItem *, 3> views{ToolbarIconText(), ToolbarIconOnly(), ToolbarTextOnly()};
    for (MenuItem *item : views)
        check(item, false);
    retitle(EditShowButtonbar(), gToolbar ? QStringLiteral("Hide") : QStringLiteral("Show"));
    const int view = gToolbar ? toolbarCanvasView() : -1;
    for (int i = 0; i < 3; ++i) {
        enable(views[size_t(i)], gToolbar);
        if (i == view)
            check(views[size_t(i)], true);
    }

    // Commands a document window always offers; Close waits for a load or
    // save to end.
    enable(AppleAbout());
    for (MenuItem *item :
         {UtilitiesInfo(), AddSection(), UtilitiesInsert(), EditGlossary(), InsertTime(), InsertDate(),
          InsertBookmark(), JumptoBookmark(), FilePageSetup(), TypeSetAllDefault()})
        enable(item);
    enable(FileClose(), idle);

    // Printing, merging, and the Type menu's submenus.
    enable(FilePrint(), selected);
    enable(FilePrintPreview());
    enable(FilePrintAll(), rows > 1);
    enable(UtilitiesMergeSections(), rows > 1);
    for (MenuItem *item : {TypeFont(), TypeSize(), TypeStyle(), TypeColor()})
        enable(item);

    // The Color submenu.
    refreshColorMenu(*this);

    // The Style submenu, checked by the selection's style.
    const bool bold = wpText->SelBold();
    const bool italic = wpText->SelItalic();
    const bool underline = wpText->SelUnderline();
    for (MenuItem *item : {StylePlain(), StyleBold(), StyleItalic(), StyleUnderline()})
        enable(item);
    check(StyleBold(), bold);
    check(StyleItalic(), italic);
    check(StyleUnderline(), underline);
    check(StylePlain(), !bold && !italic && !underline);

    // Clearing bookmarks, while the document names any.
    if (namedBookmarks.size() > 1) {
        enable(UtilitiesClear());
        enable(ClearSectionBookmarks());
        enable(ClearAllBookmarks());
    }

    // What works on the shown section and its text: links, paragraph
    // conversions, Twiddle, and the section commands.
    if (selected && hasText) {
        for (MenuItem *item : {InsertLink(), ConvertDoubleReturnstoReturn(), ConvertFormParagraphs(),
                               ConvertReturnstoDoubleReturns()})
            enable(item);
    }
    // Two characters to exchange: three units always hold two.
    enable(EditTwiddle(),
           selected && (textLength > 2 || (textLength == 2 && wpText->CodePointCount(0, 2) == 2)));
    enable(RemoveSection(), selected && rows > 1);
    enable(DuplicateSection(), selected);
    enable(RenameSection(), selected);
    enable(UtilitiesOpenViewWindow(), selected && !topicsList->CellItalic(row, 0));
    enable(UtilitiesRearrangeSections(), rows >= 2);

    // Saving, reverting and undo.
    enable(FileSaveAs(), idle);
    enable(FileSave(), idle && textHasChanged());
    enable(FileRevert(), idle && document.has_value() && textHasChanged());
    enable(EditUndo(), undoOffered());

    // Select All, while something is left to select.
    enable(EditSelectAll(), hasText && selLength != textLength);

    // The page break and centre codes go at the start of a paragraph or
    // right after a code.
    const QChar before = selStart > 0 ? wpText->CharacterAt(selStart - 1) : QChar();
    const bool lineStart = selStart == 0 || before == QChar(13) || before == QLatin1Char('>');
    enable(InsertPageBreak(), lineStart);
    enable(InsertCenterTag(), lineStart);

    // The line feed conversions, while the text holds a line feed.
    const bool lineFeeds = hasText && wpText->Text().contains(QChar(10));
    enable(ConvertLineFeedstoReturns(), lineFeeds);
    enable(ConvertStripLineFeeds(), lineFeeds);

    // What works on a selection: paragraph and case tools, HTML marking,
    // the attributes and the look-ups.
    if (selLength > 0) {
        enable(UtilitiesParagraph());
        enable(UtilitiesCase());
        for (int i = 0; i <= 3; ++i) {
            enable(ParagraphItem(i));
            enable(CaseItem(i));
        }
        enable(UtilitiesMarkasHTML());
        enable(EditCopyAttributes());
        enable(EditPasteAttributes(), theAttributes && !theAttributes->textfont.isEmpty());
        enable(UtilitiesLookupDefinition());
        enable(UtilitiesLookupSynonym());
    }

    // Copying sections, and the spelling check once its lists are read.
    enable(EditCopySections(), rows > 1);
    enable(CheckSpelling(), spellingModule::initialized);

    // What needs text in the shown section: export, find and the text
    // conversions.
    if (hasText) {
        for (MenuItem *item :
             {ExportasHTML(), ExportasText(), ExportasRTFMenu(), ExportasPalmDOC(), UtilitiesFind(),
              FileExport(), UtilitiesConvert(), ConvertSmartQuotes(), ConvertDumbQuotes(), ConvertSpaceRuns(),
              ConvertRemoveEmailQuotes(), ConvertStripHTML(), ConvertIndent(), ConvertUnindent()})
            enable(item);
    }

    // Find Again, titled by what was last done: a find or a replace.
    if (!gFind.isEmpty()) {
        MenuItem *again = UtilitiesFindAgain();
        retitle(again, gFindPressed.compare(QLatin1String("Replace"), Qt::CaseInsensitive) == 0
                           ? QStringLiteral("Replace Again")
                           : QStringLiteral("Find Again"));
        enable(again);
    }

    // The bookmark rescan, and the style palette's Show/Hide item.
    enable(UtilitiesRescan());
    retitle(WindowStylesheet(), gStylePaletteOpen ? QStringLiteral("Hide Stylesheet Palette")
                                                  : QStringLiteral("Show Stylesheet Palette"));
    enable(WindowStylesheet());

    // The glossary, bookmark and stylesheet submenus, rebuilt for the
    // shown section.
    if (selected) {
        enable(UtilitiesGlossaryItems());
        enable(UtilitiesBookmarks());
        enable(TypeStylesheets());
        rebuildListMenus(*this);
    } else {
        // The submenus open whatever their title says; what they list may
        // be another window's, so none of it can be chosen.
        for (const QList<QPointer<MenuItem>> *items :
             {&gStylesheetMenuItems, &gGlossaryMenuItems, &gBookmarkMenuItems}) {
            for (const QPointer<MenuItem> &item : *items)
                enable(item, false);
        }
    }
}
