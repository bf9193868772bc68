// File > Export as Text and Export as RTF, run from the menu bar, and the
// RTF that copies put on the clipboard.
#include "docwindow/docWindowFixture.h"

#include "app/menuItemAccess.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "export/fileImport.h"
#include "export/RTFexporter.h"
#include "platform/Clipboard.h"
#include "platform/FolderItem.h"
#include "platform/MenuBar.h"
#include "platform/StyleRun.h"
#include "sections/RangeDialog.h"
#include "support/rangeAnswers.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Sections and the work field part their lines with this character, while the exported text file
// uses a line feed.
const QString kCR(QChar(13));

QByteArray readFile(const QString &path)
{
    // A file that can't be opened gives empty bytes, the same as an empty file. Where the
    // difference matters, a test has to ask QFile::exists as well.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT needs a function that returns void, and its failure leaves this helper only, not the
    // test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Three sections, "Notes", "Middle" and "Last", stand in rows 0 to 2 of the list and in slots 1 to
// 3 of theText. The range dialog is answered with rows, while theText is read with slots.
class ExportCommandsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        w->Show();
        // 29 characters long, so that a proposed file name made from it runs into the limit of 31:
        // " Exported Text" is cut to " E", and ".rtf" to ".r".
        w->setTitle(QStringLiteral("Chapters of the Second Volume"));
        // One text with codes of several kinds: some vanish, <tab> turns into a tab character, and
        // <insert Last> is replaced by the text of the section "Last".
        addSection("Notes", "a<N>b<bookmark x><tab>c<link y>" + kCR + "<h>\u00E9</H><C><insert Last>");
        addSection("Middle", "middle");
        addSection("Last", "end");
        showSection(1);
    }

    // An item that was not found gives false instead of being invoked, so a missing menu entry
    // fails the check in the test.
    bool choose(MenuItem *item) { return item && app->MenuBar()->invoke(item); }

    // Queues the answer to the range dialog, with the given rows ticked. The function in after can
    // change the document between that choice and the export.
    static void answerRange(const QList<int> &rows, std::function<void()> after = {})
    {
        answerRangeWithRows(rows, std::move(after));
    }

    // The text of each file dialog shown since the last clear(), such as "Save: Notes.rtf". An
    // empty list means that the command ended before it asked for a file.
    static QStringList fileDialogs()
    {
        QStringList texts;
        for (const auto &shown : ModalAnswers::shown())
            if (shown.kind == ModalAnswers::Kind::File)
                texts << shown.text;
        return texts;
    }

    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
};

