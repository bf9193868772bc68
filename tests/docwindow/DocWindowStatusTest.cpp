/*
 * Exercises the status area of a document window: the info line, the date and time displays, their
 * hints and the character and word counts. Tests set the global options, call the window's
 * handlers directly and then read the displayed text or the text in the editor. The info line
 * shows nothing while isActive is false, so the fixture turns it on after the base set-up.
 * OkayToDrawInfo is set to false in several tests to tell text drawn on direct request from text
 * drawn by updateStats() once allowed.
 */
#include "docWindowFixture.h"

#include "core/GlobalsModule_dates.h"
#include "platform/Canvas.h"
#include "platform/Date.h"
#include "platform/Timer.h"
#include "platform/ToolbarItem.h"

#include <functional>
#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QWidget>

namespace {

// Measures in pixels with the small system font, so the expected cuts are worked out from real
// text widths instead of fixed numbers that depend on the machine.
int statusWidth(const QString &text)
{
    return QFontMetrics(drawingFont(QStringLiteral("SmallSystem"), 0)).horizontalAdvance(text);
}

// A text of distinct, visible characters, so each cut narrows it.
QString fortyCharacters()
{
    // 26 small letters and 14 capitals, from A to N, make forty.
    return QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
}

} // namespace

class DocWindowStatusTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        isActive = true;
    }
};

// Cutting goes in steps and adds an ellipsis. The forty characters drop to 35 after one step and
// to 31 after three, so the two later steps take four between them. When not even the ellipsis
// fits, the line is empty.
TEST_F(DocWindowStatusTest, TheInfoLineShortensTextToFitAndEndsOnATinyDisplay)
{
    const QString text = fortyCharacters();
    const QString ellipsis = QStringLiteral("...");
    struct Case
    {
        const char *name;
        QString text;
        int width;
        QString shown;
    };
    // Widths are exact to the pixel, so these cases also check that text just as wide as the
    // display counts as fitting. One pixel less than the ellipsis leaves nothing.
    const Case cases[] = {
        {"fits whole", text, statusWidth(text), text},
        {"one step drops five", text, statusWidth(text.left(35) + ellipsis), text.left(35) + ellipsis},
        {"three steps keep 31", text, statusWidth(text.left(31) + ellipsis), text.left(31) + ellipsis},
        {"just the ellipsis", text, statusWidth(ellipsis), ellipsis},
        {"narrower than the ellipsis", text, statusWidth(ellipsis) - 1, QString()},
        {"no width at all", text, 0, QString()},
        {"short text, no room", QStringLiteral("ab"), 0, QString()},
        {"empty text clears", QString(), 450, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->infoDisplay->setWidth(c.width);
        w->drawInfo(c.text);
        EXPECT_EQ(w->infoText(), c.shown);
    }
}

TEST_F(DocWindowStatusTest, TheInfoLineStaysBlankWhileTheProgramIsInTheBackground)
{
    w->drawInfo(QStringLiteral("Chars: 12"));
    ASSERT_EQ(w->infoText(), QStringLiteral("Chars: 12"));
    isActive = false;
    // Drawing in the background does more than ignore the new text: the old "Chars: 12" has to
    // disappear as well.
    w->drawInfo(QStringLiteral("File backed up to ‘Novel 001.qvx’"));
    EXPECT_TRUE(w->infoText().isEmpty());
}

TEST_F(DocWindowStatusTest, APaintFitsTheLastTextToTheDisplaysNewWidth)
{
    const QString text = fortyCharacters();
    w->infoDisplay->setWidth(statusWidth(text.left(31) + QStringLiteral("...")));
    w->drawInfo(text);
    ASSERT_EQ(w->infoText(), text.left(31) + QStringLiteral("..."));
    // Setting the width is followed by a grab, which forces a paint at once. That paint must start
    // from the full text, not the cut one, to bring back all forty characters.
    w->infoDisplay->setWidth(450);
    (void)w->infoDisplay->widget()->grab();
    EXPECT_EQ(w->infoText(), text);
}

TEST_F(DocWindowStatusTest, TheClocksFollowTheirSettings)
{
    struct Case
    {
        bool shown;
        bool seconds;
        // Compared only when the clocks are shown. Hidden cases check against the period found
        // before the call instead.
        int period;
    };
    // The short time has no seconds in any locale, so without seconds the
    // clock ticks once a minute.
    const int shortPeriod = 60000;
    const Case cases[] = {
        {false, false, 1000}, {true, false, shortPeriod}, {true, true, 1000}, {false, true, shortPeriod}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " seconds " << c.seconds);
        gDateClockOn = c.shown;
        gSecondsClock = c.seconds;
        const int periodBefore = w->clockTimer->Period();
        // The clock may tick during drawClocks(), so the time is taken on both sides of it and
        // either value is accepted.
        const Date before;
        w->drawClocks();
        const Date after;
        if (!c.shown) {
            EXPECT_TRUE(w->timeText().isEmpty());
            EXPECT_TRUE(w->dateText().isEmpty());
            // Hidden clocks leave the timer's period as it was.
            EXPECT_EQ(w->clockTimer->Period(), periodBefore);
            continue;
        }
        const QString first = c.seconds ? before.LongTime() : before.ShortTime();
        const QString second = c.seconds ? after.LongTime() : after.ShortTime();
        EXPECT_TRUE(w->timeText() == first || w->timeText() == second) << w->timeText().toStdString();
        EXPECT_TRUE(w->dateText() == before.ShortDate() || w->dateText() == after.ShortDate());
        EXPECT_EQ(w->theDate, w->dateText());
        EXPECT_EQ(w->clockTimer->Period(), c.period);
        EXPECT_EQ(w->clockTimer->Mode(), Timer::ModeMultiple);
    }
}

