/*
 * Runs a document window's print commands from start to finish without a user and checks the
 * globals, settings and windows they leave behind. The dialogs a command opens are answered by
 * functions queued in ModalAnswers beforehand, in the order the dialogs will appear. An answer
 * runs inside the command, so it can also look at the state in mid-job. Text and choices travel
 * through gTheText, gTheStyledText, gSectionRange, gPrintHeadFoot and gPrinterSettings, which the
 * tests set before a command and read after it. Loops that queue answers clear the old ones first,
 * or a leftover would meet the next case's dialog.
 */
#include "app/menuItemAccess.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "docwindow/docWindowFixture.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/MenuItem.h"
#include "platform/PopupMenu.h"
#include "platform/PrinterSetup.h"
#include "platform/PushButton.h"
#include "platform/StyledText.h"
#include "platform/ToolbarItem.h"
#include "prefs/documentPrefs.h"
#include "printing/HeadFootDialog.h"
#include "printing/PrintDialog.h"
#include "printing/PrintSurface.h"
#include "sections/RangeDialog.h"
#include "storage/pageSetupString.h"
#include "support/rangeAnswers.h"

#include <cmath>
#include <limits>
#include <QCoreApplication>
#include <QEvent>
#include <QPageSize>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The character that stands before a section's text when several sections are joined; a section
// printed alone has none.
const QChar kMark(0);
const QChar kCR(13);

class PrintCommandsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // With a page setup in force the commands skip the page setup dialog. A test that wants
        // that dialog, often just to stop or inspect a command halfway, clears this string first.
        gPrinterSettings = pageSetupString(PageSetupValues{});
        // The file lies in the fixture's temporary directory, so it goes away with the fixture,
        // and a test can tell from its existence whether anything was printed.
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        setPrintToPdfFile(pdf);
    }

    void TearDown() override
    {
        setPrintToPdfFile(QString());
        DocWindowTest::TearDown();
        // Deferred deletes are not handled by a plain sendPostedEvents or processEvents call
        // outside an event loop, so they are asked for by type. Without this, closed windows could
        // live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Queues one answer for the range dialog: tick all and OK, or Cancel. The cast is to a
    // reference, so if another kind of dialog comes up instead it throws rather than answering the
    // wrong window. The flag is captured by value because the answer runs after this function has
    // returned.
    static void answerRange(bool everything)
    {
        ModalAnswers::push([everything](Window &dialog) {
            auto &range = dynamic_cast<RangeDialog &>(dialog);
            if (everything) {
                range.checkAll();
                range.OKButton_Action();
            } else {
                range.cancelButton_Action();
            }
        });
    }

    // Counts the dialogs of one kind since the last ModalAnswers::clear(), which empties the
    // record as well as the queue.
    int shownOf(ModalAnswers::Kind kind) const
    {
        int count = 0;
        for (const auto &shown : ModalAnswers::shown())
            count += shown.kind == kind ? 1 : 0;
        return count;
    }

    // A window waiting for its deferred delete can still be in this list, so a test that closes a
    // preview from inside runs those deletes before asking.
    static bool printWindowLeft()
    {
        for (Window *window : Window::allWindows()) {
            if (qobject_cast<PrintDialog *>(window))
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    QString pdf;
};

// Records the titles of the windows shown while it is installed.
class ShownTitles : public QObject
{
public:
    // Installed on the application object, the filter sees the events of all its objects in this
    // thread, so windows a command creates and drops by itself are caught too.
    ShownTitles() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownTitles() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Child widgets get Show events as well; only top-level ones that belong to a Window
            // have a title worth keeping.
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow()) {
                if (Window *window = Window::fromWidget(widget))
                    titles << window->Title();
            }
        }
        // False passes the event on, so watching does not change what the windows do.
        return false;
    }
    QStringList titles;
};

