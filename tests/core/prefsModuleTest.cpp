/*
 * Tests the store of named preference entries and the text file it is read from and written to.
 * The store is global and keeps entries in order, with repeated names forming lists that are
 * addressed from 1. Tests either fill it through calls or write raw bytes to a file and load them,
 * then compare the whole ordered store or the bytes saved back. Since loading adds to what is
 * already held, a test that reloads must reset the store first.
 */
#include "core/prefsModule.h"
#include "platform/SpecialFolder.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <QFile>

#include <sys/stat.h>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside directiveClass and not in the unnamed one below. It makes failed list comparisons print
// names and texts.
static void PrintTo(const directiveClass &d, std::ostream *os)
{
    *os << "{" << d.name.toStdString() << ", " << d.text.toStdString() << "}";
}

namespace {

using Entries = QList<directiveClass>;

// Resets the store on both sides of a test, since its entries would otherwise carry over to
// whatever runs next in the same process.
class PrefsModule : public ::testing::Test
{
protected:
    void SetUp() override { resetPrefsModule(); }
    void TearDown() override { resetPrefsModule(); }

    QString path(const QString &name = QStringLiteral("prefs.txt")) const
    {
        return SpecialFolder::Preferences().Child(name).AbsolutePath();
    }
    // A failed ASSERT here only leaves this helper, not the test that called it. The file is
    // closed when the local QFile is destroyed, so the bytes are written out before the caller
    // loads them.
    void writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("prefs.txt")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Returns empty bytes when the file cannot be opened, so a missing file and an empty one look
    // the same to the caller.
    QByteArray readFile(const QString &name = QStringLiteral("prefs.txt")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Being a member, it exists before SetUp runs and is destroyed only after TearDown.
    TempHome home;
};

TEST_F(PrefsModule, ReadsLinesByTheFileRules)
{
    struct Case
    {
        const char *what;
        QByteArray file;
        Entries expected;
    };
    const Case cases[] = {
        {"value keeps its blanks and case", "#name A  Value \n", {{"name", "A  Value "}}},
        {"name is lower-cased", "#GlossaryItem x\n", {{"glossaryitem", "x"}}},
        {"blank in a name joins the rest to the value", "#ab cd ef\n", {{"ab", "cd ef"}}},
        {"# and a blank give the empty name", "# value\n", {{"", "value"}}},
        {"# without a blank is dropped", "#noblank\n#kept \n", {{"kept", ""}}},
        {"! line is a text line", "!a comment\n!\n", {{"!", "a comment"}, {"!", ""}}},
        {"other lines are skipped", "plain\n\n  #indented x\n#a 1\n", {{"a", "1"}}},
        {"CR, LF, CR LF and an unended last line",
         "#a 1\r\n#b 2\r#c 3\n#d 4",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"a byte-order mark is not text", "\xEF\xBB\xBF#a 1\n", {{"a", "1"}}},
        {"a line of Windows-1252 among UTF-8",
         "#city Z\xFCrich\n#ok caf\xC3\xA9\n",
         {{"city", QString::fromUtf8("Z\xC3\xBCrich")}, {"ok", QString::fromUtf8("caf\xC3\xA9")}}},
        {"a sequence cut off by truncation",
         "#a 1\n#b caf\xC3",
         {{"a", "1"}, {"b", QString::fromUtf8("caf\xC3\x83")}}},
        {"UTF-16 with its mark",
         QByteArray("\xFF\xFE#\0a\0 \0"
                    "1\0\n\0",
                    12),
         {{"a", "1"}}},
        {"backslashes of an old file stay as they are",
         "#path C:\\new\\table\\\n#a\\b c\\n\n",
         {{"path", "C:\\new\\table\\"}, {"a\\b", "c\\n"}}},
        {"an escaped entry", "#note\\ one\\ntwo\\r\\\\three\\x\\s\n", {{"note", "one\ntwo\r\\three\\x\\s"}}},
    };
    for (const Case &c : cases) {
        // Needed in every round, since the entries of the previous case would otherwise stand in
        // front of the expected ones.
        resetPrefsModule();
        writeFile(c.file);
        ASSERT_TRUE(pLoadThePreferencesFile("prefs.txt")) << c.what;
        EXPECT_EQ(pAllDirectives(), c.expected) << c.what;
    }
}

TEST_F(PrefsModule, ListsAreAddressedByOneBasedIndexPerName)
{
    pAddDirective("Recent", "r1");
    pAddDirective("other", "o1");
    pAddDirective("RECENT", "r2");

    EXPECT_EQ(pDirectiveCount("recent"), 2);
    EXPECT_EQ(pGetDirective("recent"), "r1");
    EXPECT_EQ(pGetDirective("Recent", 2), "r2");
    EXPECT_EQ(pGetDirective("recent", 0), "");
    EXPECT_EQ(pGetDirective("recent", -1), "");
    EXPECT_EQ(pGetDirective("recent", 3), "");
    EXPECT_EQ(pGetDirective("missing"), "");
    EXPECT_EQ(pDirectiveCount("missing"), 0);

    // In place keeps the position; an index past the list appends one entry.
    pSetDirective("recent", "R1");
    // Index 3 lies past the end both times. The first call appends at position 1 and the second at
    // position 2, so the count is 2 and no gaps are filled with empty entries.
    pSetDirective("single", "s", 3);
    pSetDirective("single", "t", 3);
    EXPECT_EQ(pDirectiveCount("single"), 2);
    EXPECT_EQ(
        pAllDirectives(),
        (Entries{{"recent", "R1"}, {"other", "o1"}, {"recent", "r2"}, {"single", "s"}, {"single", "t"}}));

    // Without an index the first entry of that name goes, and the later ones move up: r2 was
    // number 2 and is now number 1.
    pRemoveDirective("recent");
    EXPECT_EQ(pGetDirective("recent"), "r2");
    // An index past the list and an unknown name are both accepted and change nothing.
    pRemoveDirective("recent", 5);
    pRemoveDirective("missing");
    pAddDirective("recent", "r3");
    // The list is r2, r3 at this point, so keeping one drops r3. Entries of other names keep their
    // places.
    pKeepFirst("recent", 1);
    EXPECT_EQ(pAllDirectives(),
              (Entries{{"other", "o1"}, {"recent", "r2"}, {"single", "s"}, {"single", "t"}}));
    pRemoveAll("SINGLE");
    pRemoveAll("recent");
    EXPECT_EQ(pAllDirectives(), (Entries{{"other", "o1"}}));
    pAddDirective("recent", "again");
    EXPECT_EQ(pGetDirective("recent"), "again");
}

TEST_F(PrefsModule, ReadingAppendsAndNeverMerges)
{
    writeFile("#a 1\n#b 2\n");
    // Held before loading, so it stays number 1. Each of the two loads adds one more "a", which
    // makes 3, and one "b", which makes 2.
    pAddDirective("a", "held");
    ASSERT_TRUE(pLoadThePreferencesFile("prefs.txt"));
    ASSERT_TRUE(pLoadThePreferencesFile("prefs.txt"));
    EXPECT_EQ(pDirectiveCount("a"), 3);
    EXPECT_EQ(pDirectiveCount("b"), 2);
    EXPECT_EQ(pGetDirective("a"), "held");
    EXPECT_EQ(pGetDirective("b"), "2");
}

TEST_F(PrefsModule, MissingOrUnnamedFileReadsFalseAndLeavesTheStore)
{
    pAddDirective("a", "1");
    for (const QString &name :
         {QStringLiteral("absent.txt"), QString(), QStringLiteral("../prefs.txt"), QStringLiteral(".")}) {
        EXPECT_FALSE(pLoadThePreferencesFile(name)) << name.toStdString();
        QString error;
        // Saving is tried only with the names that cannot be used at all; absent.txt is a proper
        // name whose file merely does not exist.
        if (name != QLatin1String("absent.txt")) {
            EXPECT_FALSE(pSaveThePreferencesFile(name, &error)) << name.toStdString();
            EXPECT_TRUE(error.startsWith("Couldn't save the preferences: ")) << error.toStdString();
        }
    }
    EXPECT_EQ(pAllDirectives(), (Entries{{"a", "1"}}));
}

TEST_F(PrefsModule, FilesWithoutEscapesWriteBackByteForByte)
{
    // These bytes are already in the form the writer produces: lower-case names and LF line ends.
    // Capitals in a name or a CR would be normalised on reading and could not come back byte for
    // byte.
    const QByteArray files[] = {
        "!only text lines\n!\n! indented\n",
        "#version 1.5\n!a note\n#path C:\\dir\\\n#zz unknown key\n#empty \n#a\\b c\n#list 1\n#list 2\n",
    };
    for (const QByteArray &bytes : files) {
        resetPrefsModule();
        writeFile(bytes);
        ASSERT_TRUE(pLoadThePreferencesFile("prefs.txt"));
        ASSERT_TRUE(pSaveThePreferencesFile("prefs.txt"));
        EXPECT_EQ(readFile(), bytes);
    }
}

TEST_F(PrefsModule, LineBreaksAndBackslashesRoundTripWithoutStartingADirective)
{
    // Each entry would be damaged if written plainly, except the one named plain. A line break
    // would split the entry, and a name ending in a backslash would be taken for the escape mark.
    const Entries entries{
        {"divider", "one\ntwo\r\nthree\r"}, {"injected", "x\n#evil 1\n!fake"},
        {"path", "C:\\dir\\n\\"},           {"odd\\", "name ends in a backslash"},
        {"!", "a comment\nover two lines"}, {"plain", "plain \\ value"},
        {"two words\nbroken", "v"},
    };
    for (const directiveClass &d : entries)
        pAddDirective(d.name, d.text);
    ASSERT_TRUE(pSaveThePreferencesFile("prefs.txt"));

    const QByteArray bytes = readFile();
    // One LF for each entry proves that the breaks inside names and texts were escaped and did not
    // start new lines.
    EXPECT_EQ(bytes.count('\n'), entries.size());
    EXPECT_EQ(bytes.count('\r'), 0);
    EXPECT_TRUE(bytes.contains("#plain plain \\ value\n")) << "only entries that need it are escaped";

    resetPrefsModule();
    ASSERT_TRUE(pLoadThePreferencesFile("prefs.txt"));
    // A name is cut at its first blank, escaped or not, as for every name.
    Entries expected = entries;
    expected.last() = {"two", "words\\nbroken\\ v"};
    EXPECT_EQ(pAllDirectives(), expected);
    EXPECT_EQ(pDirectiveCount("evil"), 0);
}

TEST_F(PrefsModule, FailedWriteIsReportedAndLeavesTheOldFileWhole)
{
    const QByteArray old = "#a old\n";
    writeFile(old);
    // Takes away write permission from the file so that the save has to fail while a readable old
    // version exists.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    pAddDirective("a", "new");

    QString error;
    EXPECT_FALSE(pSaveThePreferencesFile("prefs.txt", &error));
    EXPECT_TRUE(error.startsWith("Couldn't save the preferences: ")) << error.toStdString();
    // The message must be longer than its fixed prefix, so that a reason follows it.
    EXPECT_GT(error.size(), QStringLiteral("Couldn't save the preferences: ").size());
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(pGetDirective("a"), "new") << "the store keeps its entries for the next try";

    // With write permission back, the same store is saved without adding the entry again, which
    // shows that the failed attempt lost nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    EXPECT_TRUE(pSaveThePreferencesFile("prefs.txt"));
    EXPECT_EQ(readFile(), "#a new\n");
}

TEST(prefsModuleBooleans, TextForms)
{
    EXPECT_EQ(bstr(true), "T");
    EXPECT_EQ(bstr(false), "F");
    EXPECT_EQ(bFullString(true), "true");
    EXPECT_EQ(bFullString(false), "false");
}

} // namespace
