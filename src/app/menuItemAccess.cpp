/*
 * Finds menu items by name in the application's menu bar, with one function per item. A generated
 * accessor uses its own name as the text to look up, and nothing is kept between calls. Plain
 * items go through single, numbered ones through element, and the two of special classes through
 * special, which adds a check of the class. All of these paths reach bar, which throws while there
 * is no menu bar.
 */
#include "app/menuItemAccess.h"

#include "app/AppleMenuItem.h"
#include "app/PrefsMenuItem.h"

#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeException.h"

namespace {

// Gives a reference, so the callers need no null check of their own: with no application, or an
// application without a menu bar, it throws. The bar is fetched again on each call, so a bar put
// in place of another is picked up.
MenuBar &bar()
{
    Application *app = Application::instance();
    if (!app || !app->MenuBar())
        throw NilObjectException(QStringLiteral("A menu item is asked for before the menu bar exists"));
    return *app->MenuBar();
}

// Passes on what Lookup gives without looking at it, null included.
MenuItem *single(const char *name)
{
    return bar().Lookup(QLatin1String(name));
}

// Finds one item of a numbered group. The bar is fetched before the index is tested, so even a
// negative index throws when there is no menu bar.
MenuItem *element(const char *name, int index)
{
    // The bar reads a negative index as "any element".
    MenuBar &menus = bar();
    // With index -1 the caller gets null instead of some arbitrary item of the group; 0 and up go
    // to the bar as they are.
    return index < 0 ? nullptr : menus.Lookup(QLatin1String(name), index);
}

// Narrows the item to the class asked for. Special must be a complete class derived from MenuItem,
// or the dynamic_cast doesn't compile.
template <typename Special> Special *special(const char *name)
{
    MenuItem *item = single(name);
    auto *cast = dynamic_cast<Special *>(item);
    // The cast gives null both for a null item and for one of another class. Only the second is an
    // error, so a null result from here means that the bar gave no item, not that the class was
    // wrong.
    if (item && !cast)
        throw RuntimeException(QStringLiteral("IllegalCastException: menu item \"%1\" is of another class")
                                   .arg(QLatin1String(name)));
    return cast;
}

} // namespace

