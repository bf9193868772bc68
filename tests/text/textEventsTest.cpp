/*
 * Drives a document window's text area with program edits, typed keys and synthetic Qt mouse and
 * enter events, then checks the window's state: modified mark, undo snapshot, statistics, info
 * line, shown section and opened addresses. The undo cases turn on w->typingTime, measured against
 * a frozen test clock, and on w->doingUndo, which suppresses snapshots. A case therefore shows its
 * text first, sets the clock distance or flags next, and acts last, because showing and selecting
 * can change the same state. Mouse cases turn a character position into a point through the
 * field's own layout, so they don't depend on font metrics.
 */
#include "docwindow/docWindowFixture.h"

#include "platform/Application.h"
#include "platform/ShowURL.h"
#include "support/typeKeys.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

class TextEventsTest : public DocWindowTest
{
protected:
    // The clock stands still: the ticks a case sets back are the only ones
    // that pass, however long the machine takes.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // Starting at 100 seconds rather than zero keeps times set in the past, such as the ten
        // seconds of pause(), positive.
        Application::setTestTicks(100 * Application::kTicksPerSecond);
    }

    // Shows a section holding text, with the typing clock well past a burst.
    void showText(const QString &text)
    {
        // A new section is added on each call, so looped cases don't inherit text from one
        // another. pause() has to come last: it overwrites whatever typingTime showing the section
        // left behind.
        showSection(addSection(QStringLiteral("Chapter"), text));
        pause();
    }
    // Sets an absolute age of ten seconds, whatever typingTime was before; ticksPass() instead
    // ages the present value, so it can follow a selection that has just restarted the clock.
    void pause() { w->typingTime = Application::Ticks() - 10 * Application::kTicksPerSecond; }
    // As though ticks had passed since the last snapshot or selection.
    void ticksPass(qint64 ticks) { w->typingTime -= ticks; }

    // A program edit of the characters, which no user-edit hook precedes.
    void replace(int start, int length, const QString &text)
    {
        // The start goes first because moving it drops an existing selection, which would undo a
        // length set earlier. With length 0 this is a plain caret move and leaves typingTime
        // alone; a non-empty selection restarts the clock unless doingUndo is set.
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
        w->wpText->setSelText(text);
    }

    // The geometry and mouse helpers rest on the field's widget being a QPlainTextEdit; with
    // another widget class the cast gives null.
    QPlainTextEdit *edit() const { return qobject_cast<QPlainTextEdit *>(w->wpText->widget()); }
    // Field coordinates of the caret before character pos, moved right by dx.
    QPoint pointOf(int pos, int dx = 0) const
    {
        // A separate cursor on the same document measures the position without moving the field's
        // caret or selection, which the cases have often just set up.
        QTextCursor cursor(edit()->document());
        cursor.setPosition(pos);
        const QRect caret = edit()->cursorRect(cursor);
        // cursorRect() answers in viewport coordinates, while CharPosAtXY() and wpText_MouseDown()
        // are given field coordinates. A small positive dx moves the point off the boundary
        // between two characters and into the one at pos.
        return edit()->viewport()->mapTo(edit(), caret.center() + QPoint(dx, 0));
    }
    void sendMouse(QEvent::Type type, QPoint fieldPoint, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A QPlainTextEdit gets its mouse input through its viewport, so the point is mapped back
        // from the field and the event sent there.
        QWidget *viewport = edit()->viewport();
        const QPointF at = viewport->mapFrom(edit(), fieldPoint);
        // Qt separates the button that caused an event from those held after it. A move has no
        // causing button, and a release names the left button here while its callers pass NoButton
        // as the held state.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
};

TEST_F(TextEventsTest, TypingMarksTheDocumentAndKeepsOneSnapshotASecondAfterTheChange)
{
    showText(QStringLiteral("start"));
    w->textHasChanged(false);

    // A program edit is noticed after the characters have changed, so the snapshot already holds "
    // one". A typed key differs: its snapshot is taken before the edit, as the selection cases
    // below show.
    replace(5, 0, QStringLiteral(" one"));
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->undoText(), QStringLiteral("start one"));
    const qint64 snapshotAt = w->typingTime;
    EXPECT_EQ(snapshotAt, Application::Ticks());

    ticksPass(30);
    replace(9, 0, QStringLiteral(" two"));
    EXPECT_EQ(w->undoText(), QStringLiteral("start one")) << "30 ticks after the snapshot";
    // The clock still stands at the first snapshot, 30 ticks back. An edit within the second must
    // not restart it, or steady typing would put off the next snapshot for as long as it lasted.
    EXPECT_EQ(w->typingTime, snapshotAt - 30);

    w->typingTime = Application::Ticks() - 70;
    replace(13, 0, QStringLiteral(" three"));
    EXPECT_EQ(w->undoText(), QStringLiteral("start one two three")) << "70 ticks after the snapshot";
    EXPECT_EQ(w->typingTime, Application::Ticks());
}