// The range dialog is cancelled in all cases, yet the working pair must be filled by then, so the
// choice between the document's pair and the default one falls before the range is asked. The
// choice is for the pair as a whole: a footer alone keeps the default header away.
TEST_F(PrintCommandsTest, ThePairPrintedIsTheDocumentsUnlessItHasNoTextOfItsOwn)
{
    struct Case
    {
        const char *name;
        const char *header; // nullptr: the document has no definition there
        const char *footer;
        bool defaults;
    };
    const Case cases[] = {
        {"both texts empty", "", "", true},      {"no definitions at all", nullptr, nullptr, true},
        {"only a footer", "", "Foot #p", false}, {"only a header", "Head", nullptr, false},
        {"both", "Head", "Foot", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null text gives no record, an empty text gives a record without words. The font, size
        // 14, italic and the 3 point rule are there to be recognised, so a value from the default
        // pair or from a blank record cannot pass for the document's own.
        const auto definition = [](const char *text) -> std::shared_ptr<pSnippetClass> {
            if (!text)
                return nullptr;
            auto d = std::make_shared<pSnippetClass>();
            d->s[0] = QString::fromUtf8(text);
            d->fontName[0] = QStringLiteral("Courier");
            d->fontSize[0] = 14;
            d->fontItalic[0] = true;
            d->line = true;
            d->lineWeight = 3;
            return d;
        };
        // The working pair is blanked along with this, so nothing left by the case before can
        // satisfy the checks.
        w->docHeadFoot = {definition(c.header), definition(c.footer)};
        *gPrintHeadFoot[0] = pSnippetClass();
        *gPrintHeadFoot[1] = pSnippetClass();
        ModalAnswers::clear();
        answerRange(false);
        w->menuPrintAllSections();

        for (int k = 0; k < 2; ++k) {
            const pSnippetClass &got = *gPrintHeadFoot[k];
            if (c.defaults) {
                const pSnippetClass &want = *gHeadFoot[k];
                EXPECT_EQ(got.s[0], want.s[0]);
                EXPECT_EQ(got.fontName[0], want.fontName[0]);
                EXPECT_EQ(got.fontSize[0], want.fontSize[0]);
                EXPECT_EQ(got.fontBold[0], want.fontBold[0]);
                EXPECT_EQ(got.line, want.line);
                continue;
            }
            // An empty string still counts as a definition. In "only a footer" the header is "",
            // so its size stays 14; in "only a header" the footer is null, so its size is 0 and it
            // has no rule.
            const char *own = k == 0 ? c.header : c.footer;
            EXPECT_EQ(got.s[0], QString::fromUtf8(own ? own : ""));
            // A missing definition prints as an empty one, never the default.
            EXPECT_EQ(got.fontSize[0], own ? 14 : 0);
            EXPECT_EQ(got.fontItalic[0], own != nullptr);
            EXPECT_EQ(got.line, own != nullptr);
            EXPECT_EQ(got.lineWeight, own ? 3 : 0);
        }
    }
}

// Copies go both ways between the document's pair and the working pair. Only the first element of
// each list belongs to them; the tabs inside the text stay in that one string and are not split
// into elements.
TEST_F(PrintCommandsTest, PairCopiesTouchElementZeroAndBackIntoTheDocument)
{
    w->docHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    w->docHeadFoot[1]->s[0] = QStringLiteral("a\tb\tc\td");
    w->docHeadFoot[1]->fontColor[0] = RGB(10, 20, 30);
    // A second element is put in place to show that the copy overwrites element 0 and leaves the
    // rest of the list: the result is the footer's text followed by "kept".
    gPrintHeadFoot[1]->s.append(QStringLiteral("kept"));
    w->copyDocHeadToPrintHead();
    EXPECT_EQ(gPrintHeadFoot[1]->s, (QStringList{QStringLiteral("a\tb\tc\td"), QStringLiteral("kept")}));
    EXPECT_EQ(gPrintHeadFoot[1]->fontColor[0], RGB(10, 20, 30));

    gPrintHeadFoot[0]->s[0] = QStringLiteral("edited");
    // With the record gone, copying back has to create one instead of writing into the old.
    w->docHeadFoot[0].reset();
    w->copyPrintHeadToDocHead();
    ASSERT_TRUE(w->docHeadFoot[0]);
    EXPECT_EQ(w->docHeadFoot[0]->s[0], QStringLiteral("edited"));
    // Values, not shared records: a later edit of the working pair stays there.
    gPrintHeadFoot[0]->s[0] = QStringLiteral("again");
    EXPECT_EQ(w->docHeadFoot[0]->s[0], QStringLiteral("edited"));
}

// Bookmarks, links and hide tags vanish, a tab tag becomes a tab character, and an insert tag is
// replaced by the named section's text, here "ins". The tags for a new page and for centring stay,
// because the layout acts on them later.
TEST_F(PrintCommandsTest, CleaningLeavesPageBreaksAndCentringForTheLayout)
{
    addSection(QStringLiteral("Body"), QStringLiteral("A<bookmark here>B<bookmark>C<tab>D<link Other>E"
                                                      "<insert Other>F<H>kept</H>G<N>H<C>I"));
    addSection(QStringLiteral("Other"), QStringLiteral("ins"));
    showSection(1);
    // Cancelling here stops the command after cleaning and before a print window exists. That
    // window adds a return to gTheText, so only at this point do the plain and the styled text
    // match exactly.
    ModalAnswers::pushPageSetup([](QPageLayout &) { return false; });
    gPrinterSettings.clear();
    w->menuPrintSection();
    EXPECT_EQ(gTheText, QStringLiteral("ABC\tDEinsFkeptG<N>H<C>I"));
    ASSERT_TRUE(gTheStyledText);
    EXPECT_EQ(gTheStyledText->Text(), gTheText);
}

// Three sections, the middle one empty, are joined with a new page between them. The empty one
// still needs its marker, or the names in gSectionRange would fall out of step with the markers
// and "third" would print under "Two".
TEST_F(PrintCommandsTest, EverySectionChosenBringsItsMarkerEvenAnEmptyOne)
{
    addSection(QStringLiteral("One"), QStringLiteral("first"));
    addSection(QStringLiteral("Two"));
    addSection(QStringLiteral("Three"), QStringLiteral("third"));
    gNewPageForSection = true;
    answerRange(true);
    w->menuPrintAllSections();
    // What joins a section to the one before it: a return, the marker and the new page tag. The
    // first section gets the marker alone, so the job does not open with an empty page, and the
    // empty Two shows up as two of these joints in a row.
    const QString marked = QString(kCR) + kMark + QStringLiteral("<N>");
    // The styled text as handed over; the print window adds a return to the plain one.
    const QString expected = kMark + QStringLiteral("first") + marked + marked + QStringLiteral("third");
    ASSERT_TRUE(gTheStyledText);
    EXPECT_EQ(gTheStyledText->Text(), expected);
    EXPECT_TRUE(gTheText.startsWith(expected));
    EXPECT_EQ(gSectionRange, QStringLiteral("One\tTwo\tThree"));
}

// The list of names has to be built from the sections that are really printed. If One were still
// named, the first marker would be matched with "One" while the text after it is Two's.
TEST_F(PrintCommandsTest, AChosenSectionThatIsGoneIsLeftOutAndTheOthersKeepTheirNames)
{
    addSection(QStringLiteral("One"), QStringLiteral("first"));
    addSection(QStringLiteral("Two"), QStringLiteral("second"));
    addSection(QStringLiteral("Three"), QStringLiteral("third"));
    gNewPageForSection = false;
    // Every section ticked, then One gone before the print reads the choice.
    answerRangeWithRows({0, 1, 2}, [this] {
        // Row 0 is selected first because delTopic takes no argument and works on the selected
        // section.
        w->topicsList->setListIndex(0);
        w->delTopic();
    });
    w->menuPrintAllSections();
    ASSERT_TRUE(gTheStyledText);
    EXPECT_EQ(gTheStyledText->Text(),
              kMark + QStringLiteral("second") + kCR + kMark + QStringLiteral("third"));
    // Each section marker meets the name of its own section.
    EXPECT_EQ(gSectionRange, QStringLiteral("Two\tThree"));
}

// A settings string counts only if it can be parsed. An empty one and one in a foreign format lead
// to the same result: the dialog opens, and the choice made there is stored in gPrinterSettings in
// the program's own format.
TEST_F(PrintCommandsTest, ThePageSetupDialogOpensOnlyWhileNoneOfOursIsInForce)
{
    addSection(QStringLiteral("One"), QStringLiteral("text"));
    showSection(1);
    for (const QString &inForce : {QString(), QStringLiteral("another system's settings")}) {
        SCOPED_TRACE(inForce.toStdString());
        gPrinterSettings = inForce;
        ModalAnswers::clear();
        ModalAnswers::pushPageSetup([](QPageLayout &layout) {
            layout.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        w->menuPrintSection();
        EXPECT_EQ(shownOf(ModalAnswers::Kind::PageSetup), 1);
        const auto values = parsePageSetupString(gPrinterSettings);
        ASSERT_TRUE(values);
        EXPECT_EQ(values->paper, QStringLiteral("A4"));
        ASSERT_TRUE(printer);
        // A4 is 210 mm wide, which is 595.28 points, and the width counts in whole points.
        EXPECT_EQ(printer->Width(), 595);

        // The next command asks nothing (an unanswered dialog would throw)
        // and gets a page setup of its own.
        const std::shared_ptr<PrinterSetup> first = printer;
        ModalAnswers::clear();
        w->menuPrintSection();
        EXPECT_EQ(shownOf(ModalAnswers::Kind::PageSetup), 0);
        // The variable first still owns the earlier setup, so the new one cannot be allocated at
        // the same address and the comparison is a real one.
        EXPECT_NE(printer, first);
        EXPECT_EQ(printer->Width(), 595);
    }
}

// Each way of backing out is tried for printing and for preview. Whatever the step, no file, no
// print window and no page setup may remain. Only the cancelled page setup comes late enough for
// gTheText to have been replaced.
TEST_F(PrintCommandsTest, CancellingAnyStepPrintsNothing)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    addSection(QStringLiteral("Two"), QStringLiteral("two"));
    showSection(1);
    struct Case
    {
        const char *name;
        // A function and not a ready answer, because an answer is used up when its dialog is met
        // and the table is run through twice.
        std::function<void()> answer;
        bool reachesCleaning;
    };
    const Case cases[] = {
        {"range cancelled", [] { answerRange(false); }, false},
        {"no section ticked",
         [] {
             ModalAnswers::push([](Window &dialog) {
                 auto &range = dynamic_cast<RangeDialog &>(dialog);
                 // OK with nothing ticked has to end the command just as Cancel does.
                 range.unCheckAll();
                 range.OKButton_Action();
             });
         },
         false},
        {"page setup cancelled",
         [] {
             // Two answers in the order the dialogs open: first the range, then the page setup.
             answerRange(true);
             ModalAnswers::pushPageSetup([](QPageLayout &) { return false; });
         },
         true},
    };
    for (const bool preview : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (preview ? " (preview)" : ""));
            // Cleared so that a command which went on too far would open the page setup dialog. In
            // the first two cases no answer waits for it, and an unanswered dialog throws.
            gPrinterSettings.clear();
            gTheText = QStringLiteral("before");
            ModalAnswers::clear();
            c.answer();
            // Set by hand because the command only reads this flag; the menu entries are what set
            // it.
            gPrintPreview = preview;
            w->menuPrintAllSections();
            EXPECT_EQ(ModalAnswers::pending(), 0);
            EXPECT_EQ(gTheText != QStringLiteral("before"), c.reachesCleaning);
            EXPECT_TRUE(gPrinterSettings.isEmpty());
            EXPECT_FALSE(QFile::exists(pdf));
            EXPECT_FALSE(printWindowLeft());
        }
    }
}

