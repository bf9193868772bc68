// Dragging sections: reordering the list, copying to another window, the
// link and insert codes, text and files dropped on the list, and rows let
// go over the section buttons.
#include "sectionsFixture.h"

#include "core/dragClass.h"
#include "platform/Canvas.h"
#include "platform/DragItem.h"
#include "sections/NameSectionDialog.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The drag source record, as the application makes it at start-up.
class SectionDragTest : public SectionsTest
{
protected:
    // Each test starts with a new record, so a source window or item number left by an earlier
    // drag cannot affect it. rowDrag relies on the record being there.
    void SetUp() override
    {
        SectionsTest::SetUp();
        gDragClassItem = std::make_shared<dragClass>();
    }
};

// Section text ends its lines with a carriage return, so dropped "\n" and "\r\n" are both expected
// to arrive as this single character.
const QString kCR(QChar(13));

// A drop in the list's first row.
bool dropOnList(docWindow *target, const DragItem &drag, bool withinProgram = true)
{
    // Returns whether the list took the drop. Passing false for withinProgram plays a drag that
    // comes from another program.
    return DragItem::simulateDrop(target->topicsList->widget(), drag, QPoint(5, 5), DragItem::DragActionCopy,
                                  withinProgram);
}

// The index counts the section buttons from 0. The result says only that the button took the drop,
// not that it did anything with the row.
bool dropOnButton(docWindow *target, int index, const DragItem &drag)
{
    return DragItem::simulateDrop(target->sectionCanvas[size_t(index)]->widget(), drag, QPoint(5, 5));
}

// A row drag as the list starts it, with the press's selection.
DragItem rowDrag(docWindow *source, int row)
{
    // The row is selected first because a real press does so before the drag begins. This also
    // leaves the source window showing that row's section.
    source->topicsList->setListIndex(row);
    std::optional<DragItem> drag = source->topicsList->makeRowDrag(row);
    // makeRowDrag may return nothing. Throwing ends the test here instead of reading an empty
    // optional.
    if (!drag)
        throw std::runtime_error("no drag");
    return *drag;
}

// A section without styles has a null sText and counts as not bold. Positions count characters
// from 0.
bool boldAt(const TextClass &section, int pos)
{
    return section.sText && section.sText->styleAt(pos).Bold();
}

