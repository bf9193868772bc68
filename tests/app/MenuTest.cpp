/*
 * Checks the program's menu bar from its static layout to its behaviour at run time. A fixture
 * creates an application object and then asks for the bar, and the tests look items up by name and
 * index, extend or rebuild the indexed arrays, and drive items by invoke, key events and opening
 * menus. Enabling runs as a pass: the window in front offers the items it binds, and a last step
 * turns off those that no handler can reach. The application must exist before the bar or an
 * accessor is used, since both raise NilObjectException without one.
 */
#include "app/Menu.h"
#include "app/AppleMenuItem.h"
#include "app/dynamicMenuItems.h"
#include "app/menuItemAccess.h"
#include "app/PrefsMenuItem.h"
#include "app/QuitMenuItem.h"

#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeException.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTextEdit>

namespace {

// An application whose enabling rule ends with the bar's last step, as the
// program's does.
class MenuTestApp : public Application
{
public:
    // Runs as the application's part of an enabling pass. Turning off unbound items belongs at the
    // end, when everything that offers items has had its say.
    void onEnableMenuItems() override
    {
        if (finishEnabling)
            disableUnboundMenuItems(*MenuBar());
    }
    // Set to false to leave the last step out of the application's part, which shows whether
    // opening a menu performs it independently.
    bool finishEnabling = true;
};

// A document window that offers whatever it binds, and records what reached it.
class BindingWindow : public Window
{
public:
    // Registers a handler that logs its call and returns true to say the command was taken. A
    // plain item is logged by its name alone, while an array element adds its index, so CaseItem
    // with index 3 is logged as "CaseItem3". The name is also kept in bound for the enabling pass.
    void bind(const QString &name)
    {
        bound << name;
        bindMenuHandler(name, [this, name](int index) {
            calls << (index < 0 ? name : name + QString::number(index));
            return true;
        });
    }
    // Enables the items this window has handlers for, which matters for items whose AutoEnable is
    // false and which would otherwise stay off.
    void onEnableMenuItems() override
    {
        for (const QString &name : bound) {
            // Index -1 stands for a plain item and 0 to 2 for the first elements of an array.
            // Lookup gives null for combinations that do not exist, hence the test before use. An
            // element with index 3 or more is not enabled here.
            for (int index = -1; index < 3; ++index) {
                if (MenuItem *item = MenuBar()->Lookup(name, index))
                    item->setEnabled(true);
            }
        }
    }
    QStringList bound;
    QStringList calls;
};

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application has to come first, because Menu() raises NilObjectException when there
        // is none.
        app = std::make_unique<MenuTestApp>();
        bar = Menu();
    }
    // Destroys the application after each test, so the next one builds its own bar and the test
    // without an application finds no instance.
    void TearDown() override { app.reset(); }

    // Collects descendants at every depth, submenu entries and separators included, not just the
    // titles on the bar.
    static std::vector<MenuItem *> allItems(MenuItem *root)
    {
        std::vector<MenuItem *> items;
        root->forEachDescendant([&](MenuItem *item) { items.push_back(item); });
        return items;
    }
    // Lists direct children only. An element's index is appended to its name, so the first recent
    // item reads "RecentMenuItem0", while a plain item, whose index is negative, keeps its bare
    // name.
    static QStringList childNames(const MenuItem *menu)
    {
        QStringList names;
        for (int i = 0; i < menu->Count(); ++i)
            names << menu->Item(i)->Name() +
                         (menu->Item(i)->Index() >= 0 ? QString::number(menu->Item(i)->Index()) : QString());
        return names;
    }

    std::unique_ptr<MenuTestApp> app;
    // Obtained from Menu() and not deleted by the fixture; it is fetched afresh for each test.
    MenuBar *bar = nullptr;
};

// Calling Menu() a second time must return the same bar and add nothing to it, so both the title
// count and the count of all descendants are compared.
TEST_F(MenuTest, BarHoldsTheSevenMenusInOrderAndIsBuiltOnce)
{
    const QStringList names = {"UntitledMenu24", "UntitledMenu16", "Type",         "UntitledMenu12",
                               "Utilities",      "UntitledMenu2",  "UntitledMenu0"};
    const QStringList texts = {"File", "Edit", "Type", "Section Tools", "Utilities", "Window", "Help"};
    ASSERT_EQ(bar->Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bar->Item(i)->Name(), names[i]);
        // The title carries its Alt letter; wherever it is shown as a
        // plain caption, the mark is gone.
        EXPECT_EQ(bar->Item(i)->Text(), "&" + texts[i]);
        // Qt derives iconText from the action's text by removing the mnemonic mark, so "&File" has
        // to come out as "File".
        EXPECT_EQ(bar->Item(i)->action()->iconText(), texts[i]);
    }
    const size_t itemCount = allItems(bar).size();
    EXPECT_EQ(Menu(), bar);
    EXPECT_EQ(bar->Count(), 7);
    EXPECT_EQ(allItems(bar).size(), itemCount);
}

