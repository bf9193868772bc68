/*
 * Drives the statistics window as a user would: it gathers counts from a real document, clicks
 * headings, presses buttons and keys, and reads the list cells back. gatherStats fills the global
 * table gStats and shows the window, which lists that table with the two special rows on top and
 * the shown section in bold. The document counted is the one in gCurrentDoc, so tests clear or set
 * that pointer to change what is in front. The window's frame lives in the string gStatsWindowPos
 * between one window and the next: closing writes it, and the next instance() reads it.
 */
#include "stats/StatsDialog.h"
#include "core/appPreferences.h"
#include "docwindow/docWindowFixture.h"
#include "platform/BevelButton.h"
#include "platform/Screen.h"
#include "platform/MenuBar.h"
#include "platform/ToolbarItem.h"
#include "stats/InfoPalette.h"
#include "text/styleDialog.h"

#include <functional>
#include <QMainWindow>
#include <QMenuBar>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTreeWidget>

namespace {

class StatsDialogTest : public DocWindowTest
{
protected:
    // The placement override is static and would carry over into later tests, so it is reset
    // before the fixture takes its windows down.
    void TearDown() override
    {
        Window::setTestCanPlaceWindows(std::nullopt);
        DocWindowTest::TearDown();
    }

    // Sets just the fields that sorting and bolding need; the other counts keep the defaults of
    // StatsClass. The role is passed apart from the name because a section may bear the same name
    // as a special row.
    static std::shared_ptr<StatsClass> row(StatsClass::Role role, const QString &name, int words)
    {
        auto r = std::make_shared<StatsClass>();
        r->role = role;
        r->name = name;
        r->words = words;
        return r;
    }

    // Column 0 of every listed row, top to bottom.
    static QStringList titles()
    {
        QStringList shown;
        const Listbox &list = StatsDialog::instance()->statList();
        for (int i = 0; i < list.ListCount(); ++i)
            shown << list.List(i);
        return shown;
    }

    // Every listed row whose six cells are bold; a row half bold fails.
    static QList<int> boldRows()
    {
        QList<int> bold;
        const Listbox &list = StatsDialog::instance()->statList();
        for (int i = 0; i < list.ListCount(); ++i) {
            int cells = 0;
            // Counting the cells catches a row that is only partly bold: three bold cells of six
            // fail the check below, and the row is left out of the result.
            for (int column = 0; column < 6; ++column)
                cells += list.CellBold(i, column) ? 1 : 0;
            EXPECT_TRUE(cells == 0 || cells == 6) << "row " << i;
            if (cells == 6)
                bold << i;
        }
        return bold;
    }

    // A click on a heading as the user makes it, Option held or not.
    static void clickHeading(int column, bool option)
    {
        // The modifiers must be set before the signal is emitted, as the sort looks at them while
        // it handles the click, and cleared afterwards so that later clicks are plain ones.
        Keyboard::setTestModifiers(option ? Qt::AltModifier : Qt::NoModifier);
        auto *tree = static_cast<QTreeWidget *>(StatsDialog::instance()->statList().widget());
        // Emitting the header's signal directly needs no mouse position, which also lets a test
        // name a column the list does not have, such as 7.
        emit tree->header()->sectionClicked(column);
        Keyboard::clearTestModifiers();
    }

    // Reads the table itself, not the list, so that a test can tell a reordered table from a list
    // that merely shows another order.
    static QStringList tableNames()
    {
        QStringList names;
        for (const auto &r : gStats)
            names << r->name;
        return names;
    }
};

} // namespace

