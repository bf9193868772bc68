// RTF, PalmDOC and text files opened as new documents, each through its
// reader, and the kinds a folder import takes.
#include "docwindow/docWindowFixture.h"

#include "export/fileImport.h"
#include "export/palmDoc.h"
#include "platform/TextEncoding.h"
#include "storage/documentImport.h"
#include "storage/FileTypes.h"
#include "support/fixtureFiles.h"
#include "support/styledRuns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kCR(QChar(13));

class FileImportTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        FileTypes::_Initialize();
        w->closeWithoutAsking();
    }
    void TearDown() override
    {
        FileTypes::_Finalize();
        DocWindowTest::TearDown();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        return writeFixture(folder.path(), name, bytes);
    }

    QTemporaryDir folder;
};

TEST_F(FileImportTest, OpeningAnRtfPalmDocOrTextFileMakesAnUntitledDocumentOfIt)
{
    struct Case
    {
        const char *file;
        QByteArray bytes;
        QString text;
        QString styles; // runs as styledRuns::describe shows them; empty: not checked
    };
    const Case cases[] = {
        {"Story.rtf", "{\\rtf1 Call me {\\b Ishmael}.\\par}", "Call me Ishmael." + kCR,
         "Call me |*Ishmael*|." + kCR},
        {"Book.pdb", palmDocDatabase("Chapter one\rIt was", "Book", 0), "Chapter one" + kCR + "It was", {}},
        {"Book.DOC", palmDocDatabase("Stored", "Book", 0), "Stored", {}},
        {"Notes.txt", "caf\xC3\xA9\r\nnoir", "caf\u00E9" + kCR + "noir", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ModalAnswers::clear();
        const qsizetype before = QuovelleApp::returnDocWindows().size();
        app->openFile(FolderItem(write(c.file, c.bytes)));
        ASSERT_EQ(QuovelleApp::returnDocWindows().size(), before + 1);
        auto *made = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->Title().startsWith("Untitled"));
        EXPECT_FALSE(made->document);
        ASSERT_EQ(made->theText.size(), 2);
        EXPECT_EQ(made->theText.at(1)->name, c.file);
        EXPECT_EQ(made->wpText->Text(), c.text);
        if (!c.styles.isEmpty()) {
            EXPECT_EQ(styledRuns::describe(made->wpText->StyledText()), c.styles);
        }
        EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
    }
}

// The first bytes of a picture, as a file named like text may hold them.
const QByteArray kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06", 26);

// A file that is not what its name or its first bytes say is refused,
// named, with what is wrong with it.
TEST_F(FileImportTest, AFileThatIsNoSoundDatabaseTextOrRtfIsRefusedWithWhatIsWrong)
{
    struct Case
    {
        const char *file;
        QByteArray bytes;
        QString message;
    };
    QByteArray word(512, '\0');
    word.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const QByteArray damaged = palmDocDatabase("lost", "broken", 0).left(90);
    const Case cases[] = {
        // A word processor's ".doc" is no PalmDOC database, and is not
        // opened as an empty document either.
        {"Letter.doc", word, notPalmDocMessage("Letter.doc")},
        {"Broken.pdb", damaged, damagedPalmDocMessage("Broken.pdb")},
        // Elsewhere a damaged database is never read as text.
        {"Broken.txt", damaged, damagedPalmDocMessage("Broken.txt")},
        {"Photo.txt", kPng, notTextMessage("Photo.txt")},
        {"Program.txt",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                    16),
         notTextMessage("Program.txt")},
        // Text under an RTF name would come in garbled by the RTF reader.
        {"Story.rtf", "Caf\xC3\xA9 \xE2\x80\x9Cone\xE2\x80\x9D\nline two\n", notRtfMessage("Story.rtf")},
        {"Braces.rtf", "{not rtf at all}", notRtfMessage("Braces.rtf")},
        {"Picture.rtf", kPng, notRtfMessage("Picture.rtf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ModalAnswers::clear();
        ModalAnswers::pushAcknowledge();
        app->openFile(FolderItem(write(c.file, c.bytes)));
        EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{c.message});
        EXPECT_EQ(ModalAnswers::beeps(), 1);
    }
    // A database that went away before it could be read says so.
    ModalAnswers::clear();
    ModalAnswers::pushAcknowledge();
    app->openFile(FolderItem(QDir(folder.path()).filePath("Gone.pdb")));
    EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{unreadableFileMessage("Gone.pdb")});
}

