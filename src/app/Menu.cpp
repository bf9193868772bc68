/*
 * Builds the program's menu bar from one static table and decides which items are grey whenever a
 * menu opens. Menu() is the entry: it fills the application's bar on first use and hands back the
 * same bar afterwards. buildMenu() turns the rows into items, and watchMenus() then ties the
 * opening of a menu to disableUnboundMenuItems(). The side stored in a row links the two halves,
 * since it tells the enabling pass whether a window, the application or the focused text control
 * answers the command. gBuiltBar remembers which bar is filled, so the items are not added twice.
 */
#include "app/Menu.h"

#include "app/AppleMenuItem.h"
#include "app/PrefsMenuItem.h"
#include "app/QuitMenuItem.h"

#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeException.h"
#include "platform/Window.h"

#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <utility>
#include <vector>

namespace {

using Side = MenuCommandSide;

enum class Kind { Plain, About, Prefs, Quit };

// Rows are filled by position, so a new field belongs at the end with a default, or the existing
// rows would shift. A row that needs a late field must spell out those before it: the manual's row
// gives -1 and Kind::Plain just to reach its extra shortcut F1.
struct Row
{
    const char *parent; // the menu title or a submenu title, by name
    // Also the key under which sides() and the window handlers know the command. Elements of an
    // array share it, as the six TypeSizeSize rows do, and differ by index.
    const char *name;
    const char *text;
    const char *shortcut;
    bool autoEnable;
    // Who carries out the command. Side::None marks rows that carry out nothing, separators and
    // submenu titles, and buildMenu() tells those two apart by isSeparator().
    Side side;
    int index = -1; // array elements only
    Kind kind = Kind::Plain;
    const char *extraShortcut = "";
};

// One top-level menu. Its title is not a row, so menuCommandSide() answers None for a menu's name.
struct MenuDefinition
{
    const char *name;
    const char *text;
    std::vector<Row> rows;
};

constexpr bool kOn = true;
constexpr bool kOff = false;
constexpr Side A = Side::Application;
constexpr Side D = Side::DocumentWindow;
constexpr Side B = Side::Both;
constexpr Side F = Side::FocusedControl;
constexpr Side N = Side::Nobody;
// Used for separators and submenu titles. A command row given this side would be made into an
// empty submenu by buildMenu().
constexpr Side T = Side::None;

// The command vocabulary of the program, menu by menu, in menu order. A
// submenu title comes before its own entries; each row names its parent.
// Each title carries the letter that opens it with Alt, as desktop programs
// have; so no command key may be Alt with a letter alone.
const std::vector<MenuDefinition> &definition()
{
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it. A literal ampersand must be doubled, as in Icon && Text, because a single one marks the
    // Alt letter.
    static const std::vector<MenuDefinition> menus = {
        {"UntitledMenu24",
         "&File",
         {
             {"UntitledMenu24", "FileNew", "New...", "Cmd+N", kOff, A},
             {"UntitledMenu24", "FileOpen", "Open...", "Cmd+O", kOff, A},
             {"UntitledMenu24", "FileOpenRecent", "Open Recent", "", kOff, T},
             {"FileOpenRecent", "RecentMenuItem", "No Recent Items", "", kOff, A, 0},
             {"UntitledMenu24", "FileOpenTemplate", "Open as Template...", "Cmd+Shift+O", kOff, A},
             {"UntitledMenu24", "FileClose", "Close", "Cmd+W", kOff, D},
             {"UntitledMenu24", "FileSave", "Save", "Cmd+S", kOff, D},
             {"UntitledMenu24", "FileSaveAs", "Save As...", "", kOff, D},
             {"UntitledMenu24", "FileRevert", "Revert to Saved...", "", kOff, D},
             {"UntitledMenu24", "FileMakeBackup", "Make Backup File", "", kOn, D},
             {"UntitledMenu24", "UntitledMenu28", "-", "", kOff, T},
             {"UntitledMenu24", "FileImport", "Import", "", kOff, T},
             {"FileImport", "ImportFolder", "Folder...", "", kOff, B},
             {"FileImport", "ImportFile", "File...", "", kOff, B},
             {"UntitledMenu24", "FileExport", "Export", "", kOff, T},
             {"FileExport", "ExportasText", "as Text...", "Cmd+E", kOff, D},
             {"FileExport", "ExportasHTML", "as HTML...", "Cmd+Shift+H", kOff, D},
             {"FileExport", "ExportasRTFMenu", "as RTF...", "", kOff, D},
             {"FileExport", "ExportasPalmDOC", "as Palm DOC...", "", kOff, D},
             {"UntitledMenu24", "UntitledMenu27", "-", "", kOff, T},
             {"UntitledMenu24", "filePreferences", "Preferences...", "Cmd+,", kOff, B, -1, Kind::Prefs},
             {"UntitledMenu24", "FileDocumentPreferences", "Document Settings...", "Cmd+Shift+,", kOff, D},
             {"UntitledMenu24", "FileEditHeadersFooters", "Edit Headers/Footers...", "", kOff, D},
             {"UntitledMenu24", "UntitledMenu26", "-", "", kOff, T},
             {"UntitledMenu24", "FilePageSetup", "Page Setup...", "", kOff, D},
             {"UntitledMenu24", "FilePrint", "Print Current Section...", "Cmd+P", kOff, D},
             {"UntitledMenu24", "FilePrintAll", "Print Multiple Sections...", "Cmd+Shift+P", kOff, D},
             {"UntitledMenu24", "FilePrintPreview", "Print Preview...", "Cmd+Option+P", kOff, D},
             {"UntitledMenu24", "UntitledMenu25", "-", "", kOff, T},
             {"UntitledMenu24", "FileQuit", "Quit", "Cmd+Q", kOn, A, -1, Kind::Quit},
         }},
        {"UntitledMenu16",
         "&Edit",
         {
             {"UntitledMenu16", "EditUndo", "Undo", "Cmd+Z", kOff, D},
             {"UntitledMenu16", "UntitledMenu23", "-", "", kOff, T},
             {"UntitledMenu16", "EditCut", "Cut", "Cmd+X", kOff, F},
             {"UntitledMenu16", "EditCopy", "Copy", "Cmd+C", kOff, F},
             {"UntitledMenu16", "EditCopySections", "Copy Sections...", "Cmd+Shift+Option+C", kOff, D},
             {"UntitledMenu16", "EditPaste", "Paste", "Cmd+V", kOff, F},
             {"UntitledMenu16", "EditClear", "Clear", "", kOff, F},
             {"UntitledMenu16", "UntitledMenu22", "-", "", kOff, T},
             {"UntitledMenu16", "EditCopyAttributes", "Copy Attributes", "Cmd+Shift+C", kOff, D},
             {"UntitledMenu16", "EditPasteAttributes", "Paste Attributes", "Cmd+Shift+V", kOff, D},
             {"UntitledMenu16", "UntitledMenu21", "-", "", kOff, T},
             {"UntitledMenu16", "EditTwiddle", "Swap Characters (Twiddle)", "Cmd+Shift+`", kOff, D},
             {"UntitledMenu16", "UntitledMenu20", "-", "", kOff, T},
             {"UntitledMenu16", "EditSelectAll", "Select All", "Cmd+A", kOff, D},
             {"UntitledMenu16", "UntitledMenu19", "-", "", kOff, T},
             {"UntitledMenu16", "UtilitiesFind", "Find", "Cmd+F", kOff, D},
             {"UntitledMenu16", "UtilitiesFindAgain", "Find Again", "Cmd+G", kOff, D},
             {"UntitledMenu16", "UntitledMenu18", "-", "", kOff, T},
             {"UntitledMenu16", "EditToolbar", "Toolbar", "", kOff, T},
             {"EditToolbar", "EditShowButtonbar", "Show", "Cmd+Y", kOn, D},
             {"EditToolbar", "UntitledMenu17", "-", "", kOn, T},
             {"EditToolbar", "ToolbarIconText", "Icon && Text", "", kOn, D},
             {"EditToolbar", "ToolbarIconOnly", "Icon Only", "", kOn, D},
             {"EditToolbar", "ToolbarTextOnly", "Text Only", "", kOn, D},
         }},
        {"Type",
         "&Type",
         {
             {"Type", "TypeFont", "Font", "", kOff, T},
             {"TypeFont", "TypeFontFont", "", "", kOn, D, 0},
             {"Type", "TypeSize", "Size", "", kOff, T},
             {"TypeSize", "TypeSizeSize", "9", "", kOff, D, 0},
             {"TypeSize", "TypeSizeSize", "10", "", kOff, D, 1},
             {"TypeSize", "TypeSizeSize", "12", "", kOff, D, 2},
             {"TypeSize", "TypeSizeSize", "14", "", kOff, D, 3},
             {"TypeSize", "TypeSizeSize", "18", "", kOff, D, 4},
             {"TypeSize", "TypeSizeSize", "24", "", kOff, D, 5},
             {"TypeSize", "TypeSizeOther", "Other...", "", kOff, D},
             {"Type", "TypeStyle", "Style", "", kOff, T},
             {"TypeStyle", "StylePlain", "Plain", "", kOff, D},
             {"TypeStyle", "StyleBold", "Bold", "Cmd+B", kOff, D},
             {"TypeStyle", "StyleItalic", "Italic", "Cmd+I", kOff, D},
             {"TypeStyle", "StyleUnderline", "Underline", "Cmd+U", kOff, D},
             {"Type", "TypeColor", "Color", "", kOff, T},
             {"TypeColor", "ColorItem", "Black", "", kOff, D, 0},
             {"Type", "UntitledMenu15", "-", "", kOff, T},
             {"Type", "TypeStylesheets", "Stylesheets", "", kOff, T},
             {"TypeStylesheets", "stylesheetItem", "No Styles Defined", "", kOff, D, 0},
             {"Type", "UntitledMenu14", "-", "", kOff, T},
             {"Type", "TypeSetAllDefault", "Set All Text to Default Stylesheet...", "", kOff, D},
         }},
        {"UntitledMenu12",
         "&Section Tools",
         {
             {"UntitledMenu12", "AddSection", "Add Section...", "Cmd+T", kOff, D},
             {"UntitledMenu12", "RenameSection", "Rename Section...", "Cmd+R", kOff, D},
             {"UntitledMenu12", "DuplicateSection", "Duplicate Section...", "Cmd+D", kOff, D},
             {"UntitledMenu12", "UtilitiesMergeSections", "Merge Sections...", "Cmd+Shift+M", kOff, D},
             {"UntitledMenu12", "UtilitiesRearrangeSections", "Rearrange Sections...", "Cmd+M", kOff, D},
             {"UntitledMenu12", "RemoveSection", "Remove Section...", "Cmd+Shift+R", kOff, D},
             {"UntitledMenu12", "UntitledMenu13", "-", "", kOff, T},
             {"UntitledMenu12", "UtilitiesOpenViewWindow", "Open Section as View Window", "Cmd+Option+O",
              kOff, D},
         }},
        {"Utilities",
         "&Utilities",
         {
             {"Utilities", "InsertBookmark", "Insert Bookmark...", "Cmd+Shift+B", kOff, D},
             {"Utilities", "UtilitiesBookmarks", "Bookmarks", "", kOff, T},
             {"UtilitiesBookmarks", "bookmarkMenuItem", "No bookmarks", "", kOff, D, 0},
             {"Utilities", "JumptoBookmark", "Jump to Next Bookmark", "Cmd+J", kOff, D},
             {"Utilities", "UtilitiesClear", "Clear Bookmarks", "", kOff, T},
             {"UtilitiesClear", "ClearSectionBookmarks", "Clear Section Bookmarks", "", kOff, D},
             {"UtilitiesClear", "ClearAllBookmarks", "Clear All Bookmarks", "", kOff, D},
             {"Utilities", "UtilitiesRescan", "Rescan for Bookmarks", "", kOff, D},
             {"Utilities", "UntitledMenu11", "-", "", kOff, T},
             {"Utilities", "EditGlossary", "Edit Glossary Items...", "Cmd+Shift+G", kOff, D},
             {"Utilities", "UtilitiesGlossaryItems", "Glossary Items", "", kOff, T},
             {"UtilitiesGlossaryItems", "glossaryMenuItem", "No glossary items", "", kOff, D, 0},
             {"Utilities", "UntitledMenu10", "-", "", kOff, T},
             {"Utilities", "UtilitiesInsert", "Insert", "", kOff, T},
             {"UtilitiesInsert", "InsertTime", "Time", "Cmd+Shift+T", kOff, D},
             {"UtilitiesInsert", "InsertDate", "Date", "Cmd+Shift+D", kOff, D},
             {"UtilitiesInsert", "InsertPageBreak", "Page Break", "Cmd+Option+N", kOff, D},
             {"UtilitiesInsert", "InsertCenterTag", "Center Tag", "Cmd+Option+C", kOff, D},
             {"UtilitiesInsert", "UntitledMenu9", "-", "", kOff, T},
             {"UtilitiesInsert", "InsertLink", "Section/Link Tag...", "Cmd+L", kOff, D},
             {"UtilitiesInsert", "UntitledMenu8", "-", "", kOff, T},
             {"UtilitiesInsert", "InsertTableofContents", "Table of Contents", "", kOn, D},
             {"Utilities", "UtilitiesConvert", "Convert", "", kOff, T},
             {"UtilitiesConvert", "ConvertSmartQuotes", "Straight to Curly Quote", "", kOff, D},
             {"UtilitiesConvert", "ConvertDumbQuotes", "Curly to Straight Quotes", "", kOff, D},
             {"UtilitiesConvert", "UntitledMenu7", "-", "", kOff, T},
             {"UtilitiesConvert", "ConvertIndent", "Indent", "Cmd+]", kOff, D},
             {"UtilitiesConvert", "ConvertUnindent", "Unindent", "Cmd+[", kOff, D},
             {"UtilitiesConvert", "UntitledMenu6", "-", "", kOff, T},
             {"UtilitiesConvert", "ConvertFormParagraphs", "Form Paragraphs", "", kOff, D},
             {"UtilitiesConvert", "ConvertReturnstoDoubleReturns", "Returns to Double Returns", "", kOff, D},
             {"UtilitiesConvert", "ConvertDoubleReturnstoReturn", "Double Returns to Return", "", kOff, D},
             {"UtilitiesConvert", "ConvertLineFeedstoReturns", "Line Feeds to Returns", "", kOff, D},
             {"UtilitiesConvert", "ConvertSpaceRuns", "Space Runs to Single Space", "", kOff, D},
             {"UtilitiesConvert", "ConvertRemoveEmailQuotes", "Remove Email Quotes", "", kOff, D},
             {"UtilitiesConvert", "ConvertStripHTML", "Strip HTML", "", kOff, D},
             {"UtilitiesConvert", "ConvertStripLineFeeds", "Strip Line Feeds", "", kOff, D},
             {"Utilities", "UtilitiesCase", "Case", "", kOff, T},
             {"UtilitiesCase", "CaseItem", "Uppercase", "", kOff, D, 0},
             {"UtilitiesCase", "CaseItem", "Lowercase", "", kOff, D, 1},
             {"UtilitiesCase", "CaseItem", "Wordcase", "", kOff, D, 2},
             {"UtilitiesCase", "CaseItem", "Sentencecase", "", kOff, D, 3},
             {"Utilities", "UtilitiesParagraph", "Paragraph", "", kOff, T},
             {"UtilitiesParagraph", "ParagraphItem", "Bullet", "", kOff, D, 0},
             {"UtilitiesParagraph", "ParagraphItem", "Number", "", kOff, D, 1},
             {"UtilitiesParagraph", "ParagraphItem", "Sort", "", kOff, D, 2},
             {"UtilitiesParagraph", "ParagraphItem", "Reverse Sort", "", kOff, D, 3},
             {"Utilities", "UtilitiesMarkasHTML", "Mark as HTML", "", kOff, D},
             {"Utilities", "UntitledMenu5", "-", "", kOff, T},
             {"Utilities", "UtilitiesInfo", "Info (Statistics)...", "Cmd+Shift+I", kOff, D},
             {"Utilities", "CheckSpelling", "Check Spelling...", "Cmd+Shift+L", kOff, D},
             {"Utilities", "UtilitiesSpeakText", "Speak Text", "Cmd+K", kOff, D},
             {"Utilities", "UntitledMenu4", "-", "", kOff, T},
             {"Utilities", "UtilitiesLookupDefinition", "Lookup Definition on the Internet", "Cmd+Option+D",
              kOff, D},
             {"Utilities", "UtilitiesLookupSynonym", "Lookup Synonyms on the Internet", "Cmd+Option+S", kOff,
              D},
         }},
        {"UntitledMenu2",
         "&Window",
         {
             {"UntitledMenu2", "WindowStylesheet", "Show Stylesheet Palette", "", kOff, D},
             {"UntitledMenu2", "WindowShowScriptsPalette", "Show Scripts Palette", "", kOn, A},
             {"UntitledMenu2", "WindowCycleThroughWindows", "Cycle Through Windows", "Cmd+`", kOn, A},
             {"UntitledMenu2", "UntitledMenu3", "-", "", kOff, T},
             {"UntitledMenu2", "windowMenuItem", "No Windows Open", "", kOff, A, 0},
         }},
        {"UntitledMenu0",
         "&Help",
         {
             {"UntitledMenu0", "HelpCheckWebsiteforUpdates", "Check for Updates...", "", kOff, A},
             {"UntitledMenu0", "HelpEmailBugReport", "Email Bug Report...", "", kOff, A},
             {"UntitledMenu0", "HelpGotoVDSWebsite", "Go to VDS Website...", "", kOff, A},
             {"UntitledMenu0", "UntitledMenu1", "-", "", kOff, T},
             // The desktop's help key opens the manual too.
             {"UntitledMenu0", "HelpInstructions", "Quovelle Manual", "Cmd+?", kOff, A, -1, Kind::Plain,
              "F1"},
             {"UntitledMenu0", "HelpZEZavureingManual", "Quovelle Scripting Manual", "", kOn, A},
             {"UntitledMenu0", "HelpShowSupportFolder", "Show Support Folder", "", kOn, A},
             {"UntitledMenu0", "AppleAbout", "About Quovelle...", "", kOff, A, -1, Kind::About},
         }},
    };
    return menus;
}

// Maps each command's case-folded name to its side. The table is derived from definition(), so a
// new row is known here without a second list to maintain.
const QHash<QString, Side> &sides()
{
    static const QHash<QString, Side> table = [] {
        QHash<QString, Side> made;
        for (const MenuDefinition &menu : definition()) {
            // insert() replaces an earlier entry of the same name, so the elements of an array
            // must all have the same side: the four CaseItem rows end as one entry,
            // DocumentWindow.
            for (const Row &row : menu.rows)
                made.insert(QString::fromLatin1(row.name).toCaseFolded(), row.side);
        }
        return made;
    }();
    return table;
}

std::unique_ptr<MenuItem> makeItem(Kind kind)
{
    switch (kind) {
    case Kind::About:
        return std::make_unique<AppleMenuItem>();
    case Kind::Prefs:
        return std::make_unique<PrefsMenuItem>();
    case Kind::Quit:
        return std::make_unique<QuitMenuItem>();
    case Kind::Plain:
        break;
    }
    return std::make_unique<MenuItem>();
}

// Turns a failed lookup into an exception that names the missing menu. buildMenu() relies on it
// when a row stands before its parent or misspells it, rather than going on with a null pointer.
MenuItem *found(MenuItem *item, const char *name)
{
    if (!item)
        throw NilObjectException(QStringLiteral("No menu \"%1\" to add to").arg(QLatin1String(name)));
    return item;
}

// The widget that performs Cut, Copy, Paste and Clear: the focused text
// control, whatever window it is in.
struct FocusedText
{
    // At most one of rich and plain is set, as no widget is both; where a choice is made, the
    // order is rich, plain, line.
    QTextEdit *rich = nullptr;
    QPlainTextEdit *plain = nullptr;
    QLineEdit *line = nullptr;