TEST_F(ExportCommandsTest, WritesTheChosenSectionsWithTheirCodesGone)
{
    // "a<N>b" becomes "ab", <tab> a tab, the bookmark and the link vanish, and after the line
    // break the accented letter is followed by "end", which the insert brought in from "Last".
    const QString stripped = "ab\tc" + kCR + "\u00E9end";
    struct Case
    {
        const char *what;
        // The function that returns the menu item is stored, not the item, so the item is looked
        // up when its case runs.
        MenuItem *(*command)();
        QList<int> rows;
        QString proposed;
        QString kept;
        QByteArray written;
    };
    // With several sections each one, the first included, is led in by a divider with its name. A
    // single section goes out without any.
    const QString both = returnSectionDivider("Notes") + stripped + returnSectionDivider("Last") + "end";
    // The field keeps carriage returns, while the text file has line feeds and UTF-8. An empty
    // last member marks an RTF case, whose file is compared with the converter's output instead.
    // The two bytes of the accented letter stand in a literal of their own, because the "e" of
    // "end" would be read as part of the hexadecimal escape.
    const Case cases[] = {
        {"text, one section",
         &ExportasText,
         {0},
         "Save: Notes Exported Text",
         stripped,
         "ab\tc\n\xC3\xA9"
         "end"},
        {"text, two sections",
         &ExportasText,
         {0, 2},
         "Save: Chapters of the Second Volume E",
         both,
         QString(both).replace(kCR, "\n").toUtf8()},
        {"RTF, one section", &ExportasRTFMenu, {0}, "Save: Notes.rtf", stripped, {}},
        {"RTF, two sections", &ExportasRTFMenu, {0, 2}, "Save: Chapters of the Second Volume.r", both, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswers::clear();
        const QString out = path(QStringLiteral("out"));
        answerRange(c.rows);
        ModalAnswers::pushPath(out);
        EXPECT_TRUE(choose(c.command()));
        // Both queued answers were used, so the command opened the range dialog and one file
        // dialog.
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(fileDialogs(), QStringList{c.proposed});
        EXPECT_EQ(ModalAnswers::beeps(), 0);
        // The work field is left holding what was written.
        const StyledText kept = w->hiddenEdit4->StyledText();
        EXPECT_EQ(kept.Text(), c.kept);
        if (c.written.isEmpty()) {
            const QByteArray rtf = readFile(out);
            // Converting the kept text again must give the same bytes as the file, so the field
            // and the file can't differ in text or style.
            EXPECT_EQ(rtf, RTFexporter::convertToRTFBytes(kept.Text(), kept));
            EXPECT_TRUE(rtf.contains("ab\tc\\par \\u233\\'8Eend")) << rtf.constData();
        } else {
            EXPECT_EQ(readFile(out), c.written);
        }
    }
}

TEST_F(ExportCommandsTest, OneSectionIsNamedAfterTheSectionSelectedInTheList)
{
    // Selects "Middle" while the range dialog below ticks row 0, "Notes". The proposed name
    // follows the first and the written text the second.
    showSection(2);
    for (const auto &[command, proposed] : {std::pair{&ExportasText, "Save: Middle Exported Text"},
                                            std::pair{&ExportasRTFMenu, "Save: Middle.rtf"}}) {
        SCOPED_TRACE(proposed);
        ModalAnswers::clear();
        answerRange({0});
        ModalAnswers::pushPath(path(QStringLiteral("out")));
        EXPECT_TRUE(choose(command()));
        EXPECT_EQ(fileDialogs(), QStringList{proposed});
        // What is written is still the section ticked.
        EXPECT_EQ(w->hiddenEdit4->Text(), "ab\tc" + kCR + "\u00E9end");
    }
}

TEST_F(ExportCommandsTest, AChosenSectionThatIsGoneIsLeftOutNeverStoodInFor)
{
    // Notes and Last ticked, Notes gone before the export reads the choice:
    // Last alone goes out, never the section that is now the first.
    const auto removeNotes = [this] {
        // delTopic works on the selected row, so "Notes" is selected first. Afterwards row 0 is
        // "Middle", and an export that went by the old row numbers would write that section.
        w->topicsList->setListIndex(0);
        w->delTopic();
    };
    for (MenuItem *(*command)() : {&ExportasText, &ExportasRTFMenu, &ExportasPalmDOC}) {
        ModalAnswers::clear();
        // Each command needs a document with its three sections again, as the one before lost
        // "Notes". The temporary folder belongs to the fixture object and stays the same.
        TearDown();
        SetUp();
        answerRange({0, 2}, removeNotes);
        ModalAnswers::pushPath(path(QStringLiteral("out")));
        choose(command());
        // "Last" is then the only ticked section left, so it goes out as a single section, without
        // a divider.
        EXPECT_EQ(w->hiddenEdit4->Text(), "end");
    }
    // Nothing left of the choice: nothing to write.
    ModalAnswers::clear();
    TearDown();
    SetUp();
    answerRange({0}, removeNotes);
    // A text to recognise: if the command loaded anything into the field, even an empty text, this
    // would be gone.
    w->hiddenEdit4->setText(QStringLiteral("untouched"));
    // The command counts as handled although it wrote nothing, and it ends before the file dialog,
    // for which no answer is queued.
    EXPECT_TRUE(choose(ExportasText()));
    EXPECT_TRUE(fileDialogs().isEmpty());
    EXPECT_EQ(w->hiddenEdit4->Text(), "untouched");
}

TEST_F(ExportCommandsTest, ARunOfTheSectionReachesTheRtfInItsStyle)
{
    auto styled = std::make_shared<StyledText>();
    // Both runs share font and size and differ in bold alone, so the break between them in the RTF
    // comes from that one change.
    for (const auto &[text, bold] : {std::pair{"plain ", false}, std::pair{"bold", true}}) {
        StyleRun run;
        run.setText(QString::fromLatin1(text));
        run.setFont(QStringLiteral("Times"));
        run.setSize(14);
        run.setBold(bold);
        styled->AppendStyleRun(run);
    }
    // Slot 2 is "Middle", ticked below as row 1. Both copies of the text are replaced together,
    // because they have to agree.
    w->theText.at(2)->sText = styled;
    w->theText.at(2)->text = styled->Text();
    answerRange({1});
    ModalAnswers::pushPath(path("styled.rtf"));
    ASSERT_TRUE(choose(ExportasRTFMenu()));
    const QByteArray rtf = readFile(path("styled.rtf"));
    // RTF counts sizes in half points, so 14 becomes \fs28. Each run has a group of its own that
    // starts with \plain, so \b can't spread to other text.
    EXPECT_TRUE(
        rtf.contains("{\\plain\\f1\\fs28\\cf0 plain }\r\\pard\\ql{\\plain\\f1\\fs28\\cf0\\b bold\r}}"))
        << rtf.constData();
}

// Notes each progress window as it opens: its title and label.
class ProgressShown : public QObject
{
public:
    // Installed on the application, the filter sees the events of every widget, and so catches a
    // window that does not exist yet when the test starts.
    ProgressShown() { QCoreApplication::instance()->installEventFilter(this); }
    // Taken out again so that it watches for the life of this object only, one case of the loop
    // below.
    ~ProgressShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The word class is needed because a function of the same name hides the type.
        class progressWindow *window = progressWindow::current();
        // Show events of other windows, the dialogs among them, are passed over. Title and label
        // are read at this moment, so they count only if they were set before the window was
        // shown.
        if (event->type() == QEvent::Show && window && watched == window->widget())
            seen << window->Title() + QLatin1Char('|') + window->myLabel.Text();
        // False lets the event go on to its widget: the filter looks and holds nothing back.
        return false;
    }
};