TEST_F(FileImportTest, ANewDocumentFromAFolderReadsItsRtfAndPalmDocFilesThroughTheirReaders)
{
    write("in/a.rtf", "{\\rtf1 plain\\tab {\\b bold}}");
    write("in/b.pdb", palmDocDatabase("palm\ttext", "b", 0));
    write("in/c.pdb", palmDocDatabase("lost", "c", 0).left(90));
    gTabWidth = QStringLiteral("  ");
    ModalAnswers::pushPath(QDir(folder.path()).filePath("in"));
    ModalAnswers::pushAcknowledge();

    app->_ImportFolder_Action();

    auto *made = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->theText.size(), 3);
    EXPECT_EQ(made->theText.at(1)->name, "a.rtf");
    EXPECT_EQ(styledRuns::describe(*made->theText.at(1)->sText), "plain |*bold*");
    EXPECT_EQ(made->theText.at(2)->name, "b.pdb");
    EXPECT_EQ(made->theText.at(2)->text, "palm  text");
    EXPECT_TRUE(ModalAnswers::shownTexts().contains(damagedPalmDocMessage("c.pdb")));
}

TEST_F(FileImportTest, AFolderImportTakesTextPalmDocAndUnmarkedFiles)
{
    struct Case
    {
        const char *file;
        const char *type;
        bool taken;
    };
    const Case cases[] = {
        {"a.txt", "TEXT", true},   {"notes.md", "TEXT", true},  {"book.pdb", "PRC ", true},
        {"app.PRC", "PRC ", true}, {"README", "BINA", true},    {".profile", "BINA", true},
        {"photo.jpg", "", false},  {"story.rtf", "RTF ", true}, {"song.mp3", "", false},
    };
    for (const Case &c : cases) {
        const FolderItem item(write(c.file, "x"));
        EXPECT_EQ(importTypeCode(item), QLatin1String(c.type)) << c.file;
        EXPECT_EQ(isImportedKind(item), c.taken) << c.file;
    }
}

