// Copy Sections and Mark as HTML, run from the menu bar as the user runs them.
#include "docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_dates.h"
#include "platform/Clipboard.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"
#include "platform/StyleRun.h"
#include "sections/RangeDialog.h"

#include <functional>

namespace {

// Drives two menu commands through the menu bar and reads what they leave on the clipboard, in the
// text area and in the stored sections. The commands can open modal dialogs, so a test queues the
// replies first, in the order the dialogs will come, and then invokes the item. answerRange plays
// the user in the range dialog and can change the document right after OK. Messages shown and
// replies left over are read back from ModalAnswers.
const QString kCR(QChar(13));
// Column 0 of the range list gets this character for a chosen row and a space for one left out.
const QString kTick = QStringLiteral("\u221A");

class CopyCommandsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->Show();
    }

    // A null item counts as not chosen, and a false from the menu bar lets a test check that a
    // command is refused.
    bool choose(MenuItem *item) { return item && app->MenuBar()->invoke(item); }

    // Answers the next range dialog by ticking exactly rows and pressing
    // OK; then runs after, as if the document changed behind the choice.
    static void answerRange(const QList<int> &rows, std::function<void()> after = {})
    {
        // Captured by value because the answer runs later, inside the command, when the arguments
        // of answerRange are gone.
        ModalAnswers::push([=](Window &window) {
            // The cast to a reference throws if some other dialog comes first, so a reply can't
            // land in the wrong one.
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            Listbox &list = dialog.ListBox1();
            for (int r = 0; r < list.ListCount(); ++r)
                list.setCell(r, 0, rows.contains(r) ? kTick : QStringLiteral(" "));
            dialog.OKButton_Action();
            if (after)
                after();
        });
    }

    // A section whose text is given as runs of plain and bold text.
    int addStyledSection(const QString &name, const QList<std::pair<QString, bool>> &runs)
    {
        QString text;
        for (const auto &[part, bold] : runs)
            text += part;
        const int n = addSection(name, text);
        auto styled = std::make_shared<StyledText>();
        for (const auto &[part, bold] : runs) {
            StyleRun run;
            run.setText(part);
            run.setBold(bold);
            styled->AppendStyleRun(run);
        }
        // Replaces the unstyled copy addSection made. Both come from the same parts in the same
        // order, so the two texts agree.
        w->theText.at(n)->sText = styled;
        return n;
    }
};

TEST_F(CopyCommandsTest, CopiesTheChosenSectionsWithTheirCodesCleaned)
{
    struct Case
    {
        QList<int> rows;
        QString expected;
        QString message;
    };
    // What section A comes to: the bookmark, link and HTML codes go, the TAB code becomes a tab
    // character, the N and C codes stay, and the text typed at the front leads.
    const QString first = "typed a<N>\tb" + kCR + "d<C>";
    // One section comes without a divider; with two, a divider goes before each, the first
    // included.
    const Case cases[] = {
        {{0}, first, "1 Sections placed on clipboard."},
        {{0, 2},
         returnSectionDivider("A") + first + returnSectionDivider("C") + "see",
         "2 Sections placed on clipboard."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ModalAnswers::clear();
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        w = Window::create<docWindow>();
        w->Show();
        addSection("A", "a<bookmark one><N><TAB>b<link B>" + kCR + "<h>d</H><bookmark><C>");
        addSection("B", "bee");
        addSection("C", "see");
        showSection(1);
        // Typing not yet stored in its section belongs to the copy.
        w->wpText->setSelStart(0);
        w->wpText->setSelText(QStringLiteral("typed "));
        answerRange(c.rows);
        ModalAnswers::pushAcknowledge();

        EXPECT_TRUE(choose(EditCopySections()));
        EXPECT_EQ(Clipboard().Text(), c.expected);
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{c.message});
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_FALSE(gLastCopyStyle);
    }
}