// The limit is exclusive: 60,000 and 40,000 characters make exactly 100,000 and show nothing, one
// more shows the window. Markers and returns between the sections are not counted, or the first
// pass would already be over.
TEST_F(PrintCommandsTest, ProcessingShowsAboveOneHundredThousandCharacters)
{
    addSection(QStringLiteral("One"), QString(60000, QLatin1Char('a')));
    const int second = addSection(QStringLiteral("Two"), QString(40000, QLatin1Char('b')));
    for (const bool more : {false, true}) {
        SCOPED_TRACE(more ? "100001" : "100000");
        if (more) {
            // A section keeps its text in plain and in styled form, and both have to change
            // together or the count and the printed text would differ.
            w->theText[second]->text += QLatin1Char('b');
            w->theText[second]->sText->setText(w->theText[second]->text);
        }
        ModalAnswers::clear();
        answerRange(true);
        // The window comes and goes within the command, so its title has to be caught while it is
        // shown. A new recorder per pass keeps the titles apart.
        ShownTitles shown;
        w->menuPrintAllSections();
        EXPECT_EQ(shown.titles.contains(QStringLiteral("Processing...")), more);
        // Either there is no progress window any more or it is one that was not opened; both count
        // as finished.
        EXPECT_EQ(progressWindow::current() && progressWindow::current()->inited, false);
    }
}