// Samples items from each menu rather than listing them all. Index -1 marks a plain item, and a
// number from 0 up marks an element of an array that shares one name.
TEST_F(MenuTest, ItemsCarryTheirNameTextKeyAndPlace)
{
    struct Case
    {
        const char *name;
        int index;
        const char *parent;
        const char *text;
        const char *shortcut;
        // False for items that wait for somebody to enable them, true for items that the bar may
        // enable by itself when a handler is reachable.
        bool autoEnable;
    };
    const Case cases[] = {
        {"FileNew", -1, "UntitledMenu24", "New...", "Cmd+N", false},
        {"RecentMenuItem", 0, "FileOpenRecent", "No Recent Items", "", false},
        {"FileOpenTemplate", -1, "UntitledMenu24", "Open as Template...", "Cmd+Shift+O", false},
        {"FileMakeBackup", -1, "UntitledMenu24", "Make Backup File", "", true},
        {"FileSave", -1, "UntitledMenu24", "Save", "Cmd+S", false},
        {"ExportasHTML", -1, "FileExport", "as HTML...", "Cmd+Shift+H", false},
        {"filePreferences", -1, "UntitledMenu24", "Preferences...", "Cmd+,", false},
        {"FileDocumentPreferences", -1, "UntitledMenu24", "Document Settings...", "Cmd+Shift+,", false},
        {"FilePrintPreview", -1, "UntitledMenu24", "Print Preview...", "Cmd+Option+P", false},
        {"FileQuit", -1, "UntitledMenu24", "Quit", "Cmd+Q", true},
        {"EditCopySections", -1, "UntitledMenu16", "Copy Sections...", "Cmd+Shift+Option+C", false},
        {"EditTwiddle", -1, "UntitledMenu16", "Swap Characters (Twiddle)", "Cmd+Shift+`", false},
        {"UtilitiesFind", -1, "UntitledMenu16", "Find", "Cmd+F", false},
        {"ToolbarIconText", -1, "EditToolbar", "Icon && Text", "", true},
        {"UntitledMenu17", -1, "EditToolbar", "-", "", true},
        {"TypeFontFont", 0, "TypeFont", "", "", true},
        {"TypeSizeSize", 5, "TypeSize", "24", "", false},
        {"ColorItem", 0, "TypeColor", "Black", "", false},
        {"stylesheetItem", 0, "TypeStylesheets", "No Styles Defined", "", false},
        {"UtilitiesMergeSections", -1, "UntitledMenu12", "Merge Sections...", "Cmd+Shift+M", false},
        {"UtilitiesOpenViewWindow", -1, "UntitledMenu12", "Open Section as View Window", "Cmd+Option+O",
         false},
        {"bookmarkMenuItem", 0, "UtilitiesBookmarks", "No bookmarks", "", false},
        {"glossaryMenuItem", 0, "UtilitiesGlossaryItems", "No glossary items", "", false},
        {"InsertCenterTag", -1, "UtilitiesInsert", "Center Tag", "Cmd+Option+C", false},
        {"InsertTableofContents", -1, "UtilitiesInsert", "Table of Contents", "", true},
        {"ConvertIndent", -1, "UtilitiesConvert", "Indent", "Cmd+]", false},
        {"ConvertUnindent", -1, "UtilitiesConvert", "Unindent", "Cmd+[", false},
        {"CaseItem", 3, "UtilitiesCase", "Sentencecase", "", false},
        {"ParagraphItem", 2, "UtilitiesParagraph", "Sort", "", false},
        {"EditGlossary", -1, "Utilities", "Edit Glossary Items...", "Cmd+Shift+G", false},
        {"WindowCycleThroughWindows", -1, "UntitledMenu2", "Cycle Through Windows", "Cmd+`", true},
        {"windowMenuItem", 0, "UntitledMenu2", "No Windows Open", "", false},
        {"HelpInstructions", -1, "UntitledMenu0", "Quovelle Manual", "Cmd+?", false},
        {"HelpShowSupportFolder", -1, "UntitledMenu0", "Show Support Folder", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuItem *item = bar->Lookup(c.name, c.index);
        // Stops the test at a missing item, since the lines below would dereference null.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name(), c.name);
        EXPECT_EQ(item->Index(), c.index);
        ASSERT_NE(item->parentItem(), nullptr);
        EXPECT_EQ(item->parentItem()->Name(), c.parent);
        EXPECT_EQ(item->Text(), c.text);
        EXPECT_EQ(item->KeyboardShortcut(), c.shortcut);
        EXPECT_EQ(item->AutoEnable(), c.autoEnable);
    }
    // The menu shows one ampersand for the doubled one.
    EXPECT_TRUE(bar->Lookup("ToolbarIconText")->action()->text().startsWith("Icon && Text"));
}

// Children are compared as whole ordered lists, so an extra, missing or moved entry fails,
// separators included.
TEST_F(MenuTest, SubmenusHoldTheirEntriesInOrder)
{
    struct Case
    {
        const char *submenu;
        QStringList children;
    };
    const Case cases[] = {
        {"FileOpenRecent", {"RecentMenuItem0"}},
        {"FileImport", {"ImportFolder", "ImportFile"}},
        {"FileExport", {"ExportasText", "ExportasHTML", "ExportasRTFMenu", "ExportasPalmDOC"}},
        {"EditToolbar",
         {"EditShowButtonbar", "UntitledMenu17", "ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"}},
        {"TypeFont", {"TypeFontFont0"}},
        {"TypeSize",
         {"TypeSizeSize0", "TypeSizeSize1", "TypeSizeSize2", "TypeSizeSize3", "TypeSizeSize4",
          "TypeSizeSize5", "TypeSizeOther"}},
        {"TypeStyle", {"StylePlain", "StyleBold", "StyleItalic", "StyleUnderline"}},
        {"UtilitiesBookmarks", {"bookmarkMenuItem0"}},
        {"UtilitiesGlossaryItems", {"glossaryMenuItem0"}},
        {"UtilitiesCase", {"CaseItem0", "CaseItem1", "CaseItem2", "CaseItem3"}},
        {"UtilitiesParagraph", {"ParagraphItem0", "ParagraphItem1", "ParagraphItem2", "ParagraphItem3"}},
        {"UntitledMenu2",
         {"WindowStylesheet", "WindowShowScriptsPalette", "WindowCycleThroughWindows", "UntitledMenu3",
          "windowMenuItem0"}},
        {"UntitledMenu0",
         {"HelpCheckWebsiteforUpdates", "HelpEmailBugReport", "HelpGotoVDSWebsite", "UntitledMenu1",
          "HelpInstructions", "HelpZEZavureingManual", "HelpShowSupportFolder", "AppleAbout"}},
        {"UntitledMenu12",
         {"AddSection", "RenameSection", "DuplicateSection", "UtilitiesMergeSections",
          "UtilitiesRearrangeSections", "RemoveSection", "UntitledMenu13", "UtilitiesOpenViewWindow"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.submenu);
        MenuItem *submenu = bar->Lookup(c.submenu);
        ASSERT_NE(submenu, nullptr);
        EXPECT_EQ(childNames(submenu), c.children);
        // A submenu needs a real QMenu behind it, not just child items.
        EXPECT_NE(submenu->menu(), nullptr);
    }
    // The File menu is checked only by its size and its last entry: 23 items make index 22 the
    // last one, which must be Quit.
    EXPECT_EQ(bar->Lookup("UntitledMenu24")->Count(), 23);
    EXPECT_EQ(bar->Lookup("UntitledMenu24")->Item(22)->Name(), "FileQuit");
}

// Walks the whole bar once and gathers names, array elements, separators and keys in separate
// sets, then checks the totals. Adding an item with a shortcut, a separator or a new array means
// adjusting the expected values below.
TEST_F(MenuTest, NamesSeparatorsAndShortcutsAreUniqueAcrossTheBar)
{
    QSet<QString> names;
    QSet<QString> elements;
    QSet<QString> separators;
    std::map<QKeySequence, QString> keys;
    for (MenuItem *item : allItems(bar)) {
        // Lookup ignores case, so two names that differ only in case would collide; folding them
        // here exposes that.
        const QString name = item->Name().toCaseFolded();
        // Elements share a name by design, so they are told apart by name and index together, as
        // in "typesizesize#5". Plain items must be unique by name alone.
        if (item->Index() >= 0) {
            EXPECT_FALSE(elements.contains(name + "#" + QString::number(item->Index()))) << qPrintable(name);
            elements.insert(name + "#" + QString::number(item->Index()));
        } else {
            EXPECT_FALSE(names.contains(name)) << qPrintable(name);
            names.insert(name);
        }
        if (item->isSeparator()) {
            separators.insert(item->Name());
            EXPECT_TRUE(item->KeyboardShortcut().isEmpty());
        }
        if (!item->keySequence().isEmpty()) {
            // The map is read with the subscript operator only in the failure message, which is
            // evaluated only when the check fails, so a passing check inserts no empty entry
            // before the line below stores the real one.
            EXPECT_EQ(keys.count(item->keySequence()), 0u)
                << qPrintable(item->Name()) << " shares its key with "
                << qPrintable(keys[item->keySequence()]);
            keys[item->keySequence()] = item->Name();
        }
    }
    QSet<QString> expectedSeparators;
    // The gaps at 0, 2, 12, 16 and 24 are numbers carried by menu titles on the bar, so they must
    // not turn up among the separators.
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28})
        expectedSeparators.insert("UntitledMenu" + QString::number(n));
    EXPECT_EQ(separators, expectedSeparators);
    EXPECT_EQ(keys.size(), 52u);
    QSet<QString> arrays;
    // Cuts each entry at the '#', so the six size elements collapse into the single name
    // "typesizesize". What remains is one entry per array.
    for (const QString &element : elements)
        arrays.insert(element.section('#', 0, 0));
    EXPECT_EQ(arrays.size(), 10);
    // An array name that also belonged to a plain item would make a lookup by name alone
    // ambiguous.
    for (const QString &array : arrays)
        EXPECT_FALSE(names.contains(array)) << qPrintable(array);
}

