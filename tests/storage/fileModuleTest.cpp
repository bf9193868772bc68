/*
 * Saves documents to real files in a temporary home folder, loads them back, and compares the
 * models, the bytes on disk and the answers. An answer is a string: empty means success, anything
 * else is the message for the user. The save and load helpers work on the window w and leave what
 * a load gives in loaded, while fileModule and a handful of g-settings are state shared with the
 * code under test, so tests set them before the call they matter to. Failures are provoked with
 * permissions, size limits, links and broken XML. Zero-interval timers look in on large saves
 * while events run.
 */
#include "storageFixture.h"

#include "support/fileSizeLimit.h"

#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/infoClass.h"
#include "core/progressWindow.h"
#include "core/pSnippetClass.h"
#include "platform/Application.h"
#include "platform/textFunctions.h"
#include "platform/ToolbarItem.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// Hidden files are listed too, so a leftover work file with a leading dot fails a comparison just
// as a visible one does. The result is sorted by name and leaves folders out.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// A document with something in every element comes back whole: the model a
// load gives is the model that was saved.
TEST_F(StorageTest, EveryElementRoundTripsThroughVersion13)
{
    // Holds what XML would bend if written raw: markup characters, both kinds of quote, and a bare
    // return, which a parser turns into a line feed in text and a blank in an attribute. It serves
    // as a section name here and again in the section range.
    const QString awkward = QStringLiteral("A <b> & \"quoted\" 'name'\rwith a line end");
    addSection(awkward, {{QStringLiteral("plain "), false, false, false, QStringLiteral("Monaco"), 10},
                         {QStringLiteral("bold\rline"), true, false, false, QStringLiteral("Geneva"), 14,
                          RGB(255, 128, 0)},
                         {QStringLiteral("all <&> three"), true, true, true, QStringLiteral("Times"), 9}});
    auto second = addSection(QStringLiteral("Zweite \u00DCberschrift \U0001F600"),
                             {{QStringLiteral("emoji \U0001F600 then text")}});
    // Offsets count UTF-16 units: "emoji " takes 6 and the emoji 2, which gives 8. Counting whole
    // characters would give 7 and land inside the pair.
    second->selStart = 8; // just behind the emoji's pair
    second->selLength = 3;
    second->scrollPosition = 4;
    second->bgColor = RGB(1, 2, 3);
    second->info = std::make_shared<infoClass>();
    second->info->markCounted(second->text);
    second->info->wordQuantity = 4;
    second->info->paragraphQuantity = 1;
    second->info->sentenceQuantity = 1;
    second->info->pageQuantity = 1;
    addSection(QStringLiteral("Empty"), {});

    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Heading \u00E9");
    style->textFont = QStringLiteral("Helvetica");
    style->textSize = 18;
    style->bold = true;
    style->textColor = RGB(10, 20, 30);
    style->fkey = 3;
    w->theStylesheet.append(style);
    w->defaultStyle = style->name;
    w->HTMLPrefs = std::make_shared<HTMLPrefsClass>(HTMLPrefsClass{false, true, false, true, "tmpl\u00E9"});
    // The four figures 50 to 80 differ from one another, so two fields swapped on the way through
    // the file can't cancel out.
    w->docPrint =
        std::make_shared<docPrintingClass>(docPrintingClass{-2, true, 1.5, 50, 60, 70, 80, false, true});
    gPrinterSettings = QStringLiteral("paper=A4;orientation=portrait;margins=72,72,72,72");
    // The two members differ in size (9 and 10) and in which of bold and italic is set, so a load
    // that exchanges them, or reads one twice, shows in the dump.
    for (int member = 0; member < 2; ++member) {
        auto part = std::make_shared<pSnippetClass>();
        part->fontName[0] = QStringLiteral("Palatino");
        part->fontSize[0] = 9 + member;
        part->fontColor[0] = RGB(0, 0, 255);
        part->fontBold[0] = member == 0;
        part->fontItalic[0] = member == 1;
        part->s[0] = QStringLiteral("#d\tPage #p of ##\t#s");
        part->line = true;
        part->lineWeight = 2;
        w->docHeadFoot[size_t(member)] = part;
    }
    // Section names are joined by a tab; the range runs from the first section to the third.
    w->theSectionRange = awkward + QStringLiteral("\tEmpty");
    w->wpText->setBackColor(RGB(250, 240, 230));
    w->topicsList->setListIndex(1);
    // The text field gets the same 8, 3 and 4 that the second section holds, so the values agree
    // whether a save takes them from the field or from the section.
    w->wpText->setSelStart(8);
    w->wpText->setSelLength(3);
    w->wpText->setScrollPosition(4);

    ASSERT_EQ(save("every.qvx"), "");
    // The dump is taken after the save, so whatever the save itself settles in the model is part
    // of what the load has to match.
    const QString before = dumpDocument(*w, w->storageHost());
    const QString printerSettings = gPrinterSettings;
    // The printer settings are a global and would survive from before the save. Emptied here, they
    // can match afterwards only if the load fills them from the file.
    gPrinterSettings.clear();
    ASSERT_EQ(load("every.qvx"), "");
    ASSERT_TRUE(loaded);
    // The row to select is the caller's to apply.
    loaded->topicsList->setListIndex(fileModule.defaultListIndex);
    EXPECT_EQ(dumpDocument(*loaded, loaded->storageHost()), before);
    EXPECT_EQ(gPrinterSettings, printerSettings);

    // Saving what was loaded writes the same file again.
    ASSERT_EQ(save("again.qvx", loaded), "");
    // Comparing bytes also catches what the dump doesn't print, such as a changed attribute order
    // or escapes that grow with every save.
    EXPECT_EQ(readFile("again.qvx"), readFile("every.qvx"));
}