// One accessor per item, named exactly like it.
#define QV_MENU_ITEM(name)                                                                                   \
    MenuItem *name()                                                                                         \
    {                                                                                                        \
        return single(#name);                                                                                \
    }
// The # turns the argument into a string: QV_MENU_ARRAY(ColorItem) defines ColorItem(int index),
// which looks up "ColorItem" with that index.
#define QV_MENU_ARRAY(name)                                                                                  \
    MenuItem *name(int index)                                                                                \
    {                                                                                                        \
        return element(#name, index);                                                                        \
    }

// FileNew becomes a function that returns single("FileNew"). The name must match the bar's name
// letter for letter; the compiler can't check that, so a renamed item has to be renamed here and
// in the bar together.
QV_MENU_ITEM(FileNew)
QV_MENU_ITEM(FileOpen)
QV_MENU_ITEM(FileOpenRecent)
QV_MENU_ITEM(FileOpenTemplate)
QV_MENU_ITEM(FileClose)
QV_MENU_ITEM(FileSave)
QV_MENU_ITEM(FileSaveAs)
QV_MENU_ITEM(FileRevert)
QV_MENU_ITEM(FileMakeBackup)
QV_MENU_ITEM(FileImport)
QV_MENU_ITEM(ImportFolder)
QV_MENU_ITEM(ImportFile)
QV_MENU_ITEM(FileExport)
QV_MENU_ITEM(ExportasText)
QV_MENU_ITEM(ExportasHTML)
QV_MENU_ITEM(ExportasRTFMenu)
QV_MENU_ITEM(ExportasPalmDOC)
QV_MENU_ITEM(FileDocumentPreferences)
QV_MENU_ITEM(FileEditHeadersFooters)
QV_MENU_ITEM(FilePageSetup)
QV_MENU_ITEM(FilePrint)
QV_MENU_ITEM(FilePrintAll)
QV_MENU_ITEM(FilePrintPreview)
QV_MENU_ITEM(EditUndo)
QV_MENU_ITEM(EditCut)
QV_MENU_ITEM(EditCopy)
QV_MENU_ITEM(EditCopySections)
QV_MENU_ITEM(EditPaste)
QV_MENU_ITEM(EditClear)
QV_MENU_ITEM(EditCopyAttributes)
QV_MENU_ITEM(EditPasteAttributes)
QV_MENU_ITEM(EditTwiddle)
QV_MENU_ITEM(EditSelectAll)
QV_MENU_ITEM(UtilitiesFind)
QV_MENU_ITEM(UtilitiesFindAgain)
QV_MENU_ITEM(EditToolbar)
QV_MENU_ITEM(EditShowButtonbar)
QV_MENU_ITEM(ToolbarIconText)
QV_MENU_ITEM(ToolbarIconOnly)
QV_MENU_ITEM(ToolbarTextOnly)
QV_MENU_ITEM(TypeFont)
QV_MENU_ITEM(TypeSize)
QV_MENU_ITEM(TypeSizeOther)
QV_MENU_ITEM(TypeStyle)
QV_MENU_ITEM(StylePlain)
QV_MENU_ITEM(StyleBold)
QV_MENU_ITEM(StyleItalic)
QV_MENU_ITEM(StyleUnderline)
QV_MENU_ITEM(TypeColor)
QV_MENU_ITEM(TypeStylesheets)
QV_MENU_ITEM(TypeSetAllDefault)
QV_MENU_ITEM(AddSection)
QV_MENU_ITEM(RenameSection)
QV_MENU_ITEM(DuplicateSection)
QV_MENU_ITEM(UtilitiesMergeSections)
QV_MENU_ITEM(UtilitiesRearrangeSections)
QV_MENU_ITEM(RemoveSection)
QV_MENU_ITEM(UtilitiesOpenViewWindow)
QV_MENU_ITEM(InsertBookmark)
QV_MENU_ITEM(UtilitiesBookmarks)
QV_MENU_ITEM(JumptoBookmark)
QV_MENU_ITEM(UtilitiesClear)
QV_MENU_ITEM(ClearSectionBookmarks)
QV_MENU_ITEM(ClearAllBookmarks)
QV_MENU_ITEM(UtilitiesRescan)
QV_MENU_ITEM(EditGlossary)
QV_MENU_ITEM(UtilitiesGlossaryItems)
QV_MENU_ITEM(UtilitiesInsert)
QV_MENU_ITEM(InsertTime)
QV_MENU_ITEM(InsertDate)
QV_MENU_ITEM(InsertPageBreak)
QV_MENU_ITEM(InsertCenterTag)
QV_MENU_ITEM(InsertLink)
QV_MENU_ITEM(InsertTableofContents)
QV_MENU_ITEM(UtilitiesConvert)
QV_MENU_ITEM(ConvertSmartQuotes)
QV_MENU_ITEM(ConvertDumbQuotes)
QV_MENU_ITEM(ConvertIndent)
QV_MENU_ITEM(ConvertUnindent)
QV_MENU_ITEM(ConvertFormParagraphs)
QV_MENU_ITEM(ConvertReturnstoDoubleReturns)
QV_MENU_ITEM(ConvertDoubleReturnstoReturn)
QV_MENU_ITEM(ConvertLineFeedstoReturns)
QV_MENU_ITEM(ConvertSpaceRuns)
QV_MENU_ITEM(ConvertRemoveEmailQuotes)
QV_MENU_ITEM(ConvertStripHTML)
QV_MENU_ITEM(ConvertStripLineFeeds)
QV_MENU_ITEM(UtilitiesCase)
QV_MENU_ITEM(UtilitiesParagraph)
QV_MENU_ITEM(UtilitiesMarkasHTML)
QV_MENU_ITEM(UtilitiesInfo)
QV_MENU_ITEM(CheckSpelling)
QV_MENU_ITEM(UtilitiesSpeakText)
QV_MENU_ITEM(UtilitiesLookupDefinition)
QV_MENU_ITEM(UtilitiesLookupSynonym)
QV_MENU_ITEM(WindowStylesheet)
QV_MENU_ITEM(WindowShowScriptsPalette)
QV_MENU_ITEM(WindowCycleThroughWindows)
QV_MENU_ITEM(HelpCheckWebsiteforUpdates)
QV_MENU_ITEM(HelpEmailBugReport)
QV_MENU_ITEM(HelpGotoVDSWebsite)
QV_MENU_ITEM(HelpInstructions)
QV_MENU_ITEM(HelpZEZavureingManual)
QV_MENU_ITEM(HelpShowSupportFolder)

QV_MENU_ARRAY(RecentMenuItem)
QV_MENU_ARRAY(TypeFontFont)
QV_MENU_ARRAY(TypeSizeSize)
QV_MENU_ARRAY(ColorItem)
QV_MENU_ARRAY(stylesheetItem)
QV_MENU_ARRAY(bookmarkMenuItem)
QV_MENU_ARRAY(glossaryMenuItem)
QV_MENU_ARRAY(CaseItem)
QV_MENU_ARRAY(ParagraphItem)
QV_MENU_ARRAY(windowMenuItem)

#undef QV_MENU_ITEM
#undef QV_MENU_ARRAY

PrefsMenuItem *filePreferences()
{
    // Written out because the macros return a plain MenuItem. The name stands here a second time
    // as a string, and has to be changed along with the function's.
    return special<PrefsMenuItem>("filePreferences");
}

AppleMenuItem *AppleAbout()
{
    // As above, null comes back when the bar gives no item, so a caller has to allow for it.
    return special<AppleMenuItem>("AppleAbout");
}
