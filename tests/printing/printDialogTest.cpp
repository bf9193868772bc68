/*
 * Checks the print window: its size and scroll bars, its refusals, its paging by key, wheel and
 * button, and what reaches the printer. A test sets the paper, margins and text in globals, and
 * PrintDialog::instance() turns them into a window with a job, or gives null when the job is
 * refused or stopped. A replaced environment supplies a fixed screen and a printer dialog whose
 * surface writes into the fixture's record, so sheets can be read back after the job. Paging tests
 * put their own simple pages into the job instead of relying on the layout. One window exists at a
 * time, so a loop closes it before opening the next.
 */
#include "printing/PrintDialog.h"
#include "core/GlobalsModule.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/ModalAnswers.h"
#include "platform/Picture.h"
#include "platform/PrinterSetup.h"
#include "platform/PushButton.h"
#include "platform/ScrollBar.h"
#include "platform/StaticText.h"
#include "platform/StyledText.h"
#include "printing/PrintSurface.h"
#include "printing/printSurfaces.h"
#include "support/tempHome.h"

#include <gtest/gtest.h>
#include <limits>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QPageSize>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The printer job the window gets ends with the job; the record it forwards
// to stays for the test to read.
class SheetProxy : public PrintSurface
{
public:
    explicit SheetProxy(RecordingSurface &to) : m_to(to) {}
    int Width() const override { return m_to.Width(); }
    int Height() const override { return m_to.Height(); }
    void setStyle(const QString &f, int s, bool b, bool i, bool u, const Color &c) override
    {
        m_to.setStyle(f, s, b, i, u, c);
    }
    void drawString(const QString &text, int x, int y) override { m_to.drawString(text, x, y); }
    void drawRule(int x1, int x2, int y, int w, const Color &c) override { m_to.drawRule(x1, x2, y, w, c); }
    void clear() override { m_to.clear(); }
    void NextPage() override { m_to.NextPage(); }
    int FirstPage() const override { return m_to.FirstPage(); }
    int LastPage() const override { return m_to.LastPage(); }
    int Copies() const override { return m_to.Copies(); }

private:
    // Not owned. The record is a member of the fixture and so outlives the job; tests that start
    // it afresh assign to it, which keeps this reference valid.
    RecordingSurface &m_to;
};

// Puts a new printer setup in force. The layout has no margins of its own, so the surface is the
// whole paper and the text area depends on gPrintMargins alone.
void setPaper(double width, double height)
{
    printer = std::make_shared<PrinterSetup>();
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                       QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
}

void setMargins(double left, double top, double right, double bottom)
{
    // The order differs from this function's own: MarginClass takes left, right, top, bottom.
    gPrintMargins = std::make_shared<MarginClass>(MarginClass{left, right, top, bottom});
}

class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TempHome>();
        ModalAnswers::clear();
        ModalAnswers::setTestMode(true);
        setPaper(612, 792);
        setMargins(72, 72, 72, 72);
        gSectionRange.clear();
        gTheText = QStringLiteral("Text");
        // The styled text a print command hands over with it.
        gTheStyledText = std::make_shared<StyledText>();
        gTheStyledText->setText(gTheText);
        gUseHeader = true;
        gUseFooter = true;
        // A fixed screen and pixel ratio make the window's place and size the same on any machine.
        environment.screen = QRect(0, 0, 1280, 778);
        environment.pixelRatio = 1.0;
        // Stands in for the printer dialog and notes how it was called. A null result means that
        // the user cancelled; otherwise the window gets a new proxy, which it may destroy while
        // the record stays.
        environment.printerDialog = [this](PrinterSetup &, int maxPage) -> std::unique_ptr<PrintSurface> {
            ++printerDialogs;
            lastMaxPage = maxPage;
            jobRunningInDialog = PrintDialog::jobRunning();
            if (printerCancels)
                return nullptr;
            return std::make_unique<SheetProxy>(sheets);
        };
        // A test that changes the environment afterwards hands it over again before it opens a
        // window.
        PrintDialog::setTestEnvironment(environment);
    }
    void TearDown() override
    {
        Keyboard::clearTestModifiers();
        // Windows are closed and deleted while their environment and globals still stand. The
        // environment goes next, because its printer dialog points back to this fixture.
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintDialog::setTestEnvironment({});
        resetPrintGlobals();
        resetGlobalsModule();
        ModalAnswers::clear();
        home.reset();
    }

    // A direct print that the user cancels in the printer dialog: the window
    // opens with the job's geometry and stays, as its command finds it.
    PrintDialog *openCancelledDirectPrint()
    {
        // Relies on printerCancels being left true; the printer dialog is still asked once on the
        // way.
        gPrintPreview = false;
        return PrintDialog::instance();
    }

    // A preview over a layout of `total` pages made here, so that paging
    // and printing from it can be followed page by page: line 1 of page n
    // is "line of page n" and its section "S" n.
    PrintDialog *openPreviewOf(int total, int shown = 1)
    {
        gPrintPreview = true;
        PrintDialog *dialog = PrintDialog::instance();
        // A refused or stopped job gives no window.
        if (!dialog)
            return nullptr;
        PrintJob &job = dialog->job;
        // Pages count from 1, so element 0 of both lists is only a filler and page n can be found
        // at index n.
        job.pages = {nullptr};
        job.sectionList = {QString()};
        for (int n = 1; n <= total; ++n) {
            auto page = std::make_shared<pLineClass>();
            // The lists of a snippet run in parallel, so a run of text needs an entry in each. A
            // new snippet already has an element 0, the one header and footer definitions write
            // to, and the run made here comes after it.
            auto line = std::make_shared<pSnippetClass>();
            line->fontName.append(QStringLiteral("Geneva"));
            line->fontSize.append(12);
            line->fontColor.append(Color());
            line->fontItalic.append(false);
            line->fontBold.append(false);
            line->fontUnderline.append(false);
            line->s.append(QStringLiteral("line of page %1").arg(n));
            page->lines.append(line);
            job.pages.append(page);
            job.sectionList.append(QStringLiteral("S%1").arg(n));
        }
        job.totalPages = total;
        job.currentPage = shown;
        // Drawing brings the picture, the page label and the section name in line with the pages
        // just put in.
        dialog->displayPage(*dialog->pictureSurface(), shown);
        return dialog;
    }

    std::unique_ptr<TempHome> home;
    PrintDialog::Environment environment;
    // By default the user cancels, so nothing is printed unless a test asks for it.
    bool printerCancels = true;
    RecordingSurface sheets;
    int printerDialogs = 0;
    // Starts at -1 to tell "not asked" from the 0 that a direct print passes.
    int lastMaxPage = -1;
    bool jobRunningInDialog = false;
};

} // namespace