TEST_F(StorageTest, TheFileIsPreparedXmlWithTheMainTagsOnTheirOwnLines)
{
    addSection(QStringLiteral("One"), {{QStringLiteral("text")}});
    ASSERT_EQ(save("layout.qvx"), "");
    const QByteArray bytes = readFile("layout.qvx");
    // The file starts without a UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = bytes.split('\n');
    QStringList starts;
    for (const QByteArray &line : lines)
        starts << QString::fromUtf8(
            line.left(line.indexOf(' ') > 0 ? line.indexOf(' ') : line.size()).left(18));
    // Index 1 is the second line: the root starts a line of its own, behind whatever comes first
    // in the file.
    EXPECT_TRUE(lines.at(1).startsWith("<root>")) << bytes.constData();
    // The blank in "<Section " matters: without it the line of "<SectionData>" would satisfy the
    // check for a section too.
    for (const char *tag : {"<Version ", "<Misc ", "<Stylesheets ", "<PrintPrefs", "<HeaderFooterInfo",
                            "<SectionData>", "<Section ", "</Section>", "<InfoStats"}) {
        // One line that starts with the tag is enough; further places where it stands inside a
        // line don't fail the test.
        EXPECT_TRUE(
            std::any_of(lines.begin(), lines.end(), [&](const QByteArray &l) { return l.startsWith(tag); }))
            << tag << "\n"
            << bytes.constData();
    }
    // Compared as bytes, so the order of the attributes and their quotes are fixed along with the
    // values.
    EXPECT_TRUE(bytes.contains("<Version platform=\"Mac\" version=\"1.3\" product=\"Quovelle\"/>"));
}

