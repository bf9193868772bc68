// Inline codes on their way out: insert expansion and the four strippers on
// the document window's work field, against a literal select-and-replace
// reference and a table of the cases writers meet.
#include "../docwindow/docWindowFixture.h"
#include "inlineCodesReference.h"

#include "platform/StyleRun.h"

#include <functional>
#include <random>

namespace {

const QString kCR(QChar(13));
const QString kTab(QChar(9));

using Operation = void (docWindow::*)();

struct NamedOperation
{
    const char *name;
    Operation engine;
    void (*reference)(inlineCodesReference::Field &);
};

const NamedOperation kStrippers[] = {
    {"removeCodes", &docWindow::removeCodes, inlineCodesReference::removeCodes},
    {"removeBookmarkCodes", &docWindow::removeBookmarkCodes, inlineCodesReference::removeBookmarkCodes},
    {"removeInsertCodes", &docWindow::removeInsertCodes, inlineCodesReference::removeInsertCodes},
    {"removeHCodes", &docWindow::removeHCodes, inlineCodesReference::removeHCodes},
};

StyleRun plain()
{
    return StyleRun();
}

StyleRun bold()
{
    StyleRun run;
    run.setBold(true);
    return run;
}

StyleRun italic()
{
    StyleRun run;
    run.setItalic(true);
    run.setFont(QStringLiteral("Monaco"));
    return run;
}

StyledText styled(const QList<std::pair<QString, StyleRun>> &runs)
{
    StyledText text;
    for (const auto &[chars, style] : runs)
        text.AppendStyleRun(style.withText(chars));
    return text;
}

class InlineCodesTest : public DocWindowTest
{
protected:
    int addStyled(const QString &name, const StyledText &text)
    {
        const int n = addSection(name, text.Text());
        w->theText.at(n)->sText = std::make_shared<StyledText>(text);
        return n;
    }