// gDefaultDateFormats holds four comma-separated kinds: date, date with a modifier, time, time
// with a modifier. With "1,2,4,3" a plain click on the date inserts kind 1 and an Alt click on the
// time inserts kind 3.
TEST_F(DocWindowStatusTest, AClickOnTheClocksInsertsTheKindItsFormatFieldNames)
{
    addSection(QStringLiteral("One"));
    // Inserting needs a shown section; without one, insertDateOrTime() does nothing.
    showSection(1);
    // Hidden clocks still insert.
    gDateClockOn = false;
    enum Target { DateDisplay, TimeDisplay };
    struct Case
    {
        QString formats;
        Target target;
        Qt::KeyboardModifiers keys;
        int kind; // -1: nothing inserted
    };
    const Qt::KeyboardModifiers none;
    // "2" has no third or fourth field, so the time falls back to 4, or 3 with a modifier. Spaces
    // around a number are ignored. The numbers 7 and 9 are read as they stand and insert nothing,
    // with no fallback to a default.
    const Case cases[] = {
        {QStringLiteral("1,2,4,3"), DateDisplay, none, 1},
        {QStringLiteral("1,2,4,3"), DateDisplay, Qt::AltModifier, 2},
        {QStringLiteral("1,2,4,3"), TimeDisplay, none, 4},
        {QStringLiteral("1,2,4,3"), TimeDisplay, Qt::AltModifier, 3},
        {QStringLiteral("1,2,4,3"), TimeDisplay, Qt::ControlModifier | Qt::ShiftModifier, 3},
        // A missing, empty or wordy field takes its own default.
        {QStringLiteral("2"), TimeDisplay, none, 4},
        {QStringLiteral("2"), TimeDisplay, Qt::AltModifier, 3},
        {QString(), DateDisplay, none, 1},
        {QStringLiteral("x,2,4,3"), DateDisplay, none, 1},
        {QStringLiteral("1,x,4,3"), DateDisplay, Qt::AltModifier, 2},
        {QStringLiteral(" 2 ,1,4,3"), DateDisplay, none, 2},
        {QStringLiteral("7,2,4,3"), DateDisplay, none, -1},
        {QStringLiteral("9,2,4,3"), DateDisplay, none, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.formats.toStdString() << " target " << c.target << " keys " << int(c.keys));
        gDefaultDateFormats = c.formats;
        w->wpText->setText(QString());
        Keyboard::setTestModifiers(c.keys);
        // Taken before and after the click because the time may move on in between. For kind -1
        // both are empty, so the field must be empty too.
        const QString before = c.kind >= 0 ? returnDateOrTime(c.kind) : QString();
        const bool held =
            c.target == DateDisplay ? w->dateDisplay_MouseDown(1, 1) : w->timeDisplay_MouseDown(1, 1);
        const QString after = c.kind >= 0 ? returnDateOrTime(c.kind) : QString();
        // Cleared before the checks so that the faked keys do not reach whatever runs next.
        Keyboard::clearTestModifiers();
        EXPECT_FALSE(held);
        EXPECT_TRUE(w->wpText->Text() == before || w->wpText->Text() == after)
            << w->wpText->Text().toStdString();
    }
}

