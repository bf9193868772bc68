// File > Import > File... and Folder...: outside files become sections of
// the document in front.
#include "docwindow/docWindowFixture.h"

#include "core/progressWindow.h"
#include "export/fileImport.h"
#include "export/palmDoc.h"
#include "export/rtfProgressWindow.h"
#include "platform/StyleRun.h"
#include "storage/documentImport.h"
#include "support/fixtureFiles.h"
#include "support/styledRuns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Section text parts its lines with a bare carriage return, so expected texts here are joined with
// this one and never with a line feed.
const QString kCR(QChar(13));

// A database that says "TEXt"/"REAd" but whose record list runs past its end.
QByteArray damagedPalmDoc()
{
    // A Palm database opens with a header of 78 bytes, which holds the type and creator, followed
    // by 8 bytes for each record. With a record 0 and one text record the list ends at 78 + 16 =
    // 94, so a cut at 90 keeps the marks of the format and breaks off inside the second entry.
    return palmDocDatabase(QStringLiteral("lost words"), QStringLiteral("broken"), 0).left(90);
}

// Each test starts from one section, "Chapter", shown and marked as unchanged. The first section
// an import adds is therefore theText.at(2), and whatever sets the changed flag after SetUp comes
// from the test itself.
class ImportTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below work on the window w that it
        // provides.
        DocWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Set again before each test, since one test further down switches it off.
        gAutoName = true;
        addSection("Chapter", "text");
        showSection(1);
        // Adding and showing a section must not count as unsaved work here, or the later checks of
        // the flag would prove nothing about the import.
        w->textHasChanged(false);
    }

    // The name may hold folders, as in "in/sub/inner.txt". The path that comes back is what the
    // import is given.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return writeFixture(folder.path(), name, bytes);
    }

    // Slot 0 of theText is not a section, so the loop starts at 1. The size is one more than the
    // number of sections, and the section at index i stands in row i - 1 of topicsList.
    QStringList sectionNames() const
    {
        QStringList names;
        for (qsizetype i = 1; i < w->theText.size(); ++i)
            names << w->theText.at(i)->name;
        return names;
    }

    // Keeps the messages and drops the other dialogs, so a file dialog answered through pushPath
    // does not get in the way. The list reaches back to the last ModalAnswers::clear().
    static QStringList messages()
    {
        QStringList texts;
        for (const auto &shown : ModalAnswers::shown())
            if (shown.kind == ModalAnswers::Kind::Message)
                texts << shown.text;
        return texts;
    }

    docWindow::ImportEnd import(const QString &path) { return w->importFile(FolderItem(path)); }

    // Deleted with its contents when the fixture object goes. GoogleTest makes a new object for
    // each test, so no test sees the files of another.
    QTemporaryDir folder;
};

TEST_F(ImportTest, AFileBecomesTheLastSectionUnderItsNameMadeUnique)
{
    struct Case
    {
        QStringList existing;
        QString expected;
    };
    // With "Notes.txt" and "Notes.txt 1" both taken, the number goes on to 2 instead of stopping
    // at the first name tried.
    const Case cases[] = {
        {{}, "Notes.txt"},
        {{"Notes.txt", "Notes.txt 1"}, "Notes.txt 2"},
        // Letter case does not make a name apart.
        {{"notes.TXT"}, "Notes.txt 1"},
    };
    // One file with the three kinds of line end. The pair "\r\n" must give one carriage return,
    // not two, and the lone "\n" and "\r" one each.
    const QString path = write("Notes.txt", "one\r\ntwo\nthree\rfour");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // The window is replaced for each case, because sections left from the case before would
        // count as names already taken.
        w->closeWithoutAsking();
        w = Window::create<docWindow>();
        addSection("Chapter", "text");
        for (const QString &name : c.existing)
            addSection(name);
        // Puts "Chapter" in front, so that row 0 being selected after the import shows that the
        // new section did not take its place.
        showSection(1);
        w->textHasChanged(false);

        EXPECT_EQ(import(path), docWindow::ImportEnd::Added);

        const TextClass &made = *w->theText.last();
        EXPECT_EQ(made.name, c.expected);
        EXPECT_EQ(w->topicsList->Cell(w->topicsList->ListCount() - 1, 0), c.expected);
        EXPECT_EQ(made.text, "one" + kCR + "two" + kCR + "three" + kCR + "four");
        // A section holds its text twice, plain in text and styled in sText, and both must say the
        // same. A plain text file brings no style, so the first character has to carry the default
        // font and size.
        EXPECT_EQ(made.sText->Text(), made.text);
        EXPECT_EQ(made.sText->styleAt(0).Font(), gDefaultFont);
        EXPECT_EQ(made.sText->styleAt(0).Size(), gDefaultSize);
        // The work field keeps the last file; the shown section stays shown.
        EXPECT_EQ(w->hiddenEdit4->Text(), made.text);
        EXPECT_EQ(w->topicsList->ListIndex(), 0);
        // Unsaved work: closing asks about it.
        EXPECT_TRUE(w->textHasChanged());
    }
}