// Neither edit changes the length of the text, and bold leaves its characters alone as well. A
// check for changes that compared lengths, or text with case ignored, would lose them.
TEST_F(CopyCommandsTest, EditsOfCaseOrStyleAloneReachTheCopy)
{
    struct Case
    {
        const char *what;
        std::function<MenuItem *()> item;
        QString text;
        bool bold;
    };
    const Case cases[] = {
        {"uppercase", [] { return CaseItem(0); }, QStringLiteral("SOME words"), false},
        {"bold", [] { return StyleBold(); }, QStringLiteral("some words"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswers::clear();
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        w = Window::create<docWindow>();
        w->Show();
        addSection("A", "some words");
        addSection("B");
        showSection(1);
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(4);
        ASSERT_TRUE(choose(c.item()));
        // Moved away from the 0 and 4 used for the command, so the selection found in the section
        // below must be the one at the time of the copy.
        w->wpText->setSelStart(2);
        w->wpText->setSelLength(3);
        answerRange({0});
        ModalAnswers::pushAcknowledge();

        ASSERT_TRUE(choose(EditCopySections()));
        EXPECT_EQ(Clipboard().Text(), c.text);
        const TextClass &stored = *w->theText.at(1);
        EXPECT_EQ(stored.text, c.text);
        EXPECT_EQ(stored.sText->Text(), c.text);
        EXPECT_EQ(stored.sText->styleAt(1).Bold(), c.bold);
        EXPECT_FALSE(stored.sText->styleAt(6).Bold());
        EXPECT_EQ(stored.selStart, 2);
        EXPECT_EQ(stored.selLength, 3);
        // The text area keeps the command's undo.
        w->doUndo();
        EXPECT_EQ(w->wpText->Text(), QStringLiteral("some words"));
        EXPECT_FALSE(w->wpText->StyledText().styleAt(1).Bold());
    }
}

TEST_F(CopyCommandsTest, TheCopyPastesBackWithItsStyles)
{
    // In the source the bold run starts at 18, after 6 characters of text and 12 of bookmark code.
    // With the code gone it starts at 6, and at 7 once pasted behind the 1, so the styles have to
    // move with the text.
    addStyledSection("A", {{"plain <bookmark x>", false}, {"bold", true}, {" end", false}});
    addSection("B", "12");
    answerRange({0});
    ModalAnswers::pushAcknowledge();
    ASSERT_TRUE(choose(EditCopySections()));

    showSection(2);
    w->wpText->setSelStart(1);
    w->wpText->Paste();
    const StyledText pasted = w->wpText->StyledText();
    ASSERT_EQ(pasted.Text(), QStringLiteral("1plain bold end2"));
    EXPECT_FALSE(pasted.styleAt(3).Bold());
    EXPECT_TRUE(pasted.styleAt(7).Bold());
    EXPECT_TRUE(pasted.styleAt(10).Bold());
    EXPECT_FALSE(pasted.styleAt(11).Bold());
    EXPECT_FALSE(pasted.styleAt(15).Bold());
}

// Only section A is chosen. Its insert code finds B although the case differs, and B's text is
// cleaned like A's: the C code stays, the tab code becomes a character, the bookmark, link and
// HTML codes go.
TEST_F(CopyCommandsTest, InsertCodesBringTheirSectionsCodesAndAll)
{
    addSection("A", "x<insert b>y<N>");
    addSection("B", "<C>b<bookmark m><tab><link A><h>");
    answerRange({0});
    ModalAnswers::pushAcknowledge();

    ASSERT_TRUE(choose(EditCopySections()));
    EXPECT_EQ(Clipboard().Text(), QStringLiteral("x<C>b\ty<N>"));
}

TEST_F(CopyCommandsTest, AChosenSectionThatIsGoneIsReportedAndLeftOut)
{
    addSection("A", "aaa");
    addSection("B", "bbb");
    addSection("C", "ccc");
    showSection(3);
    // Deletes by row, so the sections behind it move up and the rows ticked in the dialog no
    // longer fit: C goes from section 3 to 2.
    const auto removeB = [this] {
        w->topicsList->setListIndex(1);
        w->delTopic();
    };

    // B and C chosen, B gone: C alone is copied, never section 1 instead.
    answerRange({1, 2}, removeB);
    ModalAnswers::pushAcknowledge();
    ModalAnswers::pushAcknowledge();
    ASSERT_TRUE(choose(EditCopySections()));
    EXPECT_EQ(Clipboard().Text(), QStringLiteral("ccc"));
    const QStringList shown = ModalAnswers::shownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral("\"B\""))) << shown.at(0).toStdString();
    EXPECT_EQ(shown.at(1), QStringLiteral("1 Sections placed on clipboard."));

    // Nothing left to copy: the clipboard keeps what it held.
    ModalAnswers::clear();
    answerRange({0}, [this] {
        w->topicsList->setListIndex(0);
        w->delTopic();
    });
    // A single reply, since with no section copied the count isn't announced.
    ModalAnswers::pushAcknowledge();
    ASSERT_TRUE(choose(EditCopySections()));
    EXPECT_EQ(Clipboard().Text(), QStringLiteral("ccc"));
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_TRUE(ModalAnswers::shownTexts().at(0).contains(QStringLiteral("\"A\"")));
    EXPECT_EQ(ModalAnswers::pending(), 0);
}

TEST_F(CopyCommandsTest, MarkAsHtmlPutsEachCodeOnALineOfItsOwnAndUndoes)
{
    struct Case
    {
        QString text;
        int start;
        int length;
        QString expected;
        int caret;
    };
    // In the first case the caret lands right behind the closing code: 4 + 3 + 1 + 3 + 1 + 4 = 16.
    // In the second the selection ends in its own return, so no second one goes in front of the
    // closing code, but one follows it and the caret goes past that, to 13.
    const Case cases[] = {
        {"one abc two", 4, 3, "one <h>" + kCR + "abc" + kCR + "</h> two", 16},
        {"abc" + kCR + "next", 0, 4, "<h>" + kCR + "abc" + kCR + "</h>" + kCR + "next", 13},
    };
    addSection("A");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        showSection(1);
        w->wpText->setText(c.text);
        w->wpText->setSelStart(c.start);
        w->wpText->setSelLength(0);
        EXPECT_FALSE(choose(UtilitiesMarkasHTML())) << "offered with nothing selected";

        w->wpText->setSelLength(c.length);
        ASSERT_TRUE(choose(UtilitiesMarkasHTML()));
        EXPECT_EQ(w->wpText->Text(), c.expected);
        EXPECT_EQ(w->wpText->SelStart(), c.caret);
        EXPECT_EQ(w->wpText->SelLength(), 0);

        ASSERT_TRUE(choose(EditUndo()));
        EXPECT_EQ(w->wpText->Text(), c.text);
    }
}

} // namespace
