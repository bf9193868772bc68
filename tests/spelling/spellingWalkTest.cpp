/*
 * Checks the search for the next rejected word on plain strings, without an editing field or a
 * palette. A caret position goes through startAfter to give a start, and findNext walks from there
 * and reports how it ended, with the position and length of the word. Expected results come from a
 * table of cases or from referenceWalk, a slow version that first lists the words and then tests
 * them. The last test covers the callback through which a caller can stop a walk under way.
 */
#include "spelling/spellingWalk.h"
#include "core/DocumentModel.h"
#include "spelling/spellingModule.h"
#include "support/spellingLists.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QRandomGenerator>

namespace {

using spellingWalk::Result;

// Knows five words and no others, so made-up words such as "bda" are rejected. The lists lie in a
// home of the test's own.
class SpellingWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startSpelling(home.path() + "/lists", {"good", "words", "here", "the", "quick"});
    }
    // The word lists belong to the module and not to the fixture, so without the reset they would
    // still be loaded in the next test.
    void TearDown() override { spellingModule::resetSpelling(); }

    // As a member it is built before SetUp and destroyed after TearDown, so the list files exist
    // as long as the module may need them.
    TempHome home;
};

// The walk as its rule reads: the words are what lies between stop
// characters, without outer quotes; the first one rejected at or after the
// start is found, else the first one rejected from the top.
Result referenceWalk(const QString &text, int start)
{
    struct Word
    {
        int start;
        int length;
    };
    QList<Word> words;
    int from = 0;
    // Runs one step past the last character, so that the end of the text closes a word as a stop
    // character does. In "good bda" the second word is closed at i = 8; the size test comes first,
    // so at(8) is not read.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !spellingModule::isStopCharacter(text.at(i)))
            continue;
        int wordStart = from;
        int length = i - from;
        // Moves the start and shortens the length in place: 'bde' in quotes goes from length 5 to
        // 3, its start one further on. A piece made of quotes alone ends with length 0 and is
        // dropped.
        spellingModule::trimQuotes(text, wordStart, length);
        if (length > 0)
            words.append({wordStart, length});
        from = i + 1;
    }
    // Both flags are false, as in the findNext call that is compared with this function, so
    // capitals excuse no word on either side.
    auto rejected = [&](const Word &word) {
        return !spellingModule::checkWord(text.mid(word.start, word.length), false, false);
    };
    for (const Word &word : words) {
        if (word.start >= start && rejected(word))
            return {Result::Found, word.start, word.length};
    }
    // Words from the start onwards have passed the loop above, so what is found here begins before
    // the start. That includes a word which the start falls into.
    for (const Word &word : words) {
        if (rejected(word))
            return {Result::Found, word.start, word.length};
    }
    return {Result::NoErrors, 0, 0};
}