// ---- Opening: geometry, placing and refusals --------------------------------

TEST_F(PrintDialogTest, OpeningFitsTheWindowAndItsScrollBarsToThePage)
{
    struct Case
    {
        double paperWidth, paperHeight, margin;
        QRect screen;
        int pageWidth, pageHeight;
        QRect window;
        QSize preview;
        int hMax, hLine, hPage, vMax, vLine, vPage;
    };
    // Letter on a 1280 by 778 screen: the window is 612 + 14 = 626 wide and, being cut to the
    // screen, 778 - 80 = 698 high. It is centred and moved 16 down, giving 327 and 40 + 16 = 56.
    // The preview is 20 narrower and 52 lower, 606 by 646, which leaves 6 and 146 points to
    // scroll. Across, a line is a quarter and a page half of that, 1 and 3; down, a tenth and a
    // half, 14 and 73.
    const Case cases[] = {
        {612, 792, 72, {0, 0, 1280, 778}, 468, 648, {327, 56, 626, 698}, {606, 646}, 6, 1, 3, 146, 14, 73},
        // Margins count in whole points.
        {612, 792, 72.9, {0, 0, 1280, 778}, 468, 648, {327, 56, 626, 698}, {606, 646}, 6, 1, 3, 146, 14, 73},
        // Wider and taller than the screen allows; the working area need not
        // start at the screen's corner.
        {842,
         1191,
         36,
         {0, 30, 800, 600},
         770,
         1119,
         {15, 86, 770, 520},
         {750, 468},
         92,
         23,
         46,
         723,
         72,
         361},
        {300, 200, 36, {0, 0, 1920, 1050}, 228, 128, {803, 418, 314, 246}, {294, 194}, 6, 1, 3, 6, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.paperWidth << "x" << c.paperHeight << " margin " << c.margin);
        setPaper(c.paperWidth, c.paperHeight);
        setMargins(c.margin, c.margin, c.margin, c.margin);
        environment.screen = c.screen;
        PrintDialog::setTestEnvironment(environment);
        PrintDialog *dialog = openCancelledDirectPrint();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->job.leftMargin, int(c.margin));
        EXPECT_EQ(dialog->job.pageWidth, c.pageWidth);
        EXPECT_EQ(dialog->job.pageHeight, c.pageHeight);
        EXPECT_EQ(QRect(dialog->Left(), dialog->Top(), dialog->Width(), dialog->Height()), c.window);
        EXPECT_EQ(QSize(dialog->Preview->Width(), dialog->Preview->Height()), c.preview);
        // The two separator lines follow the page's edges as it grows and shrinks.
        EXPECT_EQ(dialog->Separator1->geometry(), QRect(3, 0, 613 + c.preview.width() - 616, 4));
        EXPECT_EQ(dialog->Separator2->geometry(), QRect(-1, 2, 6, 647 + c.preview.height() - 648));
        EXPECT_EQ(dialog->pictureSize(), QSize(int(c.paperWidth), int(c.paperHeight)));
        EXPECT_EQ(dialog->horzScrollBar->Maximum(), c.hMax);
        EXPECT_EQ(dialog->horzScrollBar->LineStep(), c.hLine);
        EXPECT_EQ(dialog->horzScrollBar->PageStep(), c.hPage);
        EXPECT_EQ(dialog->vertScrollBar->Maximum(), c.vMax);
        EXPECT_EQ(dialog->vertScrollBar->LineStep(), c.vLine);
        EXPECT_EQ(dialog->vertScrollBar->PageStep(), c.vPage);
        // Without this the next round would get the same window back from instance(), still in the
        // old geometry.
        dialog->closeWithoutAsking();
    }
}

// The text handed to the layout must end in a return. The section name at the start is the part of
// the range before the first tab, or empty if there is no range.
TEST_F(PrintDialogTest, OpeningEndsTheTextAndTakesTheFirstSectionOfTheRange)
{
    struct Case
    {
        QString range, first;
    };
    const Case cases[] = {{"Intro\tMiddle\tEnd", "Intro"}, {"Solo", "Solo"}, {"", ""}};
    for (const Case &c : cases) {
        gSectionRange = c.range;
        // Set again because opening adds a return to it.
        gTheText = QStringLiteral("Text");
        PrintDialog *dialog = openCancelledDirectPrint();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->job.defaultSection, c.first);
        EXPECT_EQ(dialog->job.theSectionNumber, 0);
        EXPECT_EQ(gTheText, QStringLiteral("Text\r"));
        EXPECT_EQ(dialog->Title(), "Print Preview");
        // A direct print makes the same window as a preview but does not show it.
        EXPECT_FALSE(dialog->Visible());
        dialog->closeWithoutAsking();
    }
}

