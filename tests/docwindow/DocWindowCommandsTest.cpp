// The document window's menu commands: what it binds, what its items do
// when chosen from the menu bar, and which of them the menus offer.
#include "docWindowFixture.h"

#include "app/dynamicMenuItems.h"
#include "app/menuItemAccess.h"
#include "core/GlobalsModule_colors.h"
#include "core/GlobalsModule_dates.h"
#include "core/glossaryClass.h"
#include "docwindow/InsertLinkDialog.h"
#include "platform/Clipboard.h"
#include "platform/MenuBar.h"
#include "platform/PushButton.h"
#include "platform/ToolbarItem.h"
#include "sections/ConfirmDialog.h"
#include "storage/pageSetupString.h"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QWidget>

namespace {

// Runs the window's commands through the menu bar and checks what they leave in the text area, the
// section list and the menu items. A test first builds a document in w with showText() or
// addSection(), then calls enableMenus() to bring the items up to date and reads them, or passes
// one to choose() to run it. Many states are set straight in shared globals, such as gFind or
// gPrinterSettings, in place of the dialogs that would set them. Items of list submenus exist only
// after a refresh, so document changes come first, then the refresh, then the item lookup.
class DocWindowCommandsTest : public DocWindowTest
{
protected:
    // The base class has to run first, because w is used right after it.
    // TheMenusFollowTheDocumentState calls this again for each of its states, so it must work more
    // than once in a test.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();
    }

    MenuBar &bar() { return *app->MenuBar(); }
    // Refreshes the enabled states, check marks, titles and list submenus without running a
    // command. A test that reads an item directly needs this after it changes the document.
    void enableMenus() { bar().EnableMenuItems(); }
    // A command as the user gives it: the menus brought up to date, then
    // the item run if it is enabled. False when it was disabled.
    bool choose(MenuItem *item) { return item && bar().invoke(item); }

    // One section holding text, shown, the caret at 0.
    void showText(const QString &text)
    {
        // New sections go to the end and showSection() counts from 1, so the text is the one shown
        // only if the document had no section before. Loops that call this repeatedly empty the
        // section list between passes for that reason.
        addSection(QStringLiteral("One"), text);
        showSection(1);
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(0);
    }

    // Makes a 12-point style but does not add it anywhere; the caller appends it to theStylesheet.
    // An fkey from 0 to 9 gives the menu item a command key, and -1 gives it none.
    std::shared_ptr<styleClass> style(const QString &name, int fkey,
                                      const QString &font = QStringLiteral("Serif"))
    {
        auto made = std::make_shared<styleClass>();
        made->name = name;
        made->fkey = fkey;
        made->textFont = font;
        made->textSize = 12;
        return made;
    }
};

// Every document command of the menu bar, by the name the window binds.
const char *const kDocumentCommands[] = {
    "EditSelectAll",
    "FileSave",
    "FileSaveAs",
    "FileClose",
    "EditUndo",
    "InsertBookmark",
    "JumptoBookmark",
    "AddSection",
    "UtilitiesFind",
    "UtilitiesFindAgain",
    "RemoveSection",
    "UtilitiesInfo",
    "TypeSizeSize",
    "TypeFontFont",
    "StyleBold",
    "StyleItalic",
    "StyleUnderline",
    "StylePlain",
    "FilePageSetup",
    "FilePrint",
    "FilePrintAll",
    "CheckSpelling",
    "ConvertSmartQuotes",
    "ConvertDumbQuotes",
    "InsertTime",
    "InsertDate",
    "ExportasHTML",
    "EditCopyAttributes",
    "EditPasteAttributes",
    "ColorItem",
    "RenameSection",
    "DuplicateSection",
    "ExportasText",
    "ExportasRTFMenu",
    "EditGlossary",
    "TypeSizeOther",
    "EditShowButtonbar",
    "UtilitiesRearrangeSections",
    "InsertPageBreak",
    "InsertCenterTag",
    "UtilitiesMergeSections",
    "ClearSectionBookmarks",
    "ClearAllBookmarks",
    "TypeSetAllDefault",
    "filePreferences",
    "FilePrintPreview",
    "bookmarkMenuItem",
    "glossaryMenuItem",
    "ParagraphItem",
    "CaseItem",
    "UtilitiesRescan",
    "ImportFolder",
    "FileRevert",
    "InsertLink",
    "ConvertFormParagraphs",
    "ConvertReturnstoDoubleReturns",
    "ConvertDoubleReturnstoReturn",
    "ConvertLineFeedstoReturns",
    "UtilitiesOpenViewWindow",
    "ImportFile",
    "WindowStylesheet",
    "stylesheetItem",
    "EditTwiddle",
    "ConvertSpaceRuns",
    "ConvertRemoveEmailQuotes",
    "ConvertStripHTML",
    "EditCopySections",
    "ConvertIndent",
    "ConvertUnindent",
    "UtilitiesMarkasHTML",
    "ExportasPalmDOC",
    "ConvertStripLineFeeds",
    "UtilitiesLookupDefinition",
    "UtilitiesLookupSynonym",
    "ToolbarIconText",
    "ToolbarIconOnly",
    "ToolbarTextOnly",
    "fileDocumentPreferences",
    "InsertTableofContents",
    "UtilitiesSpeakText",
    "FileMakeBackup",
};

// Both items start from the same text, so an item that ran the other's conversion would show:
// "a\nb" must become "a\rb" for the first and "ab" for the second.
TEST_F(DocWindowCommandsTest, LineFeedItemsKeepTheirOwnKeywords)
{
    struct Case
    {
        MenuItem *(*item)();
        const char *result;
    };
    for (const Case &c : {Case{ConvertLineFeedstoReturns, "a\rb"}, Case{ConvertStripLineFeeds, "ab"}}) {
        SCOPED_TRACE(c.result);
        addSection(QStringLiteral("Lines"), QStringLiteral("a\nb"));
        // The section of the first pass stays in the list, so the last row, not row 1, is the one
        // just added.
        showSection(w->topicsList->ListCount());
        EXPECT_TRUE(choose(c.item()));
        EXPECT_EQ(w->wpText->Text(), c.result);
        // A conversion has to be a single undo step: one call brings the line feed back.
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), "a\nb");
    }
}