TEST_F(ImportTest, TabsFollowTheTabSettingInTextButNotInRtf)
{
    struct Case
    {
        const char *file;
        QByteArray bytes;
        QString tabWidth;
        QString expected;
    };
    // With three blanks as the setting, "a\tb" becomes "a", three blanks and "b". The setting
    // "<tab>" leaves the tab character itself in the text, and the RTF case keeps its tab although
    // the setting is again three blanks.
    const Case cases[] = {
        {"tabs.txt", "a\tb", "   ", "a   b"},
        {"kept.txt", "a\tb", "<tab>", "a\tb"},
        {"tabs.rtf", "{\\rtf1 a\tb}", "   ", "a\tb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        gTabWidth = c.tabWidth;
        EXPECT_EQ(import(write(c.file, c.bytes)), docWindow::ImportEnd::Added);
        EXPECT_EQ(w->theText.last()->text, c.expected);
    }
}

TEST_F(ImportTest, RtfArrivesWithItsStylesBesideTheShownSection)
{
    // Without a section behind "Chapter", a place after the selected section and a place at the
    // end would be the same.
    addSection("After");
    showSection(1);
    struct Case
    {
        QString name;
        QString path;
    };
    // An .rtfd document is a folder with its text in TXT.rtf. absolutePath() of that inner file
    // gives the folder, which is what the import receives and what names the section.
    const QString bundle =
        QFileInfo(write("Letter.rtfd/TXT.rtf", "{\\rtf1 in {\\i a} bundle}")).absolutePath();
    const Case cases[] = {
        {"LETTER.RTF", write("LETTER.RTF", "{\\rtf1\\ansi plain {\\b bold}\\par caf\\'e9}")},
        {"Letter.rtfd", bundle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        w->textHasChanged(false);
        EXPECT_EQ(import(c.path), docWindow::ImportEnd::Added);
        // As a dropped section: after the selected one, and selected.
        const int row = w->topicsList->ListIndex();
        // Row 0 is "Chapter", so an index below 1 would mean that the new section was not
        // selected.
        ASSERT_GE(row, 1);
        EXPECT_EQ(w->topicsList->Text(), c.name);
        EXPECT_TRUE(w->textHasChanged());
    }
    // Each import selects what it made, so the second file lands behind the first: "Chapter" is
    // followed by LETTER.RTF, that by Letter.rtfd, and "After" stays last.
    EXPECT_EQ(sectionNames(), QStringList({"Chapter", "LETTER.RTF", "Letter.rtfd", "After"}));
    const TextClass &letter = *w->theText.at(2);
    // The description parts the runs with bars and puts bold text between asterisks. The break
    // from \par belongs to the plain run after the bold word, and \'e9 arrives as the accented
    // letter.
    EXPECT_EQ(styledRuns::describe(*letter.sText), "plain |*bold*|\rcaf\u00E9");
    EXPECT_EQ(w->theText.at(3)->text, "in a bundle");
}

TEST_F(ImportTest, EscapeDuringAnRtfImportKeepsWhatWasReadAsTheSection)
{
    QByteArray rtf = "{\\rtf1 ";
    // Each round adds "word" and a blank, five characters of text, so the whole document would
    // give 25000.
    for (int i = 0; i < 5000; ++i)
        rtf += "{\\b word} ";
    rtf += "}";
    // Escape pressed in the "Importing RTF" window as the reading starts.
    rtfProgressWindow()->onKeyDown(QString(QChar(27)));

    EXPECT_EQ(import(write("long.rtf", rtf)), docWindow::ImportEnd::Added);

    // The window must be gone after a stopped import as well, or the next run would start with
    // this one's Escape.
    EXPECT_EQ(rtfProgressWindow::current(), nullptr);
    const QString kept = w->theText.at(2)->text;
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_TRUE(kept.startsWith("word word"));
    // Fewer than 5000 * 5 characters proves that the reading stopped early. The checks above prove
    // that it did not throw away what it had.
    EXPECT_LT(kept.size(), 5000 * 5);
    EXPECT_TRUE(w->theText.at(2)->sText->styleAt(0).Bold());

    // Stopped before its first word, a document still gives its section.
    rtfProgressWindow()->onKeyDown(QString(QChar(27)));
    // The long \info group is no part of the text, so a stop inside it leaves nothing read. The
    // end is still Added with an empty section, where an RTF file read to its end without text
    // gives NoText.
    EXPECT_EQ(import(write("header.rtf", "{\\rtf1{\\info " + QByteArray(20000, 'x') + "}words}")),
              docWindow::ImportEnd::Added);
    EXPECT_EQ(w->theText.last()->text, QString());
}

TEST_F(ImportTest, OnlyFilesThatGiveTextAddASectionAndADamagedDatabaseIsReported)
{
    struct Case
    {
        const char *file;
        QByteArray bytes;
        docWindow::ImportEnd end;
        QString text;
    };
    // The content decides before the extension does: a database is read under .txt, and plain
    // words under .pdb stay plain words. A file that has the marks of a database but is cut short
    // must not fall back to text, as its bytes would become a section. The picture is given its
    // length of 16 because it holds zero bytes, at which a plain string would end.
    const Case cases[] = {
        {"book.pdb", palmDocDatabase("line1\rline2", "book", 0), docWindow::ImportEnd::Added, "line1\rline2"},
        // A database under another name is still a database.
        {"book.txt", palmDocDatabase("inside", "book", 0), docWindow::ImportEnd::Added, "inside"},
        // What only looks like one falls back to text.
        {"notes.pdb", "plain words", docWindow::ImportEnd::Added, "plain words"},
        {"broken.pdb", damagedPalmDoc(), docWindow::ImportEnd::DamagedPalmDoc, {}},
        {"broken.txt", damagedPalmDoc(), docWindow::ImportEnd::DamagedPalmDoc, {}},
        {"empty.pdb", palmDocDatabase({}, "empty", 0), docWindow::ImportEnd::NoText, {}},
        {"empty.txt", "", docWindow::ImportEnd::NoText, {}},
        {"empty.rtf", "", docWindow::ImportEnd::NoText, {}},
        {"blank.rtf", "{\\rtf1{\\fonttbl{\\f0 Times;}}{\\*\\bkmkstart a}}", docWindow::ImportEnd::NoText, {}},
        // Refused, each naming its file: a picture is no text, text no RTF.
        {"photo.txt", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), docWindow::ImportEnd::Refused, {}},
        {"notes.rtf", "plain words", docWindow::ImportEnd::Refused, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ModalAnswers::clear();
        // Queued for every case, though only the cases that report something use it up. The
        // clear() above drops one left over from the case before.
        ModalAnswers::pushAcknowledge();
        const qsizetype before = w->theText.size();
        EXPECT_EQ(import(write(c.file, c.bytes)), c.end);
        const bool added = c.end == docWindow::ImportEnd::Added;
        EXPECT_EQ(w->theText.size(), before + (added ? 1 : 0));
        if (added) {
            EXPECT_EQ(w->theText.last()->text, c.text);
        }
        // importFile itself speaks up for a damaged database and a refused file only. For NoText
        // it returns the end and leaves the telling to its caller, so the list stays empty there.
        QStringList told;
        if (c.end == docWindow::ImportEnd::DamagedPalmDoc)
            told << damagedPalmDocMessage(c.file);
        // The extension picks the message: notes.rtf is told to be no RTF, photo.txt to be no
        // text.
        if (c.end == docWindow::ImportEnd::Refused)
            told << (isRTFName(c.file) ? notRtfMessage(c.file) : notTextMessage(c.file));
        EXPECT_EQ(messages(), told);
    }
    // This file was never written, so the path leads nowhere. That end is kept apart from NoFile,
    // which stands for no file given at all.
    EXPECT_EQ(import(QDir(folder.path()).filePath("gone.txt")), docWindow::ImportEnd::Unreadable);
    EXPECT_EQ(w->importFile(std::nullopt), docWindow::ImportEnd::NoFile);
}

TEST_F(ImportTest, TheImportFileCommandAsksForTheFileAndSaysWhenNothingCame)
{
    // Answers the file dialog that the command is about to open. Answers are queued before the
    // command runs, because the dialog is modal.
    ModalAnswers::pushPath(write("Story.txt", "Once"));
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("ImportFile"), -1));
    EXPECT_EQ(sectionNames(), QStringList({"Chapter", "Story.txt"}));
    // Text, RTF and PalmDOC files are offered by their extensions.
    ASSERT_FALSE(ModalAnswers::shown().isEmpty());
    const QString offered = ModalAnswers::shown().first().text;
    for (const char *pattern : {"*.txt", "*.rtf", "*.rtfd", "*.pdb", "*.doc"})
        EXPECT_TRUE(offered.contains(QLatin1String(pattern))) << pattern;
    // The file was handed over once; a later New is no import.
    EXPECT_FALSE(gImportFolder);

    ModalAnswers::pushPath(write("blank.txt", ""));
    ModalAnswers::pushAcknowledge();
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("ImportFile"), -1));
    // importFile returns NoText without a word, so this sentence and its beep come from the
    // command.
    EXPECT_EQ(messages().last(), "The file \u201Cblank.txt\u201D holds no text to import.");
    EXPECT_EQ(ModalAnswers::beeps(), 1);

    // Cancelling the dialog does nothing.
    ModalAnswers::pushPath(QString());
    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("ImportFile"), -1));
    // Slot 0, "Chapter" and "Story.txt": neither the blank file nor the cancelled dialog added
    // anything.
    EXPECT_EQ(w->theText.size(), 3);
}

