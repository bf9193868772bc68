// Import Styles... from the three stored forms, with every file dialog and
// message answered from the queue.
#include "docwindow/docWindowFixture.h"

#include "core/styleClass.h"
#include "platform/FolderItem.h"
#include "platform/StaticText.h"
#include "platform/TextEncoding.h"
#include "sections/ConfirmDialog.h"
#include "storage/containerModule.h"
#include "storage/fileModule.h"
#include "storage/FileTypes.h"
#include "storage/ResourceFork.h"
#include "text/styleDialog.h"

#include <QDir>
#include <QFile>

namespace {

// Sets size 12 and, unless told otherwise, key -1. Members not set here keep the class's defaults,
// which styleLine writes as zeros for the colour and F for the flags.
std::shared_ptr<styleClass> style(const QString &name, const QString &font, int fkey = -1)
{
    auto made = std::make_shared<styleClass>();
    made->name = name;
    made->textFont = font;
    made->textSize = 12;
    made->fkey = fkey;
    return made;
}

// Counting starts at 1 because slot 0 of a stylesheet is a null entry; a stylesheet holding only
// that entry gives an empty list.
QStringList namesOf(const docWindow &window)
{
    QStringList names;
    for (qsizetype i = 1; i < window.theStylesheet.size(); ++i)
        names << window.theStylesheet.at(i)->name;
    return names;
}

// Compares whole stylesheets by value, order included. A line such as
// "body=Palatino\t12\t0\t0\t0\tF\tF\tF\t2" holds the name, then font, size, three colour parts,
// three flags and the key.
QStringList linesOf(const docWindow &window)
{
    QStringList lines;
    for (qsizetype i = 1; i < window.theStylesheet.size(); ++i)
        lines << window.theStylesheet.at(i)->name + u'=' + styleLine(*window.theStylesheet.at(i));
    return lines;
}

// Matches the exact case, so "normal" would not find "Normal". It throws for a missing name
// because it has no style to refer to. The reference points into the window's stylesheet and
// should not be kept across an import that may replace it.
const styleClass &named(const docWindow &window, const QString &name)
{
    for (qsizetype i = 1; i < window.theStylesheet.size(); ++i) {
        if (window.theStylesheet.at(i)->name == name)
            return *window.theStylesheet.at(i);
    }
    throw std::runtime_error("no style " + name.toStdString());
}

} // namespace

// Each test starts with a document that has the styles Normal and body, the latter on key 2, and
// Normal as its default. Files to import are written into the home folder, and the answers to the
// dialogs are queued before the import runs.
class StyleImportTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        FileTypes::_Initialize();
        addSection(QStringLiteral("One"), QStringLiteral("Text"));
        // The null first entry keeps the styles counted from 1, as the helpers above expect.
        w->theStylesheet = {nullptr, style("Normal", "Times"), style("body", "Palatino", 2)};
        w->defaultStyle = QStringLiteral("Normal");
        // Adding the section and styles must not count as a change, since the tests read this flag
        // to see whether an import altered the document.
        w->textHasChanged(false);
        gCurrentDoc = w;
    }
    void TearDown() override
    {
        // Undone before the base class's teardown, the reverse of the order in SetUp.
        FileTypes::_Finalize();
        DocWindowTest::TearDown();
    }

    QString pathOf(const QString &name) const { return QDir(home->path()).filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(pathOf(name));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives the file the Finder's codes through an AppleDouble companion
    // that holds no fork.
    void setMacType(const QString &name, const QString &type) const
    {
        writeFile("._" + name, ResourceFork::appleDouble(QByteArray(), type, "QV15"));
    }

    // A document of these styles saved under name, as a container or as XML.
    void writeDocument(const QString &name, const Stylesheet &styles, bool container,
                       const QString &defaultName = QStringLiteral("Caption"))
    {
        // The styles are saved through a second window, so the file comes from the program's own
        // save code while w keeps its stylesheet.
        QPointer<docWindow> source = Window::create<docWindow>();
        auto section = std::make_shared<TextClass>();
        section->name = QStringLiteral("Source");
        section->sText = std::make_shared<StyledText>();
        source->appendSection(section);
        source->theStylesheet = styles;
        source->defaultStyle = defaultName;
        const FolderItem file(pathOf(name));
        // Both save functions return an error text, and an empty one means success.
        ASSERT_EQ(container ? saveContainerDocument(source, &source->storageHost(), file)
                            : saveTheDocumentXML(source, &source->storageHost(), file, QString()),
                  QString());
        source->closeWithoutAsking();
        // Makes the test's window the current document again, so the import goes there and not to
        // the source just closed.
        gCurrentDoc = w;
    }

    // A classic document: an empty data fork, its fork in a companion.
    void writeClassic(const QString &name, const QList<ResourceFork::Resource> &resources) const
    {
        writeFile(name, QByteArray());
        writeFile("._" + name, ResourceFork::appleDouble(ResourceFork::write(resources), "Qvel", "QVLE"));
    }

    // Chooses the file in the Open dialog; acknowledged, the message that
    // follows is dismissed.
    void importFrom(const QString &name, bool acknowledged = false)
    {
        // An empty name queues an empty path, which stands for leaving the dialog without a file.
        ModalAnswers::pushPath(name.isEmpty() ? QString() : pathOf(name));
        // Answers are taken in the order queued, so the one for the message comes after the path,
        // and both must be in place before importStyles runs.
        if (acknowledged)
            ModalAnswers::pushAcknowledge();
        styleDialog::instance()->importStyles();
    }
};

