// Files becoming documents: the opener's choice of reader, new documents
// and templates, locked and already open files, and imports.
#include "storageFixture.h"

#include "core/docPrintingClass.h"
#include "core/GlobalsModule_support.h"
#include "core/HTMLPrefsClass.h"
#include "core/MarginClass.h"
#include "export/fileImport.h"
#include "platform/FolderItem.h"
#include "storage/containerModule.h"
#include "storage/FileTypes.h"

#include <optional>

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <sys/stat.h>

namespace {

// The result is null when the front document is missing or is no docWindow, so test it before use
// wherever opening may have failed.
docWindow *frontDocument()
{
    return qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
}

QStringList documentTitles()
{
    QStringList titles;
    for (Window *window : QuovelleApp::returnDocWindows())
        titles.append(window->Title());
    // Sorting makes the comparison independent of the order in which the windows are stacked.
    titles.sort();
    return titles;
}

} // namespace

// Gives the cases a start without any open document, so that window counts and "Untitled" numbers
// can be checked exactly. The write helpers make their files through a short-lived window that
// they close again, which leaves those counts as they were.
class OpenDocumentTest : public StorageTest
{
protected:
    // The base is set up first and torn down last, with the file types living in between.
    void SetUp() override
    {
        StorageTest::SetUp();
        FileTypes::_Initialize();
        // Without a template New gives a blank document; a case that wants one sets it after this.
        gTemplate.clear();
        // The fixture's own window is no document of these cases.
        w->closeWithoutAsking();
    }
    void TearDown() override
    {
        FileTypes::_Finalize();
        StorageTest::TearDown();
    }

    // A saved document of two sections, the second shown when it was saved.
    void writeDocument(const QString &name, const QString &tag = QString())
    {
        docWindow *source = Window::create<docWindow>();
        addSection(QStringLiteral("One"), {{QStringLiteral("first text")}}, source);
        addSection(QStringLiteral("Two"), {{QStringLiteral("second text")}}, source);
        // Rows count from 0 while sections count from 1, so row 1 is "Two", the section at 2 in
        // theText. The row is saved with the document and checked when it is opened again.
        source->topicsList->setListIndex(1);
        // A failed ASSERT leaves this helper but not the case that called it, and the source
        // window then stays open.
        ASSERT_EQ(saveTheDocumentXML(source, &source->storageHost(), fileOf(name), tag), QString());
        source->closeWithoutAsking();
    }

    void writeContainer(const QString &name)
    {
        docWindow *source = Window::create<docWindow>();
        addSection(QStringLiteral("Boxed"), {{QStringLiteral("in a volume")}}, source);
        ASSERT_EQ(saveContainerDocument(source, &source->storageHost(), fileOf(name)), QString());
        source->closeWithoutAsking();
    }

    // What the user saw: the front document's title, or the message shown.
    QString outcome(int windowsBefore)
    {
        // A window more than before means the file was opened, and its title is the answer.
        // Otherwise the newest message counts, so messages from earlier files in the same case do
        // not get in the way.
        if (QuovelleApp::returnDocWindows().size() > windowsBefore)
            return frontDocument()->Title();
        return ModalAnswers::shownTexts().isEmpty() ? QStringLiteral("<nothing>")
                                                    : ModalAnswers::shownTexts().last();
    }
};

