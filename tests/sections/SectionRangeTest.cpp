// Choosing a range of sections, joining them by mode into the work field,
// and merging, which must act on the sections ticked and no namesakes.
#include "sectionsFixture.h"

#include "app/menuItemAccess.h"
#include "core/progressWindow.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "sections/ConfirmDialog.h"
#include "sections/RangeDialog.h"
#include "support/progressStop.h"

#include <functional>

namespace {

using SectionRangeTest = SectionsTest;

// The same character serves for reading and writing: a row counts as ticked when its column 0
// holds exactly this mark, and anything else, such as the blank written below, counts as unticked.
const QString kTick = QStringLiteral("\u221A");

// Answers the next range dialog: ticks exactly the given rows and presses
// OK, or cancels when cancel is set; notes the ticks it opened with.
void answerRange(const QList<int> &rows, bool cancel = false, QString *opened = nullptr)
{
    // The answer is queued here and runs later, when the dialog opens, so rows and cancel are
    // captured by copy. Only the pointer of opened is copied; the string behind it must still
    // exist when the dialog runs.
    ModalAnswers::push([=](Window &window) {
        auto &dialog = dynamic_cast<RangeDialog &>(window);
        Listbox &list = dialog.ListBox1();
        if (opened) {
            // One character is noted for each row in list order, so three rows with the last two
            // ticked read "-xx".
            opened->clear();
            for (int r = 0; r < list.ListCount(); ++r)
                *opened += list.Cell(r, 0) == kTick ? 'x' : '-';
        }
        // Cancelling leaves before any cell is written, so rows passed along with cancel never
        // reach the dialog.
        if (cancel) {
            dialog.cancelButton_Action();
            return;
        }
        // Every row is written, not just the ticked ones, because the dialog may open with ticks
        // from an earlier range that would otherwise join the choice.
        for (int r = 0; r < list.ListCount(); ++r)
            list.setCell(r, 0, rows.contains(r) ? kTick : QStringLiteral(" "));
        dialog.OKButton_Action();
    });
}

QString divider(const QString &name)
{
    const QString cr(QChar(13));
    return cr + cr + "Section: " + name + cr + cr;
}

TEST_F(SectionRangeTest, CombiningJoinsTheChosenSectionsByMode)
{
    const QString cr(QChar(13));
    // A QString may hold a null character, so the mark has a length of one and survives being
    // joined to other text.
    const QString mark(QChar(0));
    struct Case
    {
        const char *kind;
        QStringList range;
        bool newPage;
        QString expected;
    };
    // COMBINE drops an empty section together with its line end: "a", "" and "c" give one carriage
    // return, not two. PRINT separates sections by a carriage return and, with newPage set, puts
    // "<N>" after the marker of a following section but not of the first, so {"C"} alone has none.
    const Case cases[] = {
        {"COMBINE", {"A", "Empty", "C"}, true, "a" + cr + "c"},
        {"TEXT", {"A", "Empty", "C"}, true, divider("A") + "a" + divider("C") + "c"},
        {"RTF", {"Empty", "C"}, true, divider("Empty") + divider("C") + "c"},
        // In print every chosen section keeps its marker, an empty one too.
        {"PRINT", {"A", "Empty", "C"}, false, mark + "a" + cr + mark + cr + mark + "c"},
        {"PRINT", {"A", "C"}, true, mark + "a" + cr + mark + "<N>c"},
        {"PRINT", {"C"}, true, mark + "c"},
        // A name that names no section is left out, wherever it stands;
        // no other section stands in for it.
        {"COMBINE", {"A", "Nowhere", "C"}, true, "a" + cr + "c"},
        {"TEXT", {"Nowhere", "C"}, true, divider("C") + "c"},
        {"COMBINE", {"Nowhere"}, true, ""},
    };
    makeSections({"A", "Empty", "C"}, {"a", "", "c"});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.range.join(',').toStdString());
        gNewPageForSection = c.newPage;
        // The range travels as section names joined by tabs, so A and C become "A\tC".
        gSectionRange = c.range.join(QChar(9));
        // combineSections takes no arguments: the kind, the range and the page setting must all be
        // in place before the call, and the result is read from hiddenEdit4.
        w->exportKind = c.kind;
        w->combineSections();
        EXPECT_EQ(w->hiddenEdit4->Text(), c.expected);
        // The inputs must come through unchanged, even when the range holds names that match no
        // section.
        EXPECT_EQ(gSectionRange, c.range.join(QChar(9)));
        EXPECT_EQ(w->exportKind, c.kind);
    }
}