TEST_F(DocWindowCommandsTest, TheWindowBindsEveryDocumentCommandWhateverTheCase)
{
    // Pins the size of the table, so a command added to it or dropped from it has to be counted
    // here too.
    EXPECT_EQ(std::size(kDocumentCommands), 81u);
    for (const char *name : kDocumentCommands) {
        const QString bound = QString::fromLatin1(name);
        EXPECT_TRUE(w->hasMenuHandler(bound)) << name;
        // Handlers must be found whatever the case of the name: "EDITUNDO" has to reach the same
        // binding as "EditUndo".
        EXPECT_TRUE(w->hasMenuHandler(bound.toUpper())) << name;
    }
    // The item is called FileDocumentPreferences, the binding fileDocumentPreferences.
    EXPECT_TRUE(w->hasMenuHandler(FileDocumentPreferences()->Name()));
    // Cut, Copy, Paste and Clear belong to the text area, not the window.
    for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        EXPECT_FALSE(w->hasMenuHandler(QString::fromLatin1(name))) << name;
}

// Runs a chain of commands on one document, so each step starts from the text and selection the
// previous one left. Adding a step in the middle shifts the positions used further down.
TEST_F(DocWindowCommandsTest, TypeAndInsertCommandsActOnTheSelection)
{
    showText(QStringLiteral("Hello world"));
    EXPECT_TRUE(choose(EditSelectAll()));
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->SelLength(), 11);
    // All of it is selected: nothing more to select.
    enableMenus();
    EXPECT_FALSE(EditSelectAll()->Enabled());

    // "14" is item 3 of the Size submenu.
    w->textHasChanged(false);
    // Keeps the styles along with the characters. A size change leaves the characters alone, so
    // comparing plain text after the undo would prove nothing.
    const StyledText before = w->wpText->StyledText();
    ASSERT_TRUE(choose(TypeSizeSize(3)));
    EXPECT_EQ(w->wpText->SelTextSize(), 14);
    EXPECT_TRUE(w->textHasChanged());
    w->doUndo();
    EXPECT_EQ(w->wpText->StyledText(), before);

    // A page break goes in front of the selected word, which stays.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5);
    // With "Hello" selected the code goes in at position 0 and the word is not replaced, so the
    // text grows from 11 to 14 characters.
    ASSERT_TRUE(choose(InsertPageBreak()));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("<N>Hello world"));
    // After a code the next one may follow at once; after a letter not.
    EXPECT_TRUE(choose(InsertCenterTag()));
    // The second code lands at position 3, between "<N>" and the word, which shows that the
    // insertion point moved past the first code.
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("<N><C>Hello world"));
    // The two codes fill positions 0 to 5 and "He" fills 6 and 7, so a caret at 8 stands right
    // after a letter. The item is then disabled, choose() returns false and the text stays as it
    // was.
    w->wpText->setSelStart(8);
    w->wpText->setSelLength(0);
    EXPECT_FALSE(choose(InsertCenterTag()));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("<N><C>Hello world"));
}

// The format string has four comma-separated fields: date, date with Option, time, time with
// Option. A field that gives no usable number falls back to its place in 1,2,4,3. So "0,2" has no
// third field and a plain time uses 4, while in "1,,x,y" a date with Option finds an empty second
// field and uses 2.
TEST_F(DocWindowCommandsTest, DateAndTimeTakeTheirFormatFieldAndOptionTheOther)
{
    const struct
    {
        const char *formats;
        bool time;
        bool option;
        // The format number the command should arrive at. It is given to returnDateOrTime() to
        // produce the text to compare with.
        int code;
    } cases[] = {
        {"1,2,4,3", false, false, 1},
        {"1,2,4,3", false, true, 2},
        {"1,2,4,3", true, false, 4},
        {"1,2,4,3", true, true, 3},
        {"2,1,3,4", false, false, 2},
        {"2,1,3,4", true, true, 4},
        // Missing, empty, non-numeric or unknown fields keep their default.
        {"0,2", true, false, 4},
        {"1,,x,y", false, true, 2},
        {"1,,x,y", true, false, 4},
        {"1,,x,y", true, true, 3},
        {"", false, false, 1},
        // A field that begins with a number takes it.
        {"2x,1,4,3", false, false, 2},
        {"1,2, 3.5,4", true, false, 3},
    };
    for (const auto &c : cases) {
        // An empty section makes the whole text equal to the insertion, so it can be compared
        // without cutting anything out.
        showText(QString());
        gDefaultDateFormats = QString::fromLatin1(c.formats);
        // Qt's Alt modifier stands for the Option key here. It is set before the command is chosen
        // and cleared after the comparison, so it cannot carry over into the next case.
        Keyboard::setTestModifiers(c.option ? Qt::AltModifier : Qt::NoModifier);
        // The long time shows seconds: the insertion must match a reading
        // taken on one side of it.
        const QString before = returnDateOrTime(c.code);
        EXPECT_TRUE(choose(c.time ? InsertTime() : InsertDate()));
        const QString after = returnDateOrTime(c.code);
        const QString got = w->wpText->Text();
        // Passes if the insertion equals either reading. When it matches the earlier one it is
        // compared with itself; otherwise it has to equal the later one, as happens when the
        // second turns over between the first reading and the command.
        EXPECT_EQ(got, got == before ? before : after)
            << c.formats << (c.time ? " time" : " date") << (c.option ? " with Option" : "");
        Keyboard::clearTestModifiers();
        // Entry 0 is kept because sections are counted from 1 in theText. The rows of the list are
        // deleted along with the sections, so the two stay in step and the next showText() gets
        // section 1 again.
        w->theText.resize(1);
        w->topicsList->DeleteAllRows();
    }
}

// Each pair of texts tells its conversion from the others. Of the seven characters in "one\ntwo",
// replacing the line feed keeps seven and stripping it leaves six; the run of four spaces shrinks
// to one; and the straight quotes turn into an opening and a closing one.
TEST_F(DocWindowCommandsTest, ConversionItemsPassTheirOwnKeyword)
{
    const struct
    {
        const char *what;
        std::function<MenuItem *()> item;
        const char *before;
        const char *after;
    } cases[] = {
        {"Line Feeds to Returns", ConvertLineFeedstoReturns, "one\ntwo", "one\rtwo"},
        {"Strip Line Feeds", ConvertStripLineFeeds, "one\ntwo", "onetwo"},
        {"Space Runs", ConvertSpaceRuns, "a    b", "a b"},
        {"Curly Quotes", ConvertSmartQuotes, "say \"hi\"", "say \u201chi\u201d"},
    };
    for (const auto &c : cases) {
        showText(QString::fromUtf8(c.before));
        ASSERT_TRUE(choose(c.item())) << c.what;
        // The curly quotes lie outside Latin-1, so the expected text has to be read as UTF-8 to
        // compare equal.
        EXPECT_EQ(w->wpText->Text(), QString::fromUtf8(c.after)) << c.what;
        w->theText.resize(1);
        w->topicsList->DeleteAllRows();
    }
}

