// Browsing a help window: the topic list and the page kept in step, the
// arrow keys, the status line, hiding on close, the splitter and the search.
#include "helpFixture.h"

#include "app/App.h"
#include "app/Menu.h"
#include "help/helpWindowWebQVHelp.h"
#include "help/helpWindowWebScriptHelp.h"
#include "platform/Canvas.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HTMLViewer.h"
#include "platform/MouseCursor.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <functional>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

namespace {

// Event_KeyDown takes a key as a text of one character, and the arrows are the control characters
// 28 to 31.
const QString kLeft(QChar(28)), kRight(QChar(29)), kUp(QChar(30)), kDown(QChar(31));

// A, then the folders F1 (children F1a, F1b) and F2 (child F2a), then Z.
const std::vector<HelpEntry> kTree = {
    {"1a.html", helpPage("A", "<a href='3f2/2.html'>to F2a</a> <a href='2f1/1.html'>to F1</a>")},
    {"2f1/1.html", helpPage("F1")},
    {"2f1/2.html", helpPage("F1a")},
    {"2f1/3.html", helpPage("F1b")},
    {"3f2/1.html", helpPage("F2")},
    {"3f2/2.html", helpPage("F2a", "<a href='../4z.html'>Z</a>")},
    {"4z.html", helpPage("Z")},
};

} // namespace

// Starts each test on the tree above with A shown. The recorder is set after the window has
// opened, so that first page is not in loads, and a page loaded twice shows up there as two
// entries.
class HelpWindowTest : public HelpFixture
{
protected:
    void SetUp() override
    {
        HelpFixture::SetUp();
        w = showOn(kTree);
        // Every page the viewer shows, in order.
        w->hViewer->onTitleChanged = [this](const QString &title) {
            loads << title;
            // The assignment replaces the handler that was there, so the title has to be passed
            // on. Without this call the list would no longer follow the page.
            w->hViewer_TitleChanged(title);
        };
    }

    helpWindowWeb *w = nullptr;
    QStringList loads;
};

TEST_F(HelpWindowTest, TheListShowsTopLevelTopicsWithFoldersThatOpenOnTheirChildren)
{
    EXPECT_EQ(rows(*w), (QStringList{"A", "+F1", "+F2", "Z"}));
    EXPECT_EQ(w->hViewer->Title(), "A");
    // Row numbers count visible rows only. Opening F1 puts its children at rows 2 and 3 and moves
    // F2 from row 2 to row 4.
    w->topicsList->setExpanded(1, true);
    EXPECT_EQ(rows(*w), (QStringList{"A", "-F1", "  F1a", "  F1b", "+F2", "Z"}));
    w->topicsList->setListIndex(3);
    // Opening the folder loaded nothing; only the choice of a row shows a page.
    EXPECT_EQ(loads, QStringList{"F1b"});
    // A double click opens a closed folder and closes an open one.
    w->topicsList->setListIndex(4);
    w->topicsList_DoubleClick();
    EXPECT_EQ(rows(*w), (QStringList{"A", "-F1", "  F1a", "  F1b", "-F2", "  F2a", "Z"}));
    w->topicsList_DoubleClick();
    EXPECT_EQ(rows(*w), (QStringList{"A", "-F1", "  F1a", "  F1b", "+F2", "Z"}));
}