TEST_F(StorageTest, ASuccessfulSaveLeavesTheDocumentSavedAndNoOtherFile)
{
    // Both ways of saving have to end alike, with and without a backup copy made first.
    for (const bool copyFirst : {true, false}) {
        SCOPED_TRACE(copyFirst);
        gSaveCopyFirst = copyFirst;
        addSection(QStringLiteral("One"), {{QStringLiteral("first")}});
        w->textHasChanged(true);
        ASSERT_EQ(save("doc.qvx"), "");
        // The first save creates the file and the second replaces it. The second is the one that
        // has an existing document to copy, and so a backup to clear away.
        ASSERT_EQ(save("doc.qvx"), "");
        EXPECT_FALSE(w->textHasChanged());
        EXPECT_TRUE(w->saveString.isEmpty());
        EXPECT_EQ(filesIn(home->path()), QStringList{"doc.qvx"});
        // Without this the next pass would start with a file in place, and its first save would be
        // a replacement as well.
        QFile::remove(pathOf("doc.qvx"));
    }
}

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileTheBackupAndTheModifiedMark)
{
    addSection(QStringLiteral("One"), {{QStringLiteral("first version")}});
    ASSERT_EQ(save("doc.qvx"), "");
    const QByteArray old = readFile("doc.qvx");
    // The new text makes a file that was overwritten after all differ from the old bytes.
    w->theText.at(1)->sText->setText(QStringLiteral("second version"));
    w->textHasChanged(true);

    // The folder refuses new files, so the replacement can't be written.
    ASSERT_TRUE(QFile::setPermissions(home->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // With the copy switched on, the read-only folder would stop the save at the backup, and the
    // answer would be about that instead of the replacement file.
    gSaveCopyFirst = false;
    const QString answer = save("doc.qvx");
    // Write permission comes back before the checks, so that a failed one doesn't leave a folder
    // behind that can't be emptied. The test needs a user whom permissions bind; root could write
    // regardless.
    QFile::setPermissions(home->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(answer.startsWith("Error: Can't create/open XML file.")) << answer.toStdString();
    EXPECT_EQ(readFile("doc.qvx"), old);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(filesIn(home->path()), QStringList{"doc.qvx"});
}

TEST_F(StorageTest, TheBackupCopyIsNamedFromTheDocumentsNameAndGoesWhenTheSaveFails)
{
    const QString longName = QStringLiteral("A rather long document name.qvx");
    addSection(QStringLiteral("One"), {{QStringLiteral("first")}});
    ASSERT_EQ(save(longName), "");
    const std::optional<FolderItem> backup = returnTempFile(fileOf(longName));
    ASSERT_TRUE(backup);
    // The name is cut to its first 24 characters, which drops the ending; with a blank and up to
    // five digits the backup's name is at most 30 long. A short name such as "doc.qvx" is kept
    // whole, ending included.
    static const QRegularExpression shape(QStringLiteral("^A rather long document n (\\d+)$"));
    const QRegularExpressionMatch match = shape.match(backup->Name());
    ASSERT_TRUE(match.hasMatch()) << backup->Name().toStdString();
    EXPECT_GE(match.captured(1).toInt(), 1000);
    EXPECT_LE(match.captured(1).toInt(), 10999);
    // returnTempFile finds a free name and creates nothing. Making the copy, and removing it, is
    // up to the save.
    EXPECT_FALSE(backup->Exists());
    EXPECT_FALSE(returnTempFile(std::nullopt));

    // The copy is made for the save alone: saves that fail after it leave
    // the document as it was and no copy beside it, however many fail.
    gSaveCopyFirst = true;
    const QByteArray old = readFile(longName);
    // Here the document is read-only and its folder is not: a copy can be made beside it, so the
    // save gets past the backup before it fails. A read-only folder would stop it earlier.
    QFile::setPermissions(pathOf(longName), QFileDevice::ReadOwner);
    for (int attempt = 0; attempt < 4; ++attempt)
        EXPECT_FALSE(save(longName).isEmpty());
    QFile::setPermissions(pathOf(longName), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // One copy left by each of the four attempts would show here as up to four extra files.
    EXPECT_EQ(filesIn(home->path()), QStringList{longName});
    EXPECT_EQ(readFile(longName), old);
}

// A backup copy that cannot be made names the document and says why; the
// document stays as it was.
TEST_F(StorageTest, ABackupCopyThatCannotBeMadeSaysWhichFileAndWhy)
{
    addSection(QStringLiteral("One"), {{QStringLiteral("first")}});
    ASSERT_EQ(save("doc.qvx"), "");
    const QByteArray old = readFile("doc.qvx");
    w->theText.at(1)->sText->setText(QStringLiteral("second version"));
    // The same read-only folder as for a failed write, but now the copy comes first and is what
    // fails, so the answer is the backup's message and not the one about the XML file.
    gSaveCopyFirst = true;
    ASSERT_TRUE(QFile::setPermissions(home->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString answer = save("doc.qvx");
    QFile::setPermissions(home->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The expected text comes from the function that words the message, so this line checks which
    // name and code the save hands on. The wording itself is pinned by the table below.
    EXPECT_EQ(answer, backupCopyFailure("doc.qvx", FolderItem::kLocked));
    EXPECT_EQ(readFile("doc.qvx"), old);
    EXPECT_EQ(filesIn(home->path()), QStringList{"doc.qvx"});

    struct Case
    {
        int code;
        const char *why;
    };
    // Two codes share the words about a read-only folder. The last row shows the general form for
    // a code without words of its own: the number is put into the sentence.
    const Case cases[] = {
        {FolderItem::kDiskFull, "there is no space left on the disk"},
        {FolderItem::kFileTooLarge, "the system allows no file that large"},
        {FolderItem::kLocked, "its folder is read-only"},
        {FolderItem::kAccessDenied, "its folder is read-only"},
        {FolderItem::kIOError, "the system reported error -36"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            backupCopyFailure("doc.qvx", c.code),
            QStringLiteral("Error: Couldn't duplicate temp file.\rThe backup copy of \u201Cdoc.qvx\u201D "
                           "could not be made: ") +
                QLatin1String(c.why) +
                QStringLiteral(". \u201Cdoc.qvx\u201D was not saved and is as it was."));
}

// Each failure of a resave names its own cause: a file larger than the
// process may write is no full disk, and a link that leads nowhere is
// saved where it leads, with no backup of a file that is not there.
TEST_F(StorageTest, AResaveThatFailsSaysWhyAndALinkToNothingIsSavedWhereItLeads)
{
    addSection(QStringLiteral("One"), {{QString(4000, QLatin1Char('a'))}});
    ASSERT_EQ(save("doc.qvx"), "");
    const QByteArray old = readFile("doc.qvx");
    gSaveCopyFirst = true;
    QString answer;
    {
        // Half the document's size is less than the copy needs, so writing the backup runs into
        // the limit. The inner block ends the limit object's life before the files are looked at
        // again.
        const FileSizeLimit limit(rlim_t(old.size() / 2));
        answer = save("doc.qvx");
    }
    EXPECT_EQ(answer, backupCopyFailure("doc.qvx", FolderItem::kFileTooLarge));
    EXPECT_EQ(readFile("doc.qvx"), old);
    EXPECT_EQ(filesIn(home->path()), QStringList{"doc.qvx"});

    struct Case
    {
        const char *what;
        QString target; // where the link leads, from the home
        QString answer;
    };
    // In the second row the message names "later.qvx", the file the link leads to, and not
    // "link.qvx", the name the save was given.
    const Case cases[] = {
        {"a link to a file not yet there", QStringLiteral("later.qvx"), QString()},
        {"a link into a missing folder", QStringLiteral("gone/later.qvx"),
         QStringLiteral("Error: Can't create/open XML file.") + EndOfLine() +
             QStringLiteral("The file \"later.qvx\" could not be saved: its folder does not exist.")},
    };
    // The backup is still switched on here. A link whose target is missing has nothing to copy,
    // and the save must not fail for that.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = QStringLiteral("link.qvx");
        QFile::remove(pathOf(link));
        ASSERT_TRUE(QFile::link(pathOf(c.target), pathOf(link)));
        EXPECT_EQ(save(link), c.answer);
        // The save writes through the link and leaves it a link; a replacement moved over it would
        // turn it into a plain file.
        EXPECT_TRUE(QFileInfo(pathOf(link)).isSymLink());
        // The target exists just when the save reported success, so a failed save must not leave a
        // part of it.
        EXPECT_EQ(QFileInfo::exists(pathOf(c.target)), c.answer.isEmpty());
    }
}

// With every backup name taken the last free one is still found, and with
// none left the save says so instead of searching for ever.
TEST_F(StorageTest, ASaveWhoseBackupNamesAreAllTakenFailsWithAMessage)
{
    addSection(QStringLiteral("One"), {{QStringLiteral("first")}});
    ASSERT_EQ(save("doc.qvx"), "");
    // 1000 to 10999 are 10000 names, of which 9999 are taken here. The one left out lies next to
    // the upper end, so a search that gives up early or stops short of the range misses it.
    for (int number = 1000; number <= 10999; ++number) {
        if (number != 10998)
            writeFile("doc.qvx " + QString::number(number), QByteArray());
    }
    const std::optional<FolderItem> last = returnTempFile(fileOf("doc.qvx"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Name(), "doc.qvx 10998");
    writeFile("doc.qvx 10998", QByteArray());
    EXPECT_FALSE(returnTempFile(fileOf("doc.qvx")));

    gSaveCopyFirst = true;
    w->theText.at(1)->text = QStringLiteral("second");
    // The styled text is dropped so that the section's content is the plain text just set.
    w->theText.at(1)->sText.reset();
    w->textHasChanged(true);
    const QString answer = save("doc.qvx");
    EXPECT_TRUE(answer.startsWith("Error: Couldn't duplicate temp file." + EndOfLine() +
                                  "Every name for the backup copy is taken, from \u201Cdoc.qvx 1000\u201D to "
                                  "\u201Cdoc.qvx 10999\u201D."))
        << answer.toStdString();
    EXPECT_TRUE(w->textHasChanged());
    // A save that fails must give up its hold on storage as well, or every later save and load
    // would be turned away as busy.
    EXPECT_FALSE(storageBusy());
}

TEST_F(StorageTest, TheDriverAnswersWithoutAWindow)
{
    // A null window is answered with a message before the file matters: x.qvx isn't there either,
    // yet the answer is about the window.
    EXPECT_EQ(saveTheDocumentXML(nullptr, nullptr, fileOf("x.qvx"), QString()), "Error: No docWindow.");
    EXPECT_EQ(loadTheDocumentXML(nullptr, nullptr, fileOf("x.qvx"), false), "Error: No docWindow.");
    EXPECT_EQ(load("missing.qvx"), "Couldn't open text file.");
    // A file that can't be opened leaves the window in place, unlike one that opens but turns out
    // to be no document.
    EXPECT_TRUE(loaded);
}

TEST_F(StorageTest, AFileThatIsNoDocumentOfOursClosesTheWindowWithItsMessage)
{
    struct Case
    {
        QByteArray version;
        QString message;
    };
    // Two kinds of refusal: a known product with an unknown version is named in the message as the
    // file spells it, while a missing Version element or a foreign product gets the general
    // sentence. Versions belong to a product, so 1.3 is refused for the Light one.
    const Case cases[] = {
        {"<Version product=\"Quovelle\" version=\"1.1\"/>",
         "Sorry, this is an unknown version of a Quovelle document. I cannot open it."},
        {"<Version product=\"Quovelle Light\" version=\"1.3\"/>",
         "Sorry, this is an unknown version of a Quovelle Light document. I cannot open it."},
        {"<Misc/>", "Sorry, this is not a Quovelle document. I cannot open it."},
        {"<Version product=\"Writer\" version=\"1.3\"/>",
         "Sorry, this is not a Quovelle document. I cannot open it."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.constData());
        // Beeps add up over the passes; without clearing, the second case would count 2.
        ModalAnswers::clear();
        EXPECT_EQ(loadText("<root>" + c.version + "</root>"), c.message);
        // The window may already be destroyed or merely closed when the load returns; both count
        // as gone.
        EXPECT_TRUE(!loaded || loaded->isClosed());
        EXPECT_EQ(ModalAnswers::beeps(), 1);
    }
}

TEST_F(StorageTest, TheVersionIsFoundAmongTheRootsChildrenInAnyCaseAndPlace)
{
    struct Case
    {
        QByteArray root;
        bool opens;
    };
    // Element and product names match in any case, and the element may follow others. With two of
    // them the first decides, so the "x" behind it does no harm. One nested inside Misc is not
    // found, as the search stays among the root's own children.
    const Case cases[] = {
        {"<root><Misc/><VERSION product=\"QUOVELLE\" version=\"1.3\"/></root>", true},
        {"<root><Version product=\"Quovelle\" version=\"1.2\"/><Version product=\"x\"/></root>", true},
        {"<root><Misc><Version product=\"Quovelle\" version=\"1.3\"/></Misc></root>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root.constData());
        EXPECT_EQ(loadText(c.root).isEmpty(), c.opens);
    }
}

TEST_F(StorageTest, BadXmlGivesTheParsersLineAndKeepsTheWindow)
{
    // Three ways to fail: nothing at all, text without markup, and an end tag that doesn't match.
    for (const QByteArray &text :
         {QByteArray(), QByteArray("not xml at all"), QByteArray("<root>\n<Misc>\n</root>")}) {
        SCOPED_TRACE(text.constData());
        ModalAnswers::clear();
        const QString answer = loadText(text);
        EXPECT_TRUE(answer.startsWith("Sorry, can't open this file. Bad XML in Line ("))
            << answer.toStdString();
        EXPECT_TRUE(answer.contains(EndOfLine() + "Error Message: \u201C"));
        EXPECT_TRUE(answer.endsWith(EndOfLine() + "Quovelle Version: " + QuovelleApp::LongVersion()));
        EXPECT_TRUE(loaded);
        EXPECT_EQ(ModalAnswers::beeps(), 1);
    }
    EXPECT_TRUE(
        loadText("<root>\n<Misc>\n</root>").startsWith("Sorry, can't open this file. Bad XML in Line (3)"));
}

// A file that is not well-formed is refused at the line where it goes wrong, whatever went wrong there.
TEST_F(StorageTest, ABrokenFileIsRefusedAtTheLineOfTheFault)
{
    struct Case
    {
        QString fixture;
        QString start;
    };
    const Case cases[] = {
        {"refused/bad-utf8-byte-on-line-3.qvx",
         "Sorry, can't open this file. Bad XML in Line (3) Node (SectionData)"},
        {"refused/misc-attribute-name-with-brace.qvx",
         "Sorry, can't open this file. Bad XML in Line (4) Node (root)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture.toStdString());
        const QByteArray bytes = fixture(c.fixture);
        // A fixture that can't be read would otherwise go on as empty text, which is refused too,
        // but for another reason.
        ASSERT_FALSE(bytes.isEmpty());
        const QString answer = loadText(bytes);
        EXPECT_TRUE(answer.startsWith(c.start)) << answer.toStdString();
        EXPECT_TRUE(answer.contains(EndOfLine() + "Error Message: \u201C")) << answer.toStdString();
    }
}

TEST_F(StorageTest, AnEntityDeclarationIsRefusedNotExpanded)
{
    // The entity is declared and not used, and the rest is a valid 1.3 document, so the
    // declaration alone has to cause the refusal.
    const QString answer =
        loadText("<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                 "<root><Version product=\"Quovelle\" version=\"1.3\"/></root>");
    EXPECT_TRUE(answer.startsWith("Sorry, can't open this file. Bad XML")) << answer.toStdString();
}

TEST_F(StorageTest, ALoadKeepsTheFilesModificationDate)
{
    addSection(QStringLiteral("One"), {{QStringLiteral("x")}});
    ASSERT_EQ(save("dated.qvx"), "");
    // A date far in the past, set after the save: had the load touched the file, its date would be
    // today's and couldn't match by chance.
    const Date past(2001, 2, 3, 4, 5, 6);
    ASSERT_TRUE(fileOf("dated.qvx").setModificationDate(past));
    ASSERT_EQ(load("dated.qvx"), "");
    EXPECT_EQ(fileOf("dated.qvx").ModificationDate().TotalSeconds(), past.TotalSeconds());
}

// What a file leaves out, the loaded window still has: printing and export
// find settings, and text shows in the section list's first row.
TEST_F(StorageTest, ALoadedDocumentHasEverySettingTheFileLeftOut)
{
    // These globals stand for the user's preferences, which the load falls back on. Their values
    // are unusual enough to be told from built-in defaults.
    gPrintMargins->left = 30;
    gUseHeader = false;
    gTheLeading = 1.5;
    auto header = std::make_shared<pSnippetClass>();
    header->s[0] = QStringLiteral("preference header");
    gHeadFoot = {header, std::make_shared<pSnippetClass>()};

    struct Case
    {
        QByteArray inside;
        int leftMargin;
        double lineSpacing;
    };
    // The third figure of PrintPrefs is the left margin, so 5 and 6 replace the preference's 30.
    // An empty element counts as a missing one. The line spacing stays at the preference's 1.5 in
    // all four rows.
    const Case cases[] = {
        {"", 30, 1.5},
        {"<PrintPrefs/>", 30, 1.5},
        {"<PrintPrefs>72\t72\t5\t72\t0\t0\tT\tT\tT</PrintPrefs>", 5, 1.5},
        {"<PrintPrefs>72\t72\t6\t72\t0\t-3\tT\tT\tT</PrintPrefs>", 6, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inside.constData());
        ASSERT_EQ(loadText(document13(c.inside)), "");
        ASSERT_TRUE(loaded->docPrint);
        EXPECT_EQ(loaded->docPrint->leftMargin, c.leftMargin);
        EXPECT_EQ(loaded->docPrint->lineSpacing, c.lineSpacing);
        ASSERT_TRUE(loaded->docHeadFoot[0] && loaded->docHeadFoot[1]);
        EXPECT_EQ(loaded->docHeadFoot[0]->s[0], "preference header");
        // The document gets a copy of the header, not the shared object; otherwise editing this
        // document's header would change the preference too. The text arrives although gUseHeader
        // is off.
        EXPECT_NE(loaded->docHeadFoot[0], header);
        ASSERT_TRUE(loaded->HTMLPrefs);
        EXPECT_TRUE(loaded->HTMLPrefs->oneFile);
        EXPECT_TRUE(loaded->HTMLPrefs->lcase);
    }
}

// Typing goes into the section shown: a document of any version that holds
// no section opens with one empty section to type in.
TEST_F(StorageTest, ADocumentWithoutSectionsOpensWithOneEmptySection)
{
    gDefaultSectionName = QStringLiteral("Fresh");
    const QByteArray versions[] = {"1.0", "1.2", "1.3"};
    const QByteArray bodies[] = {"", "<SectionData/>"};
    for (const QByteArray &version : versions) {
        for (const QByteArray &body : bodies) {
            SCOPED_TRACE((version + " " + body).constData());
            ASSERT_EQ(loadText("<root><Version product=\"Quovelle\" version=\"" + version + "\"/><Misc/>" +
                               body + "</root>"),
                      "");
            // Index 0 of theText is no section in the list: sections start at 1, so list row 0
            // belongs to theText.at(1). One section therefore means a size of 2.
            ASSERT_EQ(loaded->theText.size(), 2);
            ASSERT_EQ(loaded->topicsList->ListCount(), 1);
            EXPECT_EQ(loaded->theText.at(1)->name, "Fresh");
            EXPECT_EQ(fileModule.defaultListIndex, 0);
            loaded->topicsList->setListIndex(0);
            loaded->wpText->setText(QStringLiteral("typed"));
            // The typed text is in the field until this call puts it into the section that the
            // selected row stands for.
            loaded->storeShownSection();
            EXPECT_EQ(loaded->theText.at(1)->text, "typed");
            loaded->closeWithoutAsking();
        }
    }
}

TEST_F(StorageTest, ProgressShowsOnlyForLargeDocuments)
{
    struct Case
    {
        int characters;
        bool autosave;
        bool shown;
    };
    // The limit lies between 300000 and 300001 characters. An autosave stays without progress even
    // above it.
    const Case cases[] = {{300000, false, false}, {300001, false, true}, {300001, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        docWindow *window = Window::create<docWindow>();
        addSection(QStringLiteral("Big"), {{QString(c.characters, QLatin1Char('x'))}}, window);
        bool sawProgress = false;
        // The progress window lets events run; a timer looks while it does.
        QTimer probe;
        // With an interval of 0 the timer fires whenever events are let through, so it sees the
        // progress window during the save, which is gone again by the time save returns.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (progressWindow::current() && progressWindow::current()->inited)
                sawProgress = true;
        });
        probe.start(0);
        fileModule.autoSave = c.autosave;
        EXPECT_EQ(save("big.qvx", window), "");
        EXPECT_FALSE(progressWindow::current() && progressWindow::current()->inited);
        EXPECT_EQ(sawProgress, c.shown);
        // The steps are counted to 9 in all three cases, whether or not a window shows them.
        EXPECT_EQ(fileModule.progAmount, 9);
        window->closeWithoutAsking();
    }
}

// Events run while a large document is saved; one that starts a second
// operation is turned away, and the document counts as saved only when the
// file holds what the window holds.
TEST_F(StorageTest, ASaveGuardsItsDocumentWhileEventsRun)
{
    // 300001 characters are just enough for the save to show progress and let events run; a
    // smaller document would give the timer no chance.
    addSection(QStringLiteral("Big"), {{QString(300001, QLatin1Char('x'))}});
    w->topicsList->setListIndex(0);
    w->textHasChanged(true);
    docWindow *other = Window::create<docWindow>();
    QString nested;
    bool busyWhileSaving = false;
    bool typed = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        // The timer can also fire while nothing is being saved, and several times during one save.
        // The typing must happen once, within it.
        if (!storageBusy() || typed)
            return;
        // Without an argument storageBusy asks about any operation, with a host about that
        // document alone: w is busy, the other window is not.
        busyWhileSaving = storageBusy(&w->storageHost()) && !storageBusy(&other->storageHost());
        nested = saveTheDocumentXML(other, &other->storageHost(), fileOf("other.qvx"), QString());
        w->wpText->setSelStart(0);
        w->wpText->setSelText(QStringLiteral("typed "));
        typed = true;
    });
    during.start(0);
    ASSERT_EQ(save("big.qvx"), "");
    during.stop();
    ASSERT_TRUE(typed);
    EXPECT_TRUE(busyWhileSaving);
    EXPECT_EQ(nested, "Error: Another document is being loaded or saved.");
    EXPECT_FALSE(QFile::exists(pathOf("other.qvx")));
    EXPECT_FALSE(storageBusy());

    const QString shown = w->wpText->Text();
    ASSERT_EQ(load("big.qvx"), "");
    const bool fileHoldsTheTyping = loaded->theText.at(1)->text == shown;
    // Whether the typing reaches the file depends on when the timer fired, before or after the
    // text was taken. The test therefore fixes the relation: the document stays modified exactly
    // when the file lacks what was typed.
    EXPECT_EQ(w->textHasChanged(), !fileHoldsTheTyping);
}

// While one window's save lets events run, a changed document in another
// window offers no Save on its toolbar and its close box waits, as its
// File > Save and Close do; both come back when the save is done.
TEST_F(StorageTest, AnotherWindowsSaveButtonAndCloseBoxWaitForASaveUnderWay)
{
    addSection(QStringLiteral("Big"), {{QString(300001, QLatin1Char('x'))}});
    w->topicsList->setListIndex(0);
    w->textHasChanged(true);
    docWindow *other = Window::create<docWindow>();
    other->Show();
    other->dontSave = true;
    other->textHasChanged(true);
    ASSERT_TRUE(other->saveButton->Enabled());
    bool looked = false;
    // Both start as the opposite of what is expected, so a value the timer didn't set can't pass
    // for a result.
    bool saveOffered = true;
    bool closed = true;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!storageBusy() || looked)
            return;
        // The button's state is brought up to date first; read without this it could still be the
        // one from before the save.
        other->updateDisplay();
        saveOffered = other->saveButton->Enabled();
        closed = other->Close();
        looked = true;
    });
    during.start(0);
    ASSERT_EQ(save("big.qvx"), "");
    during.stop();
    ASSERT_TRUE(looked);
    EXPECT_FALSE(saveOffered);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(other->isClosed());
    // The test doesn't refresh the display here: the end of the save has to give the button back
    // by itself.
    EXPECT_TRUE(other->saveButton->Enabled());
    EXPECT_TRUE(other->Close());
}

TEST_F(StorageTest, AnEditCountedBetweenTheTreeAndTheEndKeepsTheDocumentModified)
{
    addSection(QStringLiteral("One"), {{QStringLiteral("x")}});
    w->textHasChanged(true);
    // This edit is counted before the save starts, so the file contains it and the modified mark
    // may go. The save neither resets the counter nor adds to it.
    noteDocumentEdit(&w->storageHost());
    const quint64 count = documentEditCount(&w->storageHost());
    EXPECT_GE(count, 1u);
    ASSERT_EQ(save("doc.qvx"), "");
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_EQ(documentEditCount(&w->storageHost()), count);
}

TEST_F(StorageTest, FindNodeSearchesTheRootsChildrenOnly)
{
    fileModule.xmlDoc = XmlDocument();
    fileModule.xmlDoc.LoadXml("<root>\n<misc a=\"1\"/><Misc a=\"2\"/><Other><Misc/></Other></root>");
    // The flag asks for the first match alone, and case is ignored either way: "MISC" finds one of
    // the two although neither is spelled so. The Misc inside Other would make it three if the
    // search went deeper.
    EXPECT_EQ(findNode("MISC", true).size(), 1);
    EXPECT_EQ(findNode("Misc", false).size(), 2);
    EXPECT_EQ(findNode("Misc", false).at(1).GetAttribute("a"), "2");
    EXPECT_TRUE(findNode("Other", true).size() == 1 && findNode("Nothing", true).isEmpty());
}

TEST_F(StorageTest, BothContainerEntryPointsRefuseADamagedContainer)
{
    // Four bytes are too few for a container, and loading and importing styles both have to say so
    // in the same words.
    writeFile("old.qv", "VFSv");
    EXPECT_TRUE(loadTheDocumentVV(w, &w->storageHost(), fileOf("old.qv"), false)
                    .startsWith("Error: Couldn't open VV file. (-60)"));
    EXPECT_TRUE(importStylesheets(w, &w->storageHost(), fileOf("old.qv"))
                    .startsWith("Error: Couldn't open VV file. (-60)"));
}

TEST_F(StorageTest, AnAutosaveThatRunsLongBeepsOnceAndShowsItsProgressLate)
{
    fileModule.autoSave = true;
    fileModule.saveString = QStringLiteral("Saving file \u201Clate.qvx\u201D");
    // The clock of the save starts now, so no time has passed yet and the check does nothing.
    fileModule.timeStatus = Application::Ticks();
    checkProgress();
    EXPECT_FALSE(fileModule.doTheProgress);
    EXPECT_EQ(ModalAnswers::beeps(), 0);

    // Moves the start back 121 ticks, which is long enough for the progress to appear. The second
    // check that follows must not beep again.
    fileModule.timeStatus = Application::Ticks() - 121;
    fileModule.progAmount = 4;
    checkProgress();
    checkProgress();
    EXPECT_TRUE(fileModule.doTheProgress);
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    ASSERT_TRUE(progressWindow::current() && progressWindow::current()->inited);
    EXPECT_EQ(progressWindow::current()->Title(), fileModule.saveString);
    // The bar opens at 4, the steps already done unseen, and not at 0. Checking adds no step of
    // its own.
    EXPECT_EQ(progressWindow::current()->ProgressBar1.Value(), 4);
    EXPECT_EQ(fileModule.progAmount, 4);
    // The progress window is reached through a static call and would outlive this test if left
    // open.
    progressWindow::current()->stopProgress();
}

// Characters that XML 1.0 cannot hold never reach the file, so whatever the
// user's fields hold, the saved document opens again.
TEST_F(StorageTest, CharactersXmlCannotHoldAreLeftOutOfTheFile)
{
    // Two noncharacters, half a surrogate pair without its partner, and a control character. XML
    // 1.0 allows none of them, so "ab" is what remains.
    const QString bad = QStringLiteral("a") + QChar(0xFFFF) + QChar(0xFFFE) + QChar(0xD800) + QChar(0x0001) +
                        QStringLiteral("b");
    addSection(QStringLiteral("Section") + bad, {{QStringLiteral("run") + bad, false, false, false, bad}});
    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Style") + bad;
    style->textFont = bad;
    w->theStylesheet.append(style);
    w->HTMLPrefs = std::make_shared<HTMLPrefsClass>();
    w->HTMLPrefs->templateName = bad;
    gPrinterSettings = bad;
    w->docPrint = std::make_shared<docPrintingClass>();
    auto header = std::make_shared<pSnippetClass>();
    header->s[0] = bad;
    w->docHeadFoot = {header, std::make_shared<pSnippetClass>()};
    ASSERT_EQ(save("bad.qvx"), "");
    ASSERT_EQ(load("bad.qvx"), "");
    // The style was appended behind an entry the list already had, hence index 1.
    EXPECT_EQ(loaded->theStylesheet.at(1)->name, "Styleab");
    EXPECT_EQ(loaded->theStylesheet.at(1)->textFont, "ab");
    EXPECT_EQ(loaded->HTMLPrefs->templateName, "ab");
    EXPECT_EQ(loaded->docHeadFoot[0]->s[0], "ab");
    EXPECT_EQ(loaded->theText.at(1)->sText->StyleRun(0).Font(), "ab");
    EXPECT_EQ(gPrinterSettings, "ab");
}

TEST_F(StorageTest, TheLightTagWritesALightDocumentWhoseSectionsLoadAsPlainText)
{
    addSection(QStringLiteral("Light"),
               {{QStringLiteral("styled "), true}, {QStringLiteral("text"), false, true}});
    // The tag in the last argument selects the Light format; the ordinary saves write the full
    // product.
    ASSERT_EQ(saveTheDocumentXML(w, &w->storageHost(), fileOf("light.qvl"), QStringLiteral("qvl1.0")), "");
    EXPECT_TRUE(readFile("light.qvl").contains("product=\"Quovelle Light\""));
    ASSERT_EQ(load("light.qvl"), "");
    ASSERT_EQ(loaded->theText.size(), 2);
    const TextClass &section = *loaded->theText.at(1);
    EXPECT_EQ(section.text, "styled text");
    // A bold and an italic run went in. One run in the default font and size comes back, so the
    // text is kept and the styling is not.
    ASSERT_EQ(section.sText->StyleRunCount(), 1);
    EXPECT_EQ(section.sText->StyleRun(0).Text(), "styled text");
    EXPECT_EQ(section.sText->StyleRun(0).Font(), gDefaultFont);
    EXPECT_EQ(section.sText->StyleRun(0).Size(), gDefaultSize);
}