TEST_F(DocWindowCommandsTest, SubmenuItemsPassTheirIndex)
{
    // The two styles differ in font, so the font of the selection tells which one was applied. An
    // index off by one would give Sans or no item at all.
    w->theStylesheet.append(style(QStringLiteral("Plain"), -1, QStringLiteral("Sans")));
    w->theStylesheet.append(style(QStringLiteral("Code"), -1, QStringLiteral("Mono")));
    showText(QStringLiteral("some words here"));
    w->wpText->setSelLength(4);
    // The style items are made during this refresh. The argument of choose() is looked up before
    // choose() does its own refresh, so without this line stylesheetItem(2) would not exist yet.
    enableMenus();
    // The second style of the submenu is item 2, item 0 the placeholder.
    ASSERT_TRUE(choose(stylesheetItem(2)));
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Mono"));

    w->wpText->setSelStart(0);
    w->wpText->setSelLength(4);
    // The Case submenu has no placeholder: its first command, uppercase, is item 0, unlike the
    // stylesheet items, which start at 1.
    ASSERT_TRUE(choose(CaseItem(0)));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("SOME words here"));
    // One undo step for the case change.
    w->doUndo();
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("some words here"));
}

// The enabling rules, over the states a document window goes through. Each
// case names the items it is about; all others are left out of it.
TEST_F(DocWindowCommandsTest, TheMenusFollowTheDocumentState)
{
    using Item = std::function<MenuItem *()>;
    // One expectation about one item. The enabled state is compared every time, the check mark and
    // the title only when the case gives them.
    struct Expect
    {
        const char *what;
        // A function, not a pointer, because the table is built before the window and menus of a
        // case are set up. The item is looked up after the refresh, when it is current.
        Item item;
        bool enabled;
        int checked = -1; // -1: the check mark is not the point
        // Null leaves the title uncompared. It is given for items whose wording follows the state,
        // such as Show and Hide.
        const char *text = nullptr;
    };
    struct Case
    {
        const char *state;
        // Runs on a newly set up window. The functions capture the test object and read w when
        // they are called, so they see the window of their own case and not the one that was there
        // when the table was built.
        std::function<void()> setUp;
        std::vector<Expect> expect;
    };
    // Binds an index so that a size item fits the argument-free item type. Among the indexes used
    // below, 0 is 9 points, 2 is 12, 3 is 14 and 4 is 18.
    const auto size = [](int i) { return Item([i] { return TypeSizeSize(i); }); };
    // The emoji cases guard how characters are counted. U+1F600 takes two UTF-16 units, so a count
    // of units would take it for two characters and wrongly offer Twiddle; with an "a" in front
    // there really are two to swap.
    const std::vector<Case> cases = {
        {"a new, empty, unsaved document",
         [this] { showText(QString()); },
         {{"Save", FileSave, false},
          {"Revert", FileRevert, false},
          {"Backup", FileMakeBackup, false},
          {"Page Break at 0", InsertPageBreak, true},
          {"Center Tag at 0", InsertCenterTag, true},
          {"Speak Text", UtilitiesSpeakText, false},
          {"Find", UtilitiesFind, false},
          {"Find Again", UtilitiesFindAgain, false},
          {"Select All", EditSelectAll, false},
          {"Save As", FileSaveAs, true},
          {"Print Current Section", FilePrint, true},
          {"Table of Contents", InsertTableofContents, false},
          {"Undo", EditUndo, false},
          {"Copy Attributes", EditCopyAttributes, false},
          {"Twiddle", EditTwiddle, false},
          // A submenu with nothing to choose shows its title grey.
          {"Export submenu", FileExport, false},
          {"Convert submenu", UtilitiesConvert, false},
          {"Case submenu", UtilitiesCase, false},
          {"Paragraph submenu", UtilitiesParagraph, false},
          {"Clear Bookmarks submenu", UtilitiesClear, false},
          {"Insert submenu", UtilitiesInsert, true},
          {"Toolbar submenu", EditToolbar, true},
          {"Font submenu", TypeFont, true}}},
        {"typed in an unsaved document",
         [this] {
             showText(QString());
             // Text put in through the selection counts as a change, while text that came with the
             // section does not. That turns Save on; Revert and Backup stay off because
             // w->document is not set.
             w->wpText->setSelText(QStringLiteral("Typed"));
         },
         {{"Save", FileSave, true},
          {"Revert", FileRevert, false},
          {"Backup", FileMakeBackup, false},
          {"Speak Text", UtilitiesSpeakText, true},
          {"Select All", EditSelectAll, true},
          {"Twiddle", EditTwiddle, true},
          {"Line Feeds to Returns", ConvertLineFeedstoReturns, false}}},
        {"one character outside the BMP",
         [this] { showText(QStringLiteral("\U0001F600")); },
         {{"Twiddle on one", EditTwiddle, false}}},
        {"two characters, one outside the BMP",
         [this] { showText(QStringLiteral("a\U0001F600")); },
         {{"Twiddle on two", EditTwiddle, true}}},
        {"a saved document changed",
         [this] {
             showText(QStringLiteral("text"));
             // No file is created at this path: for the state of the menus it is enough that
             // w->document names one.
             w->document = FolderItem(home->path() + QStringLiteral("/saved.qv"));
             w->textHasChanged(true);
         },
         {{"Save", FileSave, true}, {"Revert", FileRevert, true}, {"Backup", FileMakeBackup, true}}},
        {"caret right after a letter",
         [this] {
             // The same text serves three caret cases. Its positions are a 0, b 1, Return 2, c 3,
             // d 4, ">" 5, e 6, f 7, so a caret at 1 follows the letter "a" and both insert
             // commands are off.
             showText(QStringLiteral("ab\rcd>ef"));
             w->wpText->setSelStart(1);
         },
         {{"Page Break", InsertPageBreak, false}, {"Center Tag", InsertCenterTag, false}}},
        {"a selection right after a Return",
         [this] {
             showText(QStringLiteral("ab\rcd>ef"));
             // Position 3 is the start of the second line, where an insert code is allowed. The
             // four selected characters are "cd>e", which also turns on the commands that need a
             // selection.
             w->wpText->setSelStart(3);
             w->wpText->setSelLength(4);
         },
         {{"Page Break", InsertPageBreak, true},
          {"Center Tag", InsertCenterTag, true},
          {"Case", UtilitiesCase, true},
          {"Paragraph", UtilitiesParagraph, true},
          {"Export submenu", FileExport, true},
          {"Convert submenu", UtilitiesConvert, true},
          {"Uppercase", [] { return CaseItem(0); }, true},
          {"Reverse Sort", [] { return ParagraphItem(3); }, true},
          {"Copy Attributes", EditCopyAttributes, true},
          {"Paste Attributes without copied ones", EditPasteAttributes, false},
          {"Lookup Definition", UtilitiesLookupDefinition, true}}},
        {"caret right after \">\"",
         [this] {
             showText(QStringLiteral("ab\rcd>ef"));
             // Position 6 is right after the ">". This one need not close a real code: the
             // character alone is enough to allow the page break.
             w->wpText->setSelStart(6);
         },
         {{"Page Break", InsertPageBreak, true}}},
        {"14-point text",
         [this] {
             showText(QStringLiteral("sized"));
             w->wpText->setSelLength(5);
             w->wpText->setSelTextSize(14);
         },
         {{"9", size(0), true, 0},
          {"12", size(2), true, 0},
          {"14", size(3), true, 1},
          {"Other...", TypeSizeOther, true, 0}}},
        {"16-point text",
         [this] {
             showText(QStringLiteral("sized"));
             w->wpText->setSelLength(5);
             // The submenu goes from 14 to 18 points, so 16 matches no listed size and the check
             // mark moves to Other.
             w->wpText->setSelTextSize(16);
         },
         {{"14", size(3), true, 0}, {"18", size(4), true, 0}, {"Other...", TypeSizeOther, true, 1}}},
        {"bold and italic text",
         [this] {
             showText(QStringLiteral("styled"));
             w->wpText->setSelLength(6);
             // Bold and italic are set together to show that each has its own check mark, and that
             // Plain loses its mark as soon as a style is on.
             w->wpText->setSelBold(true);
             w->wpText->setSelItalic(true);
         },
         {{"Bold", StyleBold, true, 1},
          {"Italic", StyleItalic, true, 1},
          {"Underline", StyleUnderline, true, 0},
          {"Plain", StylePlain, true, 0}}},
        {"unstyled text",
         [this] { showText(QStringLiteral("plain")); },
         {{"Bold", StyleBold, true, 0}, {"Plain", StylePlain, true, 1}}},
        {"one section",
         [this] { showText(QStringLiteral("only")); },
         {{"Print Multiple", FilePrintAll, false},
          {"Merge", UtilitiesMergeSections, false},
          {"Remove", RemoveSection, false},
          {"Rearrange", UtilitiesRearrangeSections, false},
          {"Copy Sections", EditCopySections, false},
          {"Rename", RenameSection, true},
          {"Twiddle", EditTwiddle, true}}},
        {"two sections, one shown",
         [this] {
             // This section is added first and is therefore section 1, the one showText()
             // displays. The section holding "shown" comes second; the expectations depend on the
             // number of sections and on a row being selected, not on the text.
             addSection(QStringLiteral("Other"), QStringLiteral("x"));
             showText(QStringLiteral("shown"));
         },
         {{"Merge", UtilitiesMergeSections, true},
          {"Remove", RemoveSection, true},
          {"Rearrange", UtilitiesRearrangeSections, true},
          {"Duplicate", DuplicateSection, true},
          {"Open View Window", UtilitiesOpenViewWindow, true},
          {"Glossary Items submenu", UtilitiesGlossaryItems, true},
          {"Bookmarks submenu", UtilitiesBookmarks, true},
          {"Stylesheets submenu", TypeStylesheets, true}}},
        {"two sections, no row selected",
         [this] {
             addSection(QStringLiteral("Other"), QStringLiteral("x"));
             addSection(QStringLiteral("More"), QStringLiteral("y"));
             // Index -1 leaves no row selected. Commands that work on the current section go grey,
             // while Merge and Add Section, which do not need one, stay available.
             w->topicsList->setListIndex(-1);
         },
         {{"Print Current Section", FilePrint, false},
          {"Duplicate", DuplicateSection, false},
          {"Rename", RenameSection, false},
          {"Open View Window", UtilitiesOpenViewWindow, false},
          {"Remove", RemoveSection, false},
          {"Merge", UtilitiesMergeSections, true},
          {"Add Section", AddSection, true},
          {"Glossary Items submenu", UtilitiesGlossaryItems, false},
          {"Bookmarks submenu", UtilitiesBookmarks, false},
          {"Stylesheets submenu", TypeStylesheets, false}}},
        {"a document with a bookmark",
         [this] {
             showText(QStringLiteral("a <bookmark Here>b"));
             // Collects the bookmark tags of the text into w->namedBookmarks, the list from which
             // the Bookmarks submenu is filled.
             w->buildNamedBookmarks();
         },
         {{"Clear Bookmarks submenu", UtilitiesClear, true},
          {"Clear All Bookmarks", ClearAllBookmarks, true}}},
        {"the shown section open in a view window",
         [this] {
             showText(QStringLiteral("viewed"));
             // An italic row marks a section that is open in a view window. Setting the mark by
             // hand gives that state without opening such a window.
             w->topicsList->setCellItalic(0, 0, true);
         },
         {{"Open View Window", UtilitiesOpenViewWindow, false}}},
        {"the toolbar hidden",
         [this] {
             showText(QStringLiteral("x"));
             // The action is a toggle and the toolbar starts out shown, so one call hides it. The
             // title then offers to show it, and the three display modes are neither enabled nor
             // checked.
             w->_EditShowButtonbar_Action();
         },
         {{"Show", EditShowButtonbar, true, -1, "Show"},
          {"Icon && Text", ToolbarIconText, false, 0},
          {"Icon Only", ToolbarIconOnly, false, 0},
          {"Text Only", ToolbarTextOnly, false, 0}}},
        {"the toolbar shown text only",
         [this] {
             showText(QStringLiteral("x"));
             w->_ToolbarTextOnly_Action();
         },
         {{"Hide", EditShowButtonbar, true, -1, "Hide"},
          {"Icon && Text", ToolbarIconText, true, 0},
          {"Text Only", ToolbarTextOnly, true, 1}}},
        {"after the find dialog closed with Replace",
         [this] {
             showText(QStringLiteral("x"));
             // These two globals stand in for a closed find dialog: the text searched for and the
             // button pressed. The button decides the title, so Replace gives "Replace Again",
             // while Replace All leaves nothing to replace again and gives "Find Again".
             gFind = QStringLiteral("x");
             gFindPressed = QStringLiteral("Replace");
         },
         {{"Replace Again", UtilitiesFindAgain, true, -1, "Replace Again"}}},
        {"after Replace All",
         [this] {
             showText(QStringLiteral("x"));
             gFind = QStringLiteral("x");
             gFindPressed = QStringLiteral("Replace All");
         },
         {{"Find Again", UtilitiesFindAgain, true, -1, "Find Again"}}},
        {"attributes copied and a selection",
         [this] {
             showText(QStringLiteral("copy these"));
             w->wpText->setSelLength(4);
             w->menuDoCopyAttributes();
         },
         {{"Paste Attributes", EditPasteAttributes, true}}},
        {"attributes copied and no selection",
         [this] {
             showText(QStringLiteral("copy these"));
             w->wpText->setSelLength(4);
             w->menuDoCopyAttributes();
             // The copied attributes are still there, but pasting them also needs a selection to
             // apply them to. This is the counterpart of the case above, where both are present.
             w->wpText->setSelLength(0);
         },
         {{"Paste Attributes", EditPasteAttributes, false}, {"Copy Attributes", EditCopyAttributes, false}}},
        {"text with a line feed and a style palette open",
         [this] {
             showText(QStringLiteral("one\ntwo"));
             // The flag alone decides the title of the palette item; no palette is opened here.
             gStylePaletteOpen = true;
         },
         {{"Line Feeds to Returns", ConvertLineFeedstoReturns, true},
          {"Strip Line Feeds", ConvertStripLineFeeds, true},
          {"Stylesheet palette", WindowStylesheet, true, -1, "Hide Stylesheet Palette"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Replaces the window for each state, so nothing set by one case reaches the next. The
        // calls stay paired: the framework's own SetUp() is undone by the first TearDown() here,
        // and its final TearDown() closes the last SetUp().
        TearDown();
        SetUp();
        c.setUp();
        enableMenus();
        for (const Expect &e : c.expect) {
            MenuItem *item = e.item();
            // Stops the test when an item is missing, since the following checks dereference it.
            ASSERT_NE(item, nullptr) << e.what;
            EXPECT_EQ(item->Enabled(), e.enabled) << e.what;
            if (e.checked >= 0) {
                EXPECT_EQ(item->Checked(), e.checked == 1) << e.what;
            }
            if (e.text) {
                EXPECT_EQ(item->Text(), QString::fromLatin1(e.text)) << e.what;
            }
        }
    }
}

// A document opened with text in it: Edit > Select All and Paste can be
// chosen at once, the text area having the keyboard focus.
TEST_F(DocWindowCommandsTest, WithTextInTheWindowSelectAllAndPasteAreOffered)
{
    showText(QStringLiteral("Some text"));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    w->widget()->activateWindow();
    // Activation reaches the window as events, so the focus can be judged only after they have
    // been handled.
    QApplication::processEvents();
    if (!QApplication::focusWidget())
        GTEST_SKIP() << "no keyboard focus under this platform";
    EXPECT_EQ(QApplication::focusWidget(), w->wpText->widget());
    enableMenus();
    EXPECT_TRUE(EditSelectAll()->Enabled());
    // Paste is handled by the text area and not bound by the window, so it is offered only through
    // the focused field.
    EXPECT_TRUE(EditPaste()->Enabled());
    ASSERT_TRUE(choose(EditPaste()));
    // The caret was left at 0, so the pasted text stands in front of what was there.
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("pastedSome text"));
}

// An 18-point bold blue title copied from the text area keeps its style
// where it is pasted, in this document and in another; once the program goes
// to the background, other programs find it as RTF beside the plain text,
// and the program itself still pastes it in its style.
TEST_F(DocWindowCommandsTest, ACopiedSelectionPastesInItsStyles)
{
    const Color blue = RGB(0, 0, 255);
    showText(QStringLiteral("Title") + QChar(13) + QStringLiteral("Body"));
    EditField &area = *w->wpText;
    area.setSelStart(0);
    area.setSelLength(5);
    area.setSelTextSize(18);
    area.setSelBold(true);
    area.setSelTextColor(blue);
    // The style of the "B" of "Body", taken before anything is pasted. "Title" fills positions 0
    // to 4, the Return is 5 and "Body" runs from 6 to 9.
    const StyleRun body = area.StyledText().styleAt(6);

    // Moves the keyboard focus into the window's text area and tells whether it arrived. Copy and
    // Paste go to the focused field, so with two windows open this decides which document they act
    // on.
    const auto focusOn = [](docWindow &window) {
        window.widget()->activateWindow();
        window.wpText->SetFocus();
        QApplication::processEvents();
        return QApplication::focusWidget() == window.wpText->widget();
    };
    // Checks each of the five characters, so a style that covers only part of the word is noticed.
    // A failed assertion in here ends this function only; the test itself goes on.
    const auto expectTitleAt = [&](const EditField &field, int pos) {
        const StyledText text = field.StyledText();
        ASSERT_EQ(text.Text().mid(pos, 5), QStringLiteral("Title"));
        for (int k = pos; k < pos + 5; ++k) {
            SCOPED_TRACE(k);
            const StyleRun style = text.styleAt(k);
            EXPECT_EQ(style.Size(), 18);
            EXPECT_TRUE(style.Bold());
            EXPECT_EQ(style.TextColor(), blue);
        }
    };
    if (!focusOn(*w))
        GTEST_SKIP() << "no keyboard focus under this platform";
    ASSERT_TRUE(choose(EditCopy()));

    area.setSelStart(area.TextLength());
    ASSERT_TRUE(choose(EditPaste()));
    // The text was 10 characters long and the caret stood at its end, so the copy occupies
    // positions 10 to 14.
    expectTitleAt(area, 10);
    // Position 7 lies inside the old body text, which must not take on the style of what was
    // pasted after it.
    EXPECT_TRUE(area.StyledText().styleAt(7).sameStyle(body));

    QPointer<docWindow> other = Window::create<docWindow>();
    other->Show();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Other");
    section->sText = std::make_shared<StyledText>();
    other->appendSection(section);
    // Rows of the list count from 0, so this shows the section just added, although theText and
    // showSection() count from 1.
    other->topicsList->setListIndex(0);
    ASSERT_TRUE(focusOn(*other));
    ASSERT_TRUE(choose(EditPaste()));
    expectTitleAt(*other->wpText, 0);

    // Plays the program going to the background, the moment from which the selection must be on
    // the system clipboard for others to read.
    app->onDeactivate();
    const QMimeData *offered = QApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(offered->text(), QStringLiteral("Title"));
    const QByteArray rtf = Clipboard().RawData(QStringLiteral("RTF "));
    // RTF gives font sizes in half points, so 18 points are written as 36.
    EXPECT_TRUE(rtf.contains("\\fs36")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\b")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\blue255")) << rtf.toStdString();

    area.setSelStart(0);
    // Paste() is called on the area itself because the focus is still in the other window, where
    // the menu command would go.
    area.Paste();
    expectTitleAt(area, 0);
}

TEST_F(DocWindowCommandsTest, StylesheetsListTheStylesWithTheirKeys)
{
    showText(QStringLiteral("x"));
    enableMenus();
    // With no styles the submenu still shows its placeholder, item 0, which cannot be chosen. The
    // first real style would be item 1, so that one does not exist.
    EXPECT_TRUE(stylesheetItem(0)->Visible());
    EXPECT_FALSE(stylesheetItem(0)->Enabled());
    EXPECT_EQ(stylesheetItem(1), nullptr);

    // Two styles of one name stay two items; keys only for 0 to 9.
    for (const auto &[name, fkey] : {std::pair{"Body", 3}, {"Body", -1}, {"Note", 12}, {"Zero", 0}})
        w->theStylesheet.append(style(QString::fromLatin1(name), fkey));
    enableMenus();
    EXPECT_FALSE(stylesheetItem(0)->Visible());
    const char *const texts[] = {"Body", "Body", "Note", "Zero"};
    // Key 3 shows as "3" and key 0 as "0". Both -1 and 12 lie outside the single digits and leave
    // the item without a key, though the item itself is still listed.
    const char *const keys[] = {"3", "", "", "0"};
    for (int j = 1; j <= 4; ++j) {
        MenuItem *item = stylesheetItem(j);
        ASSERT_NE(item, nullptr) << j;
        EXPECT_EQ(item->Text(), QString::fromLatin1(texts[j - 1])) << j;
        EXPECT_EQ(item->CommandKey(), QString::fromLatin1(keys[j - 1])) << j;
        EXPECT_TRUE(item->Enabled()) << j;
    }
    EXPECT_EQ(stylesheetItem(5), nullptr);
    // Four styles and the hidden placeholder, which keeps its place so that the styles go on
    // starting at 1.
    EXPECT_EQ(gStylesheetMenuItems.size(), 5);
}

TEST_F(DocWindowCommandsTest, ListSubmenusFollowTheirSourceAndTheFrontWindow)
{
    // A new window's list already has an entry 0, so Alpha becomes entry 1 and Beta entry 2, the
    // same numbers as their menu items.
    w->namedBookmarks << QStringLiteral("Alpha") << QStringLiteral("Beta");
    showText(QStringLiteral("x"));
    enableMenus();
    // The guarded pointer would become null if the item were deleted. It is compared after the
    // next refresh to show that an unchanged list keeps its items and does not build them anew.
    const QPointer<MenuItem> alpha = bookmarkMenuItem(1);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->Text(), QStringLiteral("Alpha"));
    EXPECT_FALSE(bookmarkMenuItem(0)->Visible());
    enableMenus();
    EXPECT_EQ(bookmarkMenuItem(1), alpha.data());

    // Item j stands for entry j through additions, renames and removals.
    w->namedBookmarks << QStringLiteral("Gamma");
    // Renames Alpha, which is entry 1. The "&" is doubled in the item's text, since a menu would
    // take a single one as the mark of an access key.
    w->namedBookmarks[1] = QStringLiteral("Alpha & Omega");
    enableMenus();
    const char *const texts[] = {"Alpha && Omega", "Beta", "Gamma"};
    for (int j = 1; j <= 3; ++j) {
        ASSERT_NE(bookmarkMenuItem(j), nullptr) << j;
        EXPECT_EQ(bookmarkMenuItem(j)->Text(), QString::fromLatin1(texts[j - 1])) << j;
    }
    // Takes out Beta, so Gamma moves from entry 3 to 2. Its menu item has to move with it and the
    // one at the end has to go, or choosing item 2 would stand for the wrong bookmark.
    w->namedBookmarks.removeAt(2);
    enableMenus();
    EXPECT_EQ(bookmarkMenuItem(2)->Text(), QStringLiteral("Gamma"));
    EXPECT_EQ(bookmarkMenuItem(3), nullptr);
    EXPECT_EQ(gBookmarkMenuItems.size(), 3);
    // Leaves only entry 0, which means no bookmarks, and so the placeholder comes back.
    w->namedBookmarks.resize(1);
    enableMenus();
    EXPECT_EQ(bookmarkMenuItem(1), nullptr);
    EXPECT_TRUE(bookmarkMenuItem(0)->Visible());

    // Another window in front lists its own bookmarks.
    QPointer<docWindow> other = Window::create<docWindow>();
    other->Show();
    other->namedBookmarks << QStringLiteral("Elsewhere");
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("S");
    section->sText = std::make_shared<StyledText>();
    other->appendSection(section);
    other->topicsList->setListIndex(0);
    // The submenus follow the front window, so the checks below mean something only if the new
    // window really is in front.
    ASSERT_EQ(Window::frontWindow(), other.data());
    enableMenus();
    ASSERT_NE(bookmarkMenuItem(1), nullptr);
    EXPECT_EQ(bookmarkMenuItem(1)->Text(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(bookmarkMenuItem(2), nullptr);

    // With no row selected what the submenus hold cannot be chosen.
    other->topicsList->setListIndex(-1);
    w->theStylesheet.append(style(QStringLiteral("Body"), -1));
    // Brings w back to the front: the style was added to it and not to the other window, so the
    // submenu lists it only now.
    w->Show();
    w->topicsList->setListIndex(0);
    enableMenus();
    ASSERT_NE(stylesheetItem(1), nullptr);
    EXPECT_TRUE(stylesheetItem(1)->Enabled());
    w->topicsList->setListIndex(-1);
    enableMenus();
    // Without a selected row the item is still listed but cannot be chosen.
    EXPECT_FALSE(stylesheetItem(1)->Enabled());
}

// A name the user gave shows in every menu as written: its "&" is no
// access letter, and choosing the entry finds the name again.
TEST_F(DocWindowCommandsTest, NamesShowInEveryMenuAsWritten)
{
    // A single name is used for a glossary entry, a bookmark, a style, a colour, a file and a
    // window title, so each menu has to deal with the same "&" in the way it builds its items.
    const QString name = QStringLiteral("R&D");
    showText(QStringLiteral("a <bookmark R&D>b"));
    w->buildNamedBookmarks();
    w->theStylesheet.append(style(name, -1));
    gGlossaryItems.append(std::make_shared<glossaryClass>(glossaryClass{name, QStringLiteral("research")}));
    w->buildGlossaryMenu();
    // Each entry is a name, "#" and six hex digits, with tabs between entries. The "&" in the name
    // must come through this parsing as well.
    buildColorList(QStringLiteral("Red#FF0000\tR&D#123456"));
    QFile recent(home->path() + QStringLiteral("/R&D.qv"));
    ASSERT_TRUE(recent.open(QIODevice::WriteOnly));
    recent.close();
    // Entry 0 is left empty, so the file is entry 1 and is reached as RecentMenuItem(1).
    gRecentDocs = QStringList{QString(), recent.fileName()};
    w->setTitle(name);
    addWindowMenu(w);
    const QPointer<MenuItem> listed = gWindowMenuItems.last()->theWindowMenuItem;
    ASSERT_NE(listed, nullptr);
    // Read before any refresh, to show that the name is already escaped when the window is added
    // to the menu and not only once the menus are updated.
    EXPECT_EQ(listed->action()->text(), "R&&D") << "as the window is listed";
    enableMenus();

    struct Case
    {
        const char *menu;
        std::function<MenuItem *()> item;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"glossary button", [this] { return w->glossaryButton->Menu()->Item(0); }, "R&&D"},
        {"bookmark button", [this] { return w->bookmarkButton->Menu()->Item(0); }, "R&&D"},
        {"Glossary Items", [] { return glossaryMenuItem(1); }, "R&&D"},
        {"Bookmarks", [] { return bookmarkMenuItem(1); }, "R&&D"},
        {"Stylesheets", [] { return stylesheetItem(1); }, "R&&D"},
        {"Color",
         [] {
             // Goes through the items until one is missing. All "&" are removed before comparing,
             // so the colour is found whether or not its name was escaped, and the escaping itself
             // is judged by the common check below.
             for (int i = 1; MenuItem *item = ColorItem(i); ++i)
                 if (QString(item->action()->text()).remove('&') == "RD")
                     return item;
             // The cast gives both return statements the same type; a bare nullptr would keep the
             // lambda's return type from being deduced.
             return static_cast<MenuItem *>(nullptr);
         },
         "R&&D"},
        {"Open Recent", [] { return RecentMenuItem(1); }, "R&&D.qv"},
        {"Window", [&listed] { return listed.data(); }, "R&&D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        MenuItem *item = c.item();
        ASSERT_NE(item, nullptr);
        // Looks at the text the action holds, in which "&&" is drawn as a single "&" and "R&D"
        // would lose the sign and underline the D.
        EXPECT_EQ(item->action()->text(), c.shown);
    }

    w->wpText->setSelStart(0);
    // The first entry of the button's menu is the glossary item. It inserts "research" only if the
    // name is looked up as "R&D", without the doubled sign the menu holds.
    w->glossaryButton->Choose(0);
    EXPECT_TRUE(w->wpText->Text().startsWith("research")) << w->wpText->Text().toStdString();
}

// Colour items start at 0 with no placeholder, and Custom Color follows the last listed colour, so
// its index moves with the length of the list.
TEST_F(DocWindowCommandsTest, ColorSubmenuFollowsTheColourList)
{
    buildColorList(QStringLiteral("Black#000000\tRed#FF0000\tBlue#0000FF"));
    showText(QStringLiteral("coloured"));
    w->wpText->setSelLength(3);
    w->wpText->setSelTextColor(RGB(255, 0, 0));
    enableMenus();
    const char *const names[] = {"Black", "Red", "Blue", "Custom Color"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(ColorItem(i), nullptr) << i;
        EXPECT_EQ(ColorItem(i)->Text(), QString::fromLatin1(names[i])) << i;
        EXPECT_TRUE(ColorItem(i)->Enabled()) << i;
        // The selection is red, which is entry 1, so that item and no other is checked.
        EXPECT_EQ(ColorItem(i)->Checked(), i == 1) << i;
    }
    EXPECT_EQ(ColorItem(4), nullptr);

    // A colour not in the list checks Custom Color.
    w->wpText->setSelTextColor(RGB(1, 2, 3));
    enableMenus();
    EXPECT_TRUE(ColorItem(3)->Checked());
    EXPECT_FALSE(ColorItem(1)->Checked());

    // Choosing a listed colour colours the selection and marks the document.
    w->textHasChanged(false);
    ASSERT_TRUE(choose(ColorItem(2)));
    EXPECT_EQ(w->wpText->SelTextColor(), RGB(0, 0, 255));
    EXPECT_TRUE(w->textHasChanged());

    // A shorter list leaves no item for a colour that is gone.
    buildColorList(QStringLiteral("Black#000000\tRed#FF0000"));
    enableMenus();
    // With two colours left Custom Color moves from index 3 to 2, into the place Blue had, and
    // item 3 goes away.
    EXPECT_EQ(ColorItem(2)->Text(), QStringLiteral("Custom Color"));
    EXPECT_EQ(ColorItem(3), nullptr);

    // An empty list: Black and Custom Color.
    gColorByName = gColorByValue = std::make_shared<Dictionary>();
    enableMenus();
    ASSERT_NE(ColorItem(1), nullptr);
    EXPECT_EQ(ColorItem(1)->Text(), QStringLiteral("Custom Color"));
    EXPECT_EQ(ColorItem(2), nullptr);
}

} // namespace

namespace {

// Runs each command twice, without and with Alt, and compares the outcomes. The key goes down only
// after the menus were refreshed, so a command that relied on the state at that time would behave
// as if it were not held.
TEST_F(DocWindowCommandsTest, OptionCountsAsHeldWhenTheCommandRuns)
{
    struct Case
    {
        const char *what;
        const char *command;
        // The submenu index passed with the command, or -1 for a command that stands alone.
        int index;
        // Queues the answers the plain command needs; the Option variant asks nothing.
        std::function<void(bool option)> answer;
        std::function<void(bool option)> check;
    };
    // Queues a Cancel only for the plain run. With Option nothing is queued because no question
    // may come up, and the command is then carried out at once.
    const auto cancelQuestion = [](bool option) {
        if (!option)
            ModalAnswers::push(
                [](Window &window) { dynamic_cast<ConfirmDialog &>(window).cancelButton().Push(); });
    };
    const QList<Case> cases{
        {"Remove Section asks only without Option", "RemoveSection", -1, cancelQuestion,
         [this](bool option) { EXPECT_EQ(w->topicsList->ListCount(), option ? 1 : 2); }},
        {"Set All asks only without Option", "TypeSetAllDefault", -1, cancelQuestion,
         [this](bool option) { EXPECT_EQ(w->theText.at(1)->sText->styleAt(0).Size() == 20, option); }},
        {"a bookmark item jumps, or with Option links", "bookmarkMenuItem", 1, [](bool) {},
         [this](bool option) {
             // With Option a link tag goes in at the caret, which is at 0, and nothing is
             // selected. The plain command leaves the text alone and selects the bookmark's tag in
             // it.
             EXPECT_EQ(w->wpText->Text().startsWith(QStringLiteral("<link Mark>")), option);
             EXPECT_EQ(w->wpText->SelText(), option ? QString() : QStringLiteral("<bookmark Mark>"));
         }},
        {"Section/Link Tag presets the insert code with Option", "InsertLink", -1,
         [](bool) {
             // The dialog opens in both runs, so the answer is queued whether or not Option is
             // held. Only the tag it suggests differs, and the button accepts that tag unchanged.
             ModalAnswers::push(
                 [](Window &window) { dynamic_cast<InsertLinkDialog &>(window).PushButton1().Push(); });
         },
         [this](bool option) {
             EXPECT_TRUE(w->wpText->Text().startsWith(option ? QStringLiteral("<insert One>")
                                                             : QStringLiteral("<link One>")));
         }},
    };
    for (const Case &c : cases) {
        for (const bool option : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (option ? " (Option)" : ""));
            // Windows of the pass before are closed first, without a question about their changes,
            // so that the new window is the only document the command can reach.
            for (Window *window : Window::allWindows())
                window->closeWithoutAsking();
            ModalAnswers::clear();
            w = Window::create<docWindow>();
            w->Show();
            addSection(QStringLiteral("One"), QStringLiteral("words <bookmark Mark> more"));
            addSection(QStringLiteral("Two"), QStringLiteral("two"));
            auto body = style(QStringLiteral("Body"), -1);
            // Differs from the 12 points that style() gives, so a first character of 20 points
            // shows that the default style was applied.
            body->textSize = 20;
            w->theStylesheet.append(body);
            w->defaultStyle = QStringLiteral("Body");
            showSection(1);
            w->buildNamedBookmarks();
            w->wpText->setSelStart(0);

            // The menus came up with no key held; Alt goes down before the
            // item is let go.
            enableMenus();
            Keyboard::setTestModifiers(option ? Qt::AltModifier : Qt::NoModifier);
            // The answers have to be waiting before the command runs, since its dialogs take them
            // while it is still under way.
            c.answer(option);
            // Runs the command directly by name and index. choose() would refresh the menus again
            // with Alt already down, and the order this test is about would be lost.
            EXPECT_TRUE(bar().dispatch(QString::fromLatin1(c.command), c.index));
            Keyboard::clearTestModifiers();
            // An answer left over would mean that an expected dialog never opened.
            EXPECT_EQ(ModalAnswers::pending(), 0);
            c.check(option);
        }
    }
}

TEST_F(DocWindowCommandsTest, RevertKeepsTheChangesWhenTheSavedFileCannotBeOpened)
{
    showText(QStringLiteral("changed text"));
    // No file is created here, so opening it again has to fail.
    const QString path = home->path() + QStringLiteral("/Gone.qvx");
    w->document = FolderItem(path);
    w->textHasChanged(true);
    // The first answer agrees to throw the changes away, the second acknowledges the message that
    // follows the failed opening. They are used in the order they were queued.
    ModalAnswers::push([](Window &dialog) { static_cast<ConfirmDialog &>(dialog).okButton().Push(); });
    ModalAnswers::pushAcknowledge();
    ASSERT_TRUE(choose(FileRevert()));
    EXPECT_EQ(ModalAnswers::pending(), 0);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isClosed());
    EXPECT_TRUE(w->textHasChanged());
    // This flag and the next belong to a revert under way. After a failed one neither may stay
    // set, as the window lives on with its changes.
    EXPECT_FALSE(w->dontSave);
    EXPECT_FALSE(app->amReverting);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("changed text"));
}

} // namespace

