/*
 * Exercises a document window's toolbar: where it leaves the columns below it, whether its flag,
 * canvas and menu text agree after hiding, showing and loading, and what its buttons, menus and
 * hints do. The tests share the fixture's window w, and some create a second docWindow once the
 * glossary or colour list has been filled, so that its menus are built from that list. A test
 * prepares state, drives an item through Push, Choose, onAction or a mouse handler, then reads
 * back the window, the menu items or ModalAnswers. File dialogs take queued answers, so a path is
 * pushed before the call that asks for it.
 */
#include "docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_colors.h"
#include "core/glossaryClass.h"
#include "platform/Canvas.h"
#include "platform/Dictionary.h"
#include "platform/MenuItem.h"
#include "platform/Toolbar.h"
#include "platform/ToolbarItem.h"

#include "storage/containerModule.h"
#include "storage/fileModule.h"

#include <functional>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QToolBar>

namespace {

// Vertical placement of the columns, held in one value so that a layout is compared as a whole. In
// the expected rows of these tests top plus textHeight comes to 418, for example 57 + 361, and
// listHeight is 24 less than textHeight.
struct Band
{
    int top, listHeight, textHeight;
    bool operator==(const Band &) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints a failed comparison as
// labelled numbers instead of raw bytes. It must stay in the same namespace as Band for that
// lookup to work.
std::ostream &operator<<(std::ostream &out, const Band &band)
{
    return out << "top " << band.top << ", list " << band.listHeight << ", text " << band.textHeight;
}

} // namespace

// Groups the ways a test can show, hide and measure the toolbar. The flag gToolbar and the
// canvas's own hidden state are separate values, and much of what follows checks that they agree.
class DocWindowToolbarTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        showHintsWhole();
    }

    void TearDown() override
    {
        // Drops the picker a test may have installed. The colour test's picker refers to that
        // test's local variables, so it must not outlive the test.
        setColorPicker({});
        DocWindowTest::TearDown();
    }

    // Shows or hides the toolbar the way the Edit menu and the readers do.
    void setToolbarShown(bool shown)
    {
        // The flag and the canvas have opposite senses: shown sets gToolbar to true but passes
        // false to toolbarCanvasHide(). Both change before updateToolbar() runs, so that call
        // meets a matching pair.
        w->gToolbar = shown;
        w->toolbarCanvasHide(!shown);
        w->updateToolbar();
    }

    // Where the section list, splitter and text area stand; the splitter
    // and the text area always share their band.
    Band band() const
    {
        // The checks in here are EXPECT and not ASSERT because a fatal GoogleTest assertion
        // returns without a value, which does not compile in a function that returns a Band. A
        // mismatch is therefore reported and the band is still returned.
        const QRect list = w->topicsList->widget()->geometry();
        const QRect text = w->wpText->widget()->geometry();
        EXPECT_EQ(list.top(), text.top());
        EXPECT_EQ(w->moveBar->Top(), text.top());
        EXPECT_EQ(w->moveBar->Height(), text.height());
        return {text.top(), list.height(), text.height()};
    }

    // The menu's "Hide Toolbar", as the user chooses it.
    void hideFromContextMenu()
    {
        // The menu is built afresh and owned here, so it is destroyed on return. trigger() runs
        // the connected slots before it comes back, which lets callers check the result at once.
        // If no entry has this exact text nothing happens, and the caller's own checks fail.
        const std::unique_ptr<QMenu> menu = w->ToolbarCanvas->makeContextMenu();
        for (QAction *entry : menu->actions()) {
            if (entry->text() == QLatin1String("Hide Toolbar"))
                entry->trigger();
        }
    }
};