// The casts prove the dynamic type of the items on the bar, and the typed accessors must hand back
// those same objects rather than new ones.
TEST_F(MenuTest, SpecialItemsHaveTheirClasses)
{
    EXPECT_NE(dynamic_cast<AppleMenuItem *>(bar->Lookup("AppleAbout")), nullptr);
    EXPECT_NE(dynamic_cast<PrefsMenuItem *>(bar->Lookup("filePreferences")), nullptr);
    auto *quit = dynamic_cast<QuitMenuItem *>(bar->Lookup("FileQuit"));
    ASSERT_NE(quit, nullptr);
    // The quit item must carry its own action, which is what runs below when no window takes the
    // command.
    EXPECT_TRUE(quit->onAction);
    MenuItem *about = AppleAbout();
    EXPECT_EQ(about, bar->Lookup("AppleAbout"));
    MenuItem *prefs = filePreferences();
    EXPECT_EQ(prefs, bar->Lookup("filePreferences"));

    // With no handler taking it, Quit quits.
    EXPECT_TRUE(bar->invoke(quit));
    EXPECT_TRUE(app->quitRequested());
}

// Accessors take no bar argument; they search the current application's bar at each call. An index
// outside the array, such as 6 or -1 for the six sizes, gives null and does not raise.
TEST_F(MenuTest, AccessorsFindItemsByNameAndIndexAsTheBarIsNow)
{
    struct Case
    {
        const char *what;
        // A plain function pointer suffices because the lambdas capture nothing. They also let
        // accessors with different parameters and return types share one table.
        MenuItem *(*get)();
        const char *text; // null: no item
    };
    const Case cases[] = {
        {"FileSave", [] { return FileSave(); }, "Save"},
        {"filePreferences", [] { return static_cast<MenuItem *>(filePreferences()); }, "Preferences..."},
        {"FileDocumentPreferences", [] { return FileDocumentPreferences(); }, "Document Settings..."},
        {"UtilitiesFind", [] { return UtilitiesFind(); }, "Find"},
        {"EditGlossary", [] { return EditGlossary(); }, "Edit Glossary Items..."},
        {"UtilitiesCase", [] { return UtilitiesCase(); }, "Case"},
        {"HelpGotoVDSWebsite", [] { return HelpGotoVDSWebsite(); }, "Go to VDS Website..."},
        {"TypeSizeSize(0)", [] { return TypeSizeSize(0); }, "9"},
        {"TypeSizeSize(5)", [] { return TypeSizeSize(5); }, "24"},
        {"TypeSizeSize(6)", [] { return TypeSizeSize(6); }, nullptr},
        {"TypeSizeSize(-1)", [] { return TypeSizeSize(-1); }, nullptr},
        {"CaseItem(1)", [] { return CaseItem(1); }, "Lowercase"},
        {"ParagraphItem(3)", [] { return ParagraphItem(3); }, "Reverse Sort"},
        {"windowMenuItem(0)", [] { return windowMenuItem(0); }, "No Windows Open"},
        {"glossaryMenuItem(1)", [] { return glossaryMenuItem(1); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MenuItem *item = c.get();
        if (!c.text) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Text(), c.text);
        // A second call must return the same object, which shows that looking an item up does not
        // create one.
        EXPECT_EQ(c.get(), item);
    }
    EXPECT_NE(filePreferences(), FileDocumentPreferences());

    // Hiding an item does not take it out of its array. This matters for placeholders, which are
    // hidden while real entries are shown.
    RecentMenuItem(0)->setVisible(false);
    EXPECT_EQ(RecentMenuItem(0), bar->Lookup("RecentMenuItem", 0));
    // Names match without regard to case, so a caller's spelling does not matter.
    EXPECT_EQ(bar->Lookup("helpemailbugreport"), HelpEmailBugReport());
}

// Uses TEST instead of the fixture, whose SetUp would create an application.
TEST(MenuWithoutApplication, AccessorsAndBuildersRaiseNilObject)
{
    // Without this check, an application left over from elsewhere would make the expectations
    // below fail for a misleading reason.
    ASSERT_EQ(Application::instance(), nullptr);
    EXPECT_THROW(Menu(), NilObjectException);
    EXPECT_THROW(FileSave(), NilObjectException);
    EXPECT_THROW(TypeSizeSize(0), NilObjectException);
    EXPECT_THROW(RecentMenuItem::install(), NilObjectException);
}

// Element 0 of an array is its built-in placeholder, so the first three installed items get the
// indexes 1, 2 and 3. A new element starts with the placeholder's text and AutoEnable setting.
TEST_F(MenuTest, DynamicElementsJoinTheirArrayWithTheNextIndex)
{
    MenuItem *one = RecentMenuItem::install();
    MenuItem *two = RecentMenuItem::install();
    MenuItem *three = RecentMenuItem::install();
    EXPECT_EQ(childNames(FileOpenRecent()),
              QStringList({"RecentMenuItem0", "RecentMenuItem1", "RecentMenuItem2", "RecentMenuItem3"}));
    EXPECT_EQ(one->Text(), "No Recent Items");
    EXPECT_FALSE(one->AutoEnable());
    EXPECT_EQ(RecentMenuItem(2), two);
    // Closing an element leaves a gap: index 2 now finds nothing, index 3 keeps its item, and the
    // next install yields 4 instead of filling the hole. Code that holds an index can rely on the
    // others not shifting.
    two->Close();
    EXPECT_EQ(RecentMenuItem(2), nullptr);
    EXPECT_EQ(RecentMenuItem(3), three);
    EXPECT_EQ(RecentMenuItem::install()->Index(), 4);

    // The window list goes after the Window menu's last separator.
    windowMenuItem::install()->setText("Novel.qvx");
    const MenuItem *windowMenu = bar->Lookup("UntitledMenu2");
    EXPECT_EQ(windowMenu->Item(windowMenu->Count() - 1)->Text(), "Novel.qvx");
    EXPECT_EQ(windowMenu->Item(windowMenu->Count() - 1)->Index(), 1);

    struct Case
    {
        const char *array;
        const char *parent;
        bool autoEnable;
    };
    const Case cases[] = {
        {"TypeFontFont", "TypeFont", true},
        {"ColorItem", "TypeColor", false},
        {"stylesheetItem", "TypeStylesheets", false},
        {"glossaryMenuItem", "UtilitiesGlossaryItems", false},
        {"bookmarkMenuItem", "UtilitiesBookmarks", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.array);
        MenuItem *element = installMenuItem(c.array);
        EXPECT_EQ(element->Name(), c.array);
        EXPECT_EQ(element->Index(), 1);
        EXPECT_EQ(element->parentItem()->Name(), c.parent);
        EXPECT_EQ(element->AutoEnable(), c.autoEnable);
    }
    // The sizes are a fixed array: they can be looked up but not extended, and trying to do so
    // raises instead of returning null.
    EXPECT_THROW(installMenuItem("TypeSizeSize"), NilObjectException);
}

TEST_F(MenuTest, RebuildShowsExactlyTheListAndThePlaceholderOnlyWhenEmpty)
{
    struct Case
    {
        QStringList texts;
    };
    // The lists go from one entry to three, back to one and then to none, so growing, shrinking
    // and emptying are each tried on what the previous pass left.
    const Case cases[] = {{{"Novel.qvx"}}, {{"A.qvx", "B.qvx", "C.qvx"}}, {{"B.qvx"}}, {{}}};
    RecentMenuItem::install(); // an element no list knows of goes too
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.texts.join(",")));
        const QList<QPointer<MenuItem>> elements = rebuildMenuItemArray("RecentMenuItem", c.texts);
        // The returned list includes the placeholder at position 0, so texts[k - 1] belongs to
        // elements[k]. With three names there are four elements, and "A.qvx" is element 1.
        ASSERT_EQ(elements.size(), c.texts.size() + 1);
        EXPECT_EQ(elements[0], RecentMenuItem(0));
        EXPECT_EQ(RecentMenuItem(0)->Visible(), c.texts.isEmpty());
        // Counts the placeholder even while it is hidden. For "B.qvx" alone the menu still holds
        // two items, of which one is visible.
        EXPECT_EQ(FileOpenRecent()->Count(), c.texts.size() + 1);
        for (int k = 1; k <= c.texts.size(); ++k) {
            EXPECT_EQ(RecentMenuItem(k), elements[k]);
            EXPECT_EQ(elements[k]->Text(), c.texts[k - 1]);
            EXPECT_TRUE(elements[k]->Enabled());
        }
    }
}