    // Takes a fresh look at the focus on each call. The pointers are plain and not guarded, so a
    // result is for use at once and not for keeping.
    static FocusedText now()
    {
        QWidget *focus = QApplication::focusWidget();
        FocusedText text;
        // The focus can sit on a child inside an editor, so the search climbs through the parents
        // and stops at the first rich or plain editor. With no focus the loop does not run and all
        // three pointers stay null.
        for (QWidget *w = focus; w && !text.rich && !text.plain; w = w->parentWidget()) {
            text.rich = qobject_cast<QTextEdit *>(w);
            text.plain = qobject_cast<QPlainTextEdit *>(w);
        }
        text.line = qobject_cast<QLineEdit *>(focus);
        return text;
    }
    bool exists() const { return rich || plain || line; }
    bool hasSelection() const
    {
        if (rich)
            return rich->textCursor().hasSelection();
        if (plain)
            return plain->textCursor().hasSelection();
        return line && line->hasSelectedText();
    }
    bool readOnly() const
    {
        if (rich)
            return rich->isReadOnly();
        if (plain)
            return plain->isReadOnly();
        // No control counts as read-only, so no editing command is offered.
        return !line || line->isReadOnly();
    }
    // Tells whether the command can do something now. The name must already be case-folded, since
    // the comparisons are with lower-case names: "EditCopy" would miss its branch and be judged
    // like Cut.
    bool can(const QString &command) const
    {
        if (!exists())
            return false;
        // Tested before readOnly(), so that text in a read-only field can still be copied.
        if (command == QLatin1String("editcopy"))
            return hasSelection();
        if (readOnly())
            return false;
        // Paste needs text on the clipboard instead of a selection; other content, such as an
        // image alone, leaves it off. mimeData() may return null.
        if (command == QLatin1String("editpaste")) {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasText();
        }
        return hasSelection();
    }
    // Call only after can() has agreed: with no control, line is null and is used without a test.
    void perform(const QString &command) const
    {
        // A name other than these three is taken as Clear. textCursor() returns a copy, but
        // removing text through it changes the document itself. In a line edit del() removes the
        // selection, or without one the next character; can() has made sure there is a selection.
        if (command == QLatin1String("editcut"))
            rich ? rich->cut() : plain ? plain->cut() : line->cut();
        else if (command == QLatin1String("editcopy"))
            rich ? rich->copy() : plain ? plain->copy() : line->copy();
        else if (command == QLatin1String("editpaste"))
            rich ? rich->paste() : plain ? plain->paste() : line->paste();
        else if (rich)
            rich->textCursor().removeSelectedText();
        else if (plain)
            plain->textCursor().removeSelectedText();
        else
            line->del();
    }
};

// The bar the seven menus went into last.
QPointer<MenuBar> gBuiltBar;

// Attaches the enabling pass to the menus that exist now, so it has to run after all rows are
// added; a menu made later is not covered.
void watchMenus(MenuBar &bar)
{
    // The platform's own enabling is connected first, so this runs after it.
    bar.forEachDescendant([&bar](MenuItem *item) {
        // Plain entries have no menu and are skipped. The bar is the context object, so Qt drops
        // the connection when the bar is destroyed.
        if (QMenu *menu = item->menu())
            QObject::connect(menu, &QMenu::aboutToShow, &bar, [barRef = QPointer<MenuBar>(&bar)] {
                if (barRef)
                    disableUnboundMenuItems(*barRef);
            });
    });
}

// Builds the seven menus at the end of the bar.
void buildMenu(MenuBar &bar)
{
    // Marks where the new menus begin, so a failure can remove exactly those and leave what the
    // bar held before.
    const int before = bar.Count();
    try {
        for (const MenuDefinition &menu : definition()) {
            auto title =
                std::make_unique<MenuItem>(QString::fromLatin1(menu.name), QString::fromLatin1(menu.text));
            // Enabled without a rule, so that the menu can always be opened:
            // its items say what can be done.
            title->setAutoEnable(true);
            // The title goes into the bar before its rows, because each row looks it up there by
            // name.
            bar.Append(std::move(title));
            for (const Row &row : menu.rows) {
                std::unique_ptr<MenuItem> item = makeItem(row.kind);
                item->setName(QString::fromLatin1(row.name));
                item->setAutoEnable(row.autoEnable);
                if (row.index >= 0)
                    item->setIndex(row.index);
                item->setText(QString::fromUtf8(row.text));
                item->setKeyboardShortcut(QString::fromLatin1(row.shortcut));
                item->setExtraShortcut(QString::fromLatin1(row.extraShortcut));
                // The parent is looked up afresh for each row. For RecentMenuItem the title
                // UntitledMenu24 is found first; its parent FileOpenRecent differs from that, so a
                // second lookup under the title finds the submenu and the item lands there.
                // FileNew names the title itself and needs only the first lookup.
                MenuItem *parent = found(bar.Child(QString::fromLatin1(menu.name)), menu.name);
                if (qstrcmp(row.parent, menu.name) != 0)
                    parent = found(parent->Child(QString::fromLatin1(row.parent)), row.parent);
                MenuItem *added = parent->Append(std::move(item));
                // A submenu title is enabled by the rules of the window in
                // front, as its items are.
                if (row.side == Side::None && !added->isSeparator()) {
                    // Gives the title its menu before any entry is appended, so watchMenus() and
                    // the enabling pass treat it as a submenu even while it is empty.
                    added->ensureMenu();
                } else if (row.side == Side::FocusedControl) {
                    const QString command = added->Name().toCaseFolded();
                    added->onAction = [command] {
                        // The focus is read when the command is chosen, not when the menu was
                        // built. Selection, clipboard or focus may have changed since the item was
                        // enabled, so can() is asked again, and false is returned with nothing
                        // changed.
                        const FocusedText text = FocusedText::now();
                        if (!text.can(command))
                            return false;
                        text.perform(command);
                        return true;
                    };
                }
            }
        }
    } catch (...) {
        // Removes from the end, so the remaining positions stay valid. The exception then goes on
        // to the caller, and Menu() has not yet set gBuiltBar, so the next call builds again from
        // a bar without leftovers.
        while (bar.Count() > before)
            bar.Remove(bar.Count() - 1);
        throw;
    }
    watchMenus(bar);
}

} // namespace