TEST_F(StatsDialogTest, GatheringListsSelectionAndDocumentFirstAndBoldsThemWithTheShownSection)
{
    addSection(QStringLiteral("Chapter 1"), QStringLiteral("One two three."));
    addSection(QStringLiteral("Chapter 2"), QStringLiteral("Four five."));
    addSection(QStringLiteral("Chapter 3"), QStringLiteral("Six."));
    showSection(1);

    // False asks for the brief form: the selection, the whole document and the section on show.
    // True, used further down, lists every section.
    w->gatherStats(false);
    ASSERT_TRUE(StatsDialog::exists());
    StatsDialog *window = StatsDialog::instance();
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(gStatsWindowOpen);
    EXPECT_EQ(window->Title(), QLatin1Char('"') + w->Title() + QStringLiteral("\" Statistics"));
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "Chapter 1"}));
    EXPECT_EQ(boldRows(), (QList<int>{0, 1, 2}));

    showSection(2);
    w->gatherStats(true);
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "Chapter 1", "Chapter 2", "Chapter 3"}));
    // Section 2 comes after the two special rows, so its row is 1 + 2 = 3; the bold moved there
    // from row 2 when the shown section changed.
    EXPECT_EQ(boldRows(), (QList<int>{0, 1, 3}));
    const Listbox &list = window->statList();
    // Column 2 holds the words: 3 + 2 + 1 = 6 for the document and 2 for "Four five.". Nothing is
    // selected, so the selection's zero shows as a dash.
    EXPECT_EQ(list.Cell(1, 2), QStringLiteral("6"));
    EXPECT_EQ(list.Cell(3, 2), QStringLiteral("2"));
    EXPECT_EQ(list.Cell(0, 2), QStringLiteral("-"));

    const QStringList headings{"Section Title", "Chars", "Words", "Paras", "Sentences", "Pages"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(list.Heading(column), headings.at(column));
        EXPECT_EQ(list.ColumnAlignment(column), column == 0 ? Listbox::AlignDefault : Listbox::AlignRight);
    }
}

TEST_F(StatsDialogTest, AHeadingClickSortsLargestFirstAndOptionReverses)
{
    using R = StatsClass::Role;
    // The rows stand in the order gathering leaves them, with the document's row last. Intro and
    // End both have 500 words, so the cases also show what happens to equal counts.
    const auto fill = [] {
        gStats = {row(R::Selection, "Selection", 0), row(R::Section, "Intro", 500),
                  row(R::Section, "Middle", 1200), row(R::Section, "End", 500),
                  row(R::AllSections, "All Sections", 2200)};
    };
    // No document is in front and the rows are made by hand, so only the two special rows are bold
    // in the checks below.
    gCurrentDoc = nullptr;
    fill();
    StatsDialog::instance()->update();
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "Intro", "Middle", "End"}));

    struct Case
    {
        int column;
        bool option;
        QStringList order;
    };
    // Counts sort largest first and titles from A to Z, and Option turns either round. Equal
    // counts keep their table order both ways: by words, Middle (1200) comes before Intro and End,
    // and with Option it comes after them, but Intro stays ahead of End each time.
    const Case cases[] = {
        {2, false, {"Selection", "All Sections", "Middle", "Intro", "End"}},
        {2, true, {"Selection", "All Sections", "Intro", "End", "Middle"}},
        {0, false, {"Selection", "All Sections", "End", "Intro", "Middle"}},
        {0, true, {"Selection", "All Sections", "Middle", "Intro", "End"}},
        // No such column: nothing is exchanged, the special rows still on top.
        {7, false, {"Selection", "All Sections", "Intro", "Middle", "End"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " option " << c.option);
        // A click reorders gStats in place, so each case needs a fresh table; otherwise the order
        // of equal rows would depend on the case before.
        fill();
        clickHeading(c.column, c.option);
        // The special rows are moved in the table as well as in the list: "All Sections" was
        // filled in last and is now second.
        EXPECT_EQ(tableNames(), c.order);
        EXPECT_EQ(titles(), c.order);
        // A second click never reverses the first.
        clickHeading(c.column, c.option);
        EXPECT_EQ(titles(), c.order);
        EXPECT_EQ(boldRows(), (QList<int>{0, 1}));
    }
}

// Rows must be told apart by role, since the names here collide: one section has the document
// row's exact title and another differs from "Selection" only in case.
TEST_F(StatsDialogTest, SectionsTitledLikeTheSpecialRowsSortAndBoldAsSections)
{
    addSection(QStringLiteral("selection"), QStringLiteral("a b c"));
    addSection(QStringLiteral("All Sections"), QStringLiteral("a"));
    addSection(QStringLiteral("Beta"), QStringLiteral("a b"));
    showSection(1);
    w->gatherStats(true);
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "selection", "All Sections", "Beta"}));
    EXPECT_EQ(boldRows(), (QList<int>{0, 1, 2}));

    // Fewest words first: the section "All Sections" (1) leads the sort,
    // yet the document's row is the one put second.
    clickHeading(2, true);
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "All Sections", "Beta", "selection"}));
    // Both rows read "All Sections", so only the role shows which is which. The count of 6 (3 + 1
    // + 2) at row 1 confirms that it is the document's.
    EXPECT_EQ(gStats.at(1)->role, StatsClass::Role::AllSections);
    EXPECT_EQ(gStats.at(2)->role, StatsClass::Role::Section);
    EXPECT_EQ(StatsDialog::instance()->statList().Cell(1, 2), QStringLiteral("6"));
    // The shown section "selection" has the most words, 3, so this sort puts it last and its bold
    // goes with it from row 2 to row 4.
    EXPECT_EQ(boldRows(), (QList<int>{0, 1, 4}));
}