// The name of the printed section replaces gSectionRange for the length of the job, since the
// layout takes section names from there. The user's last choice of several sections must be back
// afterwards.
TEST_F(PrintCommandsTest, OneSectionPrintsUnderItsNameAndGivesTheRangeBack)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    addSection(QStringLiteral("Two"), QStringLiteral("two"));
    showSection(2);
    gSectionRange = QStringLiteral("One\tTwo");
    gPrinterSettings.clear();
    QString during;
    // The page setup dialog is the place from which the range can be read while the command is
    // still running.
    ModalAnswers::pushPageSetup([&during](QPageLayout &) {
        during = gSectionRange;
        return true;
    });
    w->menuPrintSection();
    EXPECT_EQ(during, QStringLiteral("Two"));
    EXPECT_EQ(gSectionRange, QStringLiteral("One\tTwo"));
    ASSERT_TRUE(gTheStyledText);
    EXPECT_EQ(gTheStyledText->Text(), QStringLiteral("two"));
    EXPECT_FALSE(printWindowLeft());
}

// Which dialog opens tells which command ran: the one for several sections asks for the range
// first, while the one for a single section goes straight to the page setup. Both answers cancel,
// so nothing is printed.
TEST_F(PrintCommandsTest, TheEntriesSetThePreviewFlagAndTheirCommand)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    addSection(QStringLiteral("Two"), QStringLiteral("two"));
    showSection(1);
    struct Case
    {
        const char *name;
        bool option;
        std::function<void()> enter;
        bool preview;
        bool asksRange;
    };
    w->updateDisplay();
    docWindow *win = w;
    // Option turns Print Current Section into a preview, has no such effect on Print Multiple
    // Sections, and on the toolbar button it switches from the one-section command to the one for
    // several.
    const Case cases[] = {
        {"Print Current Section", false, [win] { win->runMenuHandler(QStringLiteral("FilePrint"), 0); },
         false, false},
        {"Print Current Section with Option", true,
         [win] { win->runMenuHandler(QStringLiteral("FilePrint"), 0); }, true, false},
        {"Print Multiple Sections", true, [win] { win->runMenuHandler(QStringLiteral("FilePrintAll"), 0); },
         false, true},
        {"Print Preview", false, [win] { win->runMenuHandler(QStringLiteral("FilePrintPreview"), 0); }, true,
         true},
        {"toolbar Print", false, [win] { win->printButton->Push(); }, false, false},
        {"toolbar Print with Option", true, [win] { win->printButton->Push(); }, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        // Starts from the opposite value, so an entry that forgot to set the flag would fail.
        gPrintPreview = !c.preview;
        bool asked = false;
        if (c.asksRange) {
            ModalAnswers::push([&asked](Window &dialog) {
                asked = true;
                dynamic_cast<RangeDialog &>(dialog).cancelButton_Action();
            });
        } else {
            ModalAnswers::pushPageSetup([&asked](QPageLayout &) {
                asked = true;
                return false;
            });
        }
        gPrinterSettings.clear();
        Keyboard::setTestModifiers(c.option ? Qt::AltModifier : Qt::NoModifier);
        c.enter();
        Keyboard::clearTestModifiers();
        EXPECT_EQ(gPrintPreview, c.preview);
        EXPECT_TRUE(asked) << (c.asksRange ? "the range dialog" : "the page setup of one section");
    }
}