TEST_F(DocWindowCommandsTest, PageSetupStoresTheChosenLayoutInOurTextOnlyOnOk)
{
    const QString a4Wide = QStringLiteral("paper=A4;orientation=landscape;margins=10,20,30,40.5");
    const QString legal = QStringLiteral("paper=Legal;orientation=portrait;margins=36,36,36,36");
    // What the dialog starts from when no setup is stored or the stored text cannot be read as
    // one, for example because the orientation is an unknown word.
    const QString defaults = QStringLiteral("paper=Letter;orientation=portrait;margins=72,72,72,72");
    const struct
    {
        const char *what;
        QString before;
        bool ok;
        // What the dialog showed when it opened.
        QString shown;
        QString after;
    } cases[] = {
        {"OK on our own text", legal, true, legal, a4Wide},
        {"OK with nothing set", QString(), true, defaults, a4Wide},
        {"Cancel", legal, false, legal, legal},
        {"OK on a damaged text", QStringLiteral("paper=A4;orientation=sideways"), true, defaults, a4Wide},
        {"Cancel on another system's text", QStringLiteral("\x01\x02opaque"), false, defaults,
         QStringLiteral("\x01\x02opaque")},
    };
    showText(QStringLiteral("text"));
    for (const auto &c : cases) {
        gPrinterSettings = c.before;
        // Cleared for each case so that the last check shows whether this command set it. The page
        // setup is kept apart from the text and must not mark the document as changed.
        w->textHasChanged(false);
        QString shown;
        // Drops leftover answers and recorded titles, so that exactly one title can be expected
        // further down.
        ModalAnswers::clear();
        ModalAnswers::pushPageSetup([&](QPageLayout &layout) {
            // Turns the layout the dialog was opened with into the stored text form, so it can be
            // compared with the strings above. This must come before the layout is replaced.
            shown = pageSetupString(pageSetupValues(layout, PageSetupValues{}));
            // The layout is changed even when the answer is Cancel, so those cases prove that the
            // result is judged by the return value and not by what the dialog left in the layout.
            // The margins are left, top, right and bottom in points.
            layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                 QMarginsF(10, 20, 30, 40.5), QPageLayout::Point);
            return c.ok;
        });
        EXPECT_TRUE(choose(FilePageSetup())) << c.what;
        EXPECT_EQ(ModalAnswers::pending(), 0) << c.what;
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{QStringLiteral("Page Setup")}) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        // After Cancel the earlier text stays exactly as it was, even one that could not be read.
        // Only OK replaces it with the new layout.
        EXPECT_EQ(gPrinterSettings, c.after) << c.what;
        EXPECT_FALSE(w->textHasChanged()) << c.what;
    }
}
