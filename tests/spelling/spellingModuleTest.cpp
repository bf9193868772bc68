/*
 * Checks the spelling module without a window: phonetic codes, case rules, word scanning,
 * suggestions, and above all what happens to the user list on disk. The module's state is global,
 * so a test starts it through startSpelling or restart and the fixture resets it afterwards. Words
 * learned with addWord go to the user list and to memory; a restart drops the memory, so what is
 * still known after it came from the files. Messages are answered from ModalAnswers, where an
 * acknowledgement must be queued before the call that shows one.
 */
#include "spelling/spellingModule.h"
#include "platform/ModalAnswers.h"
#include "support/spellingLists.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace spellingModule;

namespace {

// A file that cannot be opened reads as empty, so a missing list shows up as a failed comparison
// in the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Replaces the whole file, and closes it on return so that the module reads complete contents. The
// folder must exist already, as opening a file does not create it.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

class SpellingModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModalAnswers::setTestMode(true);
        ModalAnswers::clear();
        // Only the path is set here. Tests that write lists before any startSpelling call create
        // the folder themselves.
        folder = home.path() + "/lists";
    }
    void TearDown() override
    {
        resetSpelling();
        ModalAnswers::clear();
    }
    // A start on the same folder, as the next run of the program makes it.
    void restart()
    {
        // The reset drops the words held in memory; without it a word could pass because it was
        // learned earlier, not because it was read back.
        resetSpelling();
        initSpellingSystem(FolderItem(folder + "/EnglishUS.txt"), FolderItem(folder + "/EnglishUSdx.txt"),
                           FolderItem(folder + "/userdictionary.txt"));
    }

    TempHome home;
    QString folder;
};