TEST_F(OpenDocumentTest, EachKindOfFileReachesItsReader)
{
    writeDocument("Novel.qvx");
    writeDocument("Book.QVX");
    writeDocument("Notes.qvl", "QVL1.0");
    // The doubled extension checks that both endings are taken off: the title is "Twice
    // (converted)", not "Twice.qvl (converted)".
    writeDocument("Twice.qvl.qvl", "QVL1.0");
    writeContainer("Boxed.qv");
    writeFile("plain.txt", "Some words.\nMore words.");
    writeFile("Letter.rtf", "{\\rtf1 hi}");
    writeFile("palm.pdb", "x");
    writeFile("noise.xyz", "x");
    struct Case
    {
        const char *file;
        const char *expected;
        // Whether the window stays tied to the file it came from. Converted and imported files
        // must not be, though a converted one still enters the recent list.
        bool bound;
        // Whether the file is now the newest entry of the recent list; false requires that it is
        // not.
        bool recent;
    };
    // The order of the rows matters, since their windows stay open and the numbers go on. The
    // container opens as plain "Untitled" and uses up no number, so the text file is "Untitled 1"
    // and the RTF file "Untitled 2".
    const Case cases[] = {
        {"Novel.qvx", "Novel.qvx", true, true},
        {"Book.QVX", "Book.QVX", true, true},
        {"Notes.qvl", "Notes (converted)", false, true},
        {"Twice.qvl.qvl", "Twice (converted)", false, true},
        {"Boxed.qv", "Untitled", false, false},
        {"plain.txt", "Untitled 1", false, false},
        {"Letter.rtf", "Untitled 2", false, false},
        {"palm.pdb", "The file \u201Cpalm.pdb\u201D is not a PalmDOC database.", false, false},
        {"noise.xyz", "Unknown file type. Can't open it.", false, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.file);
        const int before = int(QuovelleApp::returnDocWindows().size());
        // Kept to show that a file which opens adds no message.
        const qsizetype messages = ModalAnswers::shownTexts().size();
        // Queued for every file, as a refused one shows a message that needs an answer. If the
        // file opens, the answer is left over and is cleared below, so that it cannot serve a
        // later row.
        ModalAnswers::pushAcknowledge();
        app->openFile(fileOf(test.file));
        EXPECT_EQ(outcome(before), test.expected);
        const bool opened = QuovelleApp::returnDocWindows().size() > before;
        if (opened) {
            docWindow *made = frontDocument();
            EXPECT_TRUE(made->Visible());
            EXPECT_FALSE(made->textHasChanged());
            EXPECT_EQ(made->document.has_value(), test.bound);
            // Typing goes straight into a section.
            EXPECT_GE(made->topicsList->ListIndex(), 0);
            // oldCategory holds the section's number, one more than its row: row 0 goes with 1.
            EXPECT_EQ(made->oldCategory, made->topicsList->ListIndex() + 1);
            EXPECT_EQ(ModalAnswers::shownTexts().size(), messages);
            ModalAnswers::clear();
        }
        // Entry 0 of the list is the menu's placeholder.
        EXPECT_EQ(gRecentDocs.value(1) == pathOf(test.file), test.recent);
        EXPECT_FALSE(gIsOpening);
    }
    // The stored row comes back, the text with it.
    app->openFile(fileOf("Novel.qvx"));
    // The file is already open from the loop and others were opened after it, so its window is
    // looked up by title.
    for (Window *window : QuovelleApp::returnDocWindows()) {
        if (window->Title() == "Novel.qvx") {
            EXPECT_EQ(qobject_cast<docWindow *>(window)->topicsList->ListIndex(), 1);
        }
    }
}

TEST_F(OpenDocumentTest, AnOpenFileIsBroughtToTheFrontNotOpenedAgain)
{
    // Two files whose names differ in the first letter's case, which needs a file system that
    // tells them apart.
    writeDocument("Book.qvx");
    writeDocument("book.qvx");
    app->openFile(fileOf("Book.qvx"));
    docWindow *first = frontDocument();
    app->openFile(fileOf("book.qvx"));
    // Letter case makes another file here.
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 2);
    EXPECT_NE(frontDocument(), first);
    // Another spelling of the same path is the same file.
    app->openFile(FolderItem(home->path() + "/./sub/../Book.qvx"));
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 2);
    EXPECT_EQ(frontDocument(), first);
    // The check by file must agree with what opening does.
    EXPECT_TRUE(app->docExists(fileOf("Book.qvx")));
    // A revert gets its second window, once.
    app->amReverting = true;
    app->openFile(fileOf("Book.qvx"));
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 3);
    // Opening uses the flag up. If it stayed set, the next open would make a fourth window instead
    // of bringing one forward.
    EXPECT_FALSE(app->amReverting);
    app->openFile(fileOf("Book.qvx"));
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 3);
}