TEST_F(HelpWindowTest, AFollowedLinkSelectsItsTopicOpeningItsFolderWithoutLoadingAgain)
{
    // F2a lies in the second of two closed folders: the first is opened,
    // looked through and closed again before the second.
    w->hViewer->followLink("3f2/2.html");
    // Selecting the row for a page already shown must not show it again, or F2a would stand here
    // twice.
    EXPECT_EQ(loads, QStringList{"F2a"});
    EXPECT_EQ(rows(*w), (QStringList{"A", "+F1", "-F2", "  F2a", "Z"}));
    EXPECT_EQ(w->topicsList->Text(), "F2a");
    // A top-level row below closed folders, chosen by a click, leaves the
    // folder the walk opened on its way open.
    helpWindowWeb *other = showOn(kTree);
    // With both folders closed, row 3 is Z. Opening F2 then moves Z down to row 4, which is why
    // the check goes by the text of the row and not by its number.
    other->topicsList->setListIndex(3);
    EXPECT_EQ(rows(*other), (QStringList{"A", "+F1", "-F2", "  F2a", "Z"}));
    EXPECT_EQ(other->topicsList->Text(), "Z");
    // The address is taken relative to the page now shown, which lies in 3f2, so it leads up to Z.
    w->hViewer->followLink("../4z.html");
    EXPECT_EQ(loads, (QStringList{"F2a", "Z"}));
    // A title that is no topic leaves the list as it is.
    w->helpSelectTopic("No such page");
    w->helpShowTopic("No such page");
    EXPECT_EQ(w->topicsList->Text(), "Z");
    EXPECT_EQ(loads.size(), 2);
}

TEST_F(HelpWindowTest, ALinkToAnUntitledPageSelectsTheTopicNamedAfterItsFile)
{
    helpWindowWeb *other = showOn({{"a.html", helpPage("Start", "<a href='b.html'>b</a>")},
                                   {"b.html", "<p>no title</p>"},
                                   {"c.html", helpPage("Start")}});
    EXPECT_EQ(rows(*other), (QStringList{"Start", "b.html", "Start (2)"}));
    other->hViewer->followLink("b.html");
    EXPECT_EQ(other->topicsList->Text(), "b.html");
    // This page's own title is "Start", the same as that of a.html. The list still has to land on
    // the numbered topic, so the title alone cannot decide the row.
    other->hViewer->followLink("c.html");
    EXPECT_EQ(other->topicsList->Text(), "Start (2)");
}

