// The chosen sections of a model joined into one styled text, with no
// window: the joining by kind, the divider's style, the insert codes of
// what an export starts from, and a stop that leaves nothing.
#include "sections/sectionCombiner.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "core/TextClass.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "support/progressStop.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

namespace {

const QString kCR(QChar(13));
const QString kMark(QChar(0));

QString divider(const QString &name)
{
    return kCR + kCR + "Section: " + name + kCR + kCR;
}

// Plain and styled text are set from the same string, since a record holds both and they must
// agree.
std::shared_ptr<TextClass> section(const QString &name, const QString &text)
{
    auto record = std::make_shared<TextClass>();
    record->name = name;
    record->text = text;
    record->sText = std::make_shared<StyledText>();
    record->sText->setText(text);
    return record;
}

class SectionCombinerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These become sections 1 to 4, as the model's entry 0 is no section. The codes in the
        // last one differ in case from the word and the names they refer to, on purpose.
        for (const auto &[name, text] : {std::pair<QString, QString>{"A", "a"},
                                         {"Empty", ""},
                                         {"C", "c\U0001F600"},
                                         {"Coded", "<insert A>-<INSERT c>"}})
            doc.theText.append(section(name, text));
        // The settings are global and outlive the test, so SetUp keeps the old values and TearDown
        // puts them back for the tests that follow.
        savedDividerStyle = gDefaultDividerStyle;
        savedNewPage = gNewPageForSection;
        savedDividerText = gSectionDividerText;
        // In this pattern "<r>" becomes a carriage return and "<name>" the section's name, which
        // gives exactly the string that divider builds.
        gSectionDividerText = QStringLiteral("<r><r>Section: <name><r><r>");
    }
    void TearDown() override
    {
        gDefaultDividerStyle = savedDividerStyle;
        gNewPageForSection = savedNewPage;
        gSectionDividerText = savedDividerText;
    }

    // Takes section numbers counted from 1 and returns the model's own records in the order asked
    // for, so {4, 1} puts the fourth section first.
    QList<std::shared_ptr<TextClass>> chosen(const QList<int> &numbers) const
    {
        QList<std::shared_ptr<TextClass>> sections;
        for (const int n : numbers)
            sections.append(doc.theText.at(n));
        return sections;
    }

    DocumentModel doc;
    QString savedDividerStyle;
    QString savedDividerText;
    bool savedNewPage = false;
};