// Returns the application's menu bar, filled. Throws NilObjectException when there is no
// application or it has no bar yet, so the result is not null.
MenuBar *Menu()
{
    Application *app = Application::instance();
    if (!app || !app->MenuBar())
        throw NilObjectException(QStringLiteral("The menu bar is asked for before the application exists"));
    MenuBar *bar = app->MenuBar();
    // gBuiltBar turns null when its bar is destroyed, so a new bar is filled even if it takes the
    // old one's address.
    if (gBuiltBar != bar) {
        buildMenu(*bar);
        gBuiltBar = bar;
    }
    return bar;
}

// Case does not matter in the name. A name outside the table gives None, which the enabling pass
// leaves alone.
MenuCommandSide menuCommandSide(const QString &name)
{
    return sides().value(name.toCaseFolded(), Side::None);
}

bool frontWindowHandles(const QString &name)
{
    const Window *front = Window::frontWindow();
    return front && front->hasMenuHandler(name);
}

// A field of a dialog may answer a window's command for itself (Undo and
// Select All of a field with its own typing undo).
static bool focusedControlHandles(const QString &name)
{
    // Asks the window that holds the focus, looked up from the widget and not from the window
    // order that frontWindowHandles() uses.
    const Window *focused = Window::fromWidget(QApplication::focusWidget());
    return focused && focused->focusedControlHandles(name);
}