TEST_F(HelpWindowTest, ArrowKeysMoveThroughTheTopicsAndOpenAndCloseFolders)
{
    struct Case
    {
        int row;
        QString key;
        QStringList rowsAfter;
        QString selected;
    };
    const QStringList closed = {"A", "+F1", "+F2", "Z"};
    // Up and Down go round at the ends: Up from A reaches Z, and Down from Z reaches A. Right and
    // Left change only a folder and never the selection, so on A, which has no children, they do
    // nothing, yet the key still counts as taken.
    const Case cases[] = {
        {0, kDown, closed, "F1"},
        {0, kUp, {"A", "+F1", "-F2", "  F2a", "Z"}, "Z"},
        // Z is found past F2, which the walk opened on its way.
        {3, kDown, {"A", "+F1", "-F2", "  F2a", "Z"}, "A"},
        {1, kRight, {"A", "-F1", "  F1a", "  F1b", "+F2", "Z"}, "F1"},
        {1, kLeft, closed, "F1"},
        {0, kRight, closed, "A"},
        {0, kLeft, closed, "A"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(int(test.key.at(0).unicode()));
        SCOPED_TRACE(test.row);
        // Goes from the last row to the first, because closing a folder removes the rows below it.
        // Rows still to be visited keep their numbers that way.
        for (int r = w->topicsList->ListCount() - 1; r >= 0; --r)
            w->topicsList->setExpanded(r, false);
        w->topicsList->setListIndex(test.row);
        loads.clear();
        EXPECT_TRUE(w->Event_KeyDown(test.key));
        EXPECT_EQ(rows(*w), test.rowsAfter);
        EXPECT_EQ(w->topicsList->Text(), test.selected);
        EXPECT_EQ(w->hViewer->Title(), test.selected);
    }
    // An open folder stays open on Right, and Left leaves a closed one be.
    w->topicsList->setListIndex(1);
    w->topicsList->setExpanded(1, true);
    EXPECT_TRUE(w->Event_KeyDown(kRight));
    EXPECT_EQ(rows(*w), (QStringList{"A", "-F1", "  F1a", "  F1b", "+F2", "Z"}));
    // A key that is no arrow is refused, so it can go on to whoever else wants it.
    EXPECT_FALSE(w->Event_KeyDown("x"));
}

TEST_F(HelpWindowTest, ArrowKeysReachTheListFromTheControlsButNotFromTheFindField)
{
    // Choosing the row that is already chosen shows its page again, which is where the first "A"
    // in loads comes from.
    w->topicsList->setListIndex(0);
    QTest::keyClick(w->hViewer->widget(), Qt::Key_Down);
    EXPECT_EQ(w->topicsList->Text(), "F1");
    QTest::keyClick(w->topicsList->widget(), Qt::Key_Down);
    EXPECT_EQ(w->topicsList->Text(), "F2");
    // The walk to F2 opened F1 on its way and found F2 before closing it.
    EXPECT_EQ(rows(*w), (QStringList{"A", "-F1", "  F1a", "  F1b", "+F2", "Z"}));
    // F1 was left open, so the row above F2 is now its last child and not F1 itself.
    QTest::keyClick(w->topicsList->widget(), Qt::Key_Up);
    EXPECT_EQ(w->topicsList->Text(), "F1b");
    // The focus handlers are called directly, so the test does not depend on the platform giving
    // the field real focus. While the field has it, Down is refused and stays with the field.
    w->findEdit_GotFocus();
    EXPECT_TRUE(w->helpFindHasFocus());
    EXPECT_FALSE(w->Event_KeyDown(kDown));
    QTest::keyClick(w->findEdit->widget(), Qt::Key_Down);
    EXPECT_EQ(w->topicsList->Text(), "F1b");
    EXPECT_EQ(loads, (QStringList{"A", "F1", "F2", "F1b"}));
    w->findEdit_LostFocus();
    EXPECT_TRUE(w->Event_KeyDown(kDown));
}

TEST_F(HelpWindowTest, WithNoTopicsEveryKeyIsTakenAndNothingHappens)
{
    helpWindowWeb *empty = showOn({{"style.css", "p {}"}});
    EXPECT_TRUE(empty->helpInited());
    EXPECT_EQ(empty->topicsList->ListCount(), 0);
    // With no topics even "x" is taken, unlike in a window that has some.
    for (const QString &key : {kUp, kDown, kLeft, kRight, QString("x")})
        EXPECT_TRUE(empty->Event_KeyDown(key));
}

TEST_F(HelpWindowTest, TheStatusLineNamesTheFileALinkLeadsTo)
{
    struct Case
    {
        const char *text;
        const char *line;
    };
    // The name is what follows the last slash, so an address that ends in one gives an empty name
    // and a text without any gives an empty line. "%20" is shown as a blank, while "%3F" stays
    // encoded.
    const Case cases[] = {
        {"file:///help/My%20Page.html", "Go to file \"My Page.html\""},
        {"file:///help/sub/", "Go to file \"\""},
        {"file:///help/a%3Fb%20c.html", "Go to file \"a%3Fb c.html\""},
        {"no slash here", ""},
        {"", ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text);
        // Puts another name in the line first, so the cases that expect an empty line prove that
        // it was cleared.
        w->hViewer_StatusChanged("file:///before/x.html");
        w->hViewer_StatusChanged(QString::fromUtf8(test.text));
        EXPECT_EQ(w->status->Text(), QString::fromUtf8(test.line));
    }
    // The pointer over a link of the page.
    emit w->hViewer->browser()->highlighted(QUrl("3f2/2.html"));
    EXPECT_EQ(w->status->Text(), "Go to file \"2.html\"");
    // The browser signals an empty address when the pointer leaves a link.
    emit w->hViewer->browser()->highlighted(QUrl());
    EXPECT_EQ(w->status->Text(), "");
}

// The search field is one line with no scroll bar; a new page clears the
// link named in the status line.
TEST_F(HelpWindowTest, TheFieldHasNoScrollBarAndANewPageClearsTheStatusLine)
{
    auto *field = qobject_cast<QAbstractScrollArea *>(w->findEdit->widget());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(field->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The two ways to a new page, by a link in the text and by a row of the list. The first leaves
    // F2a shown, so choosing row 0 afterwards is a real change of page.
    const std::function<void()> pageChanges[] = {
        [this] { w->hViewer->followLink("3f2/2.html"); },
        [this] { w->topicsList->setListIndex(0); },
    };
    for (const auto &change : pageChanges) {
        emit w->hViewer->browser()->highlighted(QUrl("3f2/2.html"));
        ASSERT_EQ(w->status->Text(), "Go to file \"2.html\"");
        change();
        EXPECT_EQ(w->status->Text(), "");
    }
}

// Unlike HelpWindowTest it opens no window in SetUp, so the test can make the application and its
// menus before the window.
class HelpKeysTest : public HelpFixture
{
};

TEST_F(HelpKeysTest, CtrlWClosesTheWindowAsItsCloseBoxDoes)
{
    QuovelleApp app;
    Menu();
    app.addMenuHandlers();
    helpWindowWeb *w = showOn(kTree);
    w->Show();
    w->topicsList->widget()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    // sendEvent delivers the key before it returns, so the window's state can be checked at once.
    QApplication::sendEvent(w->topicsList->widget(), &press);
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->isClosed());
    // Ctrl+W has only hidden the window, so it is closed for good here while the application still
    // exists.
    w->closeWithoutAsking();
    // The application takes its windows with it when it goes, before the
    // fixture's tear-down would close them.
    m_windows.clear();
}

TEST_F(HelpWindowTest, ClosingHidesTheWindowWithItsStateAndQuittingClosesIt)
{
    w->hViewer->followLink("3f2/2.html");
    // Close reports false because the window turns the request into hiding itself; it still exists
    // with its list and page.
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->isClosed());
    // No folder is needed for a window that has its index: the call only brings it back as it was
    // left.
    w->helpShow(std::nullopt);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(rows(*w), (QStringList{"A", "+F1", "-F2", "  F2a", "Z"}));
    EXPECT_EQ(w->topicsList->Text(), "F2a");
    EXPECT_EQ(w->hViewer->Title(), "F2a");
    // With true, as when the program quits, the window does not hold the closing up.
    EXPECT_FALSE(w->onCancelClose(true));
}