TEST_F(SectionRangeTest, TheChoiceStartsFromTheDocumentsLastAcceptedRange)
{
    makeSections({"A", "B", "C"});
    struct Case
    {
        const char *what;
        QString stored;
        QList<int> ticks;
        bool cancel;
        QString opened;
        QString range;
        QString storedAfter;
    };
    // In the second case "b" ticks B whatever its case, the empty name and "Gone" tick nothing and
    // "C" ticks C, hence "-xx". Pressing OK with no ticks stores an empty range, while cancelling
    // empties the working range but keeps the stored "A\tB".
    const Case cases[] = {
        {"a new document", "", {0, 2}, false, "---", "A\tC", "A\tC"},
        {"the last choice, stale and empty names", "b\t\tGone\tC", {}, false, "-xx", "", ""},
        {"cancelled", "A\tB", {2}, true, "xx-", "", "A\tB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w->theSectionRange = c.stored;
        // A leftover value shows that loadSelectionRange replaces the working range on every path,
        // the cancelled one included.
        gSectionRange = "left over";
        QString opened;
        answerRange(c.ticks, c.cancel, &opened);
        w->loadSelectionRange();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(gSectionRange, c.range);
        EXPECT_EQ(w->theSectionRange, c.storedAfter);
    }
}

TEST_F(SectionRangeTest, MergingActsOnTheTickedSectionsNotOnTheirNamesakes)
{
    // Three sections share a name, so only their positions tell them apart. List rows count from 0
    // and theText from 1: row 2 is section 3.
    makeSections({"Intro", "Notes", "Notes", "Mid", "Notes"}, {"intro", "n1", "n2", "m", "n3"});
    showSection(4);
    // The edit exists only in the text area at this point; the merge has to store it in section 4
    // before joining, or the result would hold the old "m".
    w->wpText->setText("m edited");
    w->textHasChanged(false);
    // These rows are the second Notes, Mid and the third Notes. Row 1 has the same name but is not
    // ticked, so it must stay.
    answerRange({2, 3, 4});
    w->menuMergeSections();

    EXPECT_EQ(sectionNames(), QStringList({"Intro", "Notes", "Notes"}));
    expectInStep();
    const QString cr(QChar(13));
    EXPECT_EQ(w->theText.at(2)->text, "n1");
    // The first ticked section receives the joined text, in list order with a carriage return
    // between the parts, and the other ticked sections go.
    EXPECT_EQ(w->theText.at(3)->text, "n2" + cr + "m edited" + cr + "n3");
    EXPECT_EQ(w->theText.at(3)->sText->Text(), w->theText.at(3)->text);
    // Row 2 is section 3, the merged one, which is now the section shown.
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->Text(), w->theText.at(3)->text);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(SectionRangeTest, StoppingAMergeLeavesEverySectionAsItWas)
{
    // Enough sections for the progress window, whose Stop is clicked as
    // soon as it shows.
    QStringList names;
    QList<int> all;
    for (int i = 0; i < 30; ++i) {
        names << QStringLiteral("S%1").arg(i);
        all << i;
    }
    makeSections(names);
    showSection(2);
    w->wpText->setText("S1 edited");
    w->textHasChanged(false);
    answerRange(all);
    // The merge has to be stopped for the checks below to mean anything; one that ran to its end
    // would leave a single section.
    ASSERT_TRUE(stopProgressDuring([this] { w->menuMergeSections(); }));
    EXPECT_EQ(sectionNames(), names);
    expectInStep();
    EXPECT_EQ(w->theText.at(1)->text, "S0");
    // The typing in the shown section is stored in its record although the merge was stopped, and
    // the stop does not take it back.
    EXPECT_EQ(w->theText.at(2)->text, "S1 edited");
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->Text(), "S1 edited");
    EXPECT_TRUE(w->hiddenEdit4->Text().isEmpty());
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_EQ(progressWindow::current(), nullptr);
}

TEST_F(SectionRangeTest, MergingFewerThanTwoSectionsChangesNothing)
{
    struct Case
    {
        const char *what;
        QList<int> ticks;
        bool cancel;
    };
    // The cancelled case names two rows, enough for a merge, so that it is the cancelling alone
    // that prevents it.
    const Case cases[] = {
        {"one ticked", {1}, false}, {"none ticked", {}, false}, {"cancelled", {0, 1}, true}};
    makeSections({"A", "B", "C"});
    showSection(2);
    w->textHasChanged(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answerRange(c.ticks, c.cancel);
        w->menuMergeSections();
        EXPECT_EQ(sectionNames(), QStringList({"A", "B", "C"}));
        EXPECT_EQ(w->theText.at(2)->text, "B");
        EXPECT_EQ(w->topicsList->ListIndex(), 1);
        EXPECT_FALSE(w->textHasChanged());
    }
}

TEST_F(SectionRangeTest, MergingAndDeletingSectionsLeaveNothingToUndo)
{
    // Undo takes back the shown text alone: it could not bring back the
    // sections these commands remove, so it is not offered after them.
    struct Case
    {
        const char *what;
        std::function<void()> command;
    };
    // menuDeleteSection asks nothing when given true; given false it opens a ConfirmDialog, whose
    // answer must be queued before the command runs.
    const Case cases[] = {
        {"Merge",
         [this] {
             answerRange({0, 1});
             w->menuMergeSections();
         }},
        {"Delete Section without a question", [this] { w->menuDeleteSection(true); }},
        {"Remove Section, answered OK",
         [this] {
             ModalAnswers::push(
                 [](Window &window) { dynamic_cast<ConfirmDialog &>(window).okButton_Action(); });
             w->menuDeleteSection(false);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeSections({"A", "B", "C"}, {"one", "two", "three"});
        showSection(2);
        // The undo state is saved before the typing, so there is a difference to take back.
        // Without the check that Undo was enabled beforehand, finding it disabled afterwards would
        // prove nothing.
        w->saveUndo();
        w->wpText->setSelText("typed ");
        w->onEnableMenuItems();
        ASSERT_TRUE(EditUndo()->Enabled());
        c.command();
        // Entry 0 of theText is no section, so a size of 3 means two of the three sections remain.
        ASSERT_EQ(w->theText.size(), 3);
        w->onEnableMenuItems();
        EXPECT_FALSE(EditUndo()->Enabled());
        const QString shown = w->wpText->Text();
        // Calling doUndo directly goes past the disabled menu item: the saved state itself must be
        // unable to bring back the old text.
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), shown);
    }
}

} // namespace
