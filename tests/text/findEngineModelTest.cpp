/*
 * Checks replacement in sections held in memory: through all sections of a model, in one section,
 * within bounds, and repeated from a caret. section() builds a plain or styled record, the engine
 * changes it in place, and described() writes it back as notation while checking that the record's
 * two copies of the text agree. Repeated replacement instead returns its result, which is compared
 * with a plain reference, literalReplaceAll. Letter case is chosen through the global
 * gCaseSensitive, which the tests set before calling the engine.
 */
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "core/TextClass.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "text/findEngine.h"
#include "text/FindReplaceModule.h"
#include "text/textLoop.h"

#include "literalReplaceAll.h"
#include "support/styledRuns.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTimer>

#include <climits>
#include <memory>

namespace {

// Runs written as styledRuns::describe writes them: "a |*cat*| dog".
StyledText styled(const QString &description)
{
    StyledText text;
    for (const QString &part : description.split(QLatin1Char('|'))) {
        // Both asterisks are needed, so a lone "*" is ordinary text while "**" is an empty bold
        // run.
        const bool bold =
            part.size() >= 2 && part.startsWith(QLatin1Char('*')) && part.endsWith(QLatin1Char('*'));
        text.AppendStyleRun(styledRuns::run(bold ? part.mid(1, part.size() - 2) : part, bold));
    }
    return text;
}

// A section described as above; a description without '|' or '*' is kept
// as plain text with no styled text, as an old document stores it.
std::shared_ptr<TextClass> section(const QString &description)
{
    auto record = std::make_shared<TextClass>();
    if (description.contains(QLatin1Char('|')) || description.startsWith(QLatin1Char('*'))) {
        record->sText = std::make_shared<StyledText>(styled(description));
        // A styled record holds its characters twice, and the two have to stay equal; described()
        // checks this after each replacement.
        record->text = record->sText->Text();
    } else {
        record->text = description;
    }
    return record;
}

DocumentModel model(const QStringList &descriptions)
{
    // A new model already has an entry at index 0, so the first section appended here is at 1.
    DocumentModel doc;
    for (const QString &description : descriptions)
        doc.theText.append(section(description));
    return doc;
}

QString described(const TextClass &record)
{
    EXPECT_EQ(record.text, record.sText ? record.sText->Text() : record.text);
    return record.sText ? styledRuns::describe(*record.sText) : record.text;
}

class FindEngineModelTest : public ::testing::Test
{
protected:
    // Reset before as well as after, so that a value left by tests outside this fixture does no
    // harm.
    void SetUp() override { gCaseSensitive = false; }
    void TearDown() override { gCaseSensitive = false; }
};

TEST_F(FindEngineModelTest, FastReplaceThroughTheSectionsOfAModel)
{
    struct Case
    {
        const char *name;
        QStringList sections;
        QString find, replacement;
        bool caseSensitive;
        QStringList expected;
        // count adds up the replacements, changed the sections that had at least one: "a cat"
        // gives one, "*cat*|s and cats" two and "no dog" none, which makes 3 and 2.
        int count, changed;
    };
    const Case cases[] = {
        {"every section, stored as plain text or styled",
         {"a cat", "*cat*|s and cats", "no dog"},
         "cat",
         "dog",
         false,
         {"a dog", "*dog*|s and dogs", "no dog"},
         3,
         2},
        {"letter case ignored", {"Cat CAT cat"}, "cat", "cow", false, {"cow cow cow"}, 3, 1},
        {"letter case kept when asked", {"Cat CAT cat"}, "cat", "cow", true, {"Cat CAT cow"}, 1, 1},
        {"a replacement holding the search text is not searched again",
         {"aa", "a"},
         "a",
         "aa",
         false,
         {"aaaa", "aa"},
         3,
         2},
        {"a character outside the BMP replaced whole",
         {"x\U0001F600y\U0001F600"},
         "\U0001F600",
         "\U0001F431",
         false,
         {"x\U0001F431y\U0001F431"},
         2,
         1},
        {"a styled stretch emptied keeps the style of its start", {"*cat*"}, "cat", "", false, {"**"}, 1, 1},
        {"nothing found changes nothing",
         {"one", "*two*|three"},
         "four",
         "five",
         false,
         {"one", "*two*|three"},
         0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gCaseSensitive = c.caseSensitive;
        DocumentModel doc = model(c.sections);
        TextLoop loop(nullptr);
        const FindEngine::Replaced done = FindEngine::fastReplaceInSections(doc, c.find, c.replacement, loop);
        EXPECT_FALSE(done.stopped);
        // These models are far too short for the progress window.
        EXPECT_FALSE(done.progress);
        EXPECT_EQ(done.count, c.count);
        EXPECT_EQ(done.sections, c.changed);
        QStringList got;
        for (int i = 1; i < doc.theText.size(); ++i)
            got << described(*doc.theText.at(i));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(FindEngineModelTest, FastReplaceThroughALongModelShowsProgressAndStopsWhereAsked)
{
    // Over 32,000 characters in all: the progress window shows, and its Stop,
    // pressed as soon as it shows, ends the work before the first section
    // changes.
    const QString chunk = QString(QStringLiteral("cat ")).repeated(5000);
    // Each section has 4 × 5,000 = 20,000 characters, below the limit alone; only their sum of
    // 40,000 passes it.
    DocumentModel doc = model({chunk, chunk});
    // Queued before the call, the timer fires at the first turn of events the engine gives, which
    // has to come before a section is written.
    QTimer::singleShot(0, [] {
        if (class progressWindow *progress = progressWindow::current())
            progress->PushButton1.Push();
    });
    TextLoop loop(nullptr);
    const FindEngine::Replaced done = FindEngine::fastReplaceInSections(doc, "cat", "dog", loop);
    EXPECT_TRUE(done.progress);
    EXPECT_TRUE(done.stopped);
    EXPECT_EQ(done.sections, 0);
    EXPECT_EQ(doc.theText.at(1)->text, chunk);
    EXPECT_EQ(doc.theText.at(2)->text, chunk);
    // A stopped run leaves its window open, and this fixture does not close it, so it is closed
    // here to keep it out of later tests.
    if (class progressWindow *progress = progressWindow::current())
        progress->stopProgress();
}

TEST_F(FindEngineModelTest, OnePassOverAStoredSection)
{
    struct Case
    {
        const char *name;
        QString section, find, replacement, expected;
        int count;
    };
    // The pass goes on behind each occurrence it takes: in "aaaaa" it takes "aa" at 0 and at 2,
    // and the single "a" left at 4 stays, giving "bba". In "c|*at*|s" the occurrence begins in the
    // plain "c", so "dogs" is plain throughout.
    const Case cases[] = {
        {"the replacement takes the style of the first character it replaces", "a |*cat*| dog", "cat", "cow",
         "a |*cow*| dog", 1},
        {"an occurrence across two styles takes the first", "c|*at*|s", "cats", "dogs", "dogs", 1},
        {"overlapping occurrences are replaced as the pass meets them", "aaaaa", "aa", "b", "bba", 2},
        {"what the replacement brings in is left alone", "abab", "ab", "abab", "abababab", 2},
        {"a plain section becomes styled", "one two one", "one", "1", "1 two 1", 2},
        {"emoji around the occurrence stay whole", "\U0001F600cat\U0001F600", "cat", "",
         "\U0001F600\U0001F600", 1},
        {"none found leaves the record alone", "*bold*|plain", "cat", "dog", "*bold*|plain", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<TextClass> record = section(c.section);
        // Noted before the call, since a replacement gives a plain record a styled text. A pass
        // that finds nothing must not do so.
        const bool wasStyled = bool(record->sText);
        TextLoop loop(nullptr);
        bool stopped = false;
        // A copy of its own, because the call rewrites record->text while this is the text it
        // searches.
        const QString text = record->text;
        EXPECT_EQ(FindEngine::replaceInSection(*record, text, c.find, c.replacement, loop, stopped), c.count);
        EXPECT_FALSE(stopped);
        EXPECT_EQ(described(*record), c.expected);
        if (c.count == 0) {
            EXPECT_EQ(bool(record->sText), wasStyled);
        }
    }
}

TEST_F(FindEngineModelTest, AnOccurrenceIsTakenOnlyInsideItsBounds)
{
    struct Case
    {
        const char *name;
        // from is the first position searched, startBefore a bound the start must stay below, and
        // endBy a bound the end may reach. The occurrence at 4 ends at 7, so an endBy of 7 takes
        // it and 6 does not. INT_MAX stands for no bound.
        int from, startBefore, endBy;
        QList<int> expected;
    };
    // "cat cat cat": occurrences at 0, 4 and 8.
    const Case cases[] = {
        {"all of them", 0, INT_MAX, INT_MAX, {0, 4, 8}},
        {"from inside the first", 1, INT_MAX, INT_MAX, {4, 8}},
        {"those that start before 5", 0, 5, INT_MAX, {0, 4}},
        {"those that end by 7", 0, INT_MAX, 7, {0, 4}},
        {"one that would end past the bound is left", 0, INT_MAX, 6, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextLoop loop(nullptr);
        bool stopped = false;
        EXPECT_EQ(
            FindEngine::passOccurrences("cat cat cat", "cat", c.from, c.startBefore, c.endBy, loop, stopped),
            c.expected);
        EXPECT_FALSE(stopped);
    }
}

// A replacement can join its surroundings into a new occurrence: "ab" to "b" turns "aaab" into
// "aab", which holds "ab" again. One pass over the original text would not see it, so these rows
// are compared with replaces done singly.
TEST_F(FindEngineModelTest, RepeatedReplaceMatchesSingleReplacesOneAfterAnother)
{
    struct Case
    {
        QString text, find, replacement;
        int caret;
        bool caseSensitive;
    };
    // Several carets sit in awkward places. In "aaab" 3 lies inside the occurrence at 2; in "one
    // two" 5 has one "o" behind it and one ahead; in the emoji row each emoji takes two units, so
    // 3 falls between the two letters.
    const Case cases[] = {
        {"aaab", "ab", "b", 0, false},
        {"aaab", "ab", "b", 3, false},
        {"xAbab", "ab", "b", 0, true},
        {"abcabc", "bc", "", 2, false},
        {"aaaa", "aa", "a", 1, false},
        {"one two", "o", "0", 5, false},
        {"\U0001F600aa\U0001F600", "a", "", 3, false},
        {"AaAa", "aA", "x", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.find.toStdString());
        gCaseSensitive = c.caseSensitive;
        const Repeated expected = literalReplaceAll(c.text, c.caret, c.find, c.replacement);
        // A negative count would mean there is no reference to compare with, so the test ends
        // there.
        ASSERT_GE(expected.count, 0);
        TextLoop loop(nullptr);
        StyledText source;
        source.setText(c.text);
        const FindEngine::RepeatedReplace done =
            FindEngine::repeatedReplace(source, c.caret, c.find, c.replacement, loop);
        // Only characters are compared, since the reference works on plain text and knows no
        // styles.
        EXPECT_EQ(done.styled.Text(), expected.text);
        EXPECT_EQ(done.count, expected.count);
        // The caret has to match too, because it decides where a following search would begin.
        EXPECT_EQ(done.caret, expected.caret);
    }
}

} // namespace