TEST_F(HelpWindowTest, EachManualHasItsOneWindowOfTheSameDesign)
{
    helpWindowWebQVHelp *manual = helpWindowWebQVHelp::instance();
    helpWindowWebScriptHelp *scripting = helpWindowWebScriptHelp::instance();
    // These windows are reached through instance and not made by showOn, so they are added here
    // for TearDown to close.
    m_windows.push_back(manual);
    m_windows.push_back(scripting);
    EXPECT_EQ(helpWindowWebQVHelp::instance(), manual);
    EXPECT_EQ(helpWindowWebScriptHelp::instance(), scripting);
    // The two pointers have different types, so both are turned into the shared base before they
    // are compared.
    EXPECT_NE(static_cast<helpWindowWeb *>(manual), static_cast<helpWindowWeb *>(scripting));
    for (const helpWindowWeb *window :
         {static_cast<helpWindowWeb *>(manual), static_cast<helpWindowWeb *>(scripting)}) {
        EXPECT_EQ(window->Title(), "Help Window");
        EXPECT_EQ(window->contentWidth(), 600);
        EXPECT_EQ(window->contentHeight(), 400);
        EXPECT_EQ(window->findButton->Caption(), "Find");
        EXPECT_EQ(window->label0->Caption(), "Topics");
        EXPECT_EQ(window->label1->Caption(), "Help Text");
        EXPECT_EQ(window->hViewer->widget()->geometry(), QRect(168, 30, 420, 285));
    }
}

// ---- Splitter ---------------------------------------------------------