// Unlike the recent list, the font array has no placeholder to keep: the first font takes over
// element 0, so three names give exactly three items.
TEST_F(MenuTest, FontMenuListsEveryFontOnceFromElementZero)
{
    const QStringList names = {"Alpha Sans", "beta Serif", "Gamma Mono"};
    EXPECT_EQ(buildFontMenu(names), 3);
    EXPECT_EQ(TypeFont()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(TypeFontFont(i), nullptr);
        EXPECT_EQ(TypeFontFont(i)->Text(), names[i]);
        EXPECT_TRUE(TypeFontFont(i)->AutoEnable());
    }
    const QStringList installed = installedFontNames();
    // Each name must be strictly less than the next, ignoring case, which proves both the sorting
    // and the absence of duplicates, since equal neighbours would compare as 0.
    for (int i = 1; i < installed.size(); ++i)
        EXPECT_LT(installed[i - 1].compare(installed[i], Qt::CaseInsensitive), 0);
}

// A foundry is a bracketed suffix at the end of a family name. "Nimbus Sans [UKWN]" and "Nimbus
// Sans [urw]" both shorten to "Nimbus Sans" and merge into one entry, and the result is sorted
// whatever the input order. Names that differ only in case merge as well.
TEST_F(MenuTest, FontMenuNamesEachFamilyOnceWithoutItsFoundry)
{
    struct Case
    {
        QStringList families;
        QStringList expected;
    };
    const Case cases[] = {
        {{"Nimbus Sans [UKWN]", "Nimbus Sans [urw]", "DejaVu Sans"}, {"DejaVu Sans", "Nimbus Sans"}},
        {{"Nimbus Sans [urw]", "Nimbus Sans"}, {"Nimbus Sans"}},
        {{"Noto Sans", "noto sans", "C059 [urw]", "Bitstream Charter"},
         {"Bitstream Charter", "C059", "Noto Sans"}},
        // Brackets inside a name are part of it.
        {{"Old [Style] Roman", "Sans"}, {"Old [Style] Roman", "Sans"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.families.join(", ").toStdString());
        EXPECT_EQ(fontMenuNames(c.families), c.expected);
    }
    // Applies the same rule to whatever fonts the machine running the test has, where the exact
    // list cannot be known.
    for (const QString &name : installedFontNames())
        EXPECT_FALSE(name.endsWith(']')) << name.toStdString();
}

// Goes through the same items twice, first with only the application there and then with a window
// in front that binds one command. Only FileMakeBackup may change between the two passes.
TEST_F(MenuTest, ItemsWithoutAReachableHandlerStayDisabled)
{
    buildFontMenu({"Alpha Sans", "Beta Serif"});
    struct Case
    {
        const char *name;
        int index;
        bool enabledAlone;      // only the application object is there
        bool enabledWithWindow; // a document window that binds FileMakeBackup is in front
    };
    // The AutoEnable setting is not enough by itself: ToolbarIconOnly has no handler and stays
    // off. FileQuit stays on because it brings its own action, and the File title stays on
    // although FileExport, a submenu below it, is off.
    const Case cases[] = {
        {"FileMakeBackup", -1, false, true},
        {"FileEditHeadersFooters", -1, false, false},
        {"EditShowButtonbar", -1, false, false},
        {"ToolbarIconOnly", -1, false, false},
        {"InsertTableofContents", -1, false, false},
        {"TypeFontFont", 1, false, false},
        {"FileSave", -1, false, false},
        {"FileQuit", -1, true, true},
        {"UntitledMenu24", -1, true, true},
        {"FileExport", -1, false, false},
        {"EditCut", -1, false, false},
    };
    app->EnableMenuItems();
    for (const Case &c : cases)
        EXPECT_EQ(bar->Lookup(c.name, c.index)->Enabled(), c.enabledAlone) << c.name;

    BindingWindow window;
    // Binding and showing both come before the enabling pass, which can only take account of
    // handlers that are reachable at that moment.
    window.bind("FileMakeBackup");
    window.Show();
    app->EnableMenuItems();
    for (const Case &c : cases)
        EXPECT_EQ(bar->Lookup(c.name, c.index)->Enabled(), c.enabledWithWindow) << c.name << " with a window";

    // Opening a menu takes the same last step, whatever the application does.
    app->finishEnabling = false;
    // Closing the window removes the only handler for FileMakeBackup, which the last pass had left
    // enabled.
    window.Close();
    // Calls the signal directly, so the menu's preparation runs without a popup appearing on
    // screen.
    bar->Lookup("UntitledMenu24")->menu()->aboutToShow();
    EXPECT_FALSE(FileMakeBackup()->Enabled());
    EXPECT_FALSE(bar->Lookup("FileEditHeadersFooters")->Enabled());
}

// Sends raw key presses to the window and reads from its log which command arrived. The similar C
// and comma combinations make sure that modifiers are matched exactly and not just the key.
TEST_F(MenuTest, CommandKeysReachTheirItems)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *expected;
    };
    // With Shift held, a keyboard may report the shifted symbol instead of the base key.
    // Ctrl+Shift+comma can thus arrive as Key_Less, and Ctrl+Shift+backquote as Key_AsciiTilde,
    // and either form must reach the same item.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "FileSave"},
        {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, "FileOpenTemplate"},
        {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, "FilePrintPreview"},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "EditCopySections"},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "EditCopyAttributes"},
        {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, "InsertCenterTag"},
        {Qt::Key_QuoteLeft, Qt::ControlModifier, "WindowCycleThroughWindows"},
        {Qt::Key_QuoteLeft, Qt::ControlModifier | Qt::ShiftModifier, "EditTwiddle"},
        {Qt::Key_Comma, Qt::ControlModifier, "filePreferences"},
        {Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier, "FileDocumentPreferences"},
        {Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier, "FileDocumentPreferences"},
        {Qt::Key_AsciiTilde, Qt::ControlModifier | Qt::ShiftModifier, "EditTwiddle"},
        {Qt::Key_BracketRight, Qt::ControlModifier, "ConvertIndent"},
        {Qt::Key_BracketLeft, Qt::ControlModifier, "ConvertUnindent"},
        {Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier, "HelpInstructions"},
        {Qt::Key_F1, Qt::NoModifier, "HelpInstructions"},
        {Qt::Key_Q, Qt::ControlModifier, "FileQuit"},
        // Shown disabled, so the key is left to the focused control.
        {Qt::Key_Y, Qt::ControlModifier, nullptr},
        {Qt::Key_B, Qt::ControlModifier, nullptr},
    };
    BindingWindow window;
    // Everything is bound before the window is shown and the first key is sent. HelpInstructions
    // and a few others are bound more than once because they appear in several rows, yet a key
    // press must still log a single call.
    for (const Case &c : cases) {
        if (c.expected)
            window.bind(c.expected);
    }
    window.Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "unbound");
        window.calls.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(window.widget(), &press);
        EXPECT_EQ(window.calls, c.expected ? QStringList(c.expected) : QStringList());
        // Acceptance tells Qt whether the key was used up. An unbound command must leave the event
        // unaccepted so that it can travel on.
        EXPECT_EQ(press.isAccepted(), c.expected != nullptr);
    }
    // Ctrl+Q was among the keys, but the window's handler took it by returning true, so the item's
    // own quitting must not have run.
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(MenuTest, EditCommandsActOnTheFocusedTextControl)
{
    BindingWindow window;
    // The content widget is the parent and deletes the control, so the test does not.
    auto *edit = new QTextEdit(window.contentWidget());
    window.Show();
    edit->setPlainText("hello world");
    edit->setFocus();
    QApplication::processEvents();
    // Some platforms give a window no focus when tests run unattended. The commands act on the
    // focused control, so without focus the test is skipped rather than failed.
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "no keyboard focus under this platform";

    app->EnableMenuItems();
    // Nothing is selected yet, so there is nothing to cut or copy, even though the control has
    // text and focus.
    EXPECT_FALSE(EditCut()->Enabled());
    EXPECT_FALSE(EditCopy()->Enabled());

    QTextCursor cursor = edit->textCursor();
    // Sets the anchor at 0 and then moves only the position to 5, which selects "hello" and leaves
    // the space unselected.
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    // No enabling pass is requested between making the selection and this call, so invoke has to
    // work although Cut was disabled above. The cursor then stands at 0, which is why pasting
    // restores the text exactly.
    EXPECT_TRUE(bar->invoke(EditCut()));
    EXPECT_EQ(edit->toPlainText(), " world");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    EXPECT_TRUE(bar->invoke(EditPaste()));
    EXPECT_EQ(edit->toPlainText(), "hello world");

    // A read-only control with a selection may still be copied from, but the commands that would
    // change its text must be off.
    edit->setReadOnly(true);
    edit->selectAll();
    app->EnableMenuItems();
    EXPECT_TRUE(EditCopy()->Enabled());
    EXPECT_FALSE(EditCut()->Enabled());
    EXPECT_FALSE(EditClear()->Enabled());
}