// Preview and direct printing must refuse the same jobs in the same way: one message, one beep, no
// window left, and the printer dialog not reached.
TEST_F(PrintDialogTest, AJobThatCannotBePrintedIsRefusedBeforeAnyPictureOrPrinter)
{
    // The expected texts come from geometryProblem itself, so the test does not depend on their
    // wording. They must not be empty, or a case without any message could pass.
    const QString tooLarge = PrintDialog::geometryProblem(14401, 792, MarginClass{72, 72, 72, 72});
    const QString tooSmall = PrintDialog::geometryProblem(612, 792, MarginClass{300, 300, 72, 72});
    ASSERT_FALSE(tooLarge.isEmpty());
    ASSERT_FALSE(tooSmall.isEmpty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString badMargins = PrintDialog::geometryProblem(612, 792, MarginClass{nan, 72, 72, 72});
    ASSERT_FALSE(badMargins.isEmpty());
    const QString noMemory = QStringLiteral("Sorry, there's not enough memory to create a preview.");
    struct Case
    {
        double paperWidth, paperHeight;
        MarginClass margins;
        bool noPictureMemory;
        QString message;
    };
    // Margins stand as left, right, top, bottom. 612 - 300 - 300 leaves 12 points across, and 792
    // - 400 - 330 leaves 62 down, both under the 72 needed. In the fractional case, 270 and 271
    // leave 71. Values such as 1e12 do not fit an int, and converting them is undefined in C++, so
    // they have to be caught before any conversion.
    const Case cases[] = {
        {14401, 792, {72, 72, 72, 72}, false, tooLarge},
        {612, 14401, {72, 72, 72, 72}, false, tooLarge},
        {612, 792, {300, 300, 72, 72}, false, tooSmall},
        {612, 792, {72, 72, 400, 330}, false, tooSmall},
        // The margins count in whole points: 71 across.
        {612, 792, {270.9, 271.9, 72, 72}, false, tooSmall},
        {612, 792, {72, 72, 72, 72}, true, noMemory},
        // Margins from a damaged document: no whole number of points.
        {612, 792, {72, nan, 72, 72}, false, badMargins},
        {612, 792, {72, 72, 1e12, 72}, false, badMargins},
        {612, 792, {72, 72, 72, -1e12}, false, badMargins},
    };
    for (const bool preview : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.paperWidth << "x" << c.paperHeight << " preview " << preview);
            setPaper(c.paperWidth, c.paperHeight);
            gPrintMargins = std::make_shared<MarginClass>(c.margins);
            // The picture is needed for a direct print as well, so lack of memory for it stops
            // both.
            environment.noPictureMemory = c.noPictureMemory;
            PrintDialog::setTestEnvironment(environment);
            ModalAnswers::clear();
            ModalAnswers::pushAcknowledge();
            printerDialogs = 0;
            gPrintPreview = preview;

            EXPECT_EQ(PrintDialog::instance(), nullptr);
            EXPECT_FALSE(PrintDialog::exists());
            EXPECT_FALSE(PrintDialog::jobRunning());
            EXPECT_EQ(ModalAnswers::shownTexts(), QStringList{c.message});
            EXPECT_EQ(ModalAnswers::beeps(), 1);
            EXPECT_EQ(printerDialogs, 0);
        }
    }
    // The limits themselves are allowed: 14,400 points for a side, and 216 - 72 - 72 = 72 points
    // of room.
    EXPECT_TRUE(PrintDialog::geometryProblem(14400, 14400, MarginClass{72, 72, 72, 72}).isEmpty());
    EXPECT_TRUE(PrintDialog::geometryProblem(216, 216, MarginClass{72, 72, 72, 72}).isEmpty());
}

// A page must hold one line of the text's largest size within the paper:
// margins that put the text off it, and sizes (with the print size offset)
// too tall for the text area, are refused as margins that leave no room.
TEST_F(PrintDialogTest, AGeometryThatCannotHoldALineOfTheLargestSizeIsRefused)
{
    const QString tooSmall = PrintDialog::geometryProblem(612, 792, MarginClass{300, 300, 72, 72});
    ASSERT_TRUE(tooSmall.startsWith("The margins leave too little room"));
    struct Case
    {
        MarginClass margins;
        int size;
        int offset;
        bool refused;
    };
    // 648 points down the page hold a line of 540 points at 1.2.
    const Case cases[] = {
        {{-10000, -10000, -10000, -10000}, 12, 0, true},
        {{-1, 72, 72, 72}, 12, 0, true},
        {{72, 72, 72, -0.5}, 12, 0, false},
        {{0, 0, 0, 0}, 12, 0, false},
        {{72, 72, 72, 72}, 999, 0, true},
        {{72, 72, 72, 72}, 12, 1000, true},
        {{72, 72, 72, 72}, 540, 0, false},
        {{72, 72, 72, 72}, 541, 0, true},
        {{72, 72, 72, 72}, 530, 11, true},
    };
    for (const bool preview : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "margin " << c.margins.left << " size " << c.size << " offset "
                                            << c.offset << " preview " << preview);
            gTheText = QStringLiteral("Big text");
            gTheStyledText = std::make_shared<StyledText>();
            // The large run comes second, so looking only at the start of the text would miss it.
            StyleRun small;
            small.setText(QStringLiteral("Big "));
            small.setSize(12);
            StyleRun big;
            big.setText(QStringLiteral("text"));
            big.setSize(c.size);
            gTheStyledText->AppendStyleRun(small);
            gTheStyledText->AppendStyleRun(big);
            // This offset is added to the sizes in the text before they are measured.
            gAutoReduce = c.offset;
            gPrintMargins = std::make_shared<MarginClass>(c.margins);
            ModalAnswers::clear();
            if (c.refused)
                ModalAnswers::pushAcknowledge();
            printerDialogs = 0;
            gPrintPreview = preview;
            PrintDialog *dialog = PrintDialog::instance();
            EXPECT_EQ(dialog == nullptr, c.refused);
            EXPECT_EQ(ModalAnswers::shownTexts(), c.refused ? QStringList{tooSmall} : QStringList{});
            // The printer dialog is asked exactly once for an accepted direct print and not at all
            // for a refused job or a preview.
            EXPECT_EQ(printerDialogs, c.refused || !preview ? int(!c.refused) : 0);
            if (dialog)
                dialog->closeWithoutAsking();
        }
    }
}