TEST_F(OpenDocumentTest, TheRecentListKeepsTheLatestFirstAndOpensFromTheMenu)
{
    for (const char *name : {"a.qvx", "b.qvx", "c.qvx"})
        writeDocument(name);
    for (const char *name : {"a.qvx", "b.qvx", "c.qvx"})
        app->openFile(fileOf(name));
    // Closing moves a file to the head of the list as well. Opening left c, b, a; closing c, then
    // b, then a turns that into a, b, c.
    for (Window *window : QuovelleApp::returnDocWindows())
        window->closeWithoutAsking();
    app->openFile(fileOf("a.qvx"));
    // Closing front to back left a first; opening it again keeps it there.
    EXPECT_EQ(gRecentDocs, QStringList({QString(), pathOf("a.qvx"), pathOf("b.qvx"), pathOf("c.qvx")}));
    app->EnableMenuItems();
    // The recent menu's handler is looked for after the menus are brought up to date, and has to
    // be there before it is called.
    ASSERT_TRUE(app->isBound("RecentMenuItem"));
    // The placeholder at entry 0 lets the menu index serve as the list index: 3 is c.qvx, which
    // then moves to 1 and pushes the other two down.
    app->_RecentMenuItem_Action(3);
    EXPECT_EQ(frontDocument()->Title(), "c.qvx");
    EXPECT_EQ(gRecentDocs, QStringList({QString(), pathOf("c.qvx"), pathOf("a.qvx"), pathOf("b.qvx")}));
}

TEST_F(OpenDocumentTest, NewStartsFromTheDefaultTemplateOrBlank)
{
    writeDocument("Default Template.qvx");
    // The XML breaks off inside a tag, so the file exists but cannot be read.
    writeFile("Broken.qvx", "<root><Version");
    struct Case
    {
        const char *what;
        const char *templateName;
        // The answer to the question about a missing template; without a value no such question is
        // expected.
        std::optional<ModalAnswers::Button> question;
        // Null means that no file dialog comes up, an empty string that it is cancelled, and a
        // name that this file is chosen.
        const char *picked; // the answer of the file dialog
        const char *expectedFirstSection;
        // The setting after New. It changes only when another file is picked; cancelling, or a
        // template that cannot be read, leaves it alone.
        const char *expectedTemplate;
        // Picking another template counts 2, the question and the dialog; an unreadable one counts
        // 1, its message.
        int shown; // questions, dialogs and messages
    };
    const Case cases[] = {
        {"no template set", "", std::nullopt, nullptr, "Untitled", "", 0},
        {"template", "Default Template.qvx", std::nullopt, nullptr, "One", "Default Template.qvx", 0},
        {"template gone, cancelled", "Gone.qvx", ModalAnswers::CancelButton, nullptr, "Untitled", "Gone.qvx",
         1},
        {"template gone, dialog cancelled", "Gone.qvx", ModalAnswers::ActionButton, "", "Untitled",
         "Gone.qvx", 2},
        {"template gone, another picked", "Gone.qvx", ModalAnswers::ActionButton, "Default Template.qvx",
         "One", "Default Template.qvx", 2},
        {"template unreadable", "Broken.qvx", std::nullopt, nullptr, "Untitled", "Broken.qvx", 1},
    };
    // The number rises with each New, whether or not the template could be used, so it is counted
    // across the rows.
    int number = 0;
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        ModalAnswers::clear();
        gTemplate = *test.templateName ? pathOf(test.templateName) : QString();
        if (test.question)
            ModalAnswers::push(*test.question);
        if (test.picked)
            ModalAnswers::pushPath(*test.picked ? pathOf(test.picked) : QString());
        // Something shown without a question is a plain message, which needs acknowledging. This
        // applies to the unreadable template.
        if (!test.question && test.shown > 0)
            ModalAnswers::pushAcknowledge();
        app->_FileNew_Action();
        docWindow *made = frontDocument();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Title(), "Untitled " + QString::number(++number));
        EXPECT_FALSE(made->document);
        EXPECT_FALSE(made->textHasChanged());
        EXPECT_EQ(made->theText.at(1)->name, test.expectedFirstSection);
        EXPECT_EQ(made->topicsList->ListIndex() + 1, made->oldCategory);
        EXPECT_GE(made->topicsList->ListIndex(), 0);
        EXPECT_EQ(gTemplate, *test.expectedTemplate ? pathOf(test.expectedTemplate) : QString());
        EXPECT_EQ(ModalAnswers::shown().size(), test.shown);
        // An answer left over would mean that an expected question or dialog never came, or would
        // be taken by a later one.
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_FALSE(gIsOpening);
        // Reading a template is not opening it, so it must not show up among the recent documents.
        EXPECT_FALSE(gRecentDocs.contains(pathOf("Default Template.qvx")));
    }
    // While the template is open to be edited, New still reads it from its file.
    ModalAnswers::clear();
    gTemplate = pathOf("Default Template.qvx");
    app->openFile(fileOf("Default Template.qvx"));
    // The count has to rise by one: bringing the open template to the front, as opening its file
    // again would, is not enough.
    const qsizetype before = QuovelleApp::returnDocWindows().size();
    app->newDoc();
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), before + 1);
    EXPECT_EQ(frontDocument()->Title(), "Untitled " + QString::number(++number));
    EXPECT_TRUE(ModalAnswers::shownTexts().isEmpty());
}