TEST_F(MenuTest, TitlesOpenWithAltAndTheirLetterAndF10OpensTheFirst)
{
    // Every title has its own letter, and no command key is Alt with a
    // letter alone, which would take the key from the menu bar.
    QSet<QKeyCombination> mnemonics;
    for (int i = 0; i < bar->Count(); ++i) {
        // Extracts the Alt combination from the marked title: "&File" gives Alt+F. A title without
        // a mark gives an empty sequence, which the count check catches before the first element
        // is read.
        const QKeySequence mnemonic = QKeySequence::mnemonic(bar->Item(i)->Text());
        ASSERT_EQ(mnemonic.count(), 1) << bar->Item(i)->Name().toStdString();
        EXPECT_EQ(mnemonic[0].keyboardModifiers(), Qt::AltModifier);
        EXPECT_FALSE(mnemonics.contains(mnemonic[0])) << bar->Item(i)->Name().toStdString();
        mnemonics.insert(mnemonic[0]);
    }
    for (MenuItem *item : allItems(bar)) {
        // Covers the second key an item may have as well as its main one, since either could take
        // a title's letter.
        for (const QKeySequence &keys : {item->keySequence(), item->extraKeySequence()}) {
            if (keys.isEmpty())
                continue;
            const Qt::KeyboardModifiers held = keys[0].keyboardModifiers();
            const bool letter = keys[0].key() >= Qt::Key_A && keys[0].key() <= Qt::Key_Z;
            // Ctrl+Alt+P passes because Ctrl is held too, while Alt+P or Shift+Alt+P would fail.
            // Keys other than A to Z are not restricted.
            EXPECT_FALSE(letter && held.testFlag(Qt::AltModifier) &&
                         !(held & (Qt::ControlModifier | Qt::MetaModifier)))
                << item->Name().toStdString();
        }
    }

    BindingWindow window;
    auto *edit = new QTextEdit(window.contentWidget());
    window.Show();
    // Asks for the window to be made active, since the key clicks below depend on the text control
    // really having the focus.
    window.widget()->activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "no keyboard focus under this platform";
    QMenuBar *menuBar = window.mainWindow()->menuBar();
    struct Case
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *opened;
    };
    const Case cases[] = {
        {"Alt+F", Qt::Key_F, Qt::AltModifier, "UntitledMenu24"},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, "UntitledMenu12"},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, "UntitledMenu0"},
        {"F10", Qt::Key_F10, Qt::NoModifier, "UntitledMenu24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClick(edit, c.key, c.modifiers);
        QApplication::processEvents();
        MenuItem *title = bar->Child(c.opened);
        EXPECT_EQ(menuBar->activeAction(), title->action());
        EXPECT_TRUE(title->menu()->isVisible());
        // The clicks are aimed at the text control, so a letter that was not caught by the menu
        // bar would show up here as typed text.
        EXPECT_EQ(edit->toPlainText(), QString()) << "the key reached the text";
        // An open popup would receive the next key, so it is hidden before the following case.
        if (QMenu *open = title->menu())
            open->hide();
        // Clears the active title so that the next check cannot pass on an old value, then returns
        // the focus to the text control, where the next key is sent.
        menuBar->setActiveAction(nullptr);
        edit->setFocus();
        QApplication::processEvents();
    }
}

} // namespace