TEST_F(StyleImportTest, AContainerDocumentAddsItsStylesUnderFreeNamesAndSorted)
{
    // Names clash without regard to case: Body meets body and becomes "Body 1", normal meets
    // Normal and becomes "normal 1", while Zed is free and stays.
    writeDocument(
        "styles.qv",
        {nullptr, style("Body", "Helvetica", 2), style("normal", "Courier"), style("Zed", "Monaco", 9)},
        true);
    importFrom("styles.qv");
    EXPECT_EQ(ModalAnswers::shown().first().text.left(6), "Open: ");
    EXPECT_LT(ModalAnswers::shown().first().text.indexOf("Quovelle Classic documents"),
              ModalAnswers::shown().first().text.indexOf("Quovelle 1.5 documents"));
    EXPECT_LT(ModalAnswers::shown().first().text.indexOf("Quovelle 1.5 documents"),
              ModalAnswers::shown().first().text.indexOf("Quovelle documents ("));
    EXPECT_EQ(ModalAnswers::beeps(), 0);
    // The order ignores case too; a plain comparison of character codes would put "Body 1" and
    // "Normal" before "body".
    EXPECT_EQ(namesOf(*w), (QStringList{"body", "Body 1", "Normal", "normal 1", "Zed"}));
    // Stored keys come as they are, also onto a digit another style has.
    EXPECT_EQ(styleLine(named(*w, "Body 1")), "Helvetica\t12\t0\t0\t0\tF\tF\tF\t2");
    EXPECT_EQ(named(*w, "body").fkey, 2);
    // The file names Caption as its default, but adding styles leaves the document's own default
    // in place.
    EXPECT_EQ(w->defaultStyle, "Normal");
    EXPECT_TRUE(w->textHasChanged());

    // A second import counts on to the next free number: "Body 1" is taken, so Body becomes "Body
    // 2", and Zed, now taken itself, becomes "Zed 1".
    importFrom("styles.qv");
    EXPECT_EQ(namesOf(*w),
              (QStringList{"body", "Body 1", "Body 2", "Normal", "normal 1", "normal 2", "Zed", "Zed 1"}));
}