TEST_F(ImportTest, AFolderGivesASectionForEachFileOfAnImportedKindInNameOrder)
{
    const QString imported = QDir(folder.path()).filePath("in");
    // The files are written out of order, so the order of the sections can't come from the order
    // in which they were made.
    write("in/b.txt", "bee <bookmark here>");
    write("in/a.txt", "ay");
    write("in/.hidden.txt", "secret");
    write("in/photo.jpg", "\xFF\xD8\xFF");
    write("in/book.pdb", palmDocDatabase("palm text", "book", 0));
    write("in/README", "no extension");
    write("in/sub/inner.txt", "not entered");
    write("in/broken.pdb", damagedPalmDoc());
    // The literal is split after \x7F because the E that follows is a hexadecimal digit and would
    // be taken into the escape. The length is given as the bytes end in zeros. With no extension,
    // as README has none, this file is told apart by its content alone.
    write("in/core", QByteArray("\x7F"
                                "ELF\x02\x01\x01\0\0\0",
                                10));
    write("in/draft.rtf", "not rtf");
    ModalAnswers::pushPath(imported);
    // One acknowledgement for four files left out: a message for each of them would find no
    // answer.
    ModalAnswers::pushAcknowledge();
    // The run's window is the one the steps report to; it is kept to be read.
    QPointer<class progressWindow> progress = progressWindow();

    EXPECT_TRUE(w->runMenuHandler(QStringLiteral("ImportFolder"), -1));

    // README comes after book.pdb, so letter case does not count in the order. The hidden file and
    // the folder "sub" give no section and are not reported either.
    EXPECT_EQ(sectionNames(), QStringList({"Chapter", "a.txt", "b.txt", "book.pdb", "README"}));
    EXPECT_EQ(w->theText.at(4)->text, "palm text");
    EXPECT_TRUE(w->textHasChanged());
    // Unlike an RTF file imported by itself, a folder leaves the selection where it was.
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    // Every item counted, the last one ("sub") skipped but still shown.
    ASSERT_TRUE(progress);
    // The ten items include the hidden file, the four that are refused and "sub", so the bar
    // reaches its end whatever is left out.
    EXPECT_EQ(progress->ProgressBar1.Maximum(), 10);
    EXPECT_EQ(progress->ProgressBar1.Value(), 10);
    EXPECT_EQ(progress->myLabel.Text(), "Importing file \"sub\"...");
    EXPECT_FALSE(gImportFolder);
    EXPECT_TRUE(w->namedBookmarks.contains("here"));
    // The files left out are told together at the end, a line each, in
    // the folder's order.
    EXPECT_EQ(messages(),
              QStringList({damagedPalmDocMessage("broken.pdb") + kCR + notTextMessage("core") + kCR +
                           notRtfMessage("draft.rtf") + kCR + notTextMessage("photo.jpg")}));
    EXPECT_EQ(ModalAnswers::beeps(), 1);

    // An empty folder shows no progress and still rebuilds the bookmarks.
    QDir().mkpath(QDir(folder.path()).filePath("empty"));
    // Written straight into the section, so only a rebuild over all sections can find this
    // bookmark.
    w->theText.last()->text = QStringLiteral("<bookmark later>");
    // importDoc takes its folder from this global and empties it when done. Setting it by hand
    // does what the menu command does after its dialog.
    gImportFolder = FolderItem(QDir(folder.path()).filePath("empty"));
    w->importDoc();
    EXPECT_EQ(progressWindow::current(), nullptr);
    EXPECT_FALSE(gImportFolder);
    EXPECT_TRUE(w->namedBookmarks.contains("later"));
}