TEST_F(HelpWindowTest, TheSplitterStopsAtItsLimitsAndLaysTheColumnsOut)
{
    struct Case
    {
        int windowWidth;
        int dragTo; // the pointer, relative to the splitter's left edge at 154
        int divider;
    };
    // The divider goes to 154 plus the pointer's position, held between two limits: 154 + 10 gives
    // 164, while 154 - 154 stops at 100. The upper limit depends on the window, 300 at a width of
    // 600 and 100 at 400, which leaves the page column 270 wide in both.
    const Case cases[] = {
        {600, -154, 100}, {600, 400, 300}, {600, 10, 164}, {400, -100, 100}, {400, 100, 100},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.dragTo);
        SCOPED_TRACE(test.windowWidth);
        // A drag moves the divider for good, so each case needs a new window whose splitter still
        // starts at 154.
        helpWindowWeb *fresh = showOn(kTree);
        fresh->setWidth(test.windowWidth);
        ASSERT_TRUE(fresh->moveBar->onMouseDown(5, 5));
        fresh->moveBar->onMouseDrag(test.dragTo, 5);
        fresh->moveBar->onMouseUp(test.dragTo, 5);
        const int d = test.divider;
        EXPECT_EQ(fresh->helpOldColumn(), d);
        EXPECT_EQ(fresh->moveBar->Left(), d);
        // All widths follow from the divider. At 164 in a window of 600 the topics are 149 wide,
        // and the page starts at 179 and is 406 wide, which leaves a margin of 15 on the right.
        EXPECT_EQ(fresh->topicsList->widget()->width(), d - 15);
        EXPECT_EQ(fresh->label0->widget()->width(), d - 15);
        for (QWidget *column : {fresh->hViewer->widget(), fresh->label1->widget(), fresh->status->widget()}) {
            EXPECT_EQ(column->x(), d + 15);
            EXPECT_EQ(column->width(), test.windowWidth - d - 30);
        }
    }
}

TEST_F(HelpWindowTest, AClickWithoutADragLaysTheColumnsOutAtTheFirstDivider)
{
    // The window opens with slightly different measures from those the splitter computes. The
    // first press and release applies the rule, so the topics go from 140 to 154 - 15 = 139 and
    // the page from 168 to 169.
    EXPECT_EQ(w->topicsList->widget()->width(), 140);
    EXPECT_TRUE(w->moveBar->onMouseDown(3, 3));
    w->moveBar->onMouseUp(3, 3);
    EXPECT_EQ(w->helpOldColumn(), 154);
    EXPECT_EQ(w->topicsList->widget()->width(), 139);
    EXPECT_EQ(w->hViewer->widget()->x(), 169);
    EXPECT_EQ(w->hViewer->widget()->width(), 600 - 184);
    // Widening the window keeps the divider; the page column grows.
    w->moveBar->onMouseDrag(-60, 3);
    // The drag asked for 154 - 60 = 94 and was stopped at 100, and the wider window must keep that
    // divider.
    w->setWidth(700);
    EXPECT_EQ(w->moveBar->Left(), 100);
    EXPECT_EQ(w->topicsList->widget()->width(), 85);
    EXPECT_EQ(w->hViewer->widget()->width(), 700 - 130);
    EXPECT_EQ(w->status->widget()->width(), 700 - 130);
    EXPECT_EQ(w->findEdit->widget()->width(), 525);
    EXPECT_EQ(w->findButton->widget()->x(), 558);
    // A taller window: the columns grow, the status line and the search move down.
    w->setHeight(w->Height() + 50);
    // The columns were 285 high, and the 50 added to the window go to them in full.
    for (QWidget *column : {w->topicsList->widget(), w->moveBar->widget(), w->hViewer->widget()})
        EXPECT_EQ(column->height(), 335);
    EXPECT_EQ(w->status->widget()->y(), 370);
    EXPECT_EQ(w->GroupBox1->widget()->y(), 383);
    EXPECT_EQ(w->label1->widget()->geometry(), QRect(115, 4, 570, 22));
}