// Replacing the document's styles asks first, naming how many go; only OK
// to that question replaces them.
TEST_F(StyleImportTest, AnXmlDocumentReplacesTheStylesheetAndItsDefaultOnceTheUserAgrees)
{
    // The styles are saved out of order, so finding Caption before Heading later shows that the
    // replaced stylesheet is sorted as well. Caption is also the default that writeDocument
    // stores.
    writeDocument("Styles.QVX", {nullptr, style("Heading", "Optima", 1), style("Caption", "Gill Sans")},
                  false);
    struct Case
    {
        const char *what;
        std::function<void(ConfirmDialog &)> answer;
        bool replaced;
    };
    const Case cases[] = {
        {"OK", [](ConfirmDialog &d) { d.okButton_Action(); }, true},
        {"Cancel", [](ConfirmDialog &d) { d.cancelButton_Action(); }, false},
        // An OK left from an earlier question does not count.
        {"closed otherwise", [](ConfirmDialog &d) { d.Close(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the answers, shown texts and beeps of the case before, which the counts below
        // would otherwise include.
        ModalAnswers::clear();
        // Three styles, so the question must say 3; the null entry is not counted.
        w->theStylesheet = {nullptr, style("Chapter Head", "Times", 1), style("Dialogue", "Palatino"),
                            style("Normal", "Times")};
        w->defaultStyle = QStringLiteral("Dialogue");
        w->textHasChanged(false);
        const QStringList before = linesOf(*w);
        gTheResult = QStringLiteral("OK");
        QString question;
        QStringList shownMeanwhile;
        ModalAnswers::pushPath(pathOf("Styles.QVX"));
        // The question is read while the dialog is open. The cast to a reference throws if some
        // other window turns up in its place.
        ModalAnswers::push([&](Window &window) {
            auto &dialog = dynamic_cast<ConfirmDialog &>(window);
            question = dialog.question().Text();
            // Taken before the answer is given, to show that the old styles are still whole while
            // the user decides.
            shownMeanwhile = namesOf(*w);
            c.answer(dialog);
        });
        styleDialog::instance()->importStyles();
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(ModalAnswers::beeps(), 0);
        EXPECT_EQ(question, "This option will replace ALL 3 styles of your document's stylesheet with the "
                            "styles of 'Styles.QVX'. There is no undo.  Is this what you really want to do?");
        EXPECT_EQ(shownMeanwhile, (QStringList{"Chapter Head", "Dialogue", "Normal"}));
        if (c.replaced) {
            EXPECT_EQ(linesOf(*w), (QStringList{"Caption=Gill Sans\t12\t0\t0\t0\tF\tF\tF\t-1",
                                                "Heading=Optima\t12\t0\t0\t0\tF\tF\tF\t1"}));
            EXPECT_EQ(w->defaultStyle, "Caption");
        } else {
            // Compares every value, not just the names, so a refused import may not alter a single
            // attribute.
            EXPECT_EQ(linesOf(*w), before);
            EXPECT_EQ(w->defaultStyle, "Dialogue");
        }
        EXPECT_EQ(w->textHasChanged(), c.replaced);
    }
    // A document of one style is asked about that one; one without styles
    // loses none and is not asked.
    ModalAnswers::clear();
    w->theStylesheet = {nullptr, style("Dialogue", "Palatino")};
    QString question;
    ModalAnswers::pushPath(pathOf("Styles.QVX"));
    ModalAnswers::push([&](Window &window) {
        auto &dialog = dynamic_cast<ConfirmDialog &>(window);
        question = dialog.question().Text();
        dialog.cancelButton_Action();
    });
    styleDialog::instance()->importStyles();
    EXPECT_TRUE(question.startsWith("This option will replace the 1 style of your document's stylesheet"))
        << question.toStdString();
    EXPECT_EQ(namesOf(*w), QStringList{"Dialogue"});
    ModalAnswers::clear();
    // Only the null entry is left, so there is nothing to lose: the Open dialog is the one text
    // shown, and the styles come in without a question.
    w->theStylesheet = {nullptr};
    importFrom("Styles.QVX");
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_EQ(ModalAnswers::shownTexts().size(), 1);
    EXPECT_EQ(namesOf(*w), (QStringList{"Caption", "Heading"}));
}

TEST_F(StyleImportTest, TheContainerTypeCodeWinsOverAnXmlExtension)
{
    writeDocument("styles.qvx", {nullptr, style("Quote", "Baskerville")}, true);
    // The file holds a container but its name ends in qvx. Read by its extension it would replace
    // the stylesheet; read by its type code it adds Quote and keeps body and Normal, without
    // asking.
    setMacType("styles.qvx", "QVv1");
    importFrom("styles.qvx");
    EXPECT_EQ(ModalAnswers::beeps(), 0);
    EXPECT_EQ(namesOf(*w), (QStringList{"body", "Normal", "Quote"}));
}

TEST_F(StyleImportTest, AClassicDocumentGivesEachStyleResourceItsOwnData)
{
    // In MacRoman the accented letter is a single byte, so the font name comes back right only if
    // the import decodes the data with that encoding.
    const QByteArray geneva = encodeText(QStringLiteral("Gen\u00E8va"), TextEncoding::MacRoman);
    // The resource's name is the style's name and its data holds the other values. Two resources
    // share the name Body, so a lookup by name would give both the first one's data. The TEXT
    // resource among them must be passed over.
    writeClassic("Old.qvel", {
                                 {"STLS", 128, "Body", geneva + "\t10\t0\t0\t255\tT\tF\tF\t4"},
                                 {"TEXT", 128, "Chapter", "Text"},
                                 {"STLS", 129, "Caption", "Times\t9\t300\t0\t0\tF\tT\tF"},
                                 {"STLS", 130, "Body", "Monaco\t\t0\t128\t0\tF\tF\tT\t-1"},
                             });
    importFrom("Old.qvel");
    EXPECT_EQ(ModalAnswers::beeps(), 0);
    // Values out of the ordinary: the colour part 300 is held to 255, an empty size becomes 0 and
    // a missing key becomes 0, while a stored -1 stays. The two Body resources become "Body 1" and
    // "Body 2", as body is already taken.
    EXPECT_EQ(linesOf(*w), (QStringList{
                               "body=Palatino\t12\t0\t0\t0\tF\tF\tF\t2",
                               QString("Body 1=Gen\u00E8va\t10\t0\t0\t255\tT\tF\tF\t4"),
                               "Body 2=Monaco\t0\t0\t128\t0\tF\tF\tT\t-1",
                               "Caption=Times\t9\t255\t0\t0\tF\tT\tF\t0",
                               "Normal=Times\t12\t0\t0\t0\tF\tF\tF\t-1",
                           }));
    EXPECT_EQ(w->defaultStyle, "Normal");
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(StyleImportTest, AFailedImportSaysWhyAndLeavesTheStylesheetWhole)
{
    writeDocument("empty.qv", {nullptr}, true);
    writeFile("broken.qv", "not a container");
    writeFile("broken.qvx", "<Quovelle><Version");
    // Well-formed XML, unlike the file before it, but of another product; it gets the same message
    // as one that cannot be parsed.
    writeFile("plain.qvx", "<?xml version=\"1.0\"?><Root><Version Product=\"Other\">9</Version></Root>");
    writeDocument("bare.qvx", {nullptr}, false);
    writeClassic("bare.qvel", {{"TEXT", 128, "Chapter", "Text"}});
    writeFile("styles.xml", "<?xml version=\"1.0\"?><Root/>");
    setMacType("styles.xml", "qXML");
    // Written without a companion, so there is no resource fork to read, whereas bare.qvel has a
    // fork but no style in it.
    writeFile("nofork.qvel", "");

    struct Case
    {
        const char *file;
        const char *message; // nullptr: nothing shown
    };
    const Case cases[] = {
        {"", nullptr},
        {"styles.xml", nullptr},
        {"nofork.qvel", nullptr},
        {"bare.qvel", "Sorry, there are no styles defined in this document."},
        {"empty.qv", "Sorry, there are no styles defined in this document."},
        {"broken.qv", "Error: Couldn't open VV file. ("},
        {"broken.qvx", "Couldn't import stylesheets."},
        {"plain.qvx", "Couldn't import stylesheets."},
        {"bare.qvx", "Sorry, there are no styles defined in this document."},
    };
    // Taken once for all cases, since none of them may change anything.
    const QStringList before = linesOf(*w);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ModalAnswers::clear();
        // The dismissal is queued only where a message is due, so an answer still pending
        // afterwards means that the message never came.
        importFrom(QString::fromLatin1(c.file), c.message != nullptr);
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(ModalAnswers::beeps(), c.message ? 1 : 0);
        const QStringList texts = ModalAnswers::shownTexts();
        // The Open dialog always counts as one text, and a message makes two.
        ASSERT_EQ(texts.size(), c.message ? 2 : 1);
        if (c.message) {
            // Only the beginning is compared, as a message may go on with details of the error.
            EXPECT_TRUE(texts.last().startsWith(QString::fromLatin1(c.message)))
                << texts.last().toStdString();
        }
        EXPECT_EQ(linesOf(*w), before);
        EXPECT_EQ(w->defaultStyle, "Normal");
        EXPECT_FALSE(w->textHasChanged());
    }
}