// With one section and none selected, only the preview entry is on offer. With two sections and
// one of them selected, all of these are.
TEST_F(PrintCommandsTest, TheEntriesAreOfferedAsTheSectionsAllow)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    w->topicsList->setListIndex(-1);
    // The list refreshes the toolbar as the selection changes.
    w->onEnableMenuItems();
    EXPECT_FALSE(FilePrint()->Enabled());
    EXPECT_FALSE(FilePrintAll()->Enabled());
    EXPECT_TRUE(FilePrintPreview()->Enabled());
    EXPECT_FALSE(w->printButton->Enabled());

    addSection(QStringLiteral("Two"), QStringLiteral("two"));
    showSection(2);
    w->onEnableMenuItems();
    EXPECT_TRUE(FilePrint()->Enabled());
    EXPECT_TRUE(FilePrintAll()->Enabled());
    EXPECT_TRUE(w->printButton->Enabled());
}

// The guard must act before any text is gathered, which the unchanged gTheText shows, and it must
// be lifted again even when the job ends by a cancelled dialog.
TEST_F(PrintCommandsTest, RefusedWithABeepWithoutASectionOrWhileAJobRuns)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    w->topicsList->setListIndex(-1);
    gTheText = QStringLiteral("before");
    // The toolbar's action, as a click would reach it were it enabled.
    w->printButton->onAction();
    EXPECT_EQ(ModalAnswers::beeps(), 1);
    EXPECT_EQ(gTheText, QStringLiteral("before"));

    // A second command started from inside a running one is refused.
    showSection(1);
    gPrinterSettings.clear();
    docWindow *win = w;
    bool runningDuring = false;
    ModalAnswers::pushPageSetup([win, &runningDuring](QPageLayout &) {
        runningDuring = docWindow::printJobRunning();
        // From here the string must stay as it is. Both inner commands are refused with a beep,
        // which with the one from the toolbar makes three.
        gTheText = QStringLiteral("inside");
        win->menuPrintSection();
        win->menuPrintAllSections();
        return false;
    });
    w->menuPrintSection();
    EXPECT_TRUE(runningDuring);
    EXPECT_EQ(ModalAnswers::beeps(), 3);
    EXPECT_EQ(gTheText, QStringLiteral("inside"));
    EXPECT_FALSE(docWindow::printJobRunning());
}