TEST_F(OpenDocumentTest, ABlankDocumentHasTheDefaultsAndImportsNeverUseTheTemplate)
{
    writeDocument("Default Template.qvx");
    gTemplate = pathOf("Default Template.qvx");
    gDefaultToolbar = false;
    // A tab in imported text is replaced by this string, so "a\tb" becomes "a", four spaces and
    // "b".
    gTabWidth = "    ";
    writeFile("Chapter.txt", "a\tb");
    // newDoc finds the file to import here and empties the variable again, which is checked at the
    // end. Left set, it would make the next New an import as well.
    app->openAsText = fileOf("Chapter.txt");
    app->newDoc();
    docWindow *made = frontDocument();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->theText.size(), 2);
    // The section takes the file's name. Had the template been used, "One" would stand here.
    EXPECT_EQ(made->theText.at(1)->name, "Chapter.txt");
    EXPECT_EQ(made->theText.at(1)->text, "a    b");
    EXPECT_EQ(made->wpText->Text(), "a    b");
    EXPECT_FALSE(made->gToolbar);
    // As with theText, the first style is at 1, so size 2 means a single style.
    ASSERT_EQ(made->theStylesheet.size(), 2);
    EXPECT_EQ(made->theStylesheet.at(1)->fkey, -1);
    EXPECT_TRUE(made->defaultStyle.isEmpty());
    EXPECT_EQ(made->docPrint->topMargin, 72);
    EXPECT_TRUE(made->HTMLPrefs->oneFile);
    EXPECT_TRUE(made->HTMLPrefs->lcase);
    ASSERT_FALSE(gPrintHeadFoot.isEmpty());
    EXPECT_NE(made->docHeadFoot[0], gPrintHeadFoot.at(0));
    EXPECT_FALSE(app->openAsText);
    EXPECT_FALSE(gIsOpening);
}