TEST_F(StatsDialogTest, CountsAreGroupedByTheLocaleAndZeroIsADash)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        int count;
        // A reference, so the two locales above must outlive the table of cases.
        const QLocale &locale;
        const char *shown;
    };
    // 999 and 1000 lie on either side of the first grouping mark, and the same large number in two
    // locales shows that the mark comes from the locale passed in.
    const Case cases[] = {
        {0, english, "-"},
        {1, english, "1"},
        {999, english, "999"},
        {1000, english, "1,000"},
        {1234567, english, "1,234,567"},
        {1234567, german, "1.234.567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatsDialog::formatCount(c.count, c.locale), QString::fromLatin1(c.shown)) << c.count;
}

TEST_F(StatsDialogTest, ButtonsWithNoDocumentInFrontLeaveOneBlankElement)
{
    addSection(QStringLiteral("One"), QStringLiteral("a b"));
    w->gatherStats(true);
    StatsDialog *window = StatsDialog::instance();
    gCurrentDoc = nullptr;
    // Without a front document the button still replaces the old table, with a single blank
    // element, but the list shows no rows.
    window->updateAllButton().Push();
    ASSERT_EQ(gStats.size(), 1);
    EXPECT_EQ(window->statList().ListCount(), 0);

    // A heading click lists the table again, and now the blank element appears as a row: an empty
    // title, and a dash for each zero count. It is not bold, as it is neither a special row nor a
    // shown section.
    clickHeading(1, false);
    ASSERT_EQ(window->statList().ListCount(), 1);
    EXPECT_EQ(window->statList().List(0), QString());
    for (int column = 1; column < 6; ++column)
        EXPECT_EQ(window->statList().Cell(0, column), QStringLiteral("-"));
    EXPECT_TRUE(boldRows().isEmpty());

    // With the document in front again the button counts it.
    gCurrentDoc = w;
    window->updateButton().Push();
    // No section has been shown in this test, so the brief form has its blank row, named "-",
    // where the shown section would be.
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "-"}));
}