TEST_F(ExportCommandsTest, LongWorkShowsProgressUntilTheFileIsWritten)
{
    const QString quiet(30000, QLatin1Char('q'));
    const QString longer(30001, QLatin1Char('l'));
    // addSection returns the slot in theText, which is one more than the row that the range dialog
    // uses.
    const int quietRow = addSection("Quiet", quiet) - 1;
    const int longerRow = addSection("Longer", longer) - 1;
    struct Case
    {
        const char *what;
        MenuItem *(*command)();
        QList<int> rows;
        QStringList shown;
        QString written;
    };
    // The limit for one section as text lies between 30000 and 30001 characters. Both sections
    // together are far longer and still show nothing, while RTF shows its window even for a few
    // words. In the entries of shown the title stands before the bar, so "Saving file" has an
    // empty label.
    const Case cases[] = {
        {"text of 30000 characters", &ExportasText, {quietRow}, {}, quiet},
        {"text of 30001 characters", &ExportasText, {longerRow}, {"Saving file \"out\"...|"}, longer},
        {"text of several sections", &ExportasText, {quietRow, longerRow}, {}, {}},
        {"RTF of one section", &ExportasRTFMenu, {1}, {"Convert to RTF|Preparing..."}, {}},
        {"RTF of several sections", &ExportasRTFMenu, {0, 1}, {"Convert to RTF|Preparing..."}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswers::clear();
        // The cases share one file name, so the old file has to go before QFile::exists can say
        // anything about this one.
        QFile::remove(path("out"));
        answerRange(c.rows);
        ModalAnswers::pushPath(path("out"));
        // Made after the answers are queued and just before the command, so seen starts empty for
        // each case.
        ProgressShown progress;
        EXPECT_TRUE(choose(c.command()));
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(progress.seen, c.shown);
        // Closed again once the file is there.
        EXPECT_EQ(progressWindow::current(), nullptr);
        EXPECT_TRUE(QFile::exists(path("out")));
        // Text is compared only where the case gives one. The other cases check the window and
        // that the file is there.
        if (!c.written.isEmpty()) {
            EXPECT_EQ(readFile(path("out")), c.written.toUtf8());
        }
    }
}

TEST_F(ExportCommandsTest, CancellingWritesNothing)
{
    for (MenuItem *(*command)() : {&ExportasText, &ExportasRTFMenu}) {
        ModalAnswers::clear();
        // Holds a code on purpose: stripping the field would remove it and so give itself away.
        w->hiddenEdit4->setText(QStringLiteral("left <N> alone"));
        // The range dialog cancelled: no file dialog at all.
        ModalAnswers::push([](Window &window) { dynamic_cast<RangeDialog &>(window).cancelButton_Action(); });
        EXPECT_TRUE(choose(command()));
        EXPECT_TRUE(fileDialogs().isEmpty());
        // The file dialog cancelled: nothing stripped, nothing written.
        answerRange({0, 1});
        // An empty path stands for the dialog being cancelled.
        ModalAnswers::pushPath(QString());
        EXPECT_TRUE(choose(command()));
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(fileDialogs().size(), 1);
        // Both the marker text and the raw text of "Notes" contain <N>, so the check holds
        // whichever of them the field has now, and fails once the codes are stripped.
        EXPECT_TRUE(w->hiddenEdit4->Text().contains(QStringLiteral("<N>")));
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
        // A cancelled dialog is no failure, so the message for a file that can't be written must
        // not appear.
        EXPECT_TRUE(ModalAnswers::shownTexts().filter(QStringLiteral("could not")).isEmpty());
    }
}

// Every save dialog of a document opens beside its file (where the others
// open while it has none), and its filter names the format as a user reads
// it, with the patterns of that format only.
TEST_F(ExportCommandsTest, SaveDialogsOpenBesideTheDocumentAndNameTheirFormats)
{
    const QString drafts = path(QStringLiteral("Drafts"));
    ASSERT_TRUE(QDir().mkpath(drafts));
    struct Case
    {
        MenuItem *(*command)();
        const char *filter;
        // Save As goes straight to its file dialog. An answer queued for a range dialog would stay
        // first in line and be given to the wrong window.
        bool asksRange = true;
    };
    const Case cases[] = {
        {&ExportasText, "Text files (*.txt *.text *.ascii);;All files (*)"},
        {&ExportasRTFMenu, "RTF documents (*.rtf);;All files (*)"},
        {&ExportasPalmDOC, "Palm DOC e-books (*.doc);;All files (*)"},
        {&FileSaveAs, "Quovelle documents (*.qvx)", false},
    };
    // Runs all commands twice, first for a document without a file, then for one whose file is in
    // the Drafts folder. Only the path is set; the file itself is not created.
    for (const bool bound : {false, true}) {
        if (bound)
            w->document = FolderItem(QDir(drafts).filePath(QStringLiteral("Novel.qvx")));
        else
            w->document.reset();
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.command()->Name().toStdString() << (bound ? " bound" : ""));
            ModalAnswers::clear();
            if (c.asksRange)
                answerRange({0});
            // Cancels the dialog: the test wants to know how it opened, and nothing is to be
            // written.
            ModalAnswers::pushPath(QString());
            EXPECT_TRUE(choose(c.command()));
            const auto &shown = ModalAnswers::shown();
            // The range dialog comes first for three of the commands, so the file dialog is
            // searched for by its kind and not taken by position.
            const auto dialog = std::find_if(
                shown.begin(), shown.end(), [](const auto &s) { return s.kind == ModalAnswers::Kind::File; });
            ASSERT_NE(dialog, shown.end());
            // Compares two truth values: with a file the folder must be Drafts, and without one it
            // must be something else.
            EXPECT_EQ(dialog->folder == drafts, bound) << dialog->folder.toStdString();
            if (c.filter) {
                EXPECT_EQ(dialog->detail, QString::fromLatin1(c.filter));
            }
        }
    }
}

