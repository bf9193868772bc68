// Direct prints read back by a real PDF reader (poppler-utils): the page
// count and paper size, the header and footer texts, the line ends. Skipped
// where the tools are not installed.
#include "core/PrintGlobals.h"
#include "docwindow/docWindowFixture.h"
#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/Keyboard.h"
#include "platform/Picture.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "prefs/documentPrefs.h"
#include "printing/HeadFootDialog.h"
#include "printing/PrintDialog.h"
#include "printing/PrintSurface.h"
#include "printing/printSurfaces.h"
#include "sections/RangeDialog.h"
#include "storage/pageSetupString.h"

#include <functional>
#include <QCoreApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// What a poppler tool writes on standard output for this PDF; empty when
// the tool did not run.
QString poppler(const QString &tool, QStringList arguments)
{
    // findExecutable gives an empty path for a tool that is not there; the process then fails to
    // start and waitForFinished returns false. The wait has no time limit, so a long print is read
    // whole, and an exit code other than 0 discards whatever was written.
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Fixture for printing to a real PDF: the tests fill sections, run the window's own print
// commands, and read the file back through pageCount, paperSize, pages or wordBoxes. The print
// settings are globals, so a test sets the ones it depends on before it prints.
class PrintPdfTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        // The check comes before the base SetUp, because GTEST_SKIP returns at once and a skipped
        // test then builds no document window.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        DocWindowTest::SetUp();
        // Every test starts from the default page setup, which the tests expect to be 612 by 792
        // points. Without this the A4 setting of one test would carry over into the next.
        gPrinterSettings = pageSetupString(PageSetupValues{});
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        // While a path is set here, a print goes straight to that file. An empty path brings the
        // printer dialog back, which the page range test relies on.
        setPrintToPdfFile(pdf);
        gPrintPreview = false;
    }

    void TearDown() override
    {
        // The path is global as well, and it points into a folder that goes away with this
        // fixture.
        setPrintToPdfFile(QString());
        // GoogleTest calls TearDown even after a skip in SetUp. The base SetUp has not run in that
        // case, so its TearDown may run only when there is something to take down.
        if (w)
            DocWindowTest::TearDown();
        // Objects passed to deleteLater are destroyed by an event, and no event loop runs between
        // tests. Sending those events here destroys such windows now, so that they are not found
        // by the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces both header and footer, index 0 being the header and 1 the footer. Tabs in the text
    // part left, centre and right; "#s" prints the section's name, "#p" the page number and "##"
    // the page total. So "\t\tPage #p of ##" fills the right part alone.
    void setPair(const QString &header, const QString &footer)
    {
        w->docHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
        for (int k = 0; k < 2; ++k) {
            w->docHeadFoot[size_t(k)]->s[0] = k == 0 ? header : footer;
            w->docHeadFoot[size_t(k)]->fontName[0] = QStringLiteral("Geneva");
            w->docHeadFoot[size_t(k)]->fontSize[0] = 10;
        }
    }

    // Document Settings... -> "Edit Header/Footer...", the dialog edited as
    // `edit` says, then OK in both windows.
    void editHeadFoot(const std::function<void(HeadFootDialog &)> &edit)
    {
        // Both answers are queued before the menu command, since the command does not return until
        // its dialogs close. The first answers the settings window; its Push opens the header
        // dialog, which takes the second answer while the first is still under way. Only after
        // that does the settings window get its own OK.
        ModalAnswers::push([](Window &prefs) {
            auto &p = dynamic_cast<documentPrefs &>(prefs);
            p.EditHeadFootButton->Push();
            p.ButtonOK->Push();
        });
        ModalAnswers::push([edit](Window &window) {
            auto &dialog = dynamic_cast<HeadFootDialog &>(window);
            edit(dialog);
            dialog.ButtonOK->Push();
        });
        // ASSERT in a helper leaves the helper only; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));
    }

    static void answerRangeWithAll()
    {
        // Call this before the print command: the range dialog is modal and takes the next queued
        // answer when it opens, so answers must be queued in the order the windows appear.
        ModalAnswers::push([](Window &dialog) {
            auto &range = dynamic_cast<RangeDialog &>(dialog);
            range.checkAll();
            range.OKButton_Action();
        });
    }

    void printAll()
    {
        answerRangeWithAll();
        w->menuPrintAllSections();
    }

    int pageCount() const
    {
        // Reads the file anew at each call, so it reflects the latest print. A missing file or a
        // failed tool gives no match and so -1, which no expected count equals.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QString paperSize() const
    {
        // The tool reports fractions of a point, so both sides are rounded: A4, about 595.28 by
        // 841.89, reads "595 x 842". No match gives an empty string.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                .match(poppler("pdfinfo", {pdf}));
        return m.hasMatch() ? QStringLiteral("%1 x %2")
                                  .arg(qRound(m.captured(1).toDouble()))
                                  .arg(qRound(m.captured(2).toDouble()))
                            : QString();
    }

    // The text of each page, as laid out, without its blank lines' padding.
    QStringList pages() const
    {
        // pdftotext ends each page with a form feed, so three pages split into four pieces.
        QStringList texts =
            poppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(QChar('\f'));
        // Drops only the piece after the last form feed. A blank last page leaves two blank pieces
        // at the end and keeps one, so a stray blank sheet still counts. Empty output splits into
        // one empty piece, which goes too, hence value(0) in the tests that may meet no page.
        if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
            texts.removeLast();
        return texts;
    }

    // The -layout option pads with blanks and line breaks to imitate the page. Folding each run of
    // them into one blank lets a test compare phrases across header, body and footer.
    static QString squeezed(const QString &text) { return text.simplified(); }

    // A folder for each test, removed with the fixture, so a file found by a test was not left by
    // an earlier one.
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PrintPdfTest, EachSectionOnItsOwnPageWithItsNameAndTheTotalCounted)
{
    addSection(QStringLiteral("Alpha"), QStringLiteral("The first words."));
    addSection(QStringLiteral("Beta"));
    addSection(QStringLiteral("Gamma"), QStringLiteral("The last words."));
    // Without this setting the sections would not each have to begin a page, and the three names
    // could not be matched to three pages.
    gNewPageForSection = true;
    setPair(QStringLiteral("Left #s\t\tRight"), QStringLiteral("\t\tPage #p of ##"));
    printAll();

    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pageCount(), 3);
    EXPECT_EQ(paperSize(), QStringLiteral("612 x 792"));
    const QStringList texts = pages();
    ASSERT_EQ(texts.size(), 3);
    const char *names[] = {"Alpha", "Beta", "Gamma"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        const QString text = squeezed(texts[page]);
        // The empty section still gets its page, under its own name.
        EXPECT_TRUE(text.contains(QStringLiteral("Left %1").arg(QLatin1String(names[page]))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page + 1))) << text.toStdString();
    }
    EXPECT_TRUE(squeezed(texts[0]).contains(QStringLiteral("The first words.")));
    EXPECT_TRUE(squeezed(texts[2]).contains(QStringLiteral("The last words.")));
    EXPECT_FALSE(docWindow::printJobRunning());
    for (Window *window : Window::allWindows())
        EXPECT_EQ(qobject_cast<PrintDialog *>(window), nullptr) << "no print window is left";
}