TEST_F(StatsDialogTest, AStoredFrameIsRestoredGrownToTheMinimumAndKeptOnTheScreen)
{
    // Makes the window behave as on a desktop that lets a program choose positions; otherwise the
    // stored left and top would not be applied.
    Window::setTestCanPlaceWindows(true);
    struct Case
    {
        const char *stored;
        int left, top, width, height;
    };
    // The stored text is left, top, width, height. A size that is missing or below the minimum
    // becomes 300 by 100: "30,60" opens at 30,60 with that size, and so do sizes of "12.9x" and
    // "-5" at their own place.
    const Case cases[] = {
        {"30,60,500,300", 30, 60, 500, 300},
        {"30,60", 30, 60, 300, 100},
        {"40,70,12.9x,-5", 40, 70, 300, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Must be set before instance() is called, because a new window takes its frame from this
        // string. Each round closes its window so that the next one starts anew.
        gStatsWindowPos = QString::fromLatin1(c.stored);
        StatsDialog *window = StatsDialog::instance();
        EXPECT_EQ(window->Left(), c.left);
        EXPECT_EQ(window->Top(), c.top);
        EXPECT_EQ(window->Width(), c.width);
        EXPECT_EQ(window->Height(), c.height);
        window->Close();
        EXPECT_FALSE(gStatsWindowOpen);
        // Closing stores the frame actually used, not the text it came from, so "30,60" is written
        // back as "30,60,300,100".
        EXPECT_EQ(gStatsWindowPos,
                  QStringLiteral("%1,%2,%3,%4").arg(c.left).arg(c.top).arg(c.width).arg(c.height));
    }

    // Junk, or a place off every screen, still gives a window on the screen.
    const Screen screen(0);
    // The exact place is left open here; each edge is only held to the screen. The second string
    // also asks for a size larger than a screen, so moving the window alone would not be enough.
    for (const char *stored : {"junk", "-90000,99999,70000,90000"}) {
        SCOPED_TRACE(stored);
        gStatsWindowPos = QString::fromLatin1(stored);
        StatsDialog *window = StatsDialog::instance();
        EXPECT_GE(window->Left(), screen.Left());
        EXPECT_LE(window->Left() + window->Width(), screen.Left() + screen.AvailableWidth());
        EXPECT_GE(window->Top(), screen.Top());
        EXPECT_LE(window->Top() + window->Height(), screen.Top() + screen.AvailableHeight());
        window->Close();
    }
}

TEST_F(StatsDialogTest, PalettesWithNoStoredPlaceOpenInsideTheWorkingAreaClearOfTheMenuBar)
{
    Window::setTestCanPlaceWindows(true);
    addSection(QStringLiteral("One"), QStringLiteral("a b"));
    showSection(1);
    // The menu bar has to be visible before its place on the screen can be measured.
    w->Show();
    const Screen main(0);
    const QRect area(main.AvailableLeft(), main.AvailableTop(), main.AvailableWidth(), main.AvailableHeight());
    const QMenuBar *bar = w->mainWindow()->menuBar();
    ASSERT_TRUE(bar->isVisible());
    // Converted to global coordinates, the same ones the palettes' Left and Top are compared in.
    const QRect menus(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    struct Case
    {
        const char *what;
        std::function<Window *()> open;
    };
    // Each opener goes through the way the program itself opens that palette and returns the
    // window. The statistics and stylesheet openers first clear the stored place, so that the
    // default one is used.
    const Case cases[] = {
        {"statistics",
         [this] {
             gStatsWindowPos.clear();
             w->gatherStats(false);
             return StatsDialog::instance();
         }},
        {"info palette",
         [this] {
             app->MenuBar()->dispatch(QStringLiteral("WindowInfo"));
             return InfoPalette::instance();
         }},
        {"stylesheet palette",
         [this] {
             gStylePalettePosition.clear();
             app->showStylePalette();
             return styleDialog::instance();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Window *palette = c.open();
        ASSERT_TRUE(palette->Visible());
        // With room for its title bar above it.
        const QRect frame(palette->Left(), palette->Top() - 25, palette->Width(), palette->Height() + 25);
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        EXPECT_FALSE(frame.intersects(menus)) << "over the document's menu bar";
    }
}

TEST_F(StatsDialogTest, TheFrameComesBackAfterARestart)
{
    Window::setTestCanPlaceWindows(true);
    addSection(QStringLiteral("One"), QStringLiteral("a b"));
    w->gatherStats(false);
    StatsDialog *window = StatsDialog::instance();
    window->setLeft(44);
    window->setTop(88);
    window->setWidth(520);
    window->setHeight(210);
    // Quitting with the window open stores its frame with the preferences.
    app->onClose();
    window->closeWithoutAsking();

    // Clearing the string and restoring the defaults leaves the preferences on disk as the only
    // source the frame can come back from.
    gStatsWindowPos.clear();
    assignPreferenceDefaults();
    ASSERT_TRUE(loadPrefs());
    EXPECT_EQ(gStatsWindowPos, QStringLiteral("44,88,520,210"));
    w->gatherStats(false);
    window = StatsDialog::instance();
    EXPECT_EQ(window->Left(), 44);
    EXPECT_EQ(window->Top(), 88);
    EXPECT_EQ(window->Width(), 520);
    EXPECT_EQ(window->Height(), 210);

    // A desktop that places windows itself gets the size alone, and the
    // stored place stays for one that does not.
    window->Close();
    // The window is closed first because the override matters when the next one is created.
    Window::setTestCanPlaceWindows(false);
    window = StatsDialog::instance();
    EXPECT_EQ(window->Width(), 520);
    EXPECT_EQ(window->Height(), 210);
    window->Close();
    EXPECT_TRUE(gStatsWindowPos.startsWith(QStringLiteral("44,88,"))) << gStatsWindowPos.toStdString();
}

TEST_F(StatsDialogTest, TheMenuCommandAndTheButtonShowAndCloseTheWindow)
{
    addSection(QStringLiteral("One"), QStringLiteral("a b"));
    addSection(QStringLiteral("Two"), QStringLiteral("c"));
    showSection(1);
    // With the toggle off, a second command or push closes the window; with it on, further down,
    // it counts again.
    gInfoWindowToggle = false;

    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("UtilitiesInfo"), 0));
    ASSERT_TRUE(StatsDialog::exists());
    EXPECT_TRUE(app->statsWindowIsOpen());
    // The plain command gathers the brief form of three rows. Option with the button, below, lists
    // both sections too and so gives four.
    EXPECT_EQ(gStats.size(), 3);
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("UtilitiesInfo"), 0));
    EXPECT_FALSE(StatsDialog::exists());
    EXPECT_FALSE(app->statsWindowIsOpen());

    ASSERT_TRUE(w->infoButton->Enabled());
    Keyboard::setTestModifiers(Qt::AltModifier);
    w->infoButton->Push();
    Keyboard::clearTestModifiers();
    ASSERT_TRUE(StatsDialog::exists());
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "One", "Two"}));
    w->infoButton->Push();
    EXPECT_FALSE(StatsDialog::exists());

    // Kept open, the window counts again instead of closing.
    gInfoWindowToggle = true;
    w->infoButton->Push();
    // Selecting one character changes what a new count would find, so the 1 in the Chars cell
    // proves that the second push counted again.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(1);
    w->infoButton->Push();
    ASSERT_TRUE(StatsDialog::exists());
    EXPECT_EQ(StatsDialog::instance()->statList().Cell(0, 1), QStringLiteral("1"));
}