TEST_F(HelpWindowTest, TheGripIsThreeLightAndDarkLinePairsAcrossTheSplittersMiddle)
{
    // The image has the splitter's height of 285, and its red is neither of the grip's colours, so
    // a pixel left unpainted can be told from a painted one.
    QImage image(12, 285, QImage::Format_RGB32);
    const QColor background(255, 0, 0);
    image.fill(background);
    {
        // The block ends the drawing on the image before its pixels are read.
        Graphics g(&image);
        w->moveBar_Paint(g);
    }
    const QPalette palette = w->moveBar->widget()->palette();
    const QColor light = palette.color(QPalette::Light), dark = palette.color(QPalette::Dark);
    for (int x = 0; x < 12; ++x) {
        // Columns 2 to 7 are painted, the even ones light and the odd ones dark, which makes the
        // pairs 2-3, 4-5 and 6-7. Rows 132 to 152 are 21 rows around the middle row, 142.
        const QColor expected = x >= 2 && x <= 7 ? (x % 2 == 0 ? light : dark) : background;
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 131), background.rgb());
        EXPECT_EQ(image.pixel(x, 132), expected.rgb());
        EXPECT_EQ(image.pixel(x, 152), expected.rgb());
        EXPECT_EQ(image.pixel(x, 153), background.rgb());
    }
}

TEST_F(HelpWindowTest, ThePointerOverTheSplitterIsTheSplitterCursor)
{
    w->moveBar_MouseEnter();
    ASSERT_TRUE(w->moveBar->MouseCursor());
    EXPECT_EQ(w->moveBar->MouseCursor()->ToQCursor().shape(), Qt::SplitHCursor);
    w->moveBar_MouseExit();
    // Leaving sets an arrow and does not take the cursor away, so the bar still has one to ask.
    EXPECT_EQ(w->moveBar->MouseCursor()->ToQCursor().shape(), Qt::ArrowCursor);
}

// ---- Search -----------------------------------------------------------

class HelpSearchTest : public HelpFixture
{
protected:
    // Setting the text starts a new search, and the press then runs it. To go on with the same
    // search a test pushes the button itself.
    void find(helpWindowWeb &window, const QString &text)
    {
        window.findEdit->setText(text);
        window.findButton->Push();
    }
};

TEST_F(HelpSearchTest, EachPressFindsTheNextPageWithTheTextGoingRoundPastTheLast)
{
    std::vector<HelpEntry> pages;
    // HelpEntry keeps the path as a bare pointer, so the names are literals. A name built inside
    // the loop would be gone before makeFolder reads it.
    static const char *names[] = {"0.html", "1.html", "2.html", "3.html", "4.html", "5.html", "6.html"};
    for (int p = 0; p < 7; ++p)
        pages.push_back({names[p], helpPage("P" + QByteArray::number(p), p == 2 || p == 5 ? "a Needle here"
                                                                         : p == 6 ? "summer \xC3\xA9t\xC3\xA9"
                                                                                  : "hay")});
    helpWindowWeb *w = showOn(pages);
    // The search begins after the chosen page: from P3 it comes to P5 first, then goes past P6 and
    // round to P2, and then to P5 again.
    w->topicsList->setListIndex(3);
    find(*w, "NEEDLE");
    EXPECT_EQ(w->topicsList->Text(), "P5");
    EXPECT_EQ(w->hViewer->Title(), "P5");
    EXPECT_EQ(w->findButton->Caption(), "Find Next");
    w->findButton->Push();
    EXPECT_EQ(w->topicsList->Text(), "P2");
    w->findButton->Push();
    EXPECT_EQ(w->topicsList->Text(), "P5");
    // Text on the chosen page alone is found there, after every other page.
    find(*w, "p5");
    // The pages hold "p5" only in the title of P5, so titles are searched too, and the chosen page
    // comes last in the round.
    EXPECT_EQ(w->topicsList->Text(), "P5");
    find(*w, QString::fromUtf8("\xC3\x89T\xC3\x89"));
    EXPECT_EQ(w->topicsList->Text(), "P6");
    EXPECT_EQ(ModalAnswers::beeps(), 0);
}