// A page needs at least 72 points of room each way and no paper side over 14,400 points. The
// limits themselves pass, so the cases come in pairs on either side of them.
TEST_F(PrintCommandsTest, GeometryNoPageCanHoldRefusesTheJob)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    showSection(1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        MarginClass margins;
        QSizeF paper; // points; empty: Letter from the settings in force
        bool refused;
    };
    // The margins are in the order left, right, top, bottom, and fractions are dropped before
    // subtracting. On Letter, 612 - 270 - 270 leaves 72 and passes; 270.9 counts as 270, and 612 -
    // 270 - 271 leaves 71. Down the page 792 - 360 - 361 is 71 too.
    const Case cases[] = {
        {"Letter, one inch margins", {72, 72, 72, 72}, {}, false},
        {"72 points left across", {270, 270, 72, 72}, {}, false},
        {"71 points left across", {270.9, 271, 72, 72}, {}, true},
        {"71 points left down", {72, 72, 360, 361}, {}, true},
        {"a margin that is no number", {nan, 72, 72, 72}, {}, true},
        {"a paper side of 14,400 points", {72, 72, 72, 72}, {14400, 600}, false},
        {"a paper side of 14,401 points", {72, 72, 72, 72}, {600, 14401}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        *gPrintMargins = c.margins;
        // A QSizeF made from {} has sides of -1, which isEmpty takes as empty.
        if (c.paper.isEmpty()) {
            gPrinterSettings = pageSetupString(PageSetupValues{});
        } else {
            gPrinterSettings.clear();
            const QSizeF paper = c.paper;
            ModalAnswers::pushPageSetup([paper](QPageLayout &layout) {
                // ExactMatch keeps the size as given instead of letting Qt swap it for a standard
                // size that is close to it.
                layout.setPageSize(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch));
                return true;
            });
        }
        // Queued for accepted cases as well, where it stays unused until the next clear.
        ModalAnswers::pushAcknowledge();
        w->menuPrintSection();
        EXPECT_EQ(shownOf(ModalAnswers::Kind::Message), c.refused ? 1 : 0);
        EXPECT_EQ(ModalAnswers::beeps(), c.refused ? 1 : 0);
        EXPECT_FALSE(printWindowLeft());
    }
}

// Both ends of the range are accepted. NaN compares false with any bound, so it is caught only by
// asking whether the value lies inside, not whether it lies outside. The corrected value is
// written back to gTheLeading itself.
TEST_F(PrintCommandsTest, ALineSpacingOutsideHalfToFiveCountsAsTheDefault)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    showSection(1);
    const struct
    {
        double given;
        double used;
    } cases[] = {{0.5, 0.5},
                 {5, 5},
                 {2, 2},
                 {0.49, 1.2},
                 {5.01, 1.2},
                 {0, 1.2},
                 {-1, 1.2},
                 {std::numeric_limits<double>::quiet_NaN(), 1.2},
                 {std::numeric_limits<double>::infinity(), 1.2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        gTheLeading = c.given;
        w->menuPrintSection();
        EXPECT_DOUBLE_EQ(gTheLeading, c.used);
    }
}