TEST_F(DocWindowStatusTest, InsertingTheDateReplacesTheSelectionOfTheShownSectionOnly)
{
    // No section is shown yet, so this call must leave the field empty.
    w->insertDateOrTime(2);
    EXPECT_TRUE(w->wpText->Text().isEmpty());

    addSection(QStringLiteral("One"), QStringLiteral("Due: soon."));
    showSection(1);
    // In "Due: soon." the word "soon" starts at 5 and is 4 long, so the full stop after it has to
    // survive the replacement.
    w->wpText->setSelStart(5);
    w->wpText->setSelLength(4);
    const QString date = returnDateOrTime(2);
    w->insertDateOrTime(2);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Due: ") + date + QStringLiteral("."));
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(DocWindowStatusTest, TheDisplaysShowTheirHintsWhileThePointerRestsOnThem)
{
    struct Case
    {
        Canvas *display;
        const char *hint;
    };
    const Case cases[] = {
        {w->timeDisplay.get(), "Click to insert the time."},
        {w->dateDisplay.get(), "Click to insert the date."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint);
        c.display->onMouseEnter();
        // Only the start is compared, since a hint may go on with further text.
        EXPECT_TRUE(w->infoText().startsWith(QString::fromLatin1(c.hint))) << w->infoText().toStdString();
        c.display->onMouseExit();
        EXPECT_TRUE(w->infoText().isEmpty());
    }
}

TEST_F(DocWindowStatusTest, AClickOnTheInfoLineCountsAndAnOptionClickOpensTheManualInstead)
{
    gInfoDisplay = true;
    addSection(QStringLiteral("One"), QStringLiteral("two words"));
    showSection(1);
    w->drawInfo(QString());
    // The click must draw the counts in spite of this, and must leave the flag as it found it.
    w->OkayToDrawInfo = false;

    EXPECT_FALSE(w->infoDisplay_MouseDown(1, 1));
    EXPECT_TRUE(w->infoText().contains(QStringLiteral("Chars:"))) << w->infoText().toStdString();
    EXPECT_FALSE(w->OkayToDrawInfo);

    // Blanked so that the check at the end can tell that the option click drew no counts.
    w->drawInfo(QString());
    // The test home holds no manual, so the program says so.
    ModalAnswers::pushAcknowledge();
    Keyboard::setTestModifiers(Qt::AltModifier);
    // A plain click returns false, the option click true.
    EXPECT_TRUE(w->infoDisplay_MouseDown(1, 1));
    Keyboard::clearTestModifiers();
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_TRUE(w->infoText().isEmpty());
}

TEST_F(DocWindowStatusTest, TheInfoLineShowsTheShownSectionsCountsWhenAskedWithZerosForNothing)
{
    gInfoDisplay = true;
    gDisplayStyleinfo = false;
    showHintsWhole();
    addSection(QStringLiteral("Empty"));
    addSection(QStringLiteral("Greeting"), QStringLiteral("  Hello world  "));
    addSection(QStringLiteral("Long"), QString(1000000, QLatin1Char('a')));
    struct Case
    {
        int section;
        int selStart;
        int selLength;
        const char *shown;
    };
    // Chars counts trimmed text: "  Hello world  " gives 11. The word figures equal the untrimmed
    // length divided by six, rounded down: 15 gives 2, and a million gives 166,666. Numbers in
    // brackets cover the selection: "Hello" gives 5 characters and 0 words, and the lone space at
    // 7 gives 0 of both. Returning to the empty section must show zeros, not the counts of the
    // section before it.
    const Case cases[] = {
        {1, 0, 0, "     Chars: 0  Words: 0"},          {2, 0, 0, "     Chars: 11  Words: 2"},
        {1, 0, 0, "     Chars: 0  Words: 0"},          {3, 0, 0, "     Chars: 1,000,000  Words: 166,666"},
        {2, 2, 5, "     Chars: 11 (5)  Words: 2 (0)"}, {2, 7, 1, "     Chars: 11 (0)  Words: 2 (0)"},
    };
    const QString before = QStringLiteral("what the line showed");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // Showing a section asks for nothing: the line stays as it was
        // until a pointer, a click or a pause asks for the counts.
        w->drawInfo(before);
        w->OkayToDrawInfo = false;
        showSection(c.section);
        w->wpText->setSelStart(c.selStart);
        w->wpText->setSelLength(c.selLength);
        EXPECT_EQ(w->infoText(), before);
        // From here updateStats() may draw, and the counts must replace the text that was there.
        w->OkayToDrawInfo = true;
        w->updateStats();
        EXPECT_EQ(w->infoText(), QString::fromLatin1(c.shown));
    }
}