// Checks the layout for the three view modes and for a hidden toolbar. A shorter toolbar moves top
// up and gives the difference to both columns: going from icons with text to icons alone lowers
// top from 57 to 41, and the list grows by the same 16, from 337 to 353.
TEST_F(DocWindowToolbarTest, EachViewModeLaysTheColumnsOutUnderTheToolbar)
{
    // The expected heights depend on this position. The text column ends at 418, two above the
    // separator, so a different separator position would make the whole table wrong; the test
    // stops here in that case.
    ASSERT_EQ(w->Separator1->geometry().top(), 420);
    struct Case
    {
        int view;
        bool shown;
        Band expected;
    };
    const Case cases[] = {
        {Toolbar::IconAndText, true, {57, 337, 361}},
        {Toolbar::IconOnly, true, {41, 353, 377}},
        {Toolbar::TextOnly, true, {21, 373, 397}},
        {Toolbar::IconAndText, false, {0, 394, 418}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        SCOPED_TRACE(c.shown);
        // The toolbar is shown before the mode changes because a hidden one ignores the change.
        // Without this line, a row that follows a hidden row would keep the earlier mode.
        setToolbarShown(true);
        w->toolbarCanvasChangeView(c.view);
        setToolbarShown(c.shown);
        EXPECT_EQ(band(), c.expected);
        EXPECT_EQ(w->toolbarCanvasView(), c.view);
        // The canvas keeps the height of its mode even in the hidden row; only the columns move up
        // to 0.
        EXPECT_EQ(w->ToolbarCanvas->widget()->geometry(),
                  QRect(-1, 0, docWindow::kDesignWidth, Toolbar::heightOfView(c.view)));
    }
}

// Hiding must not lose the view mode. Both bands are recorded from the window instead of written
// as numbers, so the test is about returning to the same place, whatever the measurements are.
TEST_F(DocWindowToolbarTest, AHiddenToolbarKeepsItsModeAndShowsAgainWhereItWas)
{
    setToolbarShown(true);
    w->toolbarCanvasChangeView(Toolbar::TextOnly);
    const Band shownBand = band();

    setToolbarShown(false);
    const Band hiddenBand = band();
    // The Edit menu's view commands reach the kit even while it is hidden.
    for (int view : {Toolbar::IconAndText, Toolbar::IconOnly}) {
        w->toolbarCanvasChangeView(view);
        EXPECT_EQ(w->toolbarCanvasView(), Toolbar::TextOnly);
        EXPECT_EQ(band(), hiddenBand);
    }

    setToolbarShown(true);
    EXPECT_EQ(w->toolbarCanvasView(), Toolbar::TextOnly);
    EXPECT_EQ(band(), shownBand);
}

// Hiding through the context menu bypasses setToolbarShown(), so the flag, the layout and the Edit
// menu must follow by themselves. The menu text is read only after EnableMenuItems(), which brings
// it up to date with the window. No view mode is chosen here: the band at 57 relies on the window
// starting with icons and text.
TEST_F(DocWindowToolbarTest, HidingFromTheToolbarsOwnMenuKeepsFlagLayoutAndMenuInStep)
{
    w->Show();
    setToolbarShown(true);
    app->EnableMenuItems();
    ASSERT_EQ(EditShowButtonbar()->Text(), "Hide");

    hideFromContextMenu();
    EXPECT_TRUE(w->ToolbarCanvas->isHidden());
    EXPECT_FALSE(w->gToolbar);
    EXPECT_EQ(band(), (Band{0, 394, 418}));
    app->EnableMenuItems();
    EXPECT_EQ(EditShowButtonbar()->Text(), "Show");
    EXPECT_FALSE(ToolbarIconText()->Enabled());

    // One Show brings it back at once, not a Hide of what is already hidden.
    ASSERT_TRUE(w->runMenuHandler(QStringLiteral("EditShowButtonbar"), -1));
    EXPECT_FALSE(w->ToolbarCanvas->isHidden());
    EXPECT_TRUE(w->gToolbar);
    EXPECT_EQ(band(), (Band{57, 337, 361}));
    app->EnableMenuItems();
    EXPECT_EQ(EditShowButtonbar()->Text(), "Hide");
}

// Compares the canvas's actions with the table position by position. The enabled column describes
// a window to which the test has added nothing, so Save, Print and Find are off while Open and the
// style buttons are on.
TEST_F(DocWindowToolbarTest, ItemsStandInToolbarOrderAndOnlyWorkingOnesAreEnabled)
{
    struct Case
    {
        ToolbarItem *item;
        const char *caption;
        bool enabled;
    };
    const Case cases[] = {
        {w->saveButton, "Save", false},         {w->openButton, "Open", true},
        {w->printButton, "Print", false},       {w->separatorButton1, "", true},
        {w->CaseButton, "Case", false},         {w->bulletButton, "Paragraph", false},
        {w->separatorButton2, "", true},        {w->infoButton, "Statistics", true},
        {w->findButton, "Find", false},         {w->bookmarkButton, "Bookmarks", false},
        {w->glossaryButton, "Glossary", false}, {w->separatorButton3, "", true},
        {w->Button[0], "Plain", true},          {w->Button[1], "Bold", true},
        {w->Button[2], "Italic", true},         {w->Button[3], "Underline", true},
        {w->colorButton, "Color", true},
    };
    const QList<QAction *> shown = w->ToolbarCanvas->widget()->actions();
    // Fatal on purpose, since the loop uses the same index for the table and a longer action list
    // would read past its end.
    ASSERT_EQ(shown.size(), int(std::size(cases)));
    for (int i = 0; i < shown.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(shown[i], c.item->action());
        // ItemIndex() counts from 1, so saveButton is 1 and colorButton is 17. Index() of the
        // style buttons counts from 0 within their own array, as the check on Button[2] below
        // shows.
        EXPECT_EQ(c.item->ItemIndex(), i + 1);
        EXPECT_EQ(c.item->Caption(), c.caption);
        EXPECT_EQ(c.item->Enabled(), c.enabled);
        if (c.item->kind() != ToolbarItem::Kind::Separator) {
            EXPECT_NE(c.item->Icon(), nullptr);
            EXPECT_FALSE(c.item->HelpTag().isEmpty());
        }
    }
    EXPECT_EQ(w->Button[2]->Index(), 2);
    EXPECT_EQ(w->CaseButton->Menu()->Count(), 4);
    EXPECT_EQ(w->bulletButton->Menu()->Item(3)->Text(), "Reverse Sort Paragraphs");
}

// The two names are added in non-alphabetical order, which tells list order from sorted order. The
// window is created after the items are appended, and its menu is read straight away, so the menu
// must be filled by the time create() returns.
TEST_F(DocWindowToolbarTest, TheGlossaryMenuListsTheAbbreviationsInOrder)
{
    for (const char *name : {"sig", "addr"}) {
        auto entry = std::make_shared<glossaryClass>();
        entry->name = QString::fromLatin1(name);
        gGlossaryItems.append(entry);
    }
    docWindow *other = Window::create<docWindow>();
    MenuItem *menu = other->glossaryButton->Menu();
    ASSERT_EQ(menu->Count(), 2);
    EXPECT_EQ(menu->Item(0)->Text(), "sig");
    EXPECT_EQ(menu->Item(1)->Text(), "addr");
    other->closeWithoutAsking();
}

// Presses the style buttons on the selected word "some". The selection stays put between presses,
// so the styles pile up, and Button[0] then has to clear all three at once.
TEST_F(DocWindowToolbarTest, TheStyleButtonsReachTheirOwnElement)
{
    addSection("One", "some words");
    showSection(1);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(4);
    w->Button[1]->Push();
    EXPECT_TRUE(w->wpText->SelBold());
    w->Button[2]->Push();
    EXPECT_TRUE(w->wpText->SelItalic());
    w->Button[3]->Push();
    EXPECT_TRUE(w->wpText->SelUnderline());
    w->Button[0]->Push();
    EXPECT_FALSE(w->wpText->SelBold() || w->wpText->SelItalic() || w->wpText->SelUnderline());
    EXPECT_TRUE(w->textHasChanged());
}

// The custom entry always follows the listed colours, so its position equals their number: with
// two colours it is item 2 of a menu of 3, and with an empty dictionary it is item 0 and stands
// alone.
TEST_F(DocWindowToolbarTest, TheColourMenuHoldsEveryListedColourAndThenCustom)
{
    struct Case
    {
        const char *name;
        std::optional<QString> list;
    };
    const Case cases[] = {
        {"no colour list", std::nullopt},
        {"built-in list", QString()},
        {"two colours", QStringLiteral("Red#FF0000\tBlue#0000FF")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.list)
            buildColorList(*c.list);
        else
            gColorByName = gColorByValue = std::make_shared<Dictionary>();
        // Read from the dictionary after the list is built, so the expectation follows the list's
        // real length and needs no fixed number.
        const int listed = gColorByName->Count();
        docWindow *other = Window::create<docWindow>();
        MenuItem *menu = other->colorButton->Menu();
        ASSERT_EQ(menu->Count(), listed + 1);
        for (int i = 0; i < listed; ++i)
            EXPECT_EQ(menu->Item(i)->Text(), returnColorName(i)) << i;
        EXPECT_EQ(menu->Item(listed)->Text(), "Custom Color");
        other->closeWithoutAsking();
    }
}

// A cancelled picker must leave both the text colour and the changed flag alone, while a picked or
// listed colour alters both. The listed row expects RGB(255, 0, 0), which is the FF0000 given for
// Red in the list string.
TEST_F(DocWindowToolbarTest, AColourChoiceMarksTheDocumentOnlyWhenAColourIsApplied)
{
    buildColorList(QStringLiteral("Red#FF0000\tBlue#0000FF"));
    docWindow *other = Window::create<docWindow>();
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("One");
    other->appendSection(section);
    other->topicsList->setListIndex(0);
    other->wpText->setText(QStringLiteral("some coloured text"));
    MenuItem *menu = other->colorButton->Menu();
    // The custom entry is last, so its position is one less than the count; the assertion on red
    // below makes sure the two positions differ.
    const int custom = menu->Count() - 1;
    const int red = returnColorMenuItem(returnColor(QStringLiteral("Red")));
    ASSERT_LT(red, custom);

    struct Case
    {
        const char *name;
        int position;
        std::optional<Color> picked;
        bool changed;
        Color colour;
    };
    const Color black = Color();
    const Case cases[] = {
        {"custom, cancelled", custom, std::nullopt, false, black},
        {"custom, picked", custom, RGB(10, 20, 30), true, RGB(10, 20, 30)},
        {"listed colour", red, std::nullopt, true, RGB(255, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        other->wpText->setSelStart(0);
        other->wpText->setSelLength(4);
        other->wpText->setSelTextColor(black);
        // Cleared after the text and colour are prepared, so that only Choose() can account for a
        // raised flag.
        other->textHasChanged(false);
        int asked = 0;
        // Counts its calls and answers with the row's colour, where nullopt stands for cancelling.
        // It is replaced on each pass because it refers to that pass's asked and c. A listed
        // colour must not open it, hence the expected count of 0.
        setColorPicker([&](const Color &initial, const QString &prompt) {
            ++asked;
            EXPECT_EQ(initial, black);
            Q_UNUSED(prompt)
            return c.picked;
        });
        other->colorButton->Choose(c.position);
        EXPECT_EQ(asked, c.position == custom ? 1 : 0);
        EXPECT_EQ(other->textHasChanged(), c.changed);
        EXPECT_EQ(other->Modified(), c.changed);
        EXPECT_EQ(other->wpText->SelTextColor(), c.colour);
    }

    // The menu opens from the pointer's arrival: its mark is the selection's colour by then.
    other->gToolbar = true;
    other->wpText->setSelTextColor(returnColor(QStringLiteral("Blue")));
    // All marks are removed first, so the mark found on Blue afterwards can only come from
    // onMouseEnter().
    for (int i = 0; i < menu->Count(); ++i)
        menu->Item(i)->setChecked(false);
    other->colorButton->onMouseEnter();
    EXPECT_TRUE(menu->Item(returnColorMenuItem(returnColor(QStringLiteral("Blue"))))->Checked());
    other->closeWithoutAsking();
}

// An untitled document has no file to write to, so Save must ask for one. The empty path pushed
// here plays the user cancelling, and pending() returning 0 proves that the dialog really used it.
TEST_F(DocWindowToolbarTest, TheSaveButtonOfAnUntitledDocumentAsksForAFile)
{
    setToolbarShown(true);
    w->textHasChanged(true);
    // The Save button takes its enabled state from here: raising the changed flag comes first,
    // then the refresh, then the check.
    w->updateDisplay();
    ASSERT_TRUE(w->saveButton->Enabled());
    ModalAnswers::pushPath(QString());
    w->saveButton->Push();
    EXPECT_EQ(ModalAnswers::pending(), 0);
    ASSERT_FALSE(ModalAnswers::shown().isEmpty());
    EXPECT_EQ(ModalAnswers::shown().constLast().kind, ModalAnswers::Kind::File);
    // Cancelled: still unsaved, still untitled.
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_FALSE(w->document.has_value());
}

// Writes a document in several formats, opens it, and checks that flag, canvas and menu text tell
// the same story. The exact state after loading is not prescribed, only that the three agree and
// that the first toggle has a visible effect.
TEST_F(DocWindowToolbarTest, AfterEveryLoadTheToolbarIsWhereItsFlagAndTheMenuSayItIs)
{
    const QDir folder(home->path());
    addSection("One", "text");
    showSection(1);
    struct Case
    {
        const char *file;
        // Writes the file and returns an error text; an empty result means success, and anything
        // else stops the test with that text in the message.
        std::function<QString(const QString &path)> write;
    };
    const Case cases[] = {
        {"light.qvl",
         [](const QString &path) {
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly))
                 return QStringLiteral("cannot write");
             // The tab between the two values is written as a character reference because an XML
             // parser turns a literal tab in an attribute into a space.
             file.write("<root><Version platform=\"Mac\" version=\"1.0\" product=\"Quovelle Light\"/>"
                        "<Misc toolbar=\"OFF&#9;1\"/></root>");
             return QString();
         }},
        {"wide.qv",
         [this](const QString &path) {
             return saveContainerDocument(w, &w->storageHost(), FolderItem(path), true);
         }},
        {"narrow.qv",
         [this](const QString &path) {
             return saveContainerDocument(w, &w->storageHost(), FolderItem(path), false);
         }},
        {"hidden.qv",
         [this](const QString &path) {
             // The toolbar is hidden only while this file is saved and is shown again afterwards,
             // so the next row does not inherit the hidden state.
             setToolbarShown(false);
             const QString error = saveContainerDocument(w, &w->storageHost(), FolderItem(path), false);
             setToolbarShown(true);
             return error;
         }},
        {"document.qvx",
         [this](const QString &path) {
             return saveTheDocumentXML(w, &w->storageHost(), FolderItem(path), QString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        ASSERT_EQ(c.write(path), QString());
        app->openFile(FolderItem(path));
        auto *opened = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
        ASSERT_NE(opened, nullptr);
        // Guards against a load that failed quietly: the front document would then still be w, and
        // the checks below would pass without testing the file.
        ASSERT_NE(opened, w.data());
        EXPECT_EQ(opened->gToolbar, !opened->ToolbarCanvas->isHidden());
        opened->onEnableMenuItems();
        EXPECT_EQ(EditShowButtonbar()->Text(), opened->gToolbar ? "Hide" : "Show");
        // The first Ctrl+Y changes what the window shows.
        const bool wasHidden = opened->ToolbarCanvas->isHidden();
        opened->_EditShowButtonbar_Action();
        EXPECT_NE(opened->ToolbarCanvas->isHidden(), wasHidden);
        opened->closeWithoutAsking();
    }
}

// Enters and leaves each listed item, expecting the hint to appear and then to be cleared. The
// hints are compared in full, which is why the fixture calls showHintsWhole().
TEST_F(DocWindowToolbarTest, ThePointerOverAnItemShowsItsHint)
{
    struct Case
    {
        ToolbarItem *item;
        QString hint;
    };
    const Case cases[] = {
        {w->saveButton, "Click to save the document."},
        {w->printButton,
         "Click to print current section. Alt- or Ctrl+Shift-click to print multiple sections."},
        {w->CaseButton, "Converts selection to upper or lowercase, or capitalizes each word or sentence."},
        {w->bulletButton, "Sorts or adds bullets or numbers to the selected paragraphs."},
        {w->infoButton,
         "Displays word count and other stats. Alt- or Ctrl+Shift-click for stats for All Sections."},
        {w->findButton, "Find and Replace. Alt- or Ctrl+Shift-click for Find/Replace again."},
        {w->bookmarkButton,
         "Bookmark menu. Lets you jump to memorized locations. Disabled because no bookmarks "
         "have been saved."},
        {w->glossaryButton, "Glossary menu. Disabled because you don't have any glossary items. Choose 'Edit "
                            "Glossary Items' on the Utilities menu."},
        {w->Button[0], "Plain. Turns off all text formatting (bold, italic, underline)."},
        {w->Button[1], "Bold. Makes selected text bold."},
        {w->Button[2], "Italic. Makes selected text italic."},
        {w->Button[3], "Underline. Underlines selected text."},
        {w->colorButton, "Use this menu to choose a text color. Select \"Custom Color\" for more choices."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->Caption().toStdString());
        // Calling an empty std::function throws, so a missing handler is reported here first. The
        // Open button is left out of the table because it has no handler, as checked after the
        // loop.
        ASSERT_TRUE(c.item->onMouseEnter);
        c.item->onMouseEnter();
        EXPECT_EQ(w->infoText(), c.hint);
        c.item->onMouseExit();
        EXPECT_EQ(w->infoText(), QString());
    }
    EXPECT_FALSE(w->openButton->onMouseEnter);

    // The same handler now gives another text, so the bookmark hint is worked out when the pointer
    // arrives and not stored when the window is built.
    w->namedBookmarks.append(QStringLiteral("Chapter start"));
    w->bookmarkButton->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Bookmark menu. Choose a bookmark to jump to its location.");
}

// Runs File Open and the toolbar's Open one after the other and compares the dialog texts they
// produced. The first is cancelled with an empty path, so only the second opens the file.
TEST_F(DocWindowToolbarTest, OpenOffersTheDocumentTypesOfFileOpenAndOpensTheChosenFile)
{
    addSection("One", "kept");
    const QString path = QDir(home->path()).filePath(QStringLiteral("chosen.qvx"));
    ASSERT_EQ(saveTheDocumentXML(w, &w->storageHost(), FolderItem(path), QString()), QString());

    ModalAnswers::pushPath(QString());
    app->_FileOpen_Action();
    ModalAnswers::pushPath(path);
    w->openButton->onAction();

    QStringList asked;
    for (const ModalAnswers::Shown &shown : ModalAnswers::shown()) {
        if (shown.kind == ModalAnswers::Kind::File)
            asked.append(shown.text);
    }
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(1), asked.at(0));
    // Two equal texts could both lack the document types; this rules out the bare prompt.
    EXPECT_NE(asked.at(1), QStringLiteral("Open: "));
    auto *opened = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, w.data());
    // Sections are counted from 1 here, so index 1 is the section "One" added at the start.
    EXPECT_EQ(opened->theText.at(1)->text, "kept");
}