// The first letter stays and later consonants become digits, while vowels give none: "Robert" is
// R, then b 1, r 9 and t 6. Direct neighbours with the same digit count once, as c, k and s do in
// "Jackson", J38. In "Ashcraft" an h stands between s and c, so both 3s stay. The first letter
// does not absorb its neighbour: "bb" is still B1.
TEST(PhoneticCodeTest, CodesFollowTheLetterTable)
{
    const struct
    {
        const char *word;
        const char *code;
    } cases[] = {
        {"Robert", "R196"},
        {"Jackson", "J38"},
        {"Ashcraft", "A33926"},
        {"Bob", "B1"},
        {"bb", "B1"},
        {"speling", "S1784"},
        {"spelling", "S1784"},
        {"42", ""},
        {"--", ""},
        {"Kathryn", "K698"},
        {"Cathryn", "C698"},
        {"don't", "D86"},
        {"caf\xC3\xA9", "C2"},
        {"\xF0\x9F\x98\x80", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(soundexRedefined(QString::fromUtf8(c.word)), QString::fromLatin1(c.code)) << c.word;
    // Apostrophe, accented letter, space and digit all drop out, and the rest is put in upper
    // case.
    EXPECT_EQ(cleanString(QString::fromUtf8("O'Ne\xC3\xAFll 9x")), "ONELLX");
}

TEST_F(SpellingModuleTest, CheckWordFollowsTheCaseRulesAndSkipOptions)
{
    struct Case
    {
        QStringList stored;
        const char *word;
        bool skipCaps;
        bool skipCapitalized;
        bool accepted;
    };
    // A stored capital is binding: "Paris" allows "Paris" and "PARIS" but not "paris", while a
    // stored "paris" allows any mix. With "Bill" and "bill" both stored, the lower-case one must
    // not be hidden by the other. skipCaps lets unknown words in capitals through, and
    // skipCapitalized those with only the first letter capital, so "XyZzy" still fails. Numbers
    // pass without a list, but "12abc" does not.
    const Case cases[] = {
        {{"Paris"}, "Paris", false, false, true},
        {{"Paris"}, "PARIS", false, false, true},
        {{"Paris"}, "paris", false, false, false},
        {{"paris"}, "Paris", false, false, true},
        {{"paris"}, "pARiS", false, false, true},
        {{"iPod"}, "iPod", false, false, true},
        {{"iPod"}, "ipod", false, false, false},
        {{"iPod"}, "IPOD", false, false, true},
        {{}, "PARIS", true, false, true},
        {{}, "PARIS", false, false, false},
        {{}, "Xyzzy", false, true, true},
        {{}, "Xyzzy", true, false, false},
        {{}, "XyZzy", false, true, false},
        {{}, "1999", false, false, true},
        {{}, "3.5", false, false, true},
        {{}, "12abc", false, false, false},
        {{"colour"}, "colour", false, false, true},
        {{"colour"}, "color", false, false, false},
        {{"Bill", "bill"}, "bill", false, false, true},
        {{"don't"}, "don't", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        resetSpelling();
        // The extra word keeps the main list from being empty in the cases that store nothing; a
        // list without words is refused at the start.
        startSpelling(folder, c.stored + QStringList{"unrelated"});
        EXPECT_EQ(checkWord(QString::fromUtf8(c.word), c.skipCaps, c.skipCapitalized), c.accepted);
    }
}

TEST_F(SpellingModuleTest, ScannersFindTheWordAroundAPosition)
{
    startSpelling(folder, {"word"});
    const QString stops = stopCharset();
    struct Case
    {
        QString text;
        int position;
        QString word;
        int start;
    };
    // A position lies between characters, and the word is the one that reaches back from it: in "a
    // big dog" 4 gives "big", but 2, just after the space, gives nothing. TAB and hyphen do not
    // stop a word. Position 7 in the smile text falls between the two halves of the emoji, and the
    // whole pair must come back. A position past the end gives an empty word at 0.
    const Case cases[] = {
        {"a big dog", 4, "big", 2},
        {"a big dog", 2, "", 2},
        {"a big dog", 0, "", 0},
        {"a big dog", 9, "dog", 6},
        {"a big dog", 1, "a", 0},
        {"one\ttwo three", 2, "one\ttwo", 0},
        {"well-known fact", 3, "well-known", 0},
        {"don't stop", 3, "don't", 0},
        {"end.\rnext", 6, "next", 5},
        {"x\ny", 3, "y", 2},
        {QString::fromUtf8("\xE2\x80\x9Cquoted\xE2\x80\x9D"), 3, "quoted", 1},
        {QString::fromUtf8("smile \xF0\x9F\x98\x80 now"), 7, QString::fromUtf8("\xF0\x9F\x98\x80"), 6},
        {"short", 9, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.position));
        // grabWord moves its argument to the start of the word, so it works on a copy.
        int position = c.position;
        EXPECT_EQ(grabWord(c.text, position), c.word);
        EXPECT_EQ(position, c.start);
    }
    // The scanners themselves, at their limits.
    EXPECT_EQ(findBackward(4, "a big dog", stops), 2);
    // The result is one past the stop found: the space is at index 5, so 6. With no stop left, the
    // end of the text is treated like one, and 9 characters give 10. The word itself therefore
    // ends at the result less one.
    EXPECT_EQ(findForward(4, "a big dog", stops), 6);
    EXPECT_EQ(findForward(7, "a big dog", stops), 10) << "none found: one past the end";
    // Position 0 and positions beyond the text give 0, and so does a backward search with no stops
    // to find.
    EXPECT_EQ(findForward(0, "a big dog", stops), 0);
    EXPECT_EQ(findBackward(20, "a big dog", stops), 0);
    EXPECT_EQ(findBackward(3, "a big dog", QString()), 0);

    // Before the start has set the stop characters no word is found.
    resetSpelling();
    // With stops set, the same call gives "big" and moves the position to 2.
    int position = 4;
    EXPECT_EQ(grabWord("a big dog", position), "");
    EXPECT_EQ(position, 0);
}

TEST_F(SpellingModuleTest, QuotesAtAWordsEndsAreTrimmedInnerOnesStay)
{
    const struct
    {
        const char *text;
        const char *word;
    } cases[] = {{"'quoted'", "quoted"},
                 {"\xE2\x80\x98single\xE2\x80\x99", "single"},
                 {"don't", "don't"},
                 {"dogs'", "dogs"},
                 {"''", ""},
                 {"rock\xE2\x80\x99n\xE2\x80\x99roll", "rock\xE2\x80\x99n\xE2\x80\x99roll"}};
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // start and length are narrowed in place and the text is left alone: "'quoted'" goes in as
        // 0 and 8 and comes out as 1 and 6.
        int start = 0;
        int length = int(text.size());
        trimQuotes(text, start, length);
        EXPECT_EQ(text.mid(start, length), QString::fromUtf8(c.word)) << c.text;
    }
}

TEST_F(SpellingModuleTest, SuggestionsAreTheSoundAlikesFilteredAbove21)
{
    // A b, vowels and a b: all of them code as B1, and none begins "bo".
    QStringList others;
    // Five first vowels with seven words each give 35, enough for the 21 and 20 taken below. "o"
    // is missing from the first vowels so that the filter on "bo" can drop them all.
    for (QChar first : QStringLiteral("aeiuy")) {
        others << QStringLiteral("b%1b").arg(first);
        for (QChar second : QStringLiteral("aeiouy"))
            others << QStringLiteral("b%1%2b").arg(first).arg(second);
    }
    // The counts below mean something only if all these words share one code, so that is made sure
    // of first.
    for (const QString &word : others)
        ASSERT_EQ(soundexRedefined(word), "B1") << word.toStdString();
    startSpelling(folder, others.mid(0, 21));
    EXPECT_EQ(returnSuggestions("bob").size(), 21) << "21 are offered whole";

    resetSpelling();
    // Twenty fillers and the two added words make 22, the smallest number that is filtered.
    QStringList twentyTwo = others.mid(0, 20);
    twentyTwo << "bob"
              << "boob";
    startSpelling(folder, twentyTwo);
    EXPECT_EQ(returnSuggestions("bob"), (QStringList{"bob", "boob"}))
        << "22 keep the two with the word's start";
    EXPECT_EQ(returnSuggestions("BObby"), (QStringList{"bob", "boob"}))
        << "the start is compared ignoring case";
    // "bhb" also codes as B1, so the 22 are found, but none of them begins with "bh".
    EXPECT_EQ(returnSuggestions("bhb"), QStringList{kNoSuggestions}) << "none left gives the marker";
    EXPECT_EQ(returnSuggestions("zzz"), QStringList{kNoSuggestions});

    // A learned word is offered for itself and its sound-alikes, after the
    // index's own; not for a code with another first letter.
    resetSpelling();
    startSpelling(folder, {"robert", "rupert"});
    // "Kathryn" is K698 and so is "Kathrin", while "Cathryn" is C698. "Rabbit" is R16 and must
    // stay out of the offers for "Robbert", which is R196.
    addWord("Kathryn", false);
    addWord("Rabbit", false);
    EXPECT_EQ(returnSuggestions("Robbert"), (QStringList{"robert", "rupert"}));
    EXPECT_EQ(returnSuggestions("Kathrin"), QStringList{"Kathryn"});
    EXPECT_EQ(returnSuggestions("Cathryn"), QStringList{kNoSuggestions});
    addWord("--", false);
    EXPECT_EQ(returnSuggestions("1999"), QStringList{"--"}) << "words without letters share the empty code";
}

TEST_F(SpellingModuleTest, LearnedWordsSurviveARestartIgnoredOnesDoNot)
{
    const QString user = startSpelling(folder, {"alpha"});
    // The last line has no line end, so a Learn that merely appended would join "second" and
    // "colour" into one word.
    writeAll(user, "first\nsecond");
    restart();
    EXPECT_TRUE(checkWord("second", false, false));

    addWord("colour", true);
    addWord("colour", true);
    // False means ignore: the word is known at once but not written to the list.
    addWord("teh", false);
    EXPECT_TRUE(checkWord("teh", false, false));
    EXPECT_EQ(readAll(user), "first\nsecond\ncolour\ncolour\n") << "file order, duplicates kept";
    // "colr" and "colour" share a code, and the word learned twice is offered twice.
    EXPECT_EQ(returnSuggestions("colr"), (QStringList{"colour", "colour"}));

    restart();
    EXPECT_TRUE(checkWord("colour", false, false));
    EXPECT_TRUE(checkWord("first", false, false));
    EXPECT_FALSE(checkWord("teh", false, false)) << "an ignored word is forgotten";
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
}

// Whatever line ends the list had, Learn writes one word a line with every
// line ended, and no empty line: not from an empty list, nor from the line
// end after its last word.
TEST_F(SpellingModuleTest, LearnWritesOneWordALineEachLineEnded)
{
    struct Case
    {
        const char *what;
        // A null array stands for no file at all, while "" is empty but not null and writes an
        // empty file.
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"no list", {}, "new\n"},
        {"an empty list", "", "new\n"},
        {"a list of one line end", "\n", "new\n"},
        {"a last line without its end", "first\nsecond", "first\nsecond\nnew\n"},
        {"a last line ended", "first\nsecond\n", "first\nsecond\nnew\n"},
        {"CR LF line ends", "first\r\nsecond\r\n", "first\nsecond\nnew\n"},
        {"CR line ends", "first\rsecond\r", "first\nsecond\nnew\n"},
        {"empty lines between words", "first\n\n\nsecond\n\n", "first\nsecond\nnew\n"},
    };
    const QString user = startSpelling(folder, {"alpha"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(user);
        if (!c.before.isNull())
            writeAll(user, c.before);
        // The list is read at the start, so the file has to be in place before this and the
        // learning comes after.
        restart();
        addWord("new", true);
        EXPECT_EQ(readAll(user), c.after);
        // Read back and learned again, the list only grows by the new word.
        restart();
        addWord("newer", true);
        EXPECT_EQ(readAll(user), c.after + "newer\n");
        // An empty word would have the empty code that "1999" has, so one read from a blank line
        // would be offered here.
        EXPECT_EQ(returnSuggestions("1999"), QStringList{kNoSuggestions}) << "no empty word is offered";
    }
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
}

TEST_F(SpellingModuleTest, TheUserListIsKeptWhenTheMainListsAreMissing)
{
    // Only the user list is written, so both main lists are missing when restart looks for them.
    QDir().mkpath(folder);
    const QString user = folder + "/userdictionary.txt";
    writeAll(user, "mine\nyours");
    ModalAnswers::pushAcknowledge();
    restart();
    EXPECT_EQ(ModalAnswers::shownTexts(),
              QStringList{"Error: Couldn't load the dictionary files. I can't check spelling without them!"});
    // The module counts as started even so, which is what lets the user's words and plain numbers
    // still pass.
    EXPECT_TRUE(initialized);
    EXPECT_FALSE(mainListsLoaded());
    EXPECT_TRUE(checkWord("mine", false, false));
    EXPECT_TRUE(checkWord("2024", false, false));
    EXPECT_FALSE(checkWord("the", false, false));
    addWord("learned", true);
    EXPECT_EQ(readAll(user), "mine\nyours\nlearned\n") << "the first Learn keeps the user's words";
}

TEST_F(SpellingModuleTest, AUserListThatCannotBeReadIsNeverWrittenOver)
{
    startSpelling(folder, {"alpha"});
    const QString user = folder + "/userdictionary.txt";
    // A folder where the list should be: it cannot be read or replaced.
    QDir().mkpath(user);
    restart();
    // One acknowledgement is queued for two failing writes, as only the first may show a message.
    ModalAnswers::pushAcknowledge();
    addWord("first", true);
    addWord("second", true);
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1) << "said once";
    EXPECT_EQ(ModalAnswers::shownTexts().at(0),
              "Couldn't save the user dictionary: The file \"userdictionary.txt\" could not be read, so it "
              "is left as it is.")
        << "the message names the list";
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_TRUE(checkWord("second", false, false)) << "the word stays known until quit";

    // A list that is a file but unreadable stays as it is.
    if (geteuid() != 0) {
        // Root can read a file whatever its mode, so this part runs for other users only. The
        // folder from the first part has to go before a file can take its name.
        QDir(user).removeRecursively();
        writeAll(user, "precious");
        // The file may be written but not read. A module that went by write access alone would
        // replace words it had never seen.
        QFile::setPermissions(user, QFileDevice::WriteOwner);
        restart();
        ModalAnswers::pushAcknowledge();
        addWord("new", true);
        // Read access comes back so that the test itself can look at the contents.
        QFile::setPermissions(user, QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        EXPECT_EQ(readAll(user), "precious");
    }
}

// A list written by hand in another editor comes in whatever encoding that
// editor keeps; its words are read as the other text files are, and the
// first Learn writes them back whole.
TEST_F(SpellingModuleTest, AUserListInAnotherEncodingKeepsItsLetters)
{
    const QString cafe = QString::fromUtf8("caf\xC3\xA9");
    const QString naive = QString::fromUtf8("na\xC3\xAFve");
    const QString zoe = QString::fromUtf8("Zo\xC3\xAB");
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // The first two hold single bytes above 0x7F that are not valid UTF-8. The UTF-16 bytes need
    // an explicit length, as a plain literal would end at its first zero: 14 characters of two
    // bytes make 28.
    const Case cases[] = {
        {"Latin-1", "caf\xE9\nna\xEFve\nZo\xEB"},
        {"Windows-1252 with CR LF", "caf\xE9\r\nna\xEFve\r\nZo\xEB"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF"
                                         "caf\xC3\xA9\nna\xC3\xAFve\nZo\xC3\xAB"},
        {"UTF-16 with a byte-order mark",
         QByteArray("\xFF\xFE", 2) + QByteArray("c\0a\0f\0\xE9\0\n\0n\0a\0\xEF\0v\0e\0\n\0Z\0o\0\xEB\0", 28)},
    };
    startSpelling(folder, {"alpha"});
    const QString user = folder + "/userdictionary.txt";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(user, c.bytes);
        restart();
        for (const QString &word : {cafe, naive, zoe})
            EXPECT_TRUE(checkWord(word, false, false)) << word.toStdString();
        addWord("new", true);
        // Whatever came in, Learn writes UTF-8 with a line feed after each word.
        EXPECT_EQ(QString::fromUtf8(readAll(user)), cafe + '\n' + naive + '\n' + zoe + "\nnew\n");
    }
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());

    // Bytes that no reading as text explains are left as they are.
    const QByteArray binary("\x7F"
                            "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0caf\xE9",
                            20);
    // The zero bytes mark this as no text, so Learn must refuse to write instead of replacing the
    // file with a list that holds only "new".
    writeAll(user, binary);
    restart();
    ModalAnswers::pushAcknowledge();
    addWord("new", true);
    EXPECT_EQ(readAll(user), binary);
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_TRUE(ModalAnswers::shownTexts().at(0).startsWith("Couldn't save the user dictionary: "));
}