// A document read into a model alone: each section is walked from where its
// caret was stored, and no window is made for it.
TEST_F(SpellingWalkTest, EachSectionOfAModelIsWalkedWithoutAWindow)
{
    struct Case
    {
        const char *name;
        QString text;
        int caret;
        QString found; // empty: nothing rejected
    };
    // In "good bda words bdb" the caret at 6 lies inside "bda", which covers 5 to 7, so the walk
    // starts behind it and finds "bdb" at 15. An emoji is no stop character: it stays part of the
    // word it touches.
    const Case cases[] = {
        {"from the top", "bda good words", 0, "bda"},
        {"the caret's word is skipped", "good bda words bdb", 6, "bdb"},
        {"after the wrap", "bda good words", 6, "bda"},
        {"a paragraph later", "good\rhere bdc", 2, "bdc"},
        {"emoji around a word", QString::fromUtf8("good \xF0\x9F\x98\x80 bdd\xF0\x9F\x98\x80 here"), 0,
         QString::fromUtf8("bdd\xF0\x9F\x98\x80")},
        {"quotes are no part of it", QString::fromUtf8("\xE2\x80\x98good\xE2\x80\x99 'bde' here"), 0, "bde"},
        {"all known", "the quick good words", 3, ""},
        {"empty", "", 0, ""},
    };
    DocumentModel model;
    for (const Case &c : cases) {
        auto section = std::make_shared<TextClass>();
        section->name = c.name;
        section->text = c.text;
        section->selStart = c.caret;
        model.theText.append(section);
    }
    // A new model already holds one section, so the cases sit at indices 1 and up, and section i
    // belongs to cases[i - 1].
    ASSERT_EQ(model.theText.size(), qsizetype(std::size(cases)) + 1);
    for (qsizetype i = 1; i < model.theText.size(); ++i) {
        const TextClass &section = *model.theText.at(i);
        const Case &c = cases[i - 1];
        SCOPED_TRACE(c.name);
        const Result r = spellingWalk::findNext(
            section.text, spellingWalk::startAfter(section.text, section.selStart), true, true);
        if (c.found.isEmpty()) {
            EXPECT_EQ(r.end, Result::NoErrors);
        } else {
            ASSERT_EQ(r.end, Result::Found);
            EXPECT_EQ(section.text.mid(r.start, r.length), c.found);
        }
    }
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Texts made of known and unknown words, stop characters, quotes and emoji,
// walked from carets anywhere, agree with the rule read literally.
TEST_F(SpellingWalkTest, TheWalkAgreesWithItsRuleOnGeneratedTexts)
{
    const QStringList pieces = {"good",
                                "words",
                                "bda",
                                "bdb",
                                " ",
                                " ",
                                "\r",
                                "\r\n",
                                "\t",
                                "-",
                                ".",
                                "'",
                                QString::fromUtf8("\xE2\x80\x99"),
                                QString::fromUtf8("\xF0\x9F\x98\x80"),
                                "here",
                                "the"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(40);
    for (int round = 0; round < 400; ++round) {
        QString text;
        const int count = random.bounded(12);
        for (int i = 0; i < count; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        // The bound is exclusive; adding one allows a caret at the very end and keeps the bound
        // above zero for an empty text.
        const int caret = random.bounded(int(text.size()) + 1);
        const int start = spellingWalk::startAfter(text, caret);
        SCOPED_TRACE(QString("caret %1 in \"%2\"").arg(caret).arg(text).toStdString());
        const Result expected = referenceWalk(text, start);
        // The last argument sets how often the walk looks in. It is small here and no callback is
        // given, so it must leave the result unchanged.
        const Result r = spellingWalk::findNext(text, start, false, false, 3);
        EXPECT_EQ(r.end, expected.end);
        EXPECT_EQ(r.start, expected.start);
        EXPECT_EQ(r.length, expected.length);
    }
}

// The text has 50 * 11 + 3 = 553 characters. The third look comes after at most 21 of them, and
// the word starts up to there are 0, 5, 11 and 16; a stopped walk reports such a start, with
// length 0, so that it can be resumed.
TEST_F(SpellingWalkTest, TheOneLookingInStopsTheWalkAtAWordsStart)
{
    const QString text = QString("good words ").repeated(50) + "bda";
    int looks = 0;
    const Result r = spellingWalk::findNext(text, 0, false, false, 7, [&looks](int) { return ++looks == 3; });
    EXPECT_EQ(looks, 3) << "once every 7 characters examined";
    ASSERT_EQ(r.end, Result::Stopped);
    EXPECT_EQ(r.length, 0);
    EXPECT_GT(r.start, 0);
    EXPECT_LE(r.start, 21);
    EXPECT_EQ(text.at(r.start - 1), ' ') << "where a word starts";

    looks = 0;
    // A callback that returns false lets the walk run on to "bda" at 550. With 553 / 7 = 79,
    // between 78 and 80 looks are accepted.
    const Result found = spellingWalk::findNext(text, 0, false, false, 7, [&looks](int) {
        ++looks;
        return false;
    });
    EXPECT_EQ(found.end, Result::Found);
    EXPECT_EQ(found.start, text.size() - 3);
    EXPECT_NEAR(looks, int(text.size()) / 7, 1);
}

} // namespace