// The preview window is answered like a dialog: the menu handler does not return until the window
// closes, and the job counts as running all that time.
TEST_F(PrintCommandsTest, APreviewKeepsTheCommandUntilItsWindowCloses)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    addSection(QStringLiteral("Two"), QStringLiteral("two"));
    answerRange(true);
    bool shown = false;
    bool refusedInside = false;
    docWindow *win = w;
    ModalAnswers::push([&](Window &window) {
        shown = qobject_cast<PrintDialog *>(&window) != nullptr;
        // The document cannot start a second job under its own preview.
        const int beeps = ModalAnswers::beeps();
        // No answer is queued for this call. Were it not refused, it would open a range dialog and
        // throw.
        win->menuPrintAllSections();
        refusedInside = ModalAnswers::beeps() == beeps + 1;
        window.Close();
    });
    w->runMenuHandler(QStringLiteral("FilePrintPreview"), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(refusedInside);
    EXPECT_EQ(ModalAnswers::pending(), 0);
    EXPECT_FALSE(docWindow::printJobRunning());
    // The window was closed from inside its own answer and is deleted later, so that delete has to
    // run before looking for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(printWindowLeft());
}

// A document with no header or footer text of its own prints the default
// pair: both ways into the header and footer dialog show that pair, and OK
// gives it to the document.
TEST_F(PrintCommandsTest, TheHeaderAndFooterDialogShowsThePairThatWillPrint)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    w->onEnableMenuItems();
    EXPECT_TRUE(FileEditHeadersFooters()->Enabled());

    struct Case
    {
        const char *name;
        bool throughSettings;
    };
    const Case cases[] = {{"File > Edit Headers/Footers...", false}, {"Document Settings", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::clear();
        // The records exist but hold no text, which counts the same as having none.
        w->docHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
        w->textHasChanged(false);
        if (c.throughSettings) {
            // The two answers nest: pushing the edit button opens the header and footer dialog,
            // whose answer, queued next, runs before this one goes on to OK.
            ModalAnswers::push([](Window &prefs) {
                auto &p = dynamic_cast<documentPrefs &>(prefs);
                p.EditHeadFootButton->Push();
                p.ButtonOK->Push();
            });
        }
        QStringList shown;
        ModalAnswers::push([&shown](Window &window) {
            auto &dialog = dynamic_cast<HeadFootDialog &>(window);
            for (int t = 0; t < 2; ++t)
                shown << dialog.TextField[t]->Text() << dialog.PopupFont[t]->Text()
                      << dialog.PopupSize[t]->Text()
                      << (dialog.CheckDivider[t]->Value() ? "rule" : "no rule");
            dialog.ButtonOK->Push();
        });
        w->runMenuHandler(
            QString::fromLatin1(c.throughSettings ? "fileDocumentPreferences" : "FileEditHeadersFooters"),
            -1);
        EXPECT_EQ(ModalAnswers::pending(), 0);
        // Four entries for the header, then four for the footer. The dialog shows a tab as <TAB>,
        // while the document gets the real tab character, as checked below.
        EXPECT_EQ(shown, (QStringList{"A Quovelle Document<TAB>Section: #s<TAB>#d at #t", "Geneva", "9",
                                      "rule", "<TAB><TAB>Page #p of ##", "Geneva", "12", "no rule"}));
        ASSERT_TRUE(w->docHeadFoot[0]);
        EXPECT_EQ(w->docHeadFoot[0]->s.value(0),
                  QStringLiteral("A Quovelle Document\tSection: #s\t#d at #t"));
        EXPECT_EQ(w->docHeadFoot[1]->fontSize.value(0), 12);
        // OK counts as a change although nothing was edited, because the default pair now belongs
        // to the document.
        EXPECT_TRUE(w->textHasChanged());
    }
}

} // namespace

TEST_F(PrintCommandsTest, TheHeaderAndFooterDialogOpensAStepOffTheDocumentSettings)
{
    addSection(QStringLiteral("One"), QStringLiteral("one"));
    QPoint settings;
    QPoint editor;
    ModalAnswers::push([&settings](Window &prefs) {
        auto &p = dynamic_cast<documentPrefs &>(prefs);
        // The place is read before the button is pushed, as the editor opens and closes within
        // that push.
        settings = {p.Left(), p.Top()};
        p.EditHeadFootButton->Push();
        p.ButtonCancel->Push();
    });
    ModalAnswers::push([&editor](Window &window) {
        auto &dialog = dynamic_cast<HeadFootDialog &>(window);
        editor = {dialog.Left(), dialog.Top()};
        dialog.ButtonCancel->Push();
    });
    w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1);
    EXPECT_EQ(ModalAnswers::pending(), 0);
    // The editor stands 50 points right of and below the settings window, so the window under it
    // can still be seen.
    EXPECT_EQ(editor, settings + QPoint(50, 50));
}