TEST_F(PrintDialogTest, TheJobCountsAsRunningWhileTheWindowPrints)
{
    PrintDialog *dialog = openCancelledDirectPrint();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(printerDialogs, 1);
    // A direct print has no page count to offer yet and passes 0; a preview passes its last page.
    EXPECT_EQ(lastMaxPage, 0);
    EXPECT_TRUE(jobRunningInDialog);
    EXPECT_FALSE(PrintDialog::jobRunning());
    // A second command finds the window there and starts nothing.
    EXPECT_EQ(PrintDialog::instance(), dialog);
    EXPECT_EQ(printerDialogs, 1);
}

// At a ratio of 2 the picture has 612 x 2 by 792 x 2 pixels. Sizes, surface and scroll bars go on
// counting in points, so the 6 points left to scroll do not double.
TEST_F(PrintDialogTest, ThePictureHasTheScreensPixelsAndThePagesPoints)
{
    environment.pixelRatio = 2.0;
    PrintDialog::setTestEnvironment(environment);
    PrintDialog *dialog = openCancelledDirectPrint();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->p, nullptr);
    EXPECT_EQ(dialog->p->Depth(), 16);
    EXPECT_EQ(dialog->p->colorPlane().format(), QImage::Format_RGB16);
    EXPECT_EQ(dialog->p->colorPlane().size(), QSize(1224, 1584));
    EXPECT_EQ(dialog->pictureSize(), QSize(612, 792));
    EXPECT_EQ(dialog->pictureSurface()->Width(), 612);
    EXPECT_EQ(dialog->horzScrollBar->Maximum(), 6);
}

// ---- Scrolling and centring ---------------------------------------------------

TEST_F(PrintDialogTest, EveryResizeScrollsBackAndALargerCanvasCentresThePage)
{
    PrintDialog *dialog = openCancelledDirectPrint();
    ASSERT_NE(dialog, nullptr);
    dialog->vertScrollBar->setValue(100);
    dialog->horzScrollBar->setValue(4);
    // Scrolling moves the page the other way, so its origin is the negative of the two values.
    EXPECT_EQ(dialog->pageOrigin(), QPoint(-4, -100));
    dialog->setHeight(dialog->Height() - 10);
    // The preview is now 636 high, and 792 - 636 = 156.
    EXPECT_EQ(dialog->vertScrollBar->Maximum(), 156);
    EXPECT_EQ(dialog->vertScrollBar->Value(), 0);
    EXPECT_EQ(dialog->horzScrollBar->Value(), 0);

    // Preview is 20 narrower than the window; by how much it is wider than
    // the page decides the left of the page.
    struct Case
    {
        int extraWidth, left;
    };
    // Half of the extra width goes to the left in whole points, so 1 gives 0 and 3 gives 1.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 1}, {10, 5}, {200, 100}};
    for (const Case &c : cases) {
        dialog->setWidth(612 + 20 + c.extraWidth);
        ASSERT_EQ(dialog->Preview->Width(), 612 + c.extraWidth);
        // Nothing is left to scroll: the maximum stops at 0.
        EXPECT_EQ(dialog->horzScrollBar->Maximum(), 0);
        EXPECT_EQ(dialog->horzScrollBar->LineStep(), 0);
        dialog->horzScrollBar->setValue(5);
        EXPECT_EQ(dialog->horzScrollBar->Value(), 0);
        EXPECT_EQ(dialog->pageOrigin().x(), c.left) << c.extraWidth;
    }
    // The preview is 52 lower than the window, which leaves 7 points more than the page, 3 of them
    // above it.
    dialog->setHeight(792 + 52 + 7);
    ASSERT_EQ(dialog->Preview->Height(), 792 + 7);
    EXPECT_EQ(dialog->pageOrigin().y(), 3);
}

TEST_F(PrintDialogTest, ThePreviewShowsThePictureAtItsScrolledPlaceInPoints)
{
    environment.pixelRatio = 2.0;
    PrintDialog::setTestEnvironment(environment);
    PrintDialog *dialog = openCancelledDirectPrint();
    ASSERT_NE(dialog, nullptr);
    // Draws a black square from 10 to 20 both ways. Scrolled by 2 and 5, its middle at 15, 15 must
    // appear at 13, 10.
    dialog->pictureSurface()->drawRule(10, 20, 10, 10, Color());
    dialog->horzScrollBar->setValue(2);
    dialog->vertScrollBar->setValue(5);
    const QImage shown = dialog->Preview->widget()->grab().toImage();
    // The grabbed image counts in device pixels and the test in points, so positions are
    // multiplied by the image's own ratio.
    const qreal ratio = shown.devicePixelRatio();
    auto at = [&](int x, int y) { return shown.pixelColor(int(x * ratio), int(y * ratio)); };
    EXPECT_EQ(at(15 - 2, 15 - 5), QColor(Qt::black));
    EXPECT_EQ(at(5 - 2, 5 - 5), QColor(Qt::white));
    EXPECT_EQ(at(40 - 2, 15 - 5), QColor(Qt::white));
}