// The pages together have a bound, as each page has: a page that would pass
// it is left out. Closing the window lets go of the search texts, and the
// next search reads them again.
TEST_F(HelpSearchTest, TheWholeIndexIsBoundedAndClosingLetsGoOfItsSearchTexts)
{
    std::vector<HelpEntry> pages;
    static const char *names[] = {"0.html", "1.html", "2.html", "3.html", "4.html", "5.html"};
    for (int p = 0; p < 6; ++p)
        pages.push_back({names[p], helpPage("P" + QByteArray::number(p), "needle" + QByteArray(1000, 'h'))});
    // The pages are equally long, and the bound is four and a half of them. Four fit, and the
    // fifth would pass it.
    const qint64 pageSize = pages.front().second.size();
    helpWindowWeb::setTestLargestIndex(4 * pageSize + pageSize / 2);
    helpWindowWeb *w = showOn(pages);
    // The bound belongs to the class and not to the window, so it is put back at once, before
    // later windows are made.
    helpWindowWeb::setTestLargestIndex(0);
    EXPECT_EQ(rows(*w), (QStringList{"P0", "P1", "P2", "P3"}));
    qint64 held = 0;
    for (int p = 0; p < w->helpPages().Count(); ++p)
        held += w->helpPages().page(p).searchText.size();
    // Two characters of title, six of "needle" and the thousand that follow make 1008 for each
    // page, 4032 in all.
    EXPECT_EQ(held, 4 * (2 + 6 + 1000)); // each title and its text

    EXPECT_FALSE(w->Close());
    // Only the texts are dropped. The pages themselves stay, so the list needs no new walk when
    // the window comes back.
    EXPECT_FALSE(w->helpPages().holdsSearchTexts());
    for (int p = 0; p < w->helpPages().Count(); ++p)
        EXPECT_TRUE(w->helpPages().page(p).searchText.isEmpty()) << p;

    w->helpShow(std::nullopt);
    EXPECT_EQ(rows(*w), (QStringList{"P0", "P1", "P2", "P3"}));
    // From P1 the next page with the text is P2, and it can be found only if the texts have been
    // read again.
    w->topicsList->setListIndex(1);
    find(*w, "NEEDLE");
    EXPECT_EQ(w->topicsList->Text(), "P2");
    EXPECT_TRUE(w->helpPages().holdsSearchTexts());
    EXPECT_EQ(ModalAnswers::beeps(), 0);
}

// The text found is marked and scrolled into view; Find Next goes on through
// the page shown before it moves to the next page with the text.
TEST_F(HelpSearchTest, FindMarksWhatItFoundAndShowsIt)
{
    // The 150 lines before and after the first hit keep the two hits far apart, so showing each of
    // them needs a scroll position of its own.
    QByteArray long1 = QByteArray("hay<br>").repeated(150) + "a Needle here" +
                       QByteArray("<br>hay").repeated(150) + " and a needle there";
    helpWindowWeb *w = showOn({{"0.html", helpPage("P0", "hay")},
                               {"1.html", helpPage("P1", long1)},
                               {"2.html", helpPage("P2", "one more needle")}});
    w->Show();
    w->topicsList->setListIndex(0);
    QTextBrowser &page = *w->hViewer->browser();
    struct Step
    {
        const char *topic;
        const char *marked;
    };
    // P1 holds the text twice, so it takes two presses before P2 comes, and the fourth goes round
    // to the first hit of P1. The marked text keeps the page's own capitals, although the search
    // ignores them.
    const Step steps[] = {{"P1", "Needle"}, {"P1", "needle"}, {"P2", "needle"}, {"P1", "Needle"}};
    find(*w, "NEEDLE");
    int lastScroll = -1;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.topic);
        // The first step was already run by find above, so only the later ones press the button.
        // The address tells them apart, which needs step to be a reference into the array.
        if (&step != steps)
            w->findButton->Push();
        EXPECT_EQ(w->topicsList->Text(), step.topic);
        EXPECT_EQ(page.textCursor().selectedText(), step.marked);
        // Lets waiting layout and scrolling finish before the position of the mark is measured.
        QCoreApplication::processEvents();
        const QRect marked = page.cursorRect();
        EXPECT_TRUE(page.viewport()->rect().contains(marked.center())) << marked.y();
        if (QString(step.topic) == "P1") {
            EXPECT_GT(page.verticalScrollBar()->value(), 0);
            // Each stop in P1 is compared with the stop before it in that page, so a mark that
            // moved without the page scrolling along fails. The -1 lets the first stop pass.
            EXPECT_NE(page.verticalScrollBar()->value(), lastScroll);
            lastScroll = page.verticalScrollBar()->value();
        }
    }
    EXPECT_EQ(ModalAnswers::beeps(), 0);
}