// Corrects what the platform's rules decided for an item, according to who answers it. Commands of
// the document window can only be switched off here, those of the focused control only switched
// on, and those of the application are left alone.
void disableUnboundMenuItems(MenuBar &bar)
{
    // One reading of the focus serves the whole pass, so Cut, Copy, Paste and Clear are judged
    // against the same control.
    const FocusedText text = FocusedText::now();
    bar.forEachDescendant([&bar, &text](MenuItem *item) {
        if (item->isSeparator())
            return;
        // The menus of the bar always open; a submenu title keeps what the
        // rules decided, so it is grey when nothing in it can be chosen.
        if (item->parentItem() == &bar) {
            item->setEnabled(true);
            return;
        }
        // The menu() test catches a submenu with no entries yet, which Count() alone would take
        // for a command.
        if (item->Count() > 0 || item->menu())
            return;
        switch (menuCommandSide(item->Name())) {
        case Side::DocumentWindow:
        case Side::Nobody:
            // Turns off an item that nothing would answer: no action of its own, no handler in the
            // front window, none in the focused control. For example FileMakeBackup, if the rules
            // left it enabled, goes grey when neither the window in front nor the focused control
            // handles it.
            if (item->Enabled() && !item->onAction && !frontWindowHandles(item->Name()) &&
                !focusedControlHandles(item->Name()))
                item->setEnabled(false);
            break;
        case Side::FocusedControl:
            // A front window with its own handler for the command keeps the state the rules gave
            // it; otherwise the focused control decides. For Cut in a read-only field can() is
            // false and the item stays grey, while Copy turns on if text is selected.
            if (!item->Enabled() && !frontWindowHandles(item->Name()))
                item->setEnabled(text.can(item->Name().toCaseFolded()));
            break;
        case Side::Application:
        case Side::Both:
        // Names that are not in the table come here, as submenu titles have returned above.
        case Side::None:
            break;
        }
    });
}