    QString runOn(const QString &text, Operation op)
    {
        w->hiddenEdit4->setText(text);
        w->nestedCount = 0;
        (w.data()->*op)();
        return w->hiddenEdit4->Text();
    }
};

TEST_F(InlineCodesTest, StrippersRemoveEachKindInTurn)
{
    struct Case
    {
        Operation op;
        QString in;
        QString out;
    };
    const QString zero(QChar(0));
    const Case cases[] = {
        {&docWindow::removeCodes, "a<n>b<C>c<N", "abc<N"},
        // Text joined by a removal is no code of the same kind.
        {&docWindow::removeCodes, "<<N>N>", "<N>"},
        {&docWindow::removeCodes, zero + "a" + kCR + kTab + "<c>" + kCR, zero + "a" + kCR + kTab + kCR},
        {&docWindow::removeBookmarkCodes, "<bookmark one><BOOKMARK two>x<bookmark>", "x"},
        {&docWindow::removeBookmarkCodes, "a <bookmark  spaced name >b", "a b"},
        {&docWindow::removeBookmarkCodes, "a<tab>b<TaB>", "a" + kTab + "b" + kTab},
        {&docWindow::removeBookmarkCodes, "x<bookmark open <bookmark  also",
         "x<bookmark open <bookmark  also"},
        {&docWindow::removeBookmarkCodes, "<bookmark <bookmark inner>>", ">"},
        {&docWindow::removeBookmarkCodes, "<bookmark line" + kCR + "end>x", "x"},
        // Removing one kind forms a code of a later kind, which goes too...
        {&docWindow::removeBookmarkCodes, "<ta<bookmark x>b>", kTab},
        // ... but not of an earlier one.
        {&docWindow::removeBookmarkCodes, "<book<bookmark>mark x>", "<bookmark x>"},
        {&docWindow::removeInsertCodes, "<link a b>x<INSERT  c >y<link >", "xy"},
        {&docWindow::removeInsertCodes, "<insert a", "<insert a"},
        {&docWindow::removeHCodes, "<h>" + kCR + "html" + kCR + "</h>" + kCR, kCR + "html" + kCR + kCR},
        {&docWindow::removeHCodes, "</<h>h><H>", ""},
        {&docWindow::removeHCodes, "plain text", "plain text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(runOn(c.in, c.op), c.out);
    }
}

TEST_F(InlineCodesTest, ExpansionFollowsTheSectionsNamed)
{
    addSection("Alpha", "AAA");
    addSection("Nested", "n<insert inner>n");
    addSection("Inner", "i<insert Deepest>i");
    addSection("deepest", "d");
    addSection("Twice", "first");
    addSection("twice", "second");
    addSection("Self", "s<insert self>");
    addSection("Ping", "p<insert pong>");
    addSection("Pong", "q<insert ping>");
    addSection("Pair", "<insert deepest>-<insert deepest>");
    addSection("Tail", "ert alpha>");
    addSection("Opener", "<insert ");
    struct Case
    {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"x<INSERT alpha>y", "xAAAy"},
        {"<insert nested>", "nidin"},
        {"<insert twice>", "first"},
        {"a<insert nothing>b", "ab"},
        {"<insert alpha", "<insert alpha"},
        {"<insert alpha> <insert nested", "AAA <insert nested"},
        // An open name runs to the first ">", inner keyword and all.
        {"<insert x <insert alpha>", ""},
        // A section that leads back to itself is inserted once on its chain.
        {"<insert self>", "s"},
        {"<insert ping>", "pq"},
        {"<insert pair>", "d-d"},
        // Codes that an expansion or a removal completes are codes.
        {"<ins<insert tail>", "AAA"},
        {"<ins<insert nothing>ert alpha>", "AAA"},
        {"<insert opener>alpha>", "AAA"},
        {"no codes", "no codes"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(runOn(c.in, &docWindow::HTMLHandleInsert), c.out);
    }
}

TEST_F(InlineCodesTest, CodesGoAndTheRestKeepsItsStyles)
{
    addStyled("Inserted", styled({{"in", italic()}, {"<tab>", plain()}}));
    w->hiddenEdit4->setStyledText(styled(
        {{"before ", plain()}, {"<insert inserted>", bold()}, {" <t", plain()}, {"ab> after", bold()}}));
    w->nestedCount = 0;
    w->HTMLHandleInsert();
    w->removeBookmarkCodes();

    const StyledText result = w->hiddenEdit4->StyledText();
    ASSERT_EQ(result.Text(), "before in" + kTab + " " + kTab + " after");
    const StyledText expected =
        styled({{"before ", plain()}, {"in", italic()}, {kTab + " " + kTab, plain()}, {" after", bold()}});
    EXPECT_EQ(inlineCodesReference::styleOfEachCharacter(result),
              inlineCodesReference::styleOfEachCharacter(expected));
    EXPECT_EQ(w->nestedCount, 1);
}

TEST_F(InlineCodesTest, ExpansionStopsAtItsLimit)
{
    // A hundred Bs, each a hundred Cs, each a hundred Ds: over a million
    // expansions. One run makes 100,000 and removes the codes after them.
    const QString many = QStringLiteral("<insert %1>");
    addSection("A", many.arg("B").repeated(100));
    addSection("B", many.arg("C").repeated(100));
    addSection("C", many.arg("D").repeated(100));
    addSection("D", "x");
    const QString out = runOn("<insert A>", &docWindow::HTMLHandleInsert);
    EXPECT_EQ(w->nestedCount, 100000);
    EXPECT_FALSE(out.contains('<'));
    // Depth first: A costs one, each B 10,101 and each C 101, so the limit
    // comes with nine Bs, 89 Cs and 99 Ds of the next done.
    EXPECT_EQ(out.size(), 9 * 10000 + 89 * 100 + 99);
}

// Texts made of code fragments, in three styles, run through the engine and
// the reference: the same characters, each in the same style, after every
// step of an export.
TEST_F(InlineCodesTest, MatchesTheLiteralAlgorithmOnGeneratedTexts)
{
    const QStringList fragments{"<insert ",
                                "<INSERT ",
                                "<inSERT ",
                                "<bookmark ",
                                "<BookMark>",
                                "<link ",
                                ">",
                                ">",
                                "<tab>",
                                "<TAB>",
                                "<n>",
                                "<C>",
                                "<h>",
                                "</H>",
                                "<",
                                "ins",
                                "ert ",
                                "a",
                                "B",
                                " ",
                                kCR,
                                kTab,
                                QString(QChar(0)),
                                "\u212A",
                                "ss",
                                "\u00DF",
                                "<ta",
                                "b>",
                                "</",
                                "h>",
                                "book",
                                "mark ",
                                "<insert a>",
                                "<insert b>",
                                "<Insert A",
                                "ert a>",
                                "<ins",
                                "sert b>",
                                "<insert \u00DF>",
                                "<insert ss>",
                                "<insert a >"};
    const QStringList names{"a", "A", "b", "\u00DF", "", "ss", "a "};
    const StyleRun styles[] = {plain(), bold(), italic()};
    std::mt19937 random(17);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto text = [&](int pieces) {
        StyledText t;
        for (int i = 0; i < pieces; ++i)
            t.AppendStyleRun(styles[pick(3)].withText(fragments.at(pick(int(fragments.size())))));
        return t;
    };

    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        // Only the work field and the section records take part.
        w->theText.resize(1);
        const int sections = 1 + pick(5);
        for (int s = 0; s < sections; ++s) {
            auto section = std::make_shared<TextClass>();
            section->name = names.at(pick(int(names.size())));
            section->sText = std::make_shared<StyledText>(text(pick(12)));
            section->text = section->sText->Text();
            w->theText.append(section);
        }
        const StyledText input = text(pick(30));

        w->hiddenEdit4->setStyledText(input);
        w->nestedCount = 0;
        w->HTMLHandleInsert();
        inlineCodesReference::Field reference;
        reference.set(input);
        int referenceCount = 0;
        inlineCodesReference::HTMLHandleInsert(reference, w->theText, referenceCount);

        auto same = [&](const char *step) {
            SCOPED_TRACE(step);
            const StyledText mine = w->hiddenEdit4->StyledText();
            const StyledText theirs = reference.edit.StyledText();
            ASSERT_EQ(mine.Text(), theirs.Text()) << input.Text().toStdString();
            ASSERT_EQ(inlineCodesReference::styleOfEachCharacter(mine),
                      inlineCodesReference::styleOfEachCharacter(theirs));
        };
        same("HTMLHandleInsert");
        ASSERT_EQ(w->nestedCount, referenceCount);
        for (const NamedOperation &op : kStrippers) {
            (w.data()->*op.engine)();
            op.reference(reference);
            same(op.name);
        }
    }
}

} // namespace