// Both ways of selecting must update the line by themselves, although OkayToDrawInfo is false and
// updateStats() is not called here.
TEST_F(DocWindowStatusTest, TheInfoLineShowsWhatFindOrADoubleClickSelects)
{
    gInfoDisplay = true;
    gDisplayStyleinfo = false;
    showHintsWhole();
    addSection(QStringLiteral("Words"), QStringLiteral("alpha beta alpha"));
    showSection(1);
    const auto doubleClickOnBeta = [this] {
        auto *field = qobject_cast<QPlainTextEdit *>(w->wpText->widget());
        ASSERT_NE(field, nullptr);
        QTextCursor at(field->document());
        // "beta" covers positions 6 to 9, so 8 falls inside the word and away from its edges.
        at.setPosition(8);
        const QPointF point = field->cursorRect(at).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, point, field->viewport()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // QPlainTextEdit takes its mouse input through the viewport, and the cursor rectangle is
        // in viewport coordinates, so the events are sent there.
        QApplication::sendEvent(field->viewport(), &click);
        QMouseEvent release(QEvent::MouseButtonRelease, point, field->viewport()->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(field->viewport(), &release);
    };
    struct Case
    {
        const char *how;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"find",
         [this] {
             gFind = QStringLiteral("beta");
             gFindLimit = true;
             w->FindIt();
         }},
        {"double-click", doubleClickOnBeta},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Drops the selection left by the previous case, which would otherwise let the
        // double-click case pass without selecting anything.
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(0);
        w->drawInfo(QStringLiteral("what the line showed"));
        w->OkayToDrawInfo = false;
        c.select();
        ASSERT_EQ(w->wpText->SelText(), QStringLiteral("beta"));
        // All 16 characters and the 4 selected ones are counted. A sixth of 16 rounds down to 2
        // words, and a sixth of 4 to 0.
        EXPECT_EQ(w->infoText(), QStringLiteral("     Chars: 16 (4)  Words: 2 (0)"));
    }
}

TEST_F(DocWindowStatusTest, EveryHintNamesThisDesktopsKeysAndFitsALineOf630Pixels)
{
    isActive = true;
    w->infoDisplay->setWidth(630);
    // Collected first and run later, so a hint that depends on window state has to set that state
    // itself just before it fires.
    QList<std::function<void()>> hints;
    for (ToolbarItem *item :
         {w->saveButton, w->printButton, w->CaseButton, w->bulletButton, w->infoButton, w->findButton,
          w->bookmarkButton, w->Button[0], w->Button[1], w->Button[2], w->Button[3], w->colorButton})
        hints.append(item->onMouseEnter);
    // The glossary button, the move bar and the section canvases are tried in both states, as
    // their hints may differ between them.
    for (const bool on : {false, true}) {
        hints.append([this, on] {
            w->glossaryButton->setEnabled(on);
            w->glossaryButton->onMouseEnter();
        });
        hints.append([this, on] {
            w->listCollapsed = on;
            w->moveBar_MouseEnter();
        });
        for (int index = 0; index < int(w->sectionCanvas.size()); ++index)
            hints.append([this, on, index] {
                w->sectionCanvas[size_t(index)]->disabled = on;
                w->sectionCanvas_MouseEnter(index);
            });
    }
    hints.append([this] { w->topicsList_MouseEnter(); });
    hints.append(w->timeDisplay->onMouseEnter);
    hints.append(w->dateDisplay->onMouseEnter);
    // Word boundaries keep longer words such as "Controls" from matching.
    const QRegularExpression otherDesktopsKeys(QStringLiteral("\\b(Option|Command|Control|Cmd)\\b"));
    for (const std::function<void()> &hint : hints) {
        // Calling an empty std::function would throw, so a control with no hint attached stops the
        // test here.
        ASSERT_TRUE(hint);
        // Blanks the line, so a hint that draws nothing shows up as empty instead of passing with
        // the previous hint's text.
        w->drawInfo(QString());
        hint();
        const QString shown = w->infoText();
        SCOPED_TRACE(shown.toStdString());
        EXPECT_FALSE(shown.isEmpty());
        // Text too wide for the 630 pixels would have been cut and would end in an ellipsis.
        EXPECT_FALSE(shown.endsWith(QStringLiteral("..."))) << "cut to fit";
        EXPECT_FALSE(shown.contains(otherDesktopsKeys));
    }
}