TEST_F(PrintPdfTest, OneSectionKeepsItsLineEndsOnThePaperInForce)
{
    // Two returns in a row make an empty paragraph. The loop below skips blank lines, so what is
    // checked is that each return ends a line and that nothing is joined or lost around the gap.
    addSection(QStringLiteral("Only"), QStringLiteral("first line\rsecond line\r\rafter a blank"));
    // menuPrintSection prints the section being shown, so the section has to be shown first.
    showSection(1);
    PageSetupValues a4;
    a4.paper = QStringLiteral("A4");
    gPrinterSettings = pageSetupString(a4);
    // With header and footer off, the body is the only text on the page and the list of lines can
    // be compared whole.
    gUseHeader = false;
    gUseFooter = false;
    w->menuPrintSection();

    EXPECT_EQ(pageCount(), 1);
    EXPECT_EQ(paperSize(), QStringLiteral("595 x 842"));
    QStringList lines;
    for (const QString &line : pages().value(0).split(QChar('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    EXPECT_EQ(lines, (QStringList{"first line", "second line", "after a blank"}));
}

// What a reader of the file finds on each page: every word's box, in points
// from the page's top left.
struct WordBox
{
    QString word;
    double left, top, right, bottom;
};

QList<QList<WordBox>> wordBoxes(const QString &pdf)
{
    QList<QList<WordBox>> pages;
    const QString xml =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // One pattern with two alternatives walks the file in document order: a page tag opens a new
    // list, a word goes onto the list last opened. Groups 1 to 4 hold the box and group 5 the
    // word, whose XML escapes are not decoded.
    static const QRegularExpression page(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = page.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            pages.append(QList<WordBox>());
        else if (!pages.isEmpty())
            pages.last().append(WordBox{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                        m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

// Lines at the desktop's own metrics on Letter paper with inch margins:
// every word of the text is printed, and none reaches into a margin.
TEST_F(PrintPdfTest, EveryWordPrintsInsideTheMargins)
{
    QStringList words;
    const QStringList vocabulary =
        QStringLiteral("the quick brown fox jumps over a lazy dog writer novel chapter "
                       "letter morning windows wanted, said (quietly).")
            .split(u' ');
    // The vocabulary has 18 words. A step of 7, which shares no factor with 18, visits them all,
    // and i / 13 shifts the order by one every 13 words, so lines do not repeat. The text begins
    // "the lazy windows"; word 13 is (91 + 1) % 18 = 2, "brown".
    for (int i = 0; i < 900; ++i)
        words << vocabulary[(i * 7 + i / 13) % vocabulary.size()];
    QString paragraphs;
    // 900 words make six paragraphs of 150, each closed by a return.
    for (int i = 0; i < words.size(); i += 150)
        paragraphs += words.mid(i, 150).join(u' ') + QChar(13);
    struct Case
    {
        const char *font;
        int size;
        QString text;
        // Zero means the count is not checked, as it depends on the desktop's font widths. The
        // cases of single letters have a count because only their line heights matter.
        int pages;
    };
    const Case cases[] = {
        {"Geneva", 12, paragraphs, 0},
        {"Monaco", 12, paragraphs, 0},
        {"Geneva", 18, paragraphs, 0},
        {"Geneva", 72, paragraphs.left(600), 0},
        {"Geneva", 150, QStringLiteral("A\rB\rC\rD"), 2},
        {"Geneva", 400, QStringLiteral("A\rB"), 2},
    };
    gUseHeader = false;
    gUseFooter = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << " " << c.size);
        // Each case gets a section of its own; earlier ones stay in the document but are not
        // printed, since only the section shown is.
        const int n = addSection(QStringLiteral("Case"));
        StyleRun run;
        run.setText(c.text);
        run.setFont(QString::fromLatin1(c.font));
        run.setSize(c.size);
        auto styled = std::make_shared<StyledText>();
        styled->AppendStyleRun(run);
        // The styled runs and the plain text are replaced together and must hold the same
        // characters.
        w->theText[n]->sText = styled;
        w->theText[n]->text = c.text;
        showSection(n);
        w->menuPrintSection();
        const QList<QList<WordBox>> pages = wordBoxes(pdf);
        ASSERT_FALSE(pages.isEmpty());
        if (c.pages > 0) {
            EXPECT_EQ(pages.size(), c.pages);
        }
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            for (const WordBox &box : pages[p]) {
                printed << box.word;
                // A point of slack for the reader's rounding of the boxes.
                EXPECT_GE(box.left, 72 - 1) << box.word.toStdString() << " on page " << p + 1;
                // 540 is the paper's 612 points less the right margin of 72; the bottom limit of
                // 720 below is 792 less 72.
                EXPECT_LE(box.right, 540 + 1) << box.word.toStdString() << " on page " << p + 1;
                EXPECT_GE(box.top, 72 - 1) << box.word.toStdString() << " on page " << p + 1;
                EXPECT_LE(box.bottom, 720 + 1) << box.word.toStdString() << " on page " << p + 1;
            }
        }
        // Catches a word that is lost, doubled or out of order at a page turn, and one cut over
        // two lines, which would be read as two words. Both sides have single blanks, so line ends
        // do not matter.
        EXPECT_EQ(printed.join(u' '), c.text.simplified());
    }
}

// Words in italics followed by signs in roman, as a printed Bible sets its
// supplied words: no line of the paper begins with the sign.
TEST_F(PrintPdfTest, NoLineBeginsWithASignThatFollowsAWordInAnotherStyle)
{
    const QStringList words =
        QStringLiteral("the LORD judgment not people Israel wilderness said spoken").split(u' ');
    const QStringList signs = {QStringLiteral(","), QStringLiteral(")"), QStringLiteral("."),
                               QStringLiteral(";"), QStringLiteral(":"), QStringLiteral("?")};
    auto styled = std::make_shared<StyledText>();
    QString text;
    for (int i = 0; i < 400; ++i) {
        StyleRun word;
        word.setFont(QStringLiteral("Geneva"));
        word.setSize(12);
        word.setItalic(true);
        // Nine words stepped by 5, with a shift every 7, meet the six signs in changing pairs.
        word.setText(words[(i * 5 + i / 7) % words.size()]);
        StyleRun rest = word;
        rest.setItalic(false);
        // The 0 to 8 letters of filler vary the width of each unit, so that line ends fall at many
        // different places around the signs. Unit 3 reads "wilderness; and mmm ", with only the
        // first word in italics.
        rest.setText(signs[i % signs.size()] + QStringLiteral(" and ") + QString(i % 9, u'm') + u' ');
        for (const StyleRun &run : {word, rest}) {
            styled->AppendStyleRun(run);
            text += run.Text();
        }
    }
    gUseHeader = false;
    gUseFooter = false;
    const int n = addSection(QStringLiteral("Signs"));
    w->theText[n]->sText = styled;
    w->theText[n]->text = text;
    showSection(n);
    w->menuPrintSection();
    int lines = 0;
    for (const QString &page : pages()) {
        for (const QString &line : page.split(u'\n')) {
            const QString printed = line.trimmed();
            if (printed.isEmpty())
                continue;
            ++lines;
            // Each sign is a single character, so the line's first character is enough to compare.
            EXPECT_FALSE(signs.contains(printed.left(1))) << printed.toStdString();
        }
    }
    // Guards against passing on nothing: a failed print has no lines, and the loop above would
    // then find no fault.
    EXPECT_GT(lines, 40);
}

// A left part shortened to meet a date on the right stays a blank from it,
// and a centre between long neighbours is shortened, not gone.
TEST_F(PrintPdfTest, HeaderPartsReadAsWordsApart)
{
    addSection(QStringLiteral("Chapter"), QStringLiteral("Body text."));
    const QString left = QStringLiteral("A letter to the editor of the county paper about The Letter");
    const QString right = QStringLiteral("Monday, 28 December 2026, late in the evening");
    // Header and footer share the long outer parts, and only the footer has a centre. That tests
    // both a left part meeting the right one directly and a centre squeezed between the two.
    setPair(left + QStringLiteral("\t\t") + right, left + QStringLiteral("\tMiddle\t") + right);
    gUseHeader = true;
    gUseFooter = true;
    printAll();
    const QString text = pages().value(0);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    // Header, body and footer give at least one line each.
    ASSERT_GE(lines.size(), 3) << text.toStdString();
    // Whatever the left part kept, a blank parts it from the date.
    EXPECT_TRUE(text.contains(QStringLiteral("\u2026 Monday")) ||
                text.contains(QStringLiteral("Letter Monday")))
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\u2026 +M\\S*\u2026? +Monday")).match(text).hasMatch())
        << text.toStdString();
}

TEST_F(PrintPdfTest, TheHeaderEditedInTheDialogIsWhatPrints)
{
    addSection(QStringLiteral("Chapter"), QStringLiteral("Body text."));
    setPair(QStringLiteral("Old header"), QStringLiteral("Old footer"));
    // In the dialog's field a tab is typed as "<TAB>". Only the header's field is changed, so the
    // old footer must come through the two OKs intact.
    editHeadFoot(
        [](HeadFootDialog &dialog) { dialog.TextField[0]->setText(QStringLiteral("Edited left<TAB>#s")); });
    printAll();

    const QString text = squeezed(pages().value(0));
    EXPECT_TRUE(text.contains(QStringLiteral("Edited left"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Chapter"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Old header"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Old footer"))) << text.toStdString();
}

TEST_F(PrintPdfTest, PagesOutsideTheChosenRangeAreLeftOutYetCounted)
{
    for (const char *name : {"One", "Two", "Three", "Four"})
        addSection(QLatin1String(name), QStringLiteral("Text of %1.").arg(QLatin1String(name)));
    gNewPageForSection = true;
    setPair(QStringLiteral("#s"), QStringLiteral("\t\tPage #p of ##"));
    // The printer dialog itself, answered as a user printing pages 2 to 3
    // to a file would.
    setPrintToPdfFile(QString());
    const QString file = pdf;
    // The cancelled pass has to come first: it checks that no file exists, and the second pass
    // writes one.
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "pages 2 to 3" : "printer dialog cancelled");
        answerRangeWithAll();
        // The value returned is the dialog's outcome, false for Cancel. The printer is set up in
        // both passes, so the outcome alone decides whether a file is written.
        ModalAnswers::pushPrint([file, print](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            return print;
        });
        w->menuPrintAllSections();
        // Nothing left in the queue proves that the range dialog and the printer dialog both
        // appeared.
        EXPECT_EQ(ModalAnswers::pending(), 0);
        if (!print) {
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        // The file holds two sheets, yet their footers read 2 and 3 of 4: numbers and total come
        // from the whole layout, not from what was sent to the printer.
        EXPECT_EQ(pageCount(), 2);
        const QStringList texts = pages();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(squeezed(texts[0]).contains(QStringLiteral("Two Text of Two. Page 2 of 4")))
            << texts[0].toStdString();
        EXPECT_TRUE(squeezed(texts[1]).contains(QStringLiteral("Three Text of Three. Page 3 of 4")))
            << texts[1].toStdString();
    }
}

// The print ends on the last page that holds text: no blank sheet follows,
// and "##" counts none. Twelve-point lines on Letter with inch margins: the
// 46th reaches the foot of the page.
TEST_F(PrintPdfTest, NoBlankSheetFollowsTheLastText)
{
    QStringList lines;
    for (int i = 1; i <= 46; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    const int full = addSection(QStringLiteral("Full"), lines.join(QChar(13)));
    // Sets the size on the whole text, as the count of 46 depends on it: baselines run from 86 in
    // steps of 14 to 716, and the next, at 730, would lie below the margin at 720.
    w->theText[full]->sText->setSize(0, int(w->theText[full]->text.size()), 12);
    setPair(QStringLiteral("#s"), QStringLiteral("\t\tPage #p of ##"));
    showSection(full);
    w->menuPrintSection();
    EXPECT_EQ(pageCount(), 1);
    EXPECT_TRUE(squeezed(pages().value(0)).endsWith(QStringLiteral("Line 46 Page 1 of 1")))
        << pages().value(0).toStdString();

    // Each section on a new page, the last one empty: the next section's
    // page still begins after the full one, the empty one's does not.
    addSection(QStringLiteral("Beta"), QStringLiteral("The last words."));
    // An empty section between others does get a page, as the first test shows; at the end there
    // is no later text to hold one open.
    addSection(QStringLiteral("Gamma"));
    gNewPageForSection = true;
    printAll();
    EXPECT_EQ(pageCount(), 2);
    const QStringList texts = pages();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(squeezed(texts[0]).endsWith(QStringLiteral("Line 46 Page 1 of 2"))) << texts[0].toStdString();
    // Compared whole, not by its ending, so that nothing of the empty section, its name included,
    // may appear on the last page.
    EXPECT_EQ(squeezed(texts[1]), QStringLiteral("Beta The last words. Page 2 of 2"));
}

// Whether row y of the picture holds any ink between x from and to (points).
bool inkInRow(const Picture &picture, int y, int from, int to)
{
    // Points are turned into pixels by the image's ratio, and one pixel is read per point: at a
    // ratio of 2, x 10 reads pixel 20. Anything but pure white counts, grey edges of letters
    // included. Row and range must lie inside the image, because pixelColor gives an invalid
    // colour outside it, and that differs from white too.
    const QImage &plane = picture.colorPlane();
    const double ratio = plane.devicePixelRatio();
    for (int x = from; x < to; ++x) {
        if (plane.pixelColor(int(x * ratio), int(y * ratio)) != QColor(Qt::white))
            return true;
    }
    return false;
}

TEST_F(PrintPdfTest, ThePreviewShowsTheEditedHeaderPagesAndPrintsWhatItShows)
{
    addSection(QStringLiteral("Alpha"), QStringLiteral("Words of alpha."));
    addSection(QStringLiteral("Beta"), QStringLiteral("Words of beta."));
    addSection(QStringLiteral("Gamma"), QStringLiteral("Words of gamma."));
    gNewPageForSection = true;
    setPair(QStringLiteral("Old header"), QStringLiteral("\t\tPage #p of ##"));
    // Kept to show at the end that previewing and printing leave the section's own text as it was.
    const QString textBefore = w->theText[2]->text;
    // The header as the writer edits it in Document Settings: a left part,
    // the section's name at the right, and a three point rule.
    editHeadFoot([](HeadFootDialog &dialog) {
        dialog.TextField[0]->setText(QStringLiteral("Edited<TAB><TAB>#s"));
        dialog.CheckDivider[0]->setValue(true);
        dialog.PopupLineSize[0]->setListIndex(2);
    });

    // Queued ahead of the preview's answer because the range dialog opens before the preview does.
    answerRangeWithAll();
    QStringList labels;
    QList<QStringList> shownPages;
    // Both start at the opposite of what is expected, so the test fails if the preview's answer
    // never runs.
    bool headerInk = false, headerInkWithBoxOff = true;
    QList<int> ruleRows;
    ModalAnswers::push([&](Window &window) {
        auto &preview = dynamic_cast<PrintDialog &>(window);
        auto label = [&] { labels << preview.LabelPage->Text(); };
        label();
        // Character 29 turns a page forward and 28 back. With the clicks on canvas 3 and canvas 0
        // between them, the labels run 1, 2, 3, 2, 1.
        preview.onKeyDown(QString(QChar(29)));
        label();
        preview.navCanvas_MouseDown(3);
        preview.navCanvas_MouseUp(3);
        label();
        preview.onKeyDown(QString(QChar(28)));
        label();
        preview.navCanvas_MouseDown(0);
        preview.navCanvas_MouseUp(0);
        label();
        // Draws every page onto a surface that records its texts, to be compared below with what
        // the PDF holds.
        for (int page = 1; page <= preview.job.totalPages; ++page) {
            RecordingSurface shown;
            preview.displayPage(shown, page);
            shownPages << shown.texts();
        }
        preview.displayPage(*preview.pictureSurface(), 2);
        // The navigation ended on page 1; setting the page to match the drawing is why the last
        // label, taken after printing, reads "Page 2 of 3".
        preview.job.currentPage = 2;
        // The ten point header's baseline lies at 36 - 5 + 10 = 41: its
        // text above, its rule from 41 + 3 + 2 = 46 three points down.
        headerInk = inkInRow(*preview.p, 38, 72, 200);
        // Between x 300 and 310 the header has no text, as its centre part is empty, so ink there
        // belongs to the rule. The scan runs past both edges to catch a rule that is too thick or
        // misplaced.
        for (int y = 40; y < 56; ++y) {
            if (inkInRow(*preview.p, y, 300, 310))
                ruleRows << y;
        }
        preview.CheckHeader->setValue(false);
        preview.CheckHeader_Action();
        headerInkWithBoxOff = inkInRow(*preview.p, 38, 72, 200) || inkInRow(*preview.p, 48, 300, 310);
        // The header goes back on before printing, since the printed pages are expected to start
        // with it.
        preview.CheckHeader->setValue(true);
        preview.CheckHeader_Action();
        preview.printButton->Push();
        label();
        // Closing the preview ends the modal answer and lets the menu command return; the checks
        // that follow depend on that.
        preview.closeButtonK->Push();
    });
    ASSERT_TRUE(w->runMenuHandler(QStringLiteral("FilePrintPreview"), 0));
    EXPECT_EQ(ModalAnswers::pending(), 0);

    EXPECT_EQ(labels, (QStringList{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "Page 2 of 3", "Page 1 of 3",
                                   "Page 2 of 3"}));
    ASSERT_EQ(shownPages.size(), 3);
    const char *names[] = {"Alpha", "Beta", "Gamma"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        const QString shown = shownPages[page].join(QLatin1Char(' '));
        EXPECT_TRUE(shown.contains(QStringLiteral("Edited"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(names[page]))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Page %1 of 3").arg(page + 1))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Old header")));
    }
    EXPECT_TRUE(headerInk);
    EXPECT_EQ(ruleRows, (QList<int>{46, 47, 48}));
    EXPECT_FALSE(headerInkWithBoxOff);

    // Printed from the preview: the same pages, with the same texts.
    EXPECT_EQ(pageCount(), 3);
    const QStringList printed = pages();
    ASSERT_EQ(printed.size(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        const QString text = squeezed(printed[page]);
        // Left part and section name stand at opposite margins on paper; squeezed, one blank parts
        // them, as in "Edited Alpha".
        EXPECT_TRUE(text.startsWith(QStringLiteral("Edited %1").arg(QLatin1String(names[page]))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Page %1 of 3").arg(page + 1))) << text.toStdString();
    }
    EXPECT_FALSE(docWindow::printJobRunning());
    // The closed print window may still be waiting for its deferred deletion, so that is carried
    // out before the windows are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (Window *window : Window::allWindows())
        EXPECT_EQ(qobject_cast<PrintDialog *>(window), nullptr) << "no print window is left";
    EXPECT_EQ(w->theText[2]->text, textBefore);
}

} // namespace