TEST_F(ExportCommandsTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    const QString locked = path("locked.txt");
    writeFile(locked, "the old text");
    // Without the right to write, opening the file for the export fails while its old text can
    // still be read back at the end.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    struct Case
    {
        QString target;
        QString named;
    };
    // Two ways to fail: a file that is there but locked, and a folder that does not exist. The
    // message is expected to name the file alone, without its path.
    const Case cases[] = {
        {locked, "\"locked.txt\""},
        {path("no such folder/new.rtf"), "\"new.rtf\""},
    };
    for (MenuItem *(*command)() : {&ExportasText, &ExportasRTFMenu, &ExportasPalmDOC}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.target.toStdString());
            ModalAnswers::clear();
            answerRange({0});
            ModalAnswers::pushPath(c.target);
            ModalAnswers::pushAcknowledge();
            EXPECT_TRUE(choose(command()));
            EXPECT_EQ(ModalAnswers::pending(), 0);
            EXPECT_EQ(ModalAnswers::beeps(), 1);
            const QStringList messages = ModalAnswers::shownTexts().filter(c.named);
            // Exactly one message may name the file. ASSERT, because the next lines take the first
            // entry of the list.
            ASSERT_EQ(messages.size(), 1) << ModalAnswers::shownTexts().join(" | ").toStdString();
            EXPECT_TRUE(messages.first().contains(QStringLiteral("could not be saved")));
            // One sentence says it, naming the file once.
            EXPECT_EQ(messages.first().count(c.named), 1) << messages.first().toStdString();
        }
    }
    // Checked after all three commands have tried, so none of them emptied the file before it
    // failed.
    EXPECT_EQ(readFile(locked), QByteArray("the old text"));
    // An export reports a missing folder and does not create it.
    EXPECT_FALSE(QDir(path("no such folder")).exists());
}