TEST_F(SpellingModuleTest, AFailedWriteIsReportedOnceAndTheWordStaysKnown)
{
    startSpelling(folder, {"alpha"});
    // A user list whose folder has gone: nothing can be written there.
    resetSpelling();
    // A user list that does not exist is no error at the start; the missing folder matters only
    // when the first Learn tries to write.
    initSpellingSystem(FolderItem(folder + "/EnglishUS.txt"), FolderItem(folder + "/EnglishUSdx.txt"),
                       FolderItem(folder + "/gone/userdictionary.txt"));
    ModalAnswers::pushAcknowledge();
    addWord("one", true);
    addWord("two", true);
    ASSERT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_TRUE(ModalAnswers::shownTexts().at(0).startsWith("Couldn't save the user dictionary: "));
    // A text longer than its fixed beginning shows that a cause follows it.
    EXPECT_GT(ModalAnswers::shownTexts().at(0).size(), QString("Couldn't save the user dictionary: ").size())
        << "with the reason";
    // The failed write does not take the words back: both stay known in memory.
    EXPECT_TRUE(checkWord("one", false, false));
    EXPECT_TRUE(checkWord("two", false, false));
}

TEST_F(SpellingModuleTest, DamagedListsNeitherCrashNorHang)
{
    QDir().mkpath(folder);
    // About ten million characters without a line end or TAB, used both as a line of the word list
    // and as the whole index.
    const QByteArray longLine(10 * 1024 * 1024, 'x');
    struct Case
    {
        const char *what;
        QByteArray words;
        QByteArray index;
        const char *known;
    };
    // Each case names a word on an intact line, which must still be found beside the damage. The
    // other lines lack a TAB, mix line ends, hold invalid UTF-8 or break off inside a character.
    const Case cases[] = {
        {"lines without a TAB and empty lines", "plain\n\nother\tO36\textra\n", "P754\tplain\n", "plain"},
        {"CR LF and CR line ends", "one\tO8\r\ntwo\tT\rthree\tT96\r\n", "T\ttwo\r\n", "three"},
        {"not UTF-8", "caf\xE9\tC2\nok\tO3\n", "\xFF\xFE\t\xC3\n", "ok"},
        {"truncated in a character", "good\tG6\nna\xC3", "G6\tgo", "good"},
        {"a 10 MB line", longLine + "\nafter\tA369\n", longLine, "after"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(folder + "/EnglishUS.txt", c.words);
        writeAll(folder + "/EnglishUSdx.txt", c.index);
        restart();
        EXPECT_TRUE(mainListsLoaded());
        EXPECT_TRUE(checkWord(QString::fromUtf8(c.known), false, false));
        // The marker for no suggestions already makes the list non-empty, so this asks only that
        // the search through a damaged index comes back with an answer.
        EXPECT_FALSE(returnSuggestions("zzzz").isEmpty());
    }
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());

    // A main list ending in a line end files the empty word.
    writeAll(folder + "/EnglishUS.txt", "word\tW63\n");
    restart();
    EXPECT_TRUE(checkWord("", false, false));
    // A folder in place of a list counts as missing.
    QFile::remove(folder + "/EnglishUSdx.txt");
    // The word list is still good here, so the index alone causes the refusal and its single
    // message.
    QDir().mkpath(folder + "/EnglishUSdx.txt");
    ModalAnswers::pushAcknowledge();
    restart();
    EXPECT_FALSE(mainListsLoaded());
    EXPECT_EQ(ModalAnswers::shownTexts().size(), 1);
}