// RTF files go where the text files go, at the end in the folder's order,
// without a question, whichever section is selected; every file that gave
// nothing is named in the one message.
TEST_F(ImportTest, EveryFileOfAFolderGoesToTheEndAndTheFilesLeftOutAreNamed)
{
    // Off, so that a name taken without asking is due to the folder import and not to this
    // setting.
    gAutoName = false;
    addSection("Middle", "m");
    addSection("Last", "l");
    // With the first of three sections selected, an RTF file placed as a single import places it
    // would land before "Middle".
    showSection(1);
    write("mixed/a.txt", "First text.");
    write("mixed/b.rtf", "{\\rtf1\\ansi {\\b Bold} \\u8212? RTF \\u-10179?\\u-8704?.}");
    write("mixed/c.bin", QByteArray("\0\x01\x02\xFF\xFE\0\x03binary\0", 14));
    write("mixed/d.txt", "");
    write("mixed/e.rtf", "");
    write("mixed/f.txt", "Last text.");
    ModalAnswers::pushAcknowledge();
    gImportFolder = FolderItem(QDir(folder.path()).filePath("mixed"));
    w->importDoc();
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(sectionNames(), QStringList({"Chapter", "Middle", "Last", "a.txt", "b.rtf", "f.txt"}));
    EXPECT_EQ(w->theText.at(5)->text, QStringLiteral("Bold \u2014 RTF \U0001F600."));
    EXPECT_TRUE(w->theText.at(5)->sText->styleAt(0).Bold());
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    // In a folder run the empty files are named too, in the same message as the refused one and in
    // the order of the folder.
    EXPECT_EQ(messages(), QStringList({notTextMessage("c.bin") + kCR + noTextMessage("d.txt") + kCR +
                                       noTextMessage("e.rtf")}));
    EXPECT_EQ(ModalAnswers::beeps(), 1);
}

TEST_F(ImportTest, AFolderOfRtfChaptersComesInWithTheirText)
{
    write("rtf/one.rtf", "{\\rtf1\\ansi {\\b First} chapter.}");
    write("rtf/two.txt", "Second chapter.");
    gImportFolder = FolderItem(QDir(folder.path()).filePath("rtf"));
    w->importDoc();
    // ASSERT, because the lines below reach into slots 2 and 3, which exist only if both files
    // came in. No acknowledgement is queued, as nothing is left out.
    ASSERT_EQ(sectionNames(), QStringList({"Chapter", "one.rtf", "two.txt"}));
    EXPECT_EQ(w->theText.at(2)->text, "First chapter.");
    EXPECT_EQ(w->theText.at(3)->text, "Second chapter.");
    EXPECT_FALSE(gImportFolder);
}

} // namespace