// A blank document starts from the print settings that a document without
// its own would load with: margins to the nearest whole point.
TEST_F(OpenDocumentTest, ABlankDocumentTakesTheDefaultPrintSettingsInWholePoints)
{
    struct Case
    {
        const char *what;
        std::optional<MarginClass> margins;
        // Expected in the order in which MarginClass takes its values. For the fractions 36.4
        // gives 36, 36.6 gives 37, 71.5 goes up to 72 and 0.2 down to 0.
        int left, right, top, bottom;
    };
    const Case cases[] = {
        {"whole", MarginClass{36, 54, 18, 90}, 36, 54, 18, 90},
        {"fractions round", MarginClass{36.4, 36.6, 71.5, 0.2}, 36, 37, 72, 0},
        {"no margins set", std::nullopt, 72, 72, 72, 72},
    };
    // These settings hold for all the rows, which differ in their margins alone.
    gAutoReduce = -2;
    gTheLeading = 1.5;
    gNewPageForSection = false;
    gUseHeader = false;
    gUseFooter = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own margins object, or null where none are set; the document then has
        // 72 points, one inch, on every side.
        gPrintMargins = c.margins ? std::make_shared<MarginClass>(*c.margins) : nullptr;
        app->newDoc();
        docWindow *made = frontDocument();
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(made->docPrint);
        EXPECT_EQ(made->docPrint->leftMargin, c.left);
        EXPECT_EQ(made->docPrint->rightMargin, c.right);
        EXPECT_EQ(made->docPrint->topMargin, c.top);
        EXPECT_EQ(made->docPrint->bottomMargin, c.bottom);
        EXPECT_EQ(made->docPrint->autoResize, -2);
        EXPECT_DOUBLE_EQ(made->docPrint->lineSpacing, 1.5);
        EXPECT_FALSE(made->docPrint->sectionsNewPage);
        EXPECT_FALSE(made->docPrint->useHeader);
        EXPECT_TRUE(made->docPrint->useFooter);
        ASSERT_TRUE(made->HTMLPrefs);
        EXPECT_TRUE(made->HTMLPrefs->oneFile);
        EXPECT_FALSE(made->HTMLPrefs->generateTOC);
        EXPECT_FALSE(made->HTMLPrefs->keepFonts);
        EXPECT_TRUE(made->HTMLPrefs->lcase);
        EXPECT_TRUE(made->HTMLPrefs->templateName.isEmpty());
    }
}

TEST_F(OpenDocumentTest, OpenAsTemplateGivesAnUntitledCopyOrTheReasonWhyNot)
{
    writeDocument("Form.qvx");
    writeContainer("Boxed.qv");
    writeFile("Letter.rtf", "{\\rtf1 hi}");
    // The same file is used twice in a row and must give two separate copies, since a copy is not
    // tied to the file and does not count as having it open.
    ModalAnswers::pushPath(pathOf("Form.qvx"));
    app->_FileOpenTemplate_Action();
    ModalAnswers::pushPath(pathOf("Form.qvx"));
    app->_FileOpenTemplate_Action();
    // A container works as a template too, and then gets a number, unlike when it is opened as a
    // document.
    app->openTemplate(fileOf("Boxed.qv"));
    EXPECT_EQ(documentTitles(), QStringList({"Untitled 1", "Untitled 2", "Untitled 3"}));
    for (Window *window : QuovelleApp::returnDocWindows()) {
        EXPECT_FALSE(qobject_cast<docWindow *>(window)->document);
        EXPECT_FALSE(qobject_cast<docWindow *>(window)->textHasChanged());
    }
    EXPECT_FALSE(gRecentDocs.contains(pathOf("Form.qvx")));

    // Opened as an ordinary document so that the last refusal below meets a file that is already
    // open.
    app->openFile(fileOf("Form.qvx"));
    const qsizetype before = QuovelleApp::returnDocWindows().size();
    const QString refused =
        "Unable to open template. Either it's an unknown format or there's an unknown problem.";
    // No file, a format that cannot serve as a template, and a file that is open: the three are
    // refused with the same words.
    for (const std::optional<FolderItem> &file :
         {std::optional<FolderItem>(), std::optional<FolderItem>(fileOf("Letter.rtf")),
          std::optional<FolderItem>(fileOf("Form.qvx"))}) {
        // Clearing first means that exactly one message per file is accepted.
        ModalAnswers::clear();
        ModalAnswers::pushAcknowledge();
        app->openTemplate(file);
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList({refused}));
    }
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), before);
    // A cancelled dialog does nothing.
    ModalAnswers::pushPath(QString());
    app->_FileOpenTemplate_Action();
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), before);
}