// Smart quotes type a right single quotation mark where the lists have an
// apostrophe: "don’t" is the word "don't", in every test and in the list.
TEST_F(SpellingModuleTest, ATypographicApostropheIsCheckedAsTheListsOwn)
{
    const QString user = startSpelling(folder, {"don't", "O'Neill", "the"});
    struct Case
    {
        const char *word;
        bool accepted;
    };
    // The case rules hold across both kinds of apostrophe: "O'Neill" is stored with capitals, so
    // its lower-case form fails. An apostrophe in the wrong place is not ignored either.
    const Case cases[] = {
        {"don\u2019t", true},   {"Don\u2019t", true},    {"DON\u2019T", true},
        {"O\u2019Neill", true}, {"o\u2019neill", false}, {"do\u2019nt", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkWord(QString::fromUtf8(c.word), false, false), c.accepted) << c.word;
    // The outer quotation marks are trimmed and the inner ones kept. The possessive is not in the
    // list, so it comes back, spelt as in the text.
    EXPECT_EQ(unknownWords(QString::fromUtf8("\u2018Don\u2019t\u2019 the O\u2019Neill\u2019s")),
              QStringList{QString::fromUtf8("O\u2019Neill\u2019s")});
    // Both spellings code as D86. The typographic mark of the word asked about is put into the
    // suggestion; "dont" has none, so the list's own form is offered below.
    EXPECT_EQ(returnSuggestions(QString::fromUtf8("do\u2019nt")),
              QStringList{QString::fromUtf8("don\u2019t")})
        << "offered as the text writes it";
    EXPECT_EQ(returnSuggestions("dont"), QStringList{"don't"});

    addWord(QString::fromUtf8("rock\u2019n\u2019roll"), true);
    EXPECT_EQ(readAll(user), "rock'n'roll\n") << "learned as the list can match it";
    restart();
    EXPECT_TRUE(checkWord(QString::fromUtf8("rock\u2019n\u2019roll"), false, false));
    EXPECT_TRUE(checkWord("rock'n'roll", false, false));
}

// A main list that holds no word would flag every word of every text.
TEST_F(SpellingModuleTest, AMainListWithoutWordsIsRefusedAloud)
{
    struct Case
    {
        const char *what;
        QByteArray words;
    };
    // Lengths are given for the last two because zero bytes would end a plain literal. Neither the
    // emptiness of a file nor its size decides: 5000 zeros are refused like no bytes at all.
    const Case cases[] = {
        {"empty", ""},
        {"only line ends", "\n\r\n\n"},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"zeros", QByteArray(5000, '\0')},
    };
    QDir().mkpath(folder);
    writeAll(folder + "/userdictionary.txt", "mine");
    // The index is a good one, so each refusal in the loop comes from the word list.
    writeAll(folder + "/EnglishUSdx.txt", "A\talpha\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Texts shown for the case before would otherwise be counted into the comparison below.
        ModalAnswers::clear();
        writeAll(folder + "/EnglishUS.txt", c.words);
        ModalAnswers::pushAcknowledge();
        restart();
        EXPECT_FALSE(mainListsLoaded());
        EXPECT_EQ(
            ModalAnswers::shownTexts(),
            QStringList{"Error: Couldn't load the dictionary files. I can't check spelling without them!"});
        EXPECT_TRUE(checkWord("mine", false, false)) << "the user's words still count";
    }
    // A binary index is no index either.
    ModalAnswers::clear();
    // Now the word list is good and the index is not; one bad file of the two is enough to refuse
    // both.
    writeAll(folder + "/EnglishUS.txt", "alpha\tA\n");
    writeAll(folder + "/EnglishUSdx.txt", QByteArray("\0\x01\x02\x03", 4));
    ModalAnswers::pushAcknowledge();
    restart();
    EXPECT_FALSE(mainListsLoaded());
    EXPECT_EQ(ModalAnswers::shownTexts().size(), 1);
}

TEST_F(SpellingModuleTest, UnknownWordsAreListedOnceInOrder)
{
    startSpelling(folder, {"the", "cat", "sat", "on", "mat", "don't"});
    // "zat" and "teh" occur twice and are listed once, where they first appear. "The" passes for
    // the stored "the", and the quotation marks around "Don't" are trimmed. The emoji counts as an
    // unknown word, and the e with its combining accent stays in one piece with the letters after
    // it.
    EXPECT_EQ(unknownWords(QString::fromUtf8("The cat zat on teh mat; teh cat zat. 'Don't' \xF0\x9F\x98\x80 "
                                             "e\xCC\x81t\xC3\xA9\r\n\r\n")),
              (QStringList{"zat", "teh", QString::fromUtf8("\xF0\x9F\x98\x80"),
                           QString::fromUtf8("e\xCC\x81t\xC3\xA9")}));
    // Text made only of stop characters holds no word, so no empty entry may be reported between
    // them.
    EXPECT_TRUE(unknownWords(" .,!?\r\n\r").isEmpty());
    EXPECT_TRUE(unknownWords("").isEmpty());
}

} // namespace