TEST_F(FileImportTest, UnmarkedUtf16AndRtfAfterBlanksOrAMarkComeIn)
{
    struct Case
    {
        const char *file;
        QByteArray bytes;
        QString text;
        const char *runs;
    };
    QByteArray little;
    QByteArray big;
    for (const char16_t c : u"Caf\u00E9 one\nline two") {
        if (c == 0)
            break;
        little += char(c & 0xFF);
        little += char(c >> 8);
        big += char(c >> 8);
        big += char(c & 0xFF);
    }
    // A NUL past the head of a text is the text's own affair.
    const QByteArray lateNul = QByteArray(kTextHeadLength, 'x') + QByteArray("\0y", 2);
    // Emoji and a line end, Japanese paragraphs with LF ends (a zero byte
    // once in ninety), Chinese with no line end (no zero byte at all).
    const auto utf16 = [](const QString &text, bool bigEndian) {
        QByteArray out;
        for (const QChar unit : text) {
            out += char(bigEndian ? unit.unicode() >> 8 : unit.unicode() & 0xFF);
            out += char(bigEndian ? unit.unicode() & 0xFF : unit.unicode() >> 8);
        }
        return out;
    };
    const QString emoji = QStringLiteral("\U0001F600\U0001F600\U0001F600\n");
    const QString paragraph =
        QStringLiteral("\u543E\u8F29\u306F\u732B\u3067\u3042\u308B\u3002").repeated(12).left(89);
    const QString japanese = (paragraph + u'\n').repeated(5);
    const QString chinese =
        QStringLiteral("\u6211\u4EEC\u660E\u5929\u5728\u56FE\u4E66\u9986\u89C1\u9762\u5427");
    const auto modelText = [](QString text) { return text.replace(u'\n', QChar(13)); };
    const Case cases[] = {
        {"little.txt", little, QStringLiteral("Caf\u00E9 one") + kCR + QStringLiteral("line two"), nullptr},
        {"big.txt", big, QStringLiteral("Caf\u00E9 one") + kCR + QStringLiteral("line two"), nullptr},
        {"late.txt", lateNul, QString(kTextHeadLength, u'x') + QChar(0) + u'y', nullptr},
        {"emoji.txt", utf16(emoji, false), modelText(emoji), nullptr},
        {"japanese-le.txt", utf16(japanese, false), modelText(japanese), nullptr},
        {"japanese-be.txt", utf16(japanese, true), modelText(japanese), nullptr},
        {"chinese-le.txt", utf16(chinese, false), chinese, nullptr},
        {"chinese-be.txt", utf16(chinese, true), chinese, nullptr},
        {"story.rtf", "\xEF\xBB\xBF\r\n  {\\rtf1 plain {\\b bold}}", QStringLiteral("plain bold"),
         "plain |*bold*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const FolderItem file(write(c.file, c.bytes));
        // No window: the RTF reader works in a field of its own.
        const ImportedText read = isRTFName(file.Name()) ? readRtfFile(nullptr, nullptr, file)
                                                         : readNonRtfFile(file, QStringLiteral("Times"), 12);
        EXPECT_EQ(read.status, ImportStatus::Read);
        EXPECT_EQ(read.styled.Text(), c.text);
        if (c.runs) {
            EXPECT_EQ(styledRuns::describe(read.styled), c.runs);
        }
    }
}

TEST_F(FileImportTest, ATextFileOverTheLimitIsRefusedUnreadAsTooLarge)
{
    // Sparse: the size is there, the bytes are not.
    QFile huge(write("Huge.txt", "text"));
    ASSERT_TRUE(huge.resize(kLargestTextFile + 1));
    const ImportedText read = readNonRtfFile(FolderItem(huge.fileName()), QStringLiteral("Times"), 12);
    EXPECT_EQ(read.status, ImportStatus::Refused);
    EXPECT_EQ(read.message, tooLargeMessage("Huge.txt"));
    EXPECT_EQ(tooLargeMessage("Huge.txt"),
              "The file \u201CHuge.txt\u201D is too large to import: a text file may hold up to 512 MB.");

    ModalAnswers::clear();
    ModalAnswers::pushAcknowledge();
    app->openFile(FolderItem(huge.fileName()));
    EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());
    EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{tooLargeMessage("Huge.txt")});
}

// A long text file is read a piece at a time: characters of every length
// and line ends that straddle any seam a reader might choose come in as
// the whole file decoded at once gives them.
TEST_F(FileImportTest, ALongTextKeepsEveryCharacterAcrossTheSeamsOfItsReading)
{
    constexpr qsizetype kLength = 9 << 20;
    constexpr qsizetype kSpacing = 1 << 16;
    struct Case
    {
        const char *file;
        QByteArray marker; // put astride every 64 KB boundary, a byte further each time
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"utf8.txt", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n", TextEncoding::UTF8},
        {"marked.txt", "\xF0\x9F\x98\xBA\xE2\x80\x94\r\n", TextEncoding::UTF8},
        {"western.txt", "\xE9\x93\r\n", TextEncoding::WindowsLatin1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = qstrcmp(c.file, "marked.txt") == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (qsizetype k = 1; bytes.size() < kLength; ++k) {
            const qsizetype at = k * kSpacing - k % 9;
            while (bytes.size() < at)
                bytes += "word ";
            bytes.truncate(at);
            bytes += c.marker;
        }
        const QString expected =
            decodeText(bytes, c.encoding).replace(QStringLiteral("\r\n"), kCR).replace(QChar(10), kCR);
        const ImportedText read =
            readNonRtfFile(FolderItem(write(c.file, bytes)), QStringLiteral("Times"), 12);
        ASSERT_EQ(read.status, ImportStatus::Read);
        const QString text = read.styled.Text();
        ASSERT_EQ(text.size(), expected.size());
        EXPECT_TRUE(text == expected);
        EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
    }
}

} // namespace