TEST_F(ExportCommandsTest, CopiesCarryRtfBesideThePlainText)
{
    // Copy Sections puts the cleaned sections on the clipboard as RTF too.
    answerRange({2});
    ModalAnswers::pushAcknowledge();
    choose(EditCopySections());
    // The name of this clipboard format has four characters, the blank at its end included, and is
    // not found without it.
    const QByteArray copied = Clipboard().RawData(QStringLiteral("RTF "));
    EXPECT_TRUE(copied.startsWith("{\\rtf0\\mac\\deff21")) << copied.constData();
    EXPECT_TRUE(copied.endsWith(" end\r}}")) << copied.constData();

    // The last copy gains its RTF when the program goes to the back.
    gRTFClipboard = true;
    // Text and style of the last copy are set by hand, together with the switch above, in place of
    // a copy made in a window. The clipboard gets the same text below and has no RTF of it yet.
    gLastCopyText = QStringLiteral("mid");
    gLastCopyStyle = std::make_shared<StyledText>();
    gLastCopyStyle->setText(gLastCopyText);
    {
        Clipboard clipboard;
        clipboard.setText(gLastCopyText);
    }
    app->onDeactivate();
    const QByteArray deactivated = Clipboard().RawData(QStringLiteral("RTF "));
    EXPECT_TRUE(deactivated.endsWith(" mid\r}}")) << deactivated.constData();
    // Adding the RTF must not cost the plain text that was there before.
    EXPECT_EQ(Clipboard().Text(), QStringLiteral("mid"));
}

} // namespace