TEST_F(PrintDialogTest, TheKeysPageAndScrollAndAreNeverConsumed)
{
    PrintDialog *dialog = openPreviewOf(12, 5);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->vertScrollBar->LineStep(), 14);
    ASSERT_EQ(dialog->vertScrollBar->PageStep(), 73);
    struct Case
    {
        int code;
        int page, scroll;
    };
    // Codes 28 and 29 turn back and forward a page without scrolling. 30 and 31 scroll a line of
    // 14: 50 becomes 36 or 64. 11 and 12 scroll a page of 73: 50 - 73 stops at 0 and 50 + 73 is
    // 123. A letter does nothing.
    const Case cases[] = {
        {28, 4, 50}, {29, 6, 50}, {30, 5, 36}, {31, 5, 64}, {11, 5, 0}, {12, 5, 123}, {'a', 5, 50},
    };
    for (const Case &c : cases) {
        dialog->job.currentPage = 5;
        dialog->vertScrollBar->setValue(50);
        // False lets the key travel on, even when the window has acted on it.
        EXPECT_FALSE(dialog->onKeyDown(QString(QChar(c.code))));
        EXPECT_EQ(dialog->job.currentPage, c.page) << c.code;
        EXPECT_EQ(dialog->vertScrollBar->Value(), c.scroll) << c.code;
    }

    // The page holds the keyboard and hands the keys on to the window; no
    // button or box can take the focus and keep the arrows for itself.
    EXPECT_EQ(dialog->printButton->widget()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dialog->CheckHeader->widget()->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(dialog->Preview->widget(), Qt::Key_Right);
    EXPECT_EQ(dialog->job.currentPage, 6);
    EXPECT_EQ(dialog->LabelPage->Text(), "Page 6 of 12");

    // Return is the print button's, Escape the close button's.
    QTest::keyClick(dialog->widget(), Qt::Key_Return);
    // The printer dialog is cancelled here, so the window is still there for Escape to close.
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_TRUE(PrintDialog::exists());
    QTest::keyClick(dialog->widget(), Qt::Key_Escape);
    EXPECT_FALSE(PrintDialog::exists());
}

// ---- Paging ------------------------------------------------------------------

// What a reader of the preview reaches for: the wheel scrolls the page, Page
// Up and Page Down scroll by half a view and then turn the page, Home and
// End go to the first and the last page.
TEST_F(PrintDialogTest, TheWheelScrollsAndThePageKeysHomeAndEndPage)
{
    PrintDialog *dialog = openPreviewOf(12, 5);
    ASSERT_NE(dialog, nullptr);
    ScrollBar &vertical = *dialog->vertScrollBar;
    ASSERT_EQ(vertical.Maximum(), 146);
    QWidget *page = dialog->Preview->widget();
    // A notch is 120 units of angle in Qt, and a negative one scrolls down the page.
    const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at(100, 100);
        QWheelEvent event(at, page->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(page, &event);
    };
    // The number of lines per notch is a setting of the desktop, so the expected values are
    // computed from it. With 3 lines, one notch down goes to 42 and two notches up from 146 go to
    // 62.
    const int lines = QApplication::wheelScrollLines();
    ASSERT_GT(lines, 0);
    wheel(-1);
    EXPECT_EQ(vertical.Value(), lines * vertical.LineStep());
    // Far more than is left to scroll; the bar stops at its maximum and the wheel does not turn
    // the page.
    wheel(-10);
    EXPECT_EQ(vertical.Value(), 146) << "the footer comes into view";
    wheel(2);
    EXPECT_EQ(vertical.Value(), std::max(0, 146 - 2 * lines * vertical.LineStep()));
    EXPECT_EQ(dialog->job.currentPage, 5);

    struct Case
    {
        Qt::Key key;
        int fromPage, fromScroll;
        int page, scroll;
    };
    // Half a view is 73. From 100 down, 173 is cut to 146, and only a press that starts at the
    // bottom turns the page, landing at the top of the next. Page Up mirrors this and lands at the
    // bottom, so reading backwards loses nothing. At the first and last page nothing moves. Home
    // and End both land at the top.
    const Case cases[] = {
        {Qt::Key_PageDown, 5, 0, 5, 73},      {Qt::Key_PageDown, 5, 100, 5, 146},
        {Qt::Key_PageDown, 5, 146, 6, 0},     {Qt::Key_PageUp, 5, 100, 5, 27},
        {Qt::Key_PageUp, 5, 0, 4, 146},       {Qt::Key_PageUp, 1, 0, 1, 0},
        {Qt::Key_PageDown, 12, 146, 12, 146}, {Qt::Key_Home, 5, 60, 1, 0},
        {Qt::Key_End, 5, 60, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << c.key << " from page " << c.fromPage << " at " << c.fromScroll);
        dialog->job.currentPage = c.fromPage;
        dialog->displayPage(*dialog->pictureSurface(), c.fromPage);
        vertical.setValue(c.fromScroll);
        QTest::keyClick(page, c.key);
        EXPECT_EQ(dialog->job.currentPage, c.page);
        EXPECT_EQ(dialog->LabelPage->Text(), QStringLiteral("Page %1 of 12").arg(c.page));
        EXPECT_EQ(vertical.Value(), c.scroll);
    }
}