TEST_F(SectionCombinerTest, SectionsJoinByKind)
{
    struct Case
    {
        const char *kind;
        QList<int> sections;
        bool newPage;
        QString expected;
    };
    // The emoji takes two UTF-16 units, so it shows that joining does not split or drop half a
    // character. An empty choice gives an empty text, which is still a result.
    const Case cases[] = {
        {"COMBINE", {1, 2, 3}, true, "a" + kCR + "c\U0001F600"},
        {"TEXT", {1, 2, 3}, true, divider("A") + "a" + divider("C") + "c\U0001F600"},
        {"RTF", {2, 3}, true, divider("Empty") + divider("C") + "c\U0001F600"},
        // In print every chosen section keeps its marker, an empty one too.
        {"PRINT", {1, 2, 3}, false, kMark + "a" + kCR + kMark + kCR + kMark + "c\U0001F600"},
        {"PRINT", {1, 3}, true, kMark + "a" + kCR + kMark + "<N>c\U0001F600"},
        {"PRINT", {3}, true, kMark + "c\U0001F600"},
        {"COMBINE", {}, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        gNewPageForSection = c.newPage;
        // Counts the calls that hold or release the timers.
        int held = 0;
        const std::optional<StyledText> combined = sectionCombiner::combine(
            doc, chosen(c.sections), c.kind, int(c.sections.size()), [&held](bool) { ++held; });
        ASSERT_TRUE(combined);
        EXPECT_EQ(combined->Text(), c.expected);
        // A few sections combine with no progress window, the timers running.
        EXPECT_EQ(held, 0);
    }
}

TEST_F(SectionCombinerTest, SeparatorsTakeTheDividerStyleOrAPlainRunInTheDefaultFont)
{
    auto heading = std::make_shared<styleClass>();
    heading->name = "Heading";
    heading->textFont = "Palatino";
    heading->textSize = 18;
    heading->bold = true;
    auto body = std::make_shared<styleClass>();
    body->name = "Body";
    body->textFont = "Times";
    body->textSize = 11;
    doc.theStylesheet = {nullptr, heading, body};
    struct Case
    {
        QString dividerStyle;
        QString defaultStyle;
        QString font;
        int size;
        bool bold;
    };
    // "heading" finds Heading whatever its case. A missing or empty divider style falls back to
    // the document's default style, here Times 11, and if that is missing too, to the global font
    // and size. "<None>" skips these fallbacks: the run has no font and size 0 although Body
    // exists.
    const Case cases[] = {
        {"heading", "Body", "Palatino", 18, true},
        {"Missing", "Body", "Times", 11, false},
        {"", "Body", "Times", 11, false},
        {"Missing", "Also missing", gDefaultFont, gDefaultSize, false},
        {"Missing", "", gDefaultFont, gDefaultSize, false},
        {"<None>", "Body", "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dividerStyle.toStdString());
        gDefaultDividerStyle = c.dividerStyle;
        doc.defaultStyle = c.defaultStyle;
        const StyleRun run = sectionCombiner::dividerStyleRun(doc, "sep");
        EXPECT_EQ(run.Text(), "sep");
        EXPECT_EQ(run.Font(), c.font);
        EXPECT_EQ(run.Size(), c.size);
        EXPECT_EQ(run.Bold(), c.bold);

        // The line end between merged sections carries it.
        const std::optional<StyledText> combined =
            sectionCombiner::combine(doc, chosen({1, 3}), "COMBINE", 2, {});
        ASSERT_TRUE(combined);
        // The text is "a", a carriage return and the third section, so position 1 is the
        // separator.
        EXPECT_EQ(combined->styleAt(1).Font(), c.font);
    }
}

TEST_F(SectionCombinerTest, WhatAnExportStartsFromHasItsInsertCodesExpanded)
{
    struct Case
    {
        QList<int> sections;
        QString expected;
        int expansions;
    };
    // Both codes in section 4 are replaced by the text of the section they name, so "<insert
    // A>-<INSERT c>" becomes "a-" and the text of C, with a count of 2. A single section gets no
    // divider in TEXT; with two, each has one.
    const Case cases[] = {
        {{4}, "a-c\U0001F600", 2},
        {{4, 1}, divider("Coded") + "a-c\U0001F600" + divider("A") + "a", 2},
        {{1}, "a", 0},
    };
    for (const Case &c : cases) {
        // No count of expansions can be -1, so this value shows whether chosenText set it.
        int count = -1;
        const std::optional<StyledText> text =
            sectionCombiner::chosenText(doc, chosen(c.sections), "TEXT", int(c.sections.size()), {}, count);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Text(), c.expected);
        EXPECT_EQ(count, c.expansions);
    }
    int count = -1;
    // An empty choice gives no text at all here, unlike combine, which returns an empty one, and
    // the count is left untouched.
    EXPECT_FALSE(sectionCombiner::chosenText(doc, {}, "TEXT", 0, {}, count));
    EXPECT_EQ(count, -1);
}

TEST_F(SectionCombinerTest, AStoppedCombiningGivesNothingAndLetsTheTimersRunAgain)
{
    // Enough sections for the progress window, whose Stop is clicked as
    // soon as it shows.
    QList<int> all;
    for (int i = 0; i < 30; ++i) {
        doc.theText.append(section(QStringLiteral("S%1").arg(i), QStringLiteral("s")));
        // Taking the index after appending gives the new section's number, so only the thirty
        // added here are combined.
        all << int(doc.theText.size()) - 1;
    }
    QList<bool> held;
    std::optional<StyledText> combined;
    ASSERT_TRUE(stopProgressDuring([&] {
        combined = sectionCombiner::combine(doc, chosen(all), "COMBINE", int(all.size()),
                                            [&held](bool hold) { held.append(hold); });
    }));
    EXPECT_FALSE(combined);
    // The timers are held once and then released, and the release must come on the stopped path as
    // well, or they would stay halted.
    EXPECT_EQ(held, QList<bool>({true, false}));
    EXPECT_EQ(progressWindow::current(), nullptr);
}

} // namespace