TEST_F(StatsDialogTest, EscapeAndTheCloseKeyCloseTheWindowAloneNotTheDocumentBehind)
{
    addSection(QStringLiteral("One"), QStringLiteral("a b"));
    showSection(1);
    // Marks the document as changed, so that a close request reaching it by mistake would ask a
    // question and show up in ModalAnswers.
    w->textHasChanged(true);
    w->Show();
    struct Case
    {
        const char *key;
        int code;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        w->gatherStats(false);
        ASSERT_TRUE(StatsDialog::exists());
        // The key goes to the list, where the focus would be, so the window has to act on a key
        // pressed in its child.
        StatsDialog::instance()->statList().widget()->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.code, c.modifiers);
        // The event is handled before sendEvent returns and the window is gone by then, so no
        // pointer to it is kept across this call.
        QApplication::sendEvent(StatsDialog::instance()->statList().widget(), &press);
        EXPECT_FALSE(StatsDialog::exists());
        // Checked first, as the next line uses the document window and would crash if it had been
        // destroyed.
        ASSERT_FALSE(w.isNull());
        EXPECT_FALSE(w->isClosed());
        EXPECT_TRUE(ModalAnswers::shown().isEmpty()) << "the document was asked to close";
        ModalAnswers::clear();
    }
}

TEST_F(StatsDialogTest, ThePaletteRefreshFollowsTheFrontDocument)
{
    addSection(QStringLiteral("One"), QStringLiteral("a b"));
    showSection(1);
    w->gatherStats(true);
    StatsDialog *window = StatsDialog::instance();

    // The refresh reads the front document from this pointer; with none, the title drops the
    // document's name and the list empties.
    gCurrentDoc = nullptr;
    updatePalettes();
    EXPECT_EQ(window->Title(), QStringLiteral("Statistics"));
    EXPECT_EQ(window->statList().ListCount(), 0);

    gCurrentDoc = w;
    updatePalettes();
    EXPECT_EQ(window->Title(), QLatin1Char('"') + w->Title() + QStringLiteral("\" Statistics"));
    EXPECT_EQ(titles(), (QStringList{"Selection", "All Sections", "One"}));

    // Palettes put away around a modal question come back open.
    hidePalettes();
    EXPECT_FALSE(window->Visible());
    showPalettes();
    EXPECT_TRUE(window->Visible());

    // Closing the document refreshes the palettes as well, so its rows leave the list while the
    // statistics window itself stays.
    w->closeWithoutAsking();
    EXPECT_EQ(window->statList().ListCount(), 0);
}