TEST_F(PrintDialogTest, TheButtonsPageWithOptionReadAsTheyAct)
{
    // The order is that of the canvases in navCanvas, since these values are passed on as their
    // index.
    enum Button { First, Previous, Next, Last };
    struct Case
    {
        int total, from;
        bool option;
        Button button;
        int to;
    };
    // Option makes a step of ten pages, held within the job: from 15 of 30 to 5 or 25, but from 5
    // of 12 to 1 or 12, as 15 is too far. First and Last are not changed by it.
    const Case cases[] = {
        {12, 5, true, Next, 12},  {12, 5, true, Previous, 1}, {30, 15, true, Previous, 5},
        {30, 15, true, Next, 25}, {12, 5, false, Next, 6},    {12, 5, false, Previous, 4},
        {12, 5, true, First, 1},  {12, 5, true, Last, 12},    {12, 1, false, Previous, 1},
        {12, 1, true, First, 1},  {12, 12, false, Next, 12},  {12, 12, true, Last, 12},
        {1, 1, false, Next, 1},   {1, 1, false, Last, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " from " << c.from << " of " << c.total
                                        << (c.option ? " with Option" : ""));
        PrintDialog *dialog = openPreviewOf(c.total, c.from);
        ASSERT_NE(dialog, nullptr);
        // Only a page that changes is drawn again, and drawing names it.
        dialog->LabelPage->setText("not drawn");
        EXPECT_TRUE(dialog->navCanvas_MouseDown(c.button));
        EXPECT_TRUE(dialog->pressed);
        // Set between press and release because the release is what reads the key.
        if (c.option)
            Keyboard::setTestModifiers(Qt::AltModifier);
        dialog->navCanvas_MouseUp(c.button);
        Keyboard::clearTestModifiers();
        EXPECT_FALSE(dialog->pressed);
        EXPECT_EQ(dialog->job.currentPage, c.to);
        EXPECT_EQ(dialog->LabelPage->Text(), c.to == c.from
                                                 ? QStringLiteral("not drawn")
                                                 : QStringLiteral("Page %1 of %2").arg(c.to).arg(c.total));
        // Drawing a page also makes its section the default one, which is S followed by the page
        // number in these jobs.
        if (c.to != c.from) {
            EXPECT_EQ(dialog->job.defaultSection, QStringLiteral("S%1").arg(c.to));
        }
        dialog->closeWithoutAsking();
    }
}

TEST_F(PrintDialogTest, AClickActsOnReleaseWhereverTheMouseIsThen)
{
    PrintDialog *dialog = openPreviewOf(30, 15);
    ASSERT_NE(dialog, nullptr);
    QWidget *next = dialog->navCanvas[2]->widget();
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(dialog->pressed);
    EXPECT_EQ(dialog->job.currentPage, 15);
    // Option pressed after the button went down still counts.
    Keyboard::setTestModifiers(Qt::AltModifier);
    // The point lies well outside the 22 by 22 button, yet the click still counts, and with Option
    // it goes from 15 to 25.
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(200, -40));
    EXPECT_FALSE(dialog->pressed);
    EXPECT_EQ(dialog->job.currentPage, 25);
    EXPECT_EQ(dialog->LabelPage->Text(), "Page 25 of 30");

    // Where the desktop keeps Alt-click, Ctrl+Shift-click is the Option-click.
    Keyboard::setTestModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *previous = dialog->navCanvas[1]->widget();
    // The other combination takes the same step of ten, back from 25 to 15.
    QTest::mouseClick(previous, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(dialog->job.currentPage, 15);
}

