/*
 * Checks when the counts kept beside a section are reused and when they are made again. Each test
 * appends sections to a bare model, changes a text or plants a record made by storedCounts, then
 * calls loadInfo and reads the record back. Planted word counts differ from the true ones on
 * purpose, so the number found afterwards tells a kept record from a recount.
 */
#include "core/DocumentModel.h"
#include "core/infoClass.h"
#include "stats/documentStatistics.h"

#include <gtest/gtest.h>

namespace {

// The counts a document keeps beside each section, on a model with no
// window round it.
class StatsCacheModelTest : public ::testing::Test
{
protected:
    // A section named name holding text, appended to the document.
    int addSection(const QString &name, const QString &text = {})
    {
        auto section = std::make_shared<TextClass>();
        section->name = name;
        section->text = text;
        document.theText.append(section);
        // The new section's number, which loadInfo takes. The first one added gets 1, as index 0
        // is already in use.
        return int(document.theText.size()) - 1;
    }
    // With a number only that section is brought up to date; without one, the whole document is.
    void loadInfo(int i) { documentStatistics::loadInfo(document, i, kWordsPerPage); }
    void loadInfo() { documentStatistics::loadInfo(document, kWordsPerPage); }

    static constexpr int kWordsPerPage = 250;
    DocumentModel document;
};

// Counts as a document file brings them: no fingerprint of the text.
std::shared_ptr<infoClass> storedCounts(int characters, int words, int pages = 1)
{
    // Only the lengths and words matter to the tests. The other counts are set to 1 so that they
    // look like those of a short text.
    auto info = std::make_shared<infoClass>();
    info->characterQuantity = characters;
    info->wordQuantity = words;
    info->paragraphQuantity = 1;
    info->sentenceQuantity = 1;
    info->pageQuantity = pages;
    return info;
}

} // namespace

TEST_F(StatsCacheModelTest, ASectionIsCountedAgainWheneverItsTextChanged)
{
    addSection(QStringLiteral("S"), QStringLiteral("one two"));
    loadInfo(1);
    // A reference to the section's own pointer, not a copy of it, so it still shows the current
    // record if loadInfo puts a new one in place.
    const auto &info = document.theText[1]->info;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->wordQuantity, 2);
    struct Step
    {
        QString text;
        int words;
    };
    // The second step is the hard one: both texts have 13 characters, so only a check of the
    // content can notice that 3 words became 2.
    const Step steps[] = {
        {QStringLiteral("one two three"), 3}, // longer
        {QStringLiteral("one-two three"), 2}, // as long, one word fewer
        {QStringLiteral("one"), 1},
    };
    for (const Step &step : steps) {
        document.theText[1]->text = step.text;
        loadInfo(1);
        EXPECT_EQ(info->wordQuantity, step.words) << step.text.toStdString();
        EXPECT_EQ(info->characterQuantity, step.text.size());
    }
}

TEST_F(StatsCacheModelTest, StoredCountsStandWhileTheirLengthFitsAndAbsurdOnesAreRecounted)
{
    const QString text = QStringLiteral("three little words");
    const int length = int(text.size());
    struct Case
    {
        const char *name;
        int characters;
        int words;
        int kept;
    };
    // The text has 18 characters and 3 words. A stored 12 could be true of such a length and
    // stays; 19 characters do not match, and -7 or 19 words cannot be right, so these give way to
    // 3.
    const Case cases[] = {
        {"Kept", length, 12, 12},
        {"Other length", length + 1, 12, 3},
        {"Negative", length, -7, 3},
        {"More words than characters", length, length + 1, 3},
    };
    for (const Case &c : cases) {
        const int n = addSection(QString::fromLatin1(c.name), text);
        document.theText[n]->info = storedCounts(c.characters, c.words);
    }
    loadInfo();
    for (int i = 1; i < document.theText.size(); ++i) {
        // Sections start at 1 and cases at 0, hence the shift by one.
        const Case &c = cases[i - 1];
        EXPECT_EQ(document.theText[i]->info->wordQuantity, c.kept) << c.name;
        EXPECT_EQ(document.theText[i]->info->pageQuantity, 1) << c.name;
    }
}

TEST_F(StatsCacheModelTest, AWordsPerPageChangeMovesThePagesWithoutCountingAgain)
{
    // Four words, long enough to have had 250.
    const QString text = QString(300, u'x') + QStringLiteral(" and three more");
    // 300 letters and 15 more characters make 315, so 250 words pass as possible for this length
    // and the planted record is not thrown out.
    addSection(QStringLiteral("S"), text);
    // 250 words kept for the text: a recount would find 4.
    document.theText[1]->info = storedCounts(int(text.size()), 250);
    documentStatistics::loadInfo(document, 250);
    EXPECT_EQ(document.theText[1]->info->pageQuantity, 1);
    documentStatistics::loadInfo(document, 100);
    EXPECT_EQ(document.theText[1]->info->wordQuantity, 250);
    // 250 words at 100 a page are 2.5 pages, rounded up to 3.
    EXPECT_EQ(document.theText[1]->info->pageQuantity, 3);
    // A setting of zero or less cannot be divided by in any useful way; the text then counts as
    // one page.
    for (int setting : {0, -5}) {
        documentStatistics::loadInfo(document, setting);
        EXPECT_EQ(document.theText[1]->info->pageQuantity, 1) << setting;
    }
}

TEST_F(StatsCacheModelTest, ANewEmptySectionGetsARecordOfZeros)
{
    addSection(QStringLiteral("Empty"));
    // Makes sure that loadInfo has to create the record and cannot just refresh one.
    document.theText[1]->info.reset();
    loadInfo(1);
    ASSERT_TRUE(document.theText[1]->info);
    const infoClass &info = *document.theText[1]->info;
    // The page count is part of the sum, so an empty section has 0 pages, not a minimum of 1.
    EXPECT_EQ(info.characterQuantity + info.wordQuantity + info.paragraphQuantity + info.sentenceQuantity +
                  info.pageQuantity,
              0);
}