namespace {

// What a peer and we make of the same text: the words, whitespace of any
// kind and length counting as one blank.
QString words(const QString &text)
{
    // simplified() trims both ends and turns each run of whitespace into one blank, so "a\tb\r c "
    // and "a b c" are equal. Line breaks and tabs are thus not compared, only the words and their
    // order.
    return text.simplified();
}

TEST_F(ExportCommandsTest, PandocReadsOurRtfWithOurText)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    // pandoc is an outside program, so its absence skips the test and does not fail it.
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed";
    // Mac Roman letters below and above 0xC0 (pandoc ignores "\mac" and
    // reads the "\uN" before them), letters without a Mac Roman code, each
    // followed by a letter their substitute must not take. No emoji: pandoc
    // 2.17 does not join the surrogates of "\uN" (the other peers do,
    // peerChecksTest.cpp).
    addSection("Peer", "Caf\u00E9 na\u00EFve \u00FCber \u2014 \u201CWe\u2019ll\u201D \u2026 \u20AC5 "
                       "\u00BFqu\u00E9? \u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587x \u0142a "
                       "<tab>{braces} back\\slash" +
                           kCR + "Second line.");
    const QString rtfPath = path("peer.rtf");
    const QString textPath = path("peer.txt");
    // The same four sections go out in both formats. The text file then serves as the measure for
    // what pandoc finds in the RTF.
    for (const auto &[command, out] :
         {std::pair{&ExportasRTFMenu, rtfPath}, std::pair{&ExportasText, textPath}}) {
        answerRange({0, 1, 2, 3});
        ModalAnswers::pushPath(out);
        ASSERT_TRUE(choose(command()));
    }
    // The clipboard's RTF of the same section, from Copy Sections.
    answerRange({3});
    ModalAnswers::pushAcknowledge();
    choose(EditCopySections());
    const QString copiedPath = path("copied.rtf");
    writeFile(copiedPath, Clipboard().RawData(QStringLiteral("RTF ")));
    const QString copiedText = Clipboard().Text();
    // Makes sure that the copy really holds the section added above. Two empty texts would
    // otherwise be equal and pass the comparison at the end.
    ASSERT_TRUE(copiedText.contains(QStringLiteral("\u201CWe\u2019ll\u201D")));

    // Has pandoc turn an RTF file into plain text. A peer that can't be started, or that ends with
    // an error, fails the check here and gives its own error text.
    const auto pandocText = [&](const QString &file) {
        QProcess peer;
        peer.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                            QStringLiteral("plain"), QStringLiteral("--wrap=none"), file});
        // -1 waits without a limit, as the default of 30 seconds could run out on a slow machine.
        EXPECT_TRUE(peer.waitForFinished(-1));
        EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().constData();
        return words(QString::fromUtf8(peer.readAllStandardOutput()));
    };
    EXPECT_EQ(pandocText(rtfPath), words(QString::fromUtf8(readFile(textPath))));
    EXPECT_EQ(pandocText(copiedPath), words(copiedText));
}

// Our own import reads what our export writes as it was, whatever the
// characters: the Unicode escapes and their substitutes, in the text and in
// a font name, leave the text as it was.
TEST(ExportedRtfTest, OurRtfReadsBackAsItWasWritten)
{
    // The texts cover the characters that RTF itself uses, letters with and without a Mac Roman
    // code, and characters outside the 16-bit range, which are written as two halves. The "?"
    // after U+FFFD is real text and must not be swallowed as a substitute.
    const QString texts[] = {
        "plain {braces} back\\slash\tand a tab" + kCR + "next",
        "Caf\u00E9 \u2014 \u201CWe\u2019ll\u201D \u2026 \u20AC \u00FF\u02C7 \u00A0end",
        "\u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587x \u0142a \uFFFD?",
        "\U0001F600 smile\U0001F63A" + kCR + "\U0001F600",
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        StyledText written;
        StyleRun plain;
        // Letters outside ASCII in the font name force escapes into the font table as well, where
        // a mistake could leak into the text.
        plain.setFont(QStringLiteral("Caf\u00E9 \u4E2D"));
        plain.setSize(12);
        StyleRun bold = plain;
        bold.setBold(true);
        // Cuts the text in two without parting a surrogate pair. In a text of four units with a
        // pair at 1 and 2, the middle is 2, the low half, so the cut moves on to 3. The last text
        // has 13 units, and its middle, 6, falls on a plain letter and stays.
        const qsizetype half = text.size() / 2 + (text.at(text.size() / 2).isLowSurrogate() ? 1 : 0);
        written.AppendStyleRun(plain.withText(text.left(half)));
        written.AppendStyleRun(bold.withText(text.mid(half)));
        // No window: the RTF reader works in a field of its own.
        const StyledText read =
            readRtfInto(nullptr, nullptr, RTFexporter::convertToRTFBytes(written.Text(), written));
        // ASSERT, because the positions checked below mean the same place only if the texts are
        // equal.
        ASSERT_EQ(read.Text(), text);
        // The first character must be plain and the one at the cut bold, so the change of style is
        // still where it was written.
        for (const qsizetype at : {qsizetype(0), half})
            EXPECT_EQ(read.styleAt(int(at)).Bold(), at == half);
    }
}

} // namespace