// A move has to carry the record, its name, the selection and the unsaved edit along together,
// while a drop on the same row must leave the document unmodified.
TEST_F(SectionDragTest, DraggingARowInTheListMovesItsSectionAndKeepsItSelected)
{
    struct Case
    {
        int from;
        int to;
        QStringList order;
        bool modified;
    };
    // Rows count from 0 and "to" is the row where the section ends up: moving A from 0 to 2 gives
    // B, C, A, and moving C from 2 to 0 gives C, A, B.
    const Case cases[] = {
        {0, 2, {"B", "C", "A"}, true},
        {2, 0, {"C", "A", "B"}, true},
        {1, 1, {"A", "B", "C"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        restart();
        makeSections({"A", "B", "C"});
        showSection(c.from + 1);
        const QString moved = sectionNames().at(c.from);
        w->wpText->setText("edited " + moved);
        // Setting the text may count as a change, so the flag is cleared here. What it says later
        // then comes from the reorder alone.
        w->textHasChanged(false);

        w->topicsList->dragReorder(c.from, c.to);

        EXPECT_EQ(sectionNames(), c.order);
        expectInStep();
        EXPECT_EQ(w->topicsList->ListIndex(), c.to);
        EXPECT_EQ(w->topicsList->Text(), moved);
        // The row 1 to row 1 case moves nothing, so theOriginalDragSection is checked only after a
        // real move.
        if (c.modified) {
            EXPECT_EQ(w->theOriginalDragSection, c.to);
        }
        EXPECT_EQ(w->wpText->Text(), "edited " + moved);
        EXPECT_EQ(w->textHasChanged(), c.modified);
        // The edit went into the moved record, not into its neighbour.
        showSection(c.to == 0 ? 2 : 1);
        // Showing a different section stores the field in the record that was current. Sections in
        // theText start at index 1, so row 2 is looked up at index 3.
        EXPECT_EQ(w->theText.at(c.to + 1)->text, "edited " + moved);
    }
}

// The keys held when the drag is made choose its text: Alt, or Ctrl with Shift, gives the insert
// code, while Shift alone still gives the link code.
TEST_F(SectionDragTest, ARowDragCarriesTheLinkOrInsertCodeAndOnlyThatLeavesTheProgram)
{
    struct Case
    {
        Qt::KeyboardModifiers keys;
        QString text;
    };
    const Case cases[] = {{Qt::NoModifier, "<link Intro>"},
                          {Qt::AltModifier, "<insert Intro>"},
                          {Qt::ControlModifier | Qt::ShiftModifier, "<insert Intro>"},
                          {Qt::ShiftModifier, "<link Intro>"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        restart();
        makeSections({"Notes", "Intro"});
        // The keys must be set before rowDrag, which builds the drag text, and they are cleared at
        // the end of the round so that they do not reach the next case.
        Keyboard::setTestKeyboardState(c.keys);

        const DragItem drag = rowDrag(w, 1);

        EXPECT_EQ(drag.Text(), c.text);
        EXPECT_EQ(drag.PrivateMacData("SCTN"), "Intro");
        EXPECT_EQ(drag.PrivateMacData("dragSection"), "Intro");
        EXPECT_TRUE(w->dragging);
        EXPECT_EQ(gDragClassItem->theDoc, w.data());
        // theItem counts sections from 1, so the drag of row 1 records 2.
        EXPECT_EQ(gDragClassItem->theItem, 2);
        // This is the form handed to other programs. The plain code text must survive, but no
        // format may reveal the private section data that the drag carries inside the program.
        const std::unique_ptr<QMimeData> outside = drag.toMimeData(false);
        EXPECT_EQ(outside->text(), c.text);
        for (const QString &format : outside->formats())
            EXPECT_FALSE(format.contains("section", Qt::CaseInsensitive) || format.contains("SCTN"))
                << format.toStdString();
        Keyboard::clearTestModifiers();
    }
}

// The target already has a section called "Intro", so the copy must be renamed there while the
// source keeps its own name and record.
TEST_F(SectionDragTest, ARowDroppedOnAnotherWindowIsCopiedWithItsUnsavedEditsAndStyles)
{
    makeSections({"Intro", "Body"});
    QPointer<docWindow> other = Window::create<docWindow>();
    auto theirs = std::make_shared<TextClass>();
    theirs->name = "Intro";
    theirs->sText = std::make_shared<StyledText>();
    other->appendSection(theirs);
    other->topicsList->setListIndex(0);
    // Cleared after the setup, so that the modified flag checked below can only have been set by
    // the drop.
    other->textHasChanged(false);

    showSection(1);
    w->wpText->setText("plain bold");
    // Offset 6 with length 4 covers "bold" in "plain bold". Position 0 must therefore stay plain
    // in the copy and position 7 must be bold.
    w->wpText->setSelStart(6);
    w->wpText->setSelLength(4);
    w->wpText->setSelBold(true);
    // The new text and its bold part have not been stored by a section switch, so the copy is
    // right only if making or dropping the drag fetches them from the field.
    const DragItem drag = rowDrag(w, 0);

    EXPECT_TRUE(dropOnList(other, drag));

    // Sections start at index 1, so a size of 3 means two sections. The assertion stops the test
    // before index 2 is read from a list that is too short.
    ASSERT_EQ(other->theText.size(), 3);
    const TextClass &copy = *other->theText.at(2);
    EXPECT_EQ(copy.name, "Intro 1");
    EXPECT_EQ(copy.text, "plain bold");
    EXPECT_FALSE(boldAt(copy, 0));
    EXPECT_TRUE(boldAt(copy, 7));
    EXPECT_EQ(other->topicsList->Text(), "Intro 1");
    EXPECT_EQ(other->wpText->Text(), "plain bold");
    EXPECT_TRUE(other->textHasChanged());
    // The source keeps its section and loses the drop look.
    EXPECT_EQ(sectionNames(), QStringList({"Intro", "Body"}));
    EXPECT_FALSE(w->dragging);
    // The drop ends the drag, so no later drop can take this window for its source.
    EXPECT_EQ(gDragClassItem->theDoc, nullptr);
    // A copy is no move: its record is its own.
    EXPECT_NE(other->theText.at(2), w->theText.at(1));
}

// Moving within a list goes through dragReorder. A row object that reaches the drop handler of its
// own list must not be copied as well.
TEST_F(SectionDragTest, ARowDroppedOnItsOwnListAddsNothing)
{
    makeSections({"A", "B"});
    DragItem drag = rowDrag(w, 1);
    w->topicsList->onDropObject(drag, 0);
    EXPECT_EQ(sectionNames(), QStringList({"A", "B"}));
}

TEST_F(SectionDragTest, DroppedTextBecomesASectionOfThatText)
{
    struct Case
    {
        const char *what;
        bool selectionRecorded;
        QString dropped;
        bool withinProgram;
        bool styled;
        QString expected;
        bool bold;
    };
    // The first two cases differ only in the dropped text: "two" equals the recorded selection and
    // brings its bold, while "from elsewhere" does not match it and must stay plain. The last case
    // brings its own styles with nothing recorded.
    const Case cases[] = {
        // The window's own selection dragged onto its list keeps its styles.
        {"own selection", true, "two", false, false, "two", true},
        // Another program's text while a selection is recorded.
        {"other program, selection recorded", true, "from elsewhere", false, false, "from elsewhere", false},
        {"other program, nothing recorded", false, "line 1\nline 2", false, false, "line 1" + kCR + "line 2",
         false},
        {"styled text offered", false, "shout", true, true, "shout", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A"});
        showSection(1);
        w->wpText->setText("one two three");
        w->wpText->setSelStart(4);
        w->wpText->setSelLength(3);
        w->wpText->setSelBold(true);
        // The record is set by hand here, standing for a text drag that began in this window, or
        // for none.
        gDragClassItem->theDoc = c.selectionRecorded ? w.data() : nullptr;
        gDragClassItem->theItem = 1;

        DragItem drag;
        drag.setText(c.dropped);
        if (c.styled) {
            StyledText styled;
            styled.setText(c.dropped);
            // Bold covers the whole text, from position 0 for its full length.
            styled.setBold(0, int(c.dropped.size()), true);
            drag.setStyledText(styled);
        }
        EXPECT_TRUE(dropOnList(w, drag, c.withinProgram));

        ASSERT_EQ(w->theText.size(), 3);
        const TextClass &made = *w->theText.at(2);
        // Dropped text comes without a name, so the section gets the default one.
        EXPECT_EQ(made.name, "Untitled");
        EXPECT_EQ(made.text, c.expected);
        EXPECT_EQ(boldAt(made, 0), c.bold);
        EXPECT_EQ(w->topicsList->ListIndex(), 1);
        EXPECT_TRUE(w->textHasChanged());
    }
}

TEST_F(SectionDragTest, RtfThatAnotherProgramOffersBringsItsStyles)
{
    makeSections({"A"});
    showSection(1);
    // With no source recorded, the bold can come only from the RTF.
    gDragClassItem->theDoc = nullptr;
    DragItem drag;
    drag.setText("plain bold");
    drag.setRTFData("{\\rtf1 plain {\\b bold}\\par}");

    EXPECT_TRUE(dropOnList(w, drag, false));

    ASSERT_EQ(w->theText.size(), 3);
    const TextClass &made = *w->theText.at(2);
    // The trailing return comes from \par and is absent from the plain text also on offer, so it
    // proves that the RTF was used. "bold" begins at position 6, after "plain ".
    EXPECT_EQ(made.text, "plain bold" + kCR);
    EXPECT_FALSE(boldAt(made, 0));
    EXPECT_TRUE(boldAt(made, 6));
    EXPECT_TRUE(w->textHasChanged());
}

// Adds a temporary folder and a way to drag files from it, on top of the drag record set up by the
// base class.
class SectionFileDropTest : public SectionDragTest
{
protected:
    // The file is closed when the function returns, so its bytes are on disk before a drop reads
    // them. A file that cannot be created ends the test with an exception.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write fixture");
        file.write(bytes);
        return path;
    }

    static DragItem filesDrag(const QStringList &paths)
    {
        DragItem drag;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // A new DragItem already has its first item, so another is added only from the second
            // path on. Adding one for the first path too would leave an empty item in front.
            if (i > 0)
                drag.AddItem();
            drag.setFolderItem(FolderItem(paths.at(i)));
        }
        // Filling the items leaves the last one current. The drop has to start reading at the
        // first.
        drag.Rewind();
        return drag;
    }

    // The folder and its files are deleted when the test object is destroyed.
    QTemporaryDir dir;
};

TEST_F(SectionFileDropTest, EachReadableFileBecomesASectionAndTheOthersAreNamedInOneMessage)
{
    makeSections({"A"});
    showSection(1);
    w->textHasChanged(false);
    // The replacement swaps 8 bytes for 8, so the file stays 80 bytes long. It names a PalmDOC
    // type and creator at offset 60 but has only zeros elsewhere, which makes it recognisable yet
    // unusable.
    QByteArray palm(80, '\0');
    palm.replace(60, 8, "TEXtREAd");
    // Letter.rtfd is a folder, not a file, so it has to be reported with the skipped ones.
    QDir(dir.path()).mkdir("Letter.rtfd");
    const QStringList paths = {
        write("notes.txt", "line one\nline two\r\n"),
        dir.filePath("gone.txt"),
        write("Report.RTF", "{\\rtf1 x}"),
        dir.filePath("Letter.rtfd"),
        write("book.pdb", palm),
        write("more.text", "more"),
    };
    // One acknowledgement is queued for three skipped files, so they have to share one message.
    ModalAnswers::pushAcknowledge();

    EXPECT_TRUE(dropOnList(w, filesDrag(paths), false));

    // The new sections follow the order of the drag, with the skipped files simply left out.
    EXPECT_EQ(sectionNames(), QStringList({"A", "notes.txt", "Report.RTF", "more.text"}));
    // The RTF is parsed in spite of the upper-case extension: only "x" remains of the file's
    // markup.
    EXPECT_EQ(w->theText.at(3)->text, "x");
    // "\n" and "\r\n" each become one return, so the second line does not gain an empty line after
    // it.
    EXPECT_EQ(w->theText.at(2)->text, "line one" + kCR + "line two" + kCR);
    EXPECT_EQ(w->theText.at(2)->sText->styleAt(0).Font(), gDefaultFont);
    EXPECT_EQ(w->topicsList->Text(), "more.text");
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(ModalAnswers::pending(), 0);
    const QStringList shown = ModalAnswers::shownTexts();
    ASSERT_EQ(shown.size(), 1);
    for (const char *skipped : {"gone.txt", "Letter.rtfd", "book.pdb (a damaged PalmDOC database)"})
        EXPECT_TRUE(shown.first().contains(QLatin1String(skipped))) << skipped;
    EXPECT_FALSE(shown.first().contains("Report.RTF"));
    EXPECT_FALSE(shown.first().contains("notes.txt"));
}

TEST_F(SectionFileDropTest, WithoutAutomaticNamesACancelledNameSkipsOnlyItsFile)
{
    makeSections({"A"});
    gAutoName = false;
    QStringList proposed;
    // An empty string stands for cancelling. The first file is refused and the second is named
    // "Kept".
    for (const QString &typed : {QString(), QStringLiteral("Kept")}) {
        // typed is captured by value because the answer runs during the drop, after this loop has
        // ended. proposed is captured by reference so that the test can read what was collected.
        ModalAnswers::push([typed, &proposed](Window &window) {
            auto &dialog = dynamic_cast<NameSectionDialog &>(window);
            proposed << dialog.NameEdit().Text();
            if (typed.isEmpty()) {
                dialog.ButtonCancel_Action();
                return;
            }
            dialog.NameEdit().setText(typed);
            dialog.ButtonOK_Action();
        });
    }

    EXPECT_TRUE(dropOnList(w, filesDrag({write("one.txt", "1"), write("two.txt", "2")}), false));

    EXPECT_EQ(ModalAnswers::pending(), 0);
    // The name dialog proposes a copy's name, as it always does.
    EXPECT_EQ(proposed, QStringList({"one.txt copy", "two.txt copy"}));
    EXPECT_EQ(sectionNames(), QStringList({"A", "Kept"}));
    // "2" is the content of two.txt, so the name went to the right file and cancelling the first
    // did not stop the drop.
    EXPECT_EQ(w->theText.at(2)->text, "2");
}

TEST_F(SectionDragTest, ButtonsActOnlyOnRowsOfTheirOwnWindow)
{
    struct Case
    {
        const char *what;
        bool fromOther;
        int button;
        Qt::KeyboardModifiers keys;
        QStringList names;
    };
    // Button 2 duplicates the dropped row, button 5 deletes it when the keys are held, and button
    // 0 leaves the rows alone. The last two cases repeat both commands with a row of another
    // window, which must change nothing.
    const Case cases[] = {
        {"duplicate", false, 2, Qt::NoModifier, {"A", "B", "B copy", "C"}},
        {"delete with Option", false, 5, Qt::AltModifier, {"A", "C"}},
        {"delete with Ctrl+Shift", false, 5, Qt::ControlModifier | Qt::ShiftModifier, {"A", "C"}},
        {"another button", false, 0, Qt::AltModifier, {"A", "B", "C"}},
        {"delete, row of another window", true, 5, Qt::AltModifier, {"A", "B", "C"}},
        {"duplicate, row of another window", true, 2, Qt::NoModifier, {"A", "B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A", "B", "C"});
        QPointer<docWindow> other = Window::create<docWindow>();
        other->appendSection(std::make_shared<TextClass>());
        other->theText[1]->name = "X";
        showSection(2);
        // Row 0 of the other window is its only section, X. In this window row 1 is B, the section
        // being shown.
        const DragItem drag = rowDrag(c.fromOther ? other.data() : w.data(), c.fromOther ? 0 : 1);
        // The keys are set after the drag is made, so they affect the drop and not the code text
        // the drag carries.
        Keyboard::setTestModifiers(c.keys);

        EXPECT_TRUE(dropOnButton(w, c.button, drag));

        EXPECT_EQ(sectionNames(), c.names);
        expectInStep();
        // The other window must still hold just X, at index 1, even when its row was dropped on
        // the delete button.
        EXPECT_EQ(other->theText.size(), 2);
        // The drag and button states are reset in each case, including those where the button does
        // nothing.
        EXPECT_FALSE(w->dragging);
        EXPECT_FALSE(w->pressed);
        Keyboard::clearTestModifiers();
    }
}

TEST_F(SectionDragTest, ADisabledButtonTakesTheDropButDoesNothing)
{
    makeSections({"Only"});
    showSection(1);
    // The delete button is disabled while there is only one section. If it were enabled, the rest
    // of the test would prove nothing about disabled buttons.
    ASSERT_TRUE(w->sectionIconDisabled(5));
    const DragItem drag = rowDrag(w, 0);
    Keyboard::setTestModifiers(Qt::AltModifier);
    // The drop is still accepted, which ends the drag and resets the window's drag state.
    EXPECT_TRUE(dropOnButton(w, 5, drag));
    EXPECT_EQ(sectionNames(), QStringList({"Only"}));
    EXPECT_FALSE(w->dragging);
}

} // namespace