// The buttons share a single pressed flag and not one each. The pixels picked here lie on the
// frame, on the light edge inside it and on the face, which is enough to tell the two looks apart.
TEST_F(PrintDialogTest, AHeldButtonPaintsFlatGreyAndAReleasedOneAnOutline)
{
    PrintDialog *dialog = openPreviewOf(3, 1);
    ASSERT_NE(dialog, nullptr);
    QWidget *button = dialog->navCanvas[3]->widget();
    ASSERT_EQ(button->size(), QSize(22, 22));
    const QColor grey(200, 200, 200);

    QImage released = button->grab().toImage();
    EXPECT_EQ(released.pixelColor(0, 0), grey);
    EXPECT_EQ(released.pixelColor(20, 20), grey);
    EXPECT_EQ(released.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(released.pixelColor(1, 12), QColor(Qt::white));
    EXPECT_NE(released.pixelColor(12, 12), grey);

    // Button 1 goes down while the picture is taken of button 3.
    dialog->navCanvas_MouseDown(1);
    // Every button paints pressed while one is held.
    const QImage held = button->grab().toImage();
    EXPECT_EQ(held.pixelColor(1, 1), grey);
    EXPECT_EQ(held.pixelColor(12, 12), grey);
    EXPECT_NE(held.pixelColor(21, 21), grey);

    // Each button shows its own icon at (3, 3), pressed or not.
    auto red = std::make_shared<Picture>(16, 16);
    red->Graphics()->setForeColor(Color::FromInteger(0xFF0000));
    red->Graphics()->FillRect(0, 0, 16, 16);
    // The icon is a global read at painting time, so replacing it shows at the next grab. At 16 by
    // 16 from (3, 3) it covers pixels 3 to 18, hence the checks at both corners and just outside
    // at 2.
    iFirst = red;
    for (const bool down : {true, false}) {
        dialog->pressed = down;
        const QImage first = dialog->navCanvas[0]->widget()->grab().toImage();
        EXPECT_EQ(first.pixelColor(3, 3), QColor(Qt::red)) << down;
        EXPECT_EQ(first.pixelColor(18, 18), QColor(Qt::red)) << down;
        EXPECT_NE(first.pixelColor(2, 2), QColor(Qt::red)) << down;
        EXPECT_NE(dialog->navCanvas[1]->widget()->grab().toImage().pixelColor(10, 10), QColor(Qt::red));
    }
}

// ---- Printing from the preview -------------------------------------------------

TEST_F(PrintDialogTest, PrintingFromThePreviewNarrowsTheRangeAndRepeatsItPerCopy)
{
    struct Case
    {
        int first, last, copies;
        QList<int> sheets;
    };
    // The range asked for is brought within pages 1 to 3: 0 to 9999 prints all, 5 to 9 falls on
    // page 3 alone, -4 to 1 gives page 1. Copies repeat the whole range, so two copies come out as
    // 1, 2, 3, 1, 2, 3 and not 1, 1, 2, 2, 3, 3.
    const Case cases[] = {
        {0, 9999, 1, {1, 2, 3}}, {5, 9, 1, {3}},  {1, 3, 2, {1, 2, 3, 1, 2, 3}},
        {2, 2, 3, {2, 2, 2}},    {-4, 1, 1, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " x" << c.copies);
        PrintDialog *dialog = openPreviewOf(3, 2);
        ASSERT_NE(dialog, nullptr);
        // A new record for this case; the range and copies set next are what the user would have
        // chosen in the dialog.
        sheets = RecordingSurface();
        sheets.firstPage = c.first;
        sheets.lastPage = c.last;
        sheets.copies = c.copies;
        printerCancels = false;
        printerDialogs = 0;
        dialog->printButton_Action();
        EXPECT_EQ(printerDialogs, 1);
        // The dialog offers no page past the layout's last.
        EXPECT_EQ(lastMaxPage, 3);
        EXPECT_TRUE(jobRunningInDialog);
        EXPECT_FALSE(PrintDialog::jobRunning());
        // Each page on a sheet of its own, a new sheet before every page but
        // the first of the whole job.
        ASSERT_EQ(sheets.pageCount(), c.sheets.size());
        for (int k = 0; k < c.sheets.size(); ++k)
            EXPECT_EQ(sheets.texts(k + 1), QStringList{QStringLiteral("line of page %1").arg(c.sheets[k])})
                << k;
        // One clear per sheet, so nothing drawn for one page is carried over to the next.
        EXPECT_EQ(sheets.ofKind(RecordingSurface::Draw::Kind::Clear).size(), c.sheets.size());
        dialog->closeWithoutAsking();
    }
}

// Printing runs through other pages of the same job, here 2 to 4, and must not leave its place
// behind: the next step forward has to start from page 7, the one on view.
TEST_F(PrintDialogTest, AfterPrintingThePreviewStillShowsAndNamesItsPage)
{
    PrintDialog *dialog = openPreviewOf(9, 7);
    ASSERT_NE(dialog, nullptr);
    sheets.firstPage = 2;
    sheets.lastPage = 4;
    printerCancels = false;
    dialog->printButton_Action();
    EXPECT_EQ(sheets.pageCount(), 3);
    EXPECT_EQ(dialog->LabelPage->Text(), "Page 7 of 9");
    EXPECT_EQ(dialog->job.currentPage, 7);
    dialog->nextPage();
    EXPECT_EQ(dialog->job.currentPage, 8);
    EXPECT_EQ(dialog->LabelPage->Text(), "Page 8 of 9");

    // Cancelling the printer dialog leaves everything as it was.
    printerCancels = true;
    dialog->printButton_Action();
    EXPECT_EQ(dialog->LabelPage->Text(), "Page 8 of 9");
    EXPECT_TRUE(PrintDialog::exists());
}

TEST_F(PrintDialogTest, DrawingAndPrintingPagesLetNoOtherEventRun)
{
    PrintDialog *dialog = openPreviewOf(20, 1);
    ASSERT_NE(dialog, nullptr);
    bool ran = false;
    // A timer of zero fires as soon as events are handled. That it has not run by the end shows
    // that none of the calls in between let events through, so no click could change the job in
    // the middle of drawing.
    QTimer::singleShot(0, [&ran] { ran = true; });
    sheets.copies = 2;
    printerCancels = false;
    dialog->printButton_Action();
    dialog->nextPage();
    dialog->navCanvas_MouseUp(3);
    dialog->CheckFooter->Push();
    // Twenty pages in two copies.
    EXPECT_EQ(sheets.pageCount(), 40);
    EXPECT_EQ(dialog->job.currentPage, 20);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// Printing pages from the preview that runs past a second shows the
// progress window; its Stop ends the job there and drops it.
TEST_F(PrintDialogTest, PrintingFromThePreviewPastASecondShowsProgressWithStop)
{
    qint64 now = 0;
    qint64 step = 0;
    // The clock moves on by step whenever it is read. At 300 a reading the job is past 1,000
    // milliseconds at the fourth; at 0 no time passes at all.
    PrintJob::setTestClock([&] { return now += step; });
    // Holds no object, only a deleter, which runs on leaving the test by any way, including a
    // failed ASSERT. The clock refers to local variables and must not outlast them.
    const std::shared_ptr<void> steadyAgain(nullptr, [](void *) { PrintJob::setTestClock(nullptr); });
    printerCancels = false;
    // The rounds are a fast job, a slow one that runs to its end, and a slow one that is stopped.
    for (const int c : {0, 1, 2}) {
        SCOPED_TRACE(c);
        const bool slow = c > 0;
        const bool stop = c == 2;
        PrintDialog *dialog = openPreviewOf(20, 3);
        ASSERT_NE(dialog, nullptr);
        sheets.draws.clear();
        now = 0;
        step = slow ? 300 : 0;
        QString title;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // The timer gets its turn only when the job lets events through. The window can exist
            // before it is opened, so inited is checked before Stop is pushed.
            if (class progressWindow *window = progressWindow::current(); window && window->inited) {
                title = window->Title();
                if (stop)
                    window->PushButton1.Push();
            }
        });
        watcher.start(0);
        dialog->printButton_Action();
        watcher.stop();
        EXPECT_EQ(title, slow ? QStringLiteral("Printing...") : QString());
        // Only the stopped round may print fewer than all twenty pages.
        EXPECT_EQ(sheets.pageCount() < 20, stop) << sheets.pageCount();
        EXPECT_EQ(progressWindow::current(), nullptr);
        EXPECT_TRUE(PrintDialog::exists());
        EXPECT_EQ(dialog->job.currentPage, 3);
        dialog->closeWithoutAsking();
    }
}

// The boxes are set from the globals when the window opens. After that they belong to this window,
// so a choice made for one job does not change the setting.
TEST_F(PrintDialogTest, TheBoxesStartFromTheSettingsAndLeaveThemAlone)
{
    gUseHeader = false;
    gUseFooter = true;
    PrintDialog *dialog = openPreviewOf(2, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->CheckHeader->Value());
    EXPECT_TRUE(dialog->CheckFooter->Value());
    dialog->CheckFooter->Push();
    EXPECT_FALSE(dialog->CheckFooter->Value());
    EXPECT_TRUE(gUseFooter);
    EXPECT_FALSE(gUseHeader);
}