TEST_F(OpenDocumentTest, ALockedFileOpensAsAnUntitledCopyAndKeepsItsPermissions)
{
    writeDocument("Locked.qvx");
    // chmod takes bytes, so the path is put into the encoding used for file names.
    const QByteArray path = QFile::encodeName(pathOf("Locked.qvx"));
    // Takes the write permission from owner, group and others; reading stays possible, which the
    // copy needs.
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    const auto permissions = QFileInfo(pathOf("Locked.qvx")).permissions();

    // Declining the question about the locked file must leave no window behind.
    ModalAnswers::push(ModalAnswers::CancelButton);
    app->openFile(fileOf("Locked.qvx"));
    EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());

    // Accepting gives a copy without a file, so a later save cannot go back to the locked one.
    ModalAnswers::push(ModalAnswers::ActionButton);
    app->openFile(fileOf("Locked.qvx"));
    ASSERT_EQ(QuovelleApp::returnDocWindows().size(), 1);
    EXPECT_EQ(frontDocument()->Title(), "Untitled 1");
    EXPECT_FALSE(frontDocument()->document);
    // Both sections have to arrive, so the second is checked as well as the title.
    EXPECT_EQ(frontDocument()->theText.at(2)->name, "Two");
    EXPECT_TRUE(ModalAnswers::shownTexts().first().contains("locked"));
    EXPECT_EQ(QFileInfo(pathOf("Locked.qvx")).permissions(), permissions);

    // A loader's text that happens to hold "-54" is a plain error message.
    writeFile("a-54.qvx", "<root><a-54/></root>");
    ModalAnswers::clear();
    ModalAnswers::pushAcknowledge();
    app->openFile(fileOf("a-54.qvx"));
    EXPECT_EQ(ModalAnswers::shown().size(), 1);
    // A message rather than a question shows that the failure was not taken for a locked file.
    EXPECT_EQ(ModalAnswers::shown().first().kind, ModalAnswers::Kind::Message);
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 1);
    ::chmod(path.constData(), 0644);
}

TEST_F(OpenDocumentTest, ImportFolderMakesASectionOfEachReadableItem)
{
    QDir(home->path()).mkpath("folder/sub");
    writeFile("folder/b.txt", "bee");
    writeFile("folder/a.txt", "ay");
    writeFile("folder/A.TXT", "big ay");
    writeFile("folder/.hidden.txt", "secret");
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // would become part of it.
    writeFile("folder/tool.bin", "\x7f"
                                 "ELF");
    ModalAnswers::pushPath(pathOf("folder"));
    // Answers the one message expected, about the program.
    ModalAnswers::pushAcknowledge();
    app->_ImportFolder_Action();
    docWindow *made = frontDocument();
    ASSERT_NE(made, nullptr);
    QStringList names;
    for (qsizetype i = 1; i < made->theText.size(); ++i)
        names.append(made->theText.at(i)->name);
    // Names that differ in letter case alone are made apart.
    EXPECT_EQ(names, QStringList({"A.TXT", "a.txt 1", "b.txt"}));
    EXPECT_EQ(made->topicsList->Cell(1, 0), "a.txt 1");
    EXPECT_EQ(made->topicsList->ListIndex(), 0);
    EXPECT_EQ(made->wpText->Text(), "big ay");
    // The subfolder and the hidden file pass without a word; the program is
    // named.
    EXPECT_EQ(ModalAnswers::shownTexts().last(), notTextMessage("tool.bin"));
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    // The folder must be forgotten after the run, or a later new document could import it again.
    EXPECT_FALSE(gImportFolder);

    // Nothing to read still leaves a section to type in.
    QDir(home->path()).mkpath("empty");
    ModalAnswers::pushPath(pathOf("empty"));
    app->_ImportFolder_Action();
    ASSERT_EQ(frontDocument()->theText.size(), 2);
    EXPECT_EQ(frontDocument()->theText.at(1)->name, gDefaultSectionName);
    EXPECT_EQ(frontDocument()->topicsList->ListIndex(), 0);
}

