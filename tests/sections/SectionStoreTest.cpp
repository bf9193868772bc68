// The section store keeps the array and the list in step, and the switch
// keeps each section's own text, styles, selection and scroll position.
#include "sectionsFixture.h"

#include "platform/RuntimeException.h"

#include <QAbstractScrollArea>
#include <QTest>
#include <QWidget>

namespace {

using SectionStoreTest = SectionsTest;

TEST_F(SectionStoreTest, AddPlacesTheSectionAfterTheSelectionOrAtTheEnd)
{
    struct Case
    {
        const char *what;
        int selectedRow;
        bool alwaysAtEnd;
        int number;
        QStringList names;
    };
    // With row r selected the new section gets number r + 2, one for counting from 1 and one for
    // standing after the selection: row 0 gives 2, row 1 gives 3. With no selection, or with the
    // setting for the end, it becomes number 4 behind the three.
    const Case cases[] = {
        {"after the selected row", 0, false, 2, {"A", "New", "B", "C"}},
        {"after the middle row", 1, false, 3, {"A", "B", "New", "C"}},
        {"last row selected", 2, false, 4, {"A", "B", "C", "New"}},
        {"no row selected", -1, false, 4, {"A", "B", "C", "New"}},
        {"always at the end", 0, true, 4, {"A", "B", "C", "New"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A", "B", "C"});
        // showSection takes a section number, so row -1 turns into 0, which stands for no section.
        showSection(c.selectedRow + 1);
        w->wpText->setText("edited A-or-other");
        const QString edited = w->wpText->Text();
        gAlwaysAddAtEnd = c.alwaysAtEnd;

        EXPECT_EQ(w->addTopic("New"), c.number);
        EXPECT_EQ(sectionNames(), c.names);
        expectInStep();
        // Two counts must agree after the call: the list index starts at 0, while oldCategory
        // holds the section number.
        EXPECT_EQ(w->topicsList->ListIndex(), c.number - 1);
        EXPECT_EQ(w->oldCategory, c.number);
        EXPECT_TRUE(w->wpText->Text().isEmpty());
        // The section left behind kept its latest edits.
        if (c.selectedRow >= 0) {
            // addTopic must store the text area before showing the new, empty section. The new one
            // is inserted behind the old, so the old section's number has not moved.
            EXPECT_EQ(w->theText.at(c.selectedRow + 1)->text, edited);
        }
    }
}

TEST_F(SectionStoreTest, AddWithAnEmptyNameChangesNothing)
{
    makeSections({"A", "B"});
    showSection(1);
    w->textHasChanged(false);
    // Section numbers start at 1, so 0 tells the caller that no section was added.
    EXPECT_EQ(w->addTopic(""), 0);
    EXPECT_EQ(sectionNames(), QStringList({"A", "B"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_FALSE(w->textHasChanged());
}

TEST_F(SectionStoreTest, ANewSectionCarriesTheDocumentsDefaultStyle)
{
    auto heading = std::make_shared<styleClass>();
    heading->name = "Body";
    heading->textFont = "Palatino";
    heading->textSize = 15;
    heading->italic = true;
    // Entry 0 of the stylesheet is a null placeholder, like the unused first entry of theText;
    // styles count from 1.
    w->theStylesheet = {nullptr, heading};
    // The first pass names a style that does not exist, which leaves the font empty and the size
    // 0. The second finds "Body" through "body", so the lookup ignores case.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        w->defaultStyle = named ? "body" : "Missing";
        const int n = w->addTopic(named ? "Styled" : "Plain");
        // The new section has no text, yet position 0 still answers with a style: an empty styled
        // text can carry the style that typing will start from.
        const StyleRun style = w->theText.at(n)->sText->styleAt(0);
        EXPECT_EQ(w->theText.at(n)->sText->Length(), 0);
        EXPECT_EQ(style.Font(), named ? "Palatino" : "");
        EXPECT_EQ(style.Size(), named ? 15 : 0);
        EXPECT_EQ(style.Italic(), named);
    }
}

TEST_F(SectionStoreTest, DeleteSelectsTheRowAboveAndStoresTheDeletedTextNowhere)
{
    struct Case
    {
        int deletedRow;
        int selectedAfter;
        QStringList names;
    };
    // Deleting row 2 selects row 1, and deleting row 1 selects row 0. Row 0 has none above it, so
    // nothing is selected afterwards even though B and C remain.
    const Case cases[] = {{2, 1, {"A", "B"}}, {1, 0, {"A", "C"}}, {0, -1, {"B", "C"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deletedRow);
        restart();
        makeSections({"A", "B", "C"});
        showSection(c.deletedRow + 1);
        // This text is only in the text area. Storing it during the deletion, once the numbers
        // have shifted, would overwrite a neighbouring section.
        w->wpText->setText("unsaved edit of the doomed section");
        w->textHasChanged(false);

        w->delTopic();
        EXPECT_EQ(sectionNames(), c.names);
        expectInStep();
        EXPECT_EQ(w->topicsList->ListIndex(), c.selectedAfter);
        EXPECT_TRUE(w->textHasChanged());
        // Sections made without texts hold their own names as text, so a record whose text differs
        // from its name has received text that is not its own.
        for (qsizetype i = 1; i < w->theText.size(); ++i)
            EXPECT_EQ(w->theText.at(i)->text, w->theText.at(i)->name);
        // With no section left on show, the text area is emptied and disabled, so typing cannot go
        // where no record would take it.
        if (c.selectedAfter < 0) {
            EXPECT_EQ(w->oldCategory, 0);
            EXPECT_FALSE(w->wpText->Enabled());
            EXPECT_TRUE(w->wpText->Text().isEmpty());
        } else {
            EXPECT_EQ(w->wpText->Text(), c.names.at(c.selectedAfter));
        }
    }
}

TEST_F(SectionStoreTest, DeleteWithoutASelectionIsRefusedAsARunTimeError)
{
    makeSections({"A", "B"});
    // delTopic works on the selected row, so a selection is its precondition; the refusal must
    // come before the array or the list is touched.
    w->topicsList->setListIndex(-1);
    EXPECT_THROW(w->delTopic(), RuntimeException);
    EXPECT_EQ(sectionNames(), QStringList({"A", "B"}));
    expectInStep();
}

TEST_F(SectionStoreTest, ValidNamesAppendTheSmallestFreeNumberToTheNameGiven)
{
    struct Case
    {
        QStringList existing;
        QString proposed;
        QString expected;
    };
    // Names are compared without regard to case, but the result keeps the spelling proposed.
    // Beside "Notes" and "Notes 2" the number 1 is free and is taken first. A number already in
    // the name is not raised: a taken "Notes 1" becomes "Notes 1 1". An empty name is treated like
    // the others, so a taken one gives " 1".
    const Case cases[] = {
        {{"Intro"}, "Notes", "Notes"},
        {{"Notes", "Notes 1"}, "Notes", "Notes 2"},
        {{"Notes", "Notes 2"}, "Notes", "Notes 1"},
        {{"notes"}, "Notes", "Notes 1"},
        {{"NOTES", "notes 1"}, "Notes", "Notes 2"},
        {{"Intro"}, "", ""},
        {{""}, "", " 1"},
        {{"Notes 1"}, "Notes 1", "Notes 1 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.proposed + " among " + c.existing.join(',')).toStdString());
        restart();
        makeSections(c.existing);
        EXPECT_EQ(w->returnValidName(c.proposed), c.expected);
    }
}

TEST_F(SectionStoreTest, ValidNameFindsTheGapAmongAThousandUntitledSections)
{
    QStringList names{"Untitled"};
    // Leaving out 731 makes it the smallest free number, whereas counting the existing names or
    // going one past the highest would miss it.
    for (int i = 1; i <= 1000; ++i) {
        if (i != 731)
            names << "Untitled " + QString::number(i);
    }
    makeSections(names);
    EXPECT_EQ(w->returnValidName("untitled"), "untitled 731");
}

TEST_F(SectionStoreTest, SectionNumbersAreFoundByNameWithOneAsTheFallback)
{
    makeSections({"A", "B", "Notes", "C", "notes"});
    // Both section 3 and section 5 match when case is ignored, and the first one wins.
    EXPECT_EQ(w->returnSectionNumber("NOTES"), 3);
    EXPECT_EQ(w->returnSectionNumber("C"), 4);
    // A name that is not found also gives 1, so the number alone does not tell a miss from a match
    // on the first section.
    EXPECT_EQ(w->returnSectionNumber("Nowhere"), 1);
}

TEST_F(SectionStoreTest, SwappingTwiceRestoresAndGivesBareRecordsTheirParts)
{
    makeSections({"A", "B", "C"});
    // The record is stripped of its styled text and info to show that swap fills in missing parts;
    // after the swap it stands at number 1.
    w->theText[3]->sText.reset();
    w->theText[3]->info.reset();
    // Keeping the pointer allows a check of identity later: two swaps must bring back the very
    // same record, not a copy with equal contents.
    const auto first = w->theText.at(1);
    w->swap(1, 3);
    EXPECT_EQ(sectionNames(), QStringList({"C", "B", "A"}));
    EXPECT_NE(w->theText.at(1)->sText, nullptr);
    EXPECT_NE(w->theText.at(1)->info, nullptr);
    w->swap(1, 3);
    EXPECT_EQ(sectionNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(w->theText.at(1), first);
    // Entry 0 is no section, so swapping with it is refused by an exception.
    EXPECT_THROW(w->swap(0, 2), OutOfBoundsException);
}

TEST_F(SectionStoreTest, RowsAreCountedFromTheListsTextSize)
{
    makeSections({"A", "B", "C", "D"});
    // The text size is set before topicsList_Open runs, since the row height expected below
    // depends on it.
    gSectionListFontSize = 12;
    w->topicsList_Open();
    const int height = 15;
    struct Case
    {
        int y;
        int row;
    };
    // The row is y divided by the height of 15, kept between 1 and the four rows present: 29 gives
    // 1, 30 and 44 give 2, 0 is raised to 1, and a point a hundred rows down is held at 4.
    const Case cases[] = {{0, 1}, {29, 1}, {30, 2}, {44, 2}, {3 * height, 3}, {100 * height, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(w->returnRow(0, c.y), c.row);
    }
}

TEST_F(SectionStoreTest, SwitchingKeepsEachSectionsTextStylesSelectionAndScroll)
{
    // Two hundred lines give the text area enough to scroll through, so that a position of 40 can
    // be reached.
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + QString::number(i) + QChar(13);
    makeSections({"A", "B"}, {lines, "second"});
    w->Show();
    showSection(1);
    w->wpText->setSelStart(5);
    w->wpText->setSelLength(4);
    w->wpText->setSelBold(true);
    w->wpText->setScrollPosition(40);
    const int scroll = w->wpText->ScrollPosition();
    // If the scrolling had not taken effect, the later comparisons could pass with 0 on both
    // sides.
    EXPECT_EQ(scroll, 40);
    const StyledText styled = w->wpText->StyledText();

    // Leaving section 1 is what writes its text, styles, selection and scroll position into its
    // record.
    showSection(2);
    const TextClass &stored = *w->theText.at(1);
    EXPECT_EQ(stored.text, lines);
    EXPECT_EQ(*stored.sText, styled);
    EXPECT_EQ(stored.selStart, 5);
    EXPECT_EQ(stored.selLength, 4);
    EXPECT_EQ(stored.scrollPosition, scroll);
    // The record never shares the text area's styles.
    w->wpText->setSelBold(true);
    EXPECT_EQ(*stored.sText, styled);

    showSection(1);
    EXPECT_EQ(w->wpText->Text(), lines);
    EXPECT_EQ(w->wpText->StyledText(), styled);
    EXPECT_EQ(w->wpText->SelStart(), 5);
    EXPECT_EQ(w->wpText->SelLength(), 4);
    // The stored top line goes back to the text area.
    EXPECT_EQ(w->wpText->ScrollPosition(), scroll);
    // The undo state belongs to the section shown.
    EXPECT_EQ(w->undoText(), lines);
}

TEST_F(SectionStoreTest, SwitchingMarksNothingButAnEmptySectionTakesTheDefaultStyle)
{
    makeSections({"A", "B", "Empty"}, {"one", "two", ""});
    showSection(1);
    showSection(2);
    showSection(1);
    EXPECT_FALSE(w->textHasChanged());
    // Showing the empty section after another one gives it the default font, and that styling
    // counts as a change to the document.
    showSection(3);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->wpText->SelTextFont(), gDefaultFont);
}

TEST_F(SectionStoreTest, TheFirstDisplayOfAnEmptySectionStylesItWithoutMarking)
{
    makeSections({"Empty", "B"}, {"", "two"});
    // Here no section was on show before, and the same styling of an empty section must not mark
    // the document as changed.
    showSection(1);
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_EQ(w->wpText->SelTextFont(), gDefaultFont);
    EXPECT_EQ(w->wpText->SelTextSize(), gDefaultSize);
}

TEST_F(SectionStoreTest, ReselectingTheShownRowWithItsTextUnchangedKeepsTheTextArea)
{
    makeSections({"A", "B"});
    showSection(1);
    w->wpText->SelectAll();
    // The italic is in the text area only, and the text itself is the same as in the record.
    // Reloading the section would lose the italic, and storing it would put it in the record;
    // selecting the same row must do neither.
    w->wpText->setSelItalic(true);
    showSection(1);
    EXPECT_TRUE(w->wpText->SelItalic());
    EXPECT_FALSE(w->theText.at(1)->sText->styleAt(0).Italic());
}

TEST_F(SectionStoreTest, EscapeGoesBackToTheSectionShownBefore)
{
    makeSections({"A", "B", "C"});
    showSection(1);
    showSection(2);
    showSection(3);
    // The section shown before number 3 is number 2, which is row 1 in the list: previousSection
    // counts from 0, unlike the numbers given to showSection.
    EXPECT_EQ(w->previousSection, 1);
}

TEST_F(SectionStoreTest, AClickBelowTheRowsKeepsTheShownSectionAndItsTyping)
{
    makeSections({"A", "B"}, {"one", "two"});
    showSection(1);
    auto *list = qobject_cast<QAbstractScrollArea *>(w->topicsList->widget());
    ASSERT_NE(list, nullptr);
    QWidget *rows = list->viewport();
    // Three pixels above the bottom edge of the viewport lies beneath the two rows, so the click
    // hits the list but no item.
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(5, rows->height() - 3));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->oldCategory, 1);
    ASSERT_TRUE(w->wpText->Enabled());
    EXPECT_EQ(w->wpText->Text(), "one");

    w->wpText->setSelStart(3);
    // Key events go through the widget as typing would, which needs a text area that is still
    // enabled; the insertion starts at 3, the end of "one".
    QTest::keyClicks(w->wpText->widget(), " abc def");
    // The switch must store the typing under section 1, which it can do only if the click left
    // oldCategory at 1.
    showSection(2);
    EXPECT_EQ(w->theText.at(1)->text, "one abc def");
    EXPECT_EQ(w->theText.at(2)->text, "two");
}

} // namespace