TEST_F(TextEventsTest, AChangeDuringAnUndoMarksTheDocumentButTakesNoSnapshot)
{
    showText(QStringLiteral("kept"));
    w->saveUndo();
    pause();
    const qint64 before = w->typingTime;
    w->textHasChanged(false);

    // The flag covers the selecting inside replace() as well as the edit; otherwise selecting four
    // characters would restart typingTime and the last check would fail.
    w->doingUndo = true;
    replace(0, 4, QStringLiteral("changed"));
    w->doingUndo = false;

    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->undoText(), QStringLiteral("kept"));
    EXPECT_EQ(w->typingTime, before);
}

// Selecting counts as activity: typing over a selection made within the
// second takes no snapshot, so Undo still goes back to the state before.
TEST_F(TextEventsTest, TypingOverAFreshSelectionTakesNoSnapshot)
{
    struct Case
    {
        const char *name;
        qint64 ticksAfterSelecting;
        bool selectDuringUndo;
        QString undoText;
    };
    const Case cases[] = {
        {"half a second after selecting", 30, false, QStringLiteral("one two three")},
        {"after a pause", 70, false, QStringLiteral("one two four")},
        {"selection made by an undo", 30, true, QStringLiteral("one two four")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showText(QStringLiteral("one two three"));
        w->saveUndo();
        // Makes the text differ from its snapshot: the field now reads "one two four" while
        // undoText() stays "one two three". The result then tells whether typing X took a new
        // snapshot.
        w->doingUndo = true;
        replace(8, 5, QStringLiteral("four"));
        w->doingUndo = false;
        pause();

        // Selecting normally sets typingTime to now, so 30 ticks later X falls within the second
        // and the old snapshot stays. Selected under doingUndo, the clock keeps the ten seconds
        // from pause(), so the same 30 ticks end in a new snapshot of "one two four".
        w->doingUndo = c.selectDuringUndo;
        w->wpText->setSelStart(4);
        w->wpText->setSelLength(3);
        w->doingUndo = false;
        ticksPass(c.ticksAfterSelecting);
        typeKeys(w->wpText->widget(), QStringLiteral("X"));

        ASSERT_EQ(w->wpText->Text(), QStringLiteral("one X four"));
        EXPECT_EQ(w->undoText(), c.undoText);
    }
}

TEST_F(TextEventsTest, StatisticsAreDueAfterTextOrSelectionLengthChangesOnly)
{
    struct Case
    {
        const char *name;
        int selected;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // window as their argument.
        void (*act)(docWindow &w);
        bool changed;
    };
    const Case cases[] = {
        {"caret moves", 0, [](docWindow &w) { w.wpText->setSelStart(7); }, false},
        // The field reports a selection moved to the next match of a search
        // as such a change.
        {"selection of the same length elsewhere", 2, [](docWindow &w) { w.wpText_SelChange(); }, false},
        {"selection grows", 2, [](docWindow &w) { w.wpText->setSelLength(4); }, true},
        {"selection goes", 2, [](docWindow &w) { w.wpText->setSelStart(0); }, true},
        {"characters typed", 0, [](docWindow &w) { w.wpText->setSelText(QStringLiteral("x")); }, true},
        {"only the style changes", 2, [](docWindow &w) { w.wpText->setSelBold(true); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showText(QStringLiteral("abcdefghijkl"));
        w->wpText->setSelStart(2);
        w->wpText->setSelLength(c.selected);
        w->OkayToDrawInfo = false;
        // Cleared after the selection is set up, since going from no selection to two characters
        // is itself a length change and would set the flag before the act.
        w->wpTextState.changed = false;

        c.act(*w);

        EXPECT_EQ(w->wpTextState.changed, c.changed);
        // Holds in the unchanged cases too: the remembered size has to follow the field, or the
        // next comparison would be made against an old length.
        EXPECT_EQ(w->wpTextState.oldSelSize, w->wpText->SelLength());
    }
}

// Attribute edits change no characters: the text area reports nothing, and
// the tools that make them mark the document themselves.
TEST_F(TextEventsTest, StyleEditsLeaveTheModifiedMarkToTheirTools)
{
    showText(QStringLiteral("plain words"));
    w->wpText->SelectAll();
    w->textHasChanged(false);
    w->wpText->setSelItalic(true);
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_EQ(w->undoText(), QStringLiteral("plain words"));

    pause();
    // Button 1 is bold, as the last check shows. Unlike the direct setSelItalic() above, this
    // route also sets the modified mark.
    w->doStyleButton(1);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_TRUE(w->wpText->SelBold());
}

TEST_F(TextEventsTest, PointerEnteringTheTextAreaShowsTheCountsOrTheHint)
{
    showHintsWhole();
    const auto enter = [this] {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(w->wpText->widget(), &event);
    };

    // No section has been shown yet, so the field is disabled and entering it gives the hint
    // instead of counts.
    ASSERT_FALSE(w->wpText->Enabled());
    w->OkayToDrawInfo = false;
    enter();
    EXPECT_EQ(w->infoText(), QStringLiteral("Click on a Section name to edit its text."));
    EXPECT_FALSE(w->OkayToDrawInfo);

    showText(QStringLiteral("three little words"));
    w->drawInfo(QStringLiteral("File backed up"));
    // A suspension that starts now holds the counts back: the message stays and OkayToDrawInfo is
    // true, leaving them due. Ten ticks later the same entry draws them and clears the flag.
    w->suspendInfoDraw = Application::Ticks();
    enter();
    EXPECT_EQ(w->infoText(), QStringLiteral("File backed up")) << "right after a backup began";
    EXPECT_TRUE(w->OkayToDrawInfo);

    w->suspendInfoDraw = Application::Ticks() - 10;
    enter();
    EXPECT_TRUE(w->infoText().contains(QStringLiteral("Words: 3"))) << w->infoText().toStdString();
    EXPECT_FALSE(w->OkayToDrawInfo);
}

TEST_F(TextEventsTest, ClickPositionsAreCharacterPositions)
{
    showText(QStringLiteral("first line\rsecond line"));
    // The first paragraph has 10 characters, so 10 is the place before "\r" and 11 the start of
    // the second line; 22 is the end of the text. Points far outside the text give the nearest
    // end, 22 or 0.
    for (const int pos : {0, 3, 10, 11, 15, 22}) {
        SCOPED_TRACE(pos);
        const QPoint at = pointOf(pos);
        EXPECT_EQ(w->wpText->CharPosAtXY(at.x(), at.y()), pos);
    }
    EXPECT_EQ(w->wpText->CharPosAtXY(4000, 4000), 22);
    EXPECT_EQ(w->wpText->CharPosAtXY(-50, -50), 0);
}

TEST_F(TextEventsTest, ClicksWithoutCtrlOrWordReachTheField)
{
    showText(QStringLiteral("word   "));
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(2);
    w->OkayToDrawInfo = false;
    // Calling the handler directly shows its answer: false passes the click on, with the two
    // selected characters untouched. The real press that follows lets the field itself move the
    // caret to 3.
    EXPECT_FALSE(w->wpText_MouseDown(pointOf(3).x(), pointOf(3).y()));
    EXPECT_TRUE(w->OkayToDrawInfo);
    EXPECT_EQ(w->wpText->SelLength(), 2);
    sendMouse(QEvent::MouseButtonPress, pointOf(3), Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, pointOf(3), Qt::NoButton);
    EXPECT_EQ(w->wpText->SelStart(), 3) << "the field placed the caret";
    EXPECT_EQ(w->wpText->SelLength(), 0);

    // After the last blank there is no word: the caret is put at the click
    // and the field goes on with it.
    w->wpText->SelectAll();
    sendMouse(QEvent::MouseButtonPress, pointOf(7), Qt::LeftButton, Qt::ControlModifier);
    sendMouse(QEvent::MouseButtonRelease, pointOf(7), Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(w->wpText->SelStart(), 7);
    EXPECT_EQ(w->wpText->SelLength(), 0);
}

TEST_F(TextEventsTest, CtrlClickShowsTheSectionOrOpensTheAddress)
{
    const int target = addSection(QStringLiteral("Chapter Two"), QStringLiteral("its text"));
    QList<QUrl> opened;
    // The opener writes to a local list by reference, so it is taken out again at the end of the
    // test, before that list is destroyed.
    setTestUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    struct Case
    {
        const char *name;
        QString text;
        int clickAt;
        bool showsTarget;
        QString opens;
        int beeps;
    };
    const Case cases[] = {
        {"link code", "see <link Chapter Two> now", 6, true, {}, 0},
        {"mail address", "mail ann@example.org today", 8, false, "mailto:ann@example.org", 0},
        {"host name", "go to www.example.org now", 9, false, "https://www.example.org", 0},
        {"link to no section", "see <link Nowhere> now", 6, false, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showSection(addSection(QString::fromLatin1(c.name), c.text));
        const int shownRow = w->topicsList->ListIndex();
        opened.clear();
        // The beep count keeps running across cases, so each case compares it with the count from
        // before its click.
        const int beepsBefore = ModalAnswers::beeps();
        const QPoint at = pointOf(c.clickAt, 2);
        sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::ControlModifier);
        sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::ControlModifier);

        // addSection() gives numbers from 1 while ListIndex() counts rows from 0, hence target -
        // 1. When nothing is followed, the row shown before the click must still be current.
        EXPECT_EQ(w->topicsList->ListIndex(), c.showsTarget ? target - 1 : shownRow);
        if (c.opens.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().toString(), c.opens);
        }
        EXPECT_EQ(ModalAnswers::beeps() - beepsBefore, c.beeps);
        if (!c.showsTarget) {
            EXPECT_GT(w->wpText->SelLength(), 0) << "the clicked word stays selected";
        }
    }
    setTestUrlOpener({});
}

// Selecting a section's name with the mouse and Ctrl held shows it; the
// same selection made from the keyboard stays a selection.
TEST_F(TextEventsTest, ACtrlSelectionWithTheMouseFollowsASectionName)
{
    const int target = addSection(QStringLiteral("Chapter Two"), QStringLiteral("its text"));
    struct Case
    {
        const char *name;
        bool mouseHeld;
        QString selected;
        bool follows;
    };
    // Names match whole and without regard to case: "chapter two" finds "Chapter Two", but
    // "Chapter" alone does not. The keyboard row selects a name that does exist, so the missing
    // mouse button is what keeps it from being followed.
    const Case cases[] = {
        {"mouse, bare name", true, QStringLiteral("chapter two"), true},
        {"mouse, link code", true, QStringLiteral("<link Chapter Two>"), true},
        {"mouse, insert code", true, QStringLiteral("<INSERT Chapter Two>"), true},
        {"mouse, no such section", true, QStringLiteral("Chapter"), false},
        {"keyboard", false, QStringLiteral("Chapter Two"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("see ") + c.selected + QStringLiteral(" here");
        showSection(addSection(QString::fromLatin1(c.name), text));
        const int shownRow = w->topicsList->ListIndex();
        const QPoint end = pointOf(int(text.size()));
        if (c.mouseHeld)
            sendMouse(QEvent::MouseButtonPress, end, Qt::LeftButton);
        // Ctrl is set after the press and cleared before the release, so neither counts as a
        // Ctrl+click and the selection alone can cause the jump. Position 4 is the length of "see
        // ".
        Keyboard::setTestModifiers(Qt::ControlModifier);
        w->wpText->setSelStart(4);
        w->wpText->setSelLength(int(c.selected.size()));
        Keyboard::clearTestModifiers();
        if (c.mouseHeld)
            sendMouse(QEvent::MouseButtonRelease, end, Qt::NoButton);

        EXPECT_EQ(w->topicsList->ListIndex(), c.follows ? target - 1 : shownRow);
    }
}

TEST_F(TextEventsTest, AClickedWordBecomesAnAddress)
{
    struct Case
    {
        QString word;
        QString address;
    };
    const Case cases[] = {
        {"www.example.org", "www.example.org"},
        {"https://example.org/a rest of the line", "https://example.org/a"},
        {"ann@example.org wrote", "mailto:ann@example.org"},
        {"MAILTO:ann@example.org", "MAILTO:ann@example.org"},
        {"<ann@example.org>", "mailto:ann@example.org"},
        {"<link Missing Chapter>", "link"},
        {"<http://example.org>", "http://example.org"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(docWindow::addressOfClickedWord(c.word), c.address) << c.word.toStdString();
}

TEST_F(TextEventsTest, DraggingSelectedTextIsNoted)
{
    struct Case
    {
        const char *name;
        int pressAt;
        bool clipDragging;
    };
    // The selection covers positions 5 to 13, so a press at 6 lands on it and one at 1 lands
    // outside.
    const Case cases[] = {
        {"press on the selection", 6, true},
        {"press beside it", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showText(QStringLiteral("some selected text"));
        w->wpText->setSelStart(5);
        w->wpText->setSelLength(8);
        w->clipDragging = false;
        const QPoint press = pointOf(c.pressAt, 2);

        sendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        // One pixel is less than Qt's usual distance for starting a drag, so the flag is checked
        // without a real drag and drop beginning.
        sendMouse(QEvent::MouseMove, press + QPoint(1, 0), Qt::LeftButton);
        EXPECT_EQ(w->clipDragging, c.clipDragging);
        sendMouse(QEvent::MouseButtonRelease, press + QPoint(1, 0), Qt::NoButton);

        // Reset so that the last check depends on the move after the release alone; a press on the
        // selection must not be remembered once the button is up.
        w->clipDragging = false;
        sendMouse(QEvent::MouseMove, press + QPoint(2, 0), Qt::NoButton);
        EXPECT_FALSE(w->clipDragging) << "a move after the release";
    }
}