TEST_F(HelpSearchTest, AFindInsideAClosedFolderOpensItAndNoFindSaysSo)
{
    helpWindowWeb *w = showOn(kTree);
    find(*w, "F1b");
    EXPECT_EQ(rows(*w), (QStringList{"A", "-F1", "  F1a", "  F1b", "+F2", "Z"}));
    EXPECT_EQ(w->topicsList->Text(), "F1b");
    // Tags are no text: a link target is never found.
    for (const char *absent : {"absent", "href", "3f2"}) {
        SCOPED_TRACE(absent);
        // The message is answered inside find, so its answer has to be waiting beforehand.
        ModalAnswers::pushAcknowledge();
        find(*w, absent);
        EXPECT_EQ(ModalAnswers::shownTexts().last(),
                  QStringLiteral("Sorry, I couldn't find \u2018") + absent +
                      QStringLiteral("\u2019 anywhere in the help files."));
        // A search that found nothing is over: the button offers Find again and the selection
        // stays on F1b.
        EXPECT_EQ(w->findButton->Caption(), "Find");
        EXPECT_EQ(w->topicsList->Text(), "F1b");
    }
    // One beep for each of the three texts not found, and none for F1b.
    EXPECT_EQ(ModalAnswers::beeps(), 3);
}

TEST_F(HelpSearchTest, TheFindButtonFollowsTheFieldAndAnEmptyTextFindsNothing)
{
    helpWindowWeb *w = showOn(kTree);
    // The field starts empty, Find offered, and an empty text is on no page.
    EXPECT_TRUE(w->findButton->Enabled());
    ModalAnswers::pushAcknowledge();
    // Calls the button's handler directly, with the field still as it was when the window opened.
    w->findButton_Action();
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{QStringLiteral("Sorry, I couldn't find \u2018\u2019 anywhere in the help files.")});
    w->findEdit->setText("F");
    EXPECT_TRUE(w->findButton->Enabled());
    // A change of the text makes the next press a first search, and the press ends that state once
    // it has found a page. The caption tells the user which of the two applies.
    EXPECT_TRUE(w->firstSearch());
    w->findButton->Push();
    EXPECT_FALSE(w->firstSearch());
    EXPECT_EQ(w->findButton->Caption(), "Find Next");
    w->findEdit->setText("");
    // The button follows changes of the field: emptying it disables Find, although the window
    // opened with an empty field and Find enabled.
    EXPECT_FALSE(w->findButton->Enabled());
    EXPECT_EQ(w->findButton->Caption(), "Find");
    w->findEdit->setText("Z");
    EXPECT_TRUE(w->findButton->Enabled());
    EXPECT_EQ(w->findButton->Caption(), "Find");
}

TEST_F(HelpSearchTest, ReturnInTheFindFieldPressesFind)
{
    helpWindowWeb *w = showOn(kTree);
    w->findEdit->setText("F2a");
    // A also holds "F2a", in the words of its link. It is the chosen page and so comes last, which
    // lets the search reach the topic F2a first.
    QTest::keyClick(w->findEdit->widget(), Qt::Key_Return);
    EXPECT_EQ(w->topicsList->Text(), "F2a");
}