// With no document window open the folder comes in as it does into an open
// document: every file at the end in the folder's order, RTF with the rest,
// and the files left out named in one message after the run.
TEST_F(OpenDocumentTest, ImportFolderIntoANewDocumentNamesTheFilesLeftOutInOneMessage)
{
    QDir(home->path()).mkpath("mixed");
    writeFile("mixed/a.txt", "First text.");
    writeFile("mixed/b.rtf", "{\\rtf1\\ansi {\\b Bold} \\u8212? RTF \\u-10179?\\u-8704?.}");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end and leave the file empty.
    writeFile("mixed/c.bin", QByteArray("\0\x01\x02\xFF\xFE\0\x03binary\0", 14));
    // An empty file is left out as well, but with a different reason from the binary one.
    writeFile("mixed/d.txt", "");
    writeFile("mixed/e.txt", "Last text.");
    ASSERT_TRUE(QuovelleApp::returnDocWindows().isEmpty());
    ModalAnswers::pushPath(pathOf("mixed"));
    ModalAnswers::pushAcknowledge();
    app->_ImportFolder_Action();
    // One acknowledgement was queued and two files are left out, so a message for each would not
    // do.
    EXPECT_EQ(ModalAnswers::pending(), 0);
    ASSERT_EQ(QuovelleApp::returnDocWindows().size(), 1);
    docWindow *made = frontDocument();
    QStringList names;
    for (qsizetype i = 1; i < made->theText.size(); ++i)
        names.append(made->theText.at(i)->name);
    EXPECT_EQ(names, QStringList({"a.txt", "b.rtf", "e.txt"}));
    EXPECT_EQ(made->theText.at(2)->text, QStringLiteral("Bold \u2014 RTF \U0001F600."));
    EXPECT_TRUE(made->theText.at(2)->sText->styleAt(0).Bold());
    EXPECT_EQ(made->wpText->Text(), "First text.");
    EXPECT_FALSE(made->textHasChanged());
    QStringList messages;
    for (const ModalAnswers::Shown &shown : ModalAnswers::shown())
        if (shown.kind == ModalAnswers::Kind::Message)
            messages << shown.text;
    // The reasons stand in the folder's order, joined by a return.
    EXPECT_EQ(messages, QStringList({notTextMessage("c.bin") + QChar(13) + noTextMessage("d.txt")}));
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_FALSE(gImportFolder);
}

TEST_F(OpenDocumentTest, ImportFileTakesTheTextFilesItOffers)
{
    // The default section name is made equal to the file's name, to force the clash that is
    // checked below.
    gDefaultSectionName = "Letter.txt";
    writeFile("Letter.txt", "Dear reader,\r\nhello.");
    ModalAnswers::pushPath(pathOf("Letter.txt"));
    app->_ImportFile_Action();
    docWindow *made = frontDocument();
    ASSERT_NE(made, nullptr);
    // The default name of the section counts as taken.
    EXPECT_EQ(made->theText.at(1)->name, "Letter.txt 1");
    // The pair of carriage return and line feed becomes a single return.
    EXPECT_EQ(made->theText.at(1)->text, "Dear reader,\rhello.");
    ModalAnswers::pushPath(QString());
    app->_ImportFile_Action();
    // Cancelling the dialog adds no window, so the first import's is still the only one.
    EXPECT_EQ(QuovelleApp::returnDocWindows().size(), 1);
}

