/*
 * Checks through a document window when section counts are reused, recounted or given new page
 * numbers. Tests change the text in theText or plant a record from storedCounts, call the window's
 * loadInfo and read the record back. Unlike a call on a bare model, loadInfo here is given no
 * words per page, and the last test never calls it, since moving to another section must do the
 * counting. The fixture is the plain window fixture under a second name, which gives these tests a
 * suite of their own.
 */
#include "core/infoClass.h"
#include "docwindow/docWindowFixture.h"

namespace {

using StatsCacheTest = DocWindowTest;

// Counts as a document file brings them: no fingerprint of the text.
std::shared_ptr<infoClass> storedCounts(int characters, int words, int pages = 1)
{
    // No text is passed in, so the record can only be judged by its numbers.
    auto info = std::make_shared<infoClass>();
    info->characterQuantity = characters;
    info->wordQuantity = words;
    info->paragraphQuantity = 1;
    info->sentenceQuantity = 1;
    info->pageQuantity = pages;
    return info;
}

} // namespace

TEST_F(StatsCacheTest, ASectionIsCountedAgainWheneverItsTextChanged)
{
    addSection(QStringLiteral("S"), QStringLiteral("one two"));
    w->loadInfo(1);
    // Bound to the pointer inside the section, so the checks in the loop see the present record
    // even after a replacement.
    const auto &info = w->theText[1]->info;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->wordQuantity, 2);
    struct Step
    {
        QString text;
        int words;
    };
    const Step steps[] = {
        {QStringLiteral("one two three"), 3}, // longer
        {QStringLiteral("one-two three"), 2}, // as long, one word fewer
        {QStringLiteral("one"), 1},
    };
    for (const Step &step : steps) {
        // Writes past the editor straight into the section, so nothing has told the window of a
        // change; loadInfo must find it by itself.
        w->theText[1]->text = step.text;
        w->loadInfo(1);
        EXPECT_EQ(info->wordQuantity, step.words) << step.text.toStdString();
        EXPECT_EQ(info->characterQuantity, step.text.size());
    }
}

TEST_F(StatsCacheTest, StoredCountsStandWhileTheirLengthFitsAndNegativeOnesAreRecounted)
{
    const QString text = QStringLiteral("three little words");
    addSection(QStringLiteral("Kept"), text);
    addSection(QStringLiteral("Other length"), text);
    addSection(QStringLiteral("Damaged"), text);
    w->theText[1]->info = storedCounts(int(text.size()), 40);
    // One character more than the text has is enough to give the record up, and the recount finds
    // 3 words.
    w->theText[2]->info = storedCounts(int(text.size()) + 1, 40);
    // The length fits here, so the negative word count alone must cause the recount.
    w->theText[3]->info = storedCounts(int(text.size()), -7);
    w->loadInfo();
    EXPECT_EQ(w->theText[1]->info->wordQuantity, 40);
    EXPECT_EQ(w->theText[2]->info->wordQuantity, 3);
    EXPECT_EQ(w->theText[3]->info->wordQuantity, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(w->theText[i]->info->pageQuantity, 1) << i;
}

TEST_F(StatsCacheTest, AWordsPerPageChangeMovesThePagesWithoutCountingAgain)
{
    const QString text = QStringLiteral("only four words here");
    addSection(QStringLiteral("S"), text);
    // 250 words cached for the text: a recount would find 4.
    w->theText[1]->info = storedCounts(int(text.size()), 250);
    // The setting reaches loadInfo through this global, so it has to be assigned before each call.
    gWordsPerPage = 250;
    w->loadInfo();
    EXPECT_EQ(w->theText[1]->info->pageQuantity, 1);
    gWordsPerPage = 100;
    w->loadInfo();
    EXPECT_EQ(w->theText[1]->info->wordQuantity, 250);
    EXPECT_EQ(w->theText[1]->info->pageQuantity, 3);
    // Neither value can serve as a page size, and one page is expected for both.
    for (int setting : {0, -5}) {
        gWordsPerPage = setting;
        w->loadInfo();
        EXPECT_EQ(w->theText[1]->info->pageQuantity, 1) << setting;
    }
}

TEST_F(StatsCacheTest, ANewEmptySectionGetsARecordOfZeros)
{
    addSection(QStringLiteral("Empty"));
    // Drops any record there may be, so that loadInfo has to make one even though there is no text
    // to count.
    w->theText[1]->info.reset();
    w->loadInfo(1);
    ASSERT_TRUE(w->theText[1]->info);
    const infoClass &info = *w->theText[1]->info;
    // One sum covers all five counts, pages included, so no field may start at 1.
    EXPECT_EQ(info.characterQuantity + info.wordQuantity + info.paragraphQuantity + info.sentenceQuantity +
                  info.pageQuantity,
              0);
}

TEST_F(StatsCacheTest, LeavingASectionCountsWhatWasTyped)
{
    addSection(QStringLiteral("First"), QStringLiteral("a b"));
    addSection(QStringLiteral("Second"), QStringLiteral("c"));
    showSection(1);
    // Puts the insertion point behind "a b", so the typed text follows it and makes "a b c d".
    w->wpText->setSelStart(w->wpText->TextLength());
    w->wpText->setSelText(QStringLiteral(" c d"));
    // Leaving section 1 has to store the edited text and count it: 4 words, where the text it was
    // opened with had 2.
    showSection(2);
    ASSERT_TRUE(w->theText[1]->info);
    EXPECT_EQ(w->theText[1]->info->wordQuantity, 4);
}