TEST_F(PrintDialogTest, CloseEndsTheWindowAndTheNextCommandStartsAfresh)
{
    PrintDialog *dialog = openPreviewOf(2, 1);
    ASSERT_NE(dialog, nullptr);
    dialog->closeButtonK->Push();
    EXPECT_FALSE(PrintDialog::exists());
    gTheText = QStringLiteral("Again");
    PrintDialog *again = openPreviewOf(1, 1);
    ASSERT_NE(again, nullptr);
    // The text carries one return, as after any first opening, so the new window has prepared it
    // anew.
    EXPECT_EQ(gTheText, QStringLiteral("Again\r"));
}

// ---- Header and footer boxes, and Stop --------------------------------------

namespace {

std::shared_ptr<pSnippetClass> definition(const QString &text)
{
    auto d = std::make_shared<pSnippetClass>();
    d->s[0] = text;
    d->fontName[0] = QStringLiteral("Geneva");
    d->fontSize[0] = 12;
    return d;
}

// Looks for the text within any one drawn string of the whole job. The line feeds between the
// strings keep a match from running across two of them.
bool drewText(const RecordingSurface &surface, const QString &text)
{
    return surface.texts().join(QChar(10)).contains(text);
}

void setLongText(int length)
{
    StyleRun run;
    // The character at position 50 becomes a return, so the length stays as given: for 60,000
    // there is a line of 50, then 59,949 letters without a break for the layout to work through.
    run.setText(QString(length, u'a').replace(50, 1, QChar(13)));
    run.setFont(QStringLiteral("Geneva"));
    run.setSize(12);
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(run);
    gTheStyledText = styled;
    gTheText = styled->Text();
}

} // namespace

// Header and footer are drawn with the page and are not part of its layout, so the boxes can
// switch them without touching the pages.
TEST_F(PrintDialogTest, TheBoxesRedrawThePageAndPrintAsTheyAreSetWithoutALayout)
{
    gPrintHeadFoot = {definition("Head #p"), definition("Foot #s")};
    PrintDialog *dialog = openPreviewOf(3, 2);
    ASSERT_NE(dialog, nullptr);
    const auto pages = dialog->job.pages;
    // A deep copy, so later drawing into the picture cannot reach it.
    const QImage withBoth = dialog->p->colorPlane().copy();

    dialog->CheckHeader->Push();
    EXPECT_NE(dialog->p->colorPlane(), withBoth);
    EXPECT_EQ(dialog->job.pages, pages);
    EXPECT_EQ(dialog->job.totalPages, 3);
    dialog->CheckHeader->Push();
    // Switching off and on again must give the same picture to the pixel, so nothing of the
    // earlier drawing remains.
    EXPECT_EQ(dialog->p->colorPlane(), withBoth);

    dialog->CheckHeader->Push();
    sheets.firstPage = 3;
    sheets.lastPage = 3;
    printerCancels = false;
    dialog->printButton_Action();
    EXPECT_FALSE(drewText(sheets, "Head"));
    // The footer names the section of the page being printed, S3, and not that of page 2, which is
    // on view.
    EXPECT_TRUE(drewText(sheets, "Foot S3"));
    EXPECT_TRUE(drewText(sheets, "line of page 3"));
    EXPECT_TRUE(gUseHeader);

    // A definition without text is not drawn, ticked or not.
    gPrintHeadFoot = {definition(""), definition("Foot #s")};
    dialog->CheckHeader->Push();
    ASSERT_TRUE(dialog->CheckHeader->Value());
    sheets = RecordingSurface();
    dialog->printButton_Action();
    // The fresh record asks for all pages. The header is ticked but has no text, so each sheet
    // holds just its line and its footer, drawn in that order.
    EXPECT_EQ(sheets.texts(), (QStringList{"line of page 1", "Foot S1", "line of page 2", "Foot S2",
                                           "line of page 3", "Foot S3"}));
}

TEST_F(PrintDialogTest, StopOnTheProgressWindowEndsTheJobWithNothingShownOrPrinted)
{
    QTimer stopper;
    // Pushes Stop as soon as the progress window is open. This can only happen while the layout
    // lets events through.
    QObject::connect(&stopper, &QTimer::timeout, [] {
        if (class progressWindow *window = progressWindow::current(); window && window->inited)
            window->PushButton1.Push();
    });
    stopper.start(0);

    setLongText(60000);
    gPrintPreview = true;
    // A preview stopped during its layout has no pages to show, so no window is handed back.
    EXPECT_EQ(PrintDialog::instance(), nullptr);
    EXPECT_FALSE(PrintDialog::exists());
    EXPECT_EQ(progressWindow::current(), nullptr);

    // Direct printing to a file: the counting pass stops, nothing is printed
    // and no file is left.
    gPrintHeadFoot = {definition(""), definition("Page #p of ##")};
    const QString pdf = home->path() + QStringLiteral("/stopped.pdf");
    setPrintToPdfFile(pdf);
    // Without a replaced printer dialog the job goes to the file named above.
    environment.printerDialog = nullptr;
    PrintDialog::setTestEnvironment(environment);
    // Set up again because the first opening has added a return to the plain text.
    setLongText(60000);
    PrintDialog *dialog = openCancelledDirectPrint();
    // Taken back at once, before an ASSERT can leave the test, so later tests do not print to this
    // file.
    setPrintToPdfFile({});
    ASSERT_NE(dialog, nullptr);
    // Unlike the preview, a stopped direct print still returns its window, and the flag in its job
    // tells the caller why nothing came out.
    EXPECT_TRUE(dialog->job.stopped);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(progressWindow::current(), nullptr);
    stopper.stop();
}