TEST_F(OpenDocumentTest, TheSampleDocumentOpensBoundToItsFileInExtras)
{
    // The sample is not in place yet, and asking for it then must open nothing.
    app->openSampleDoc();
    EXPECT_TRUE(QuovelleApp::returnDocWindows().isEmpty());

    const std::optional<FolderItem> support = returnSupportFileLocation({});
    ASSERT_TRUE(support);
    const QString name = "The Great American Novel (Sample Document).qvx";
    const QString extras = support->Child("Extras").NativePath();
    // QFile::copy does not make folders, so Extras has to exist first.
    ASSERT_TRUE(QDir().mkpath(extras));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STORAGE_TEST_DATA "/../../../support/Extras/") + name,
                            QDir(extras).filePath(name)));
    app->openSampleDoc();
    docWindow *made = frontDocument();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Title(), name);
    // Unlike a template or an import, the sample stays tied to its file.
    ASSERT_TRUE(made->document);
    EXPECT_EQ(made->document->Name(), name);
    // Several sections, styles and the print settings show what a document holds.
    EXPECT_GE(made->theText.size(), 5);
    EXPECT_GE(made->theStylesheet.size(), 3);
    EXPECT_TRUE(made->docPrint->useHeader);
    EXPECT_EQ(made->topicsList->ListIndex(), 0);
}

TEST_F(OpenDocumentTest, NewWindowsStepAsideAndAStoredPlaceIsKept)
{
    docWindow *source = Window::create<docWindow>();
    // A place well away from the corner is stored in both files, so that a window which ignores it
    // can be told from one which keeps it.
    source->setLeft(300);
    source->setTop(200);
    addSection(QStringLiteral("One"), {{QStringLiteral("first text")}}, source);
    ASSERT_EQ(saveTheDocumentXML(source, &source->storageHost(), fileOf("Placed.qvx"), QString()), QString());
    ASSERT_EQ(
        saveTheDocumentXML(source, &source->storageHost(), fileOf("Placed.qvl"), QStringLiteral("QVL1.0")),
        QString());
    source->closeWithoutAsking();

    // New windows and templates have no place of their own: each steps
    // down and to the right of the one before.
    std::vector<QPoint> corners;
    // Two blank documents, then two from a template. The steps must run on across the change,
    // although the template's file has a place stored in it.
    for (int i = 0; i < 4; ++i) {
        if (i < 2)
            app->newDoc();
        else
            app->openTemplate(fileOf("Placed.qvx"));
        docWindow *made = frontDocument();
        ASSERT_NE(made, nullptr);
        corners.push_back(QPoint(made->Left(), made->Top()));
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(area.contains(corners[i]));
        if (i > 0) {
            // Each corner is measured against the one before, so the place of the first window
            // does not matter.
            EXPECT_EQ(corners[i] - corners[i - 1], QPoint(Window::kCascadeStep, Window::kCascadeStep));
        }
    }

    // A document, and a document converted from another format, open where
    // they were kept, as far as the working area lets their whole frame be
    // on it (the test screen may be smaller than the writer's).
    for (const char *name : {"Placed.qvx", "Placed.qvl"}) {
        SCOPED_TRACE(name);
        app->openFile(fileOf(name));
        docWindow *made = frontDocument();
        ASSERT_NE(made, nullptr);
        const QRect frame = made->widget()->frameGeometry();
        // What the frame adds to the right of the content. Width() and Height() leave it out, so
        // it is taken off separately.
        const int rightEdge = frame.right() - made->widget()->geometry().right();
        const int bottomEdge = frame.bottom() - made->widget()->geometry().bottom();
        // The stored place, unless the window would then stick out. With a working area 800 wide
        // starting at 0, a window 600 wide and an edge of 5, the left side can be at most 800 -
        // 600 - 5 = 195, and 195 replaces 300.
        const QPoint kept(std::min(300, area.left() + area.width() - made->Width() - rightEdge),
                          std::min(200, area.top() + area.height() - made->Height() - bottomEdge));
        EXPECT_EQ(QPoint(made->Left(), made->Top()), kept);
        EXPECT_TRUE(area.contains(frame));
    }
}
