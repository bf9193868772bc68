// Inline codes on their way out: insert expansion and the four strippers on
// a styled text and the sections of a document, against a literal
// select-and-replace reference and a table of the cases writers meet; and
// the document window's passes over its work field.
#include "../docwindow/docWindowFixture.h"
#include "inlineCodesReference.h"

#include "core/DocumentModel.h"
#include "platform/StyleRun.h"
#include "text/inlineCodes.h"

#include <random>

namespace {

const QString kCR(QChar(13));
const QString kTab(QChar(9));

using Pass = bool (*)(StyledText &);

struct NamedPass
{
    const char *name;
    Pass engine;
    void (*reference)(inlineCodesReference::Field &);
};

const NamedPass kStrippers[] = {
    {"removeCodes", inlineCodes::removeCodes, inlineCodesReference::removeCodes},
    {"removeBookmarkCodes", inlineCodes::removeBookmarkCodes, inlineCodesReference::removeBookmarkCodes},
    {"removeInsertCodes", inlineCodes::removeInsertCodes, inlineCodesReference::removeInsertCodes},
    {"removeHCodes", inlineCodes::removeHCodes, inlineCodesReference::removeHCodes},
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

StyledText plainText(const QString &chars)
{
    StyledText text;
    text.setText(chars);
    return text;
}

void addStyled(DocumentModel &doc, const QString &name, const StyledText &text)
{
    auto section = std::make_shared<TextClass>();
    section->name = name;
    section->sText = std::make_shared<StyledText>(text);
    section->text = text.Text();
    doc.theText.append(section);
}

void addSection(DocumentModel &doc, const QString &name, const QString &text)
{
    addStyled(doc, name, plainText(text));
}

QString expanded(const DocumentModel &doc, const QString &text, int &count)
{
    StyledText work = plainText(text);
    count = 0;
    inlineCodes::expandInserts(work, doc, count);
    return work.Text();
}

TEST(InlineCodesTest, StrippersRemoveEachKindInTurn)
{
    struct Case
    {
        Pass pass;
        QString in;
        QString out;
    };
    const QString zero(QChar(0));
    const Case cases[] = {
        {inlineCodes::removeCodes, "a<n>b<C>c<N", "abc<N"},
        // Text joined by a removal is no code of the same kind.
        {inlineCodes::removeCodes, "<<N>N>", "<N>"},
        {inlineCodes::removeCodes, zero + "a" + kCR + kTab + "<c>" + kCR, zero + "a" + kCR + kTab + kCR},
        {inlineCodes::removeBookmarkCodes, "<bookmark one><BOOKMARK two>x<bookmark>", "x"},
        {inlineCodes::removeBookmarkCodes, "a <bookmark  spaced name >b", "a b"},
        {inlineCodes::removeBookmarkCodes, "a<tab>b<TaB>", "a" + kTab + "b" + kTab},
        {inlineCodes::removeBookmarkCodes, "x<bookmark open <bookmark  also",
         "x<bookmark open <bookmark  also"},
        {inlineCodes::removeBookmarkCodes, "<bookmark <bookmark inner>>", ">"},
        {inlineCodes::removeBookmarkCodes, "<bookmark line" + kCR + "end>x", "x"},
        // Removing one kind forms a code of a later kind, which goes too...
        {inlineCodes::removeBookmarkCodes, "<ta<bookmark x>b>", kTab},
        // ... but not of an earlier one.
        {inlineCodes::removeBookmarkCodes, "<book<bookmark>mark x>", "<bookmark x>"},
        {inlineCodes::removeInsertCodes, "<link a b>x<INSERT  c >y<link >", "xy"},
        {inlineCodes::removeInsertCodes, "<insert a", "<insert a"},
        {inlineCodes::removeHCodes, "<h>" + kCR + "html" + kCR + "</h>" + kCR, kCR + "html" + kCR + kCR},
        {inlineCodes::removeHCodes, "</<h>h><H>", ""},
        {inlineCodes::removeHCodes, "plain text \U0001F600", "plain text \U0001F600"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        StyledText work = plainText(c.in);
        // Every code found changes the text; a pass that finds none says so.
        EXPECT_EQ(c.pass(work), c.in != c.out);
        EXPECT_EQ(work.Text(), c.out);
    }
}

TEST(InlineCodesTest, ExpansionFollowsTheSectionsNamed)
{
    DocumentModel doc;
    addSection(doc, "Alpha", "AAA");
    addSection(doc, "Nested", "n<insert inner>n");
    addSection(doc, "Inner", "i<insert Deepest>i");
    addSection(doc, "deepest", "d");
    addSection(doc, "Twice", "first");
    addSection(doc, "twice", "second");
    addSection(doc, "Self", "s<insert self>");
    addSection(doc, "Ping", "p<insert pong>");
    addSection(doc, "Pong", "q<insert ping>");
    addSection(doc, "Pair", "<insert deepest>-<insert deepest>");
    addSection(doc, "Tail", "ert alpha>");
    addSection(doc, "Opener", "<insert ");
    struct Case
    {
        QString in;
        QString out;
        int count;
    };
    const Case cases[] = {
        {"x<INSERT alpha>y", "xAAAy", 1},
        {"<insert nested>", "nidin", 3},
        {"<insert twice>", "first", 1},
        {"a<insert nothing>b", "ab", 0},
        {"<insert alpha", "<insert alpha", 0},
        {"<insert alpha> <insert nested", "AAA <insert nested", 1},
        // An open name runs to the first ">", inner keyword and all.
        {"<insert x <insert alpha>", "", 0},
        // A section that leads back to itself is inserted once on its chain.
        {"<insert self>", "s", 1},
        {"<insert ping>", "pq", 2},
        {"<insert pair>", "d-d", 3},
        // Codes that an expansion or a removal completes are codes.
        {"<ins<insert tail>", "AAA", 2},
        {"<ins<insert nothing>ert alpha>", "AAA", 1},
        {"<insert opener>alpha>", "AAA", 2},
        {"no codes \U0001F600", "no codes \U0001F600", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        int count = -1;
        EXPECT_EQ(expanded(doc, c.in, count), c.out);
        EXPECT_EQ(count, c.count);
    }
}

TEST(InlineCodesTest, ExpansionStopsAtItsLimit)
{
    // A hundred Bs, each a hundred Cs, each a hundred Ds: over a million
    // expansions. One run makes 100,000 and removes the codes after them.
    const QString many = QStringLiteral("<insert %1>");
    DocumentModel doc;
    addSection(doc, "A", many.arg("B").repeated(100));
    addSection(doc, "B", many.arg("C").repeated(100));
    addSection(doc, "C", many.arg("D").repeated(100));
    addSection(doc, "D", "x");
    int count = 0;
    const QString out = expanded(doc, "<insert A>", count);
    EXPECT_EQ(count, 100000);
    EXPECT_FALSE(out.contains('<'));
    // Depth first: A costs one, each B 10,101 and each C 101, so the limit
    // comes with nine Bs, 89 Cs and 99 Ds of the next done.
    EXPECT_EQ(out.size(), 9 * 10000 + 89 * 100 + 99);
}

// Texts made of code fragments, in three styles, run through the engine and
// the reference: the same characters, each in the same style, after every
// step of an export.
TEST(InlineCodesTest, MatchesTheLiteralAlgorithmOnGeneratedTexts)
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
        DocumentModel doc;
        const int sections = 1 + pick(5);
        for (int s = 0; s < sections; ++s) {
            auto section = std::make_shared<TextClass>();
            section->name = names.at(pick(int(names.size())));
            section->sText = std::make_shared<StyledText>(text(pick(12)));
            section->text = section->sText->Text();
            doc.theText.append(section);
        }
        const StyledText input = text(pick(30));

        StyledText mine = input;
        int count = 0;
        inlineCodes::expandInserts(mine, doc, count);
        inlineCodesReference::Field reference;
        reference.set(input);
        int referenceCount = 0;
        inlineCodesReference::HTMLHandleInsert(reference, doc.theText, referenceCount);

        auto same = [&](const char *step) {
            SCOPED_TRACE(step);
            const StyledText theirs = reference.edit.StyledText();
            ASSERT_EQ(mine.Text(), theirs.Text()) << input.Text().toStdString();
            ASSERT_EQ(inlineCodesReference::styleOfEachCharacter(mine),
                      inlineCodesReference::styleOfEachCharacter(theirs));
        };
        same("HTMLHandleInsert");
        ASSERT_EQ(count, referenceCount);
        for (const NamedPass &pass : kStrippers) {
            pass.engine(mine);
            pass.reference(reference);
            same(pass.name);
        }
    }
}

// The window's passes work on its work field, with the sections of its
// document, and count the expansions in nestedCount.
class InlineCodesWindowTest : public DocWindowTest
{
};

TEST_F(InlineCodesWindowTest, PassesWorkOnTheWorkField)
{
    const int n = addSection("Inserted");
    w->theText.at(n)->sText = std::make_shared<StyledText>(styled({{"in", italic()}, {"<tab>", plain()}}));
    w->theText.at(n)->text = w->theText.at(n)->sText->Text();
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

    struct Case
    {
        void (docWindow::*pass)();
        QString in;
        QString out;
    };
    const Case cases[] = {
        {&docWindow::removeCodes, "a<N>b<c>", "ab"},
        {&docWindow::removeInsertCodes, "<link x>a<insert y>", "a"},
        {&docWindow::removeHCodes, "<h>\U0001F600</h>", "\U0001F600"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        w->hiddenEdit4->setText(c.in);
        (w.data()->*c.pass)();
        EXPECT_EQ(w->hiddenEdit4->Text(), c.out);
    }
}

} // namespace
