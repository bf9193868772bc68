/*
 * Checks a page setup, then either lays the text out as pages drawn into a picture to scroll, turn
 * and print, or sends it straight to a printer. Opening drives this: onOpen() calls prepareJob(),
 * which sets the job's margins, makes the picture p with its surface and sizes the window, and
 * then lays out or prints. From the preview, displayPage() draws onto the picture's surface or a
 * printer's, so screen and paper share one path. gJobRunning is held while opening and printing,
 * and turns away keys and redraws meanwhile. After onClose() has dropped p, resizing, redrawing
 * and printing do nothing.
 */
#include "printing/PrintDialog.h"

#include "core/GlobalsModule.h"
#include "core/MarginClass.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/MsgBox.h"
#include "platform/Picture.h"
#include "platform/PrinterSetup.h"
#include "platform/PushButton.h"
#include "platform/ReentrancyGuard.h"
#include "platform/Screen.h"
#include "platform/ScrollBar.h"
#include "platform/StaticText.h"
#include "printing/PrintSurface.h"
#include "printing/printSurfaces.h"

#include <cmath>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// A QPointer turns null by itself when the window is destroyed. A closed window can still exist as
// an object, so users of it test isClosed() as well.
QPointer<PrintDialog> gPrintDialog;
bool gJobRunning = false;
PrintDialog::Environment gEnvironment;

// The main screen's working area.
QRect mainScreenArea()
{
    if (gEnvironment.screen)
        return *gEnvironment.screen;
    // Without a screen the design size stands in, so placeOnScreen() still has an area to work
    // with.
    if (ScreenCount() == 0)
        return QRect(0, 0, PrintDialog::kDesignWidth, PrintDialog::kDesignHeight);
    const Screen main(0);
    return QRect(main.AvailableLeft(), main.AvailableTop(), main.AvailableWidth(), main.AvailableHeight());
}

double screenPixelRatio()
{
    if (gEnvironment.pixelRatio)
        return *gEnvironment.pixelRatio;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

std::unique_ptr<PrintSurface> askForPrinter(PrinterSetup &setup, int maxPage)
{
    if (gEnvironment.printerDialog)
        return gEnvironment.printerDialog(setup, maxPage);
    return OpenPrinterDialog(setup, maxPage);
}

PrinterSetup &pageSetup()
{
    // The print commands always give the job a page setup; a window opened
    // without one prints on the default paper rather than failing.
    if (!printer)
        printer = std::make_shared<PrinterSetup>();
    return *printer;
}

} // namespace

PrintDialog *PrintDialog::instance()
{
    if (gPrintDialog && !gPrintDialog->isClosed())
        return gPrintDialog;
    // The opening runs inside create(), before gPrintDialog is set. During that stretch
    // jobRunning(), not exists(), tells that a job is under way.
    PrintDialog *made = Window::create<PrintDialog>();
    if (made->isClosed())
        return nullptr;
    gPrintDialog = made;
    return made;
}

bool PrintDialog::exists()
{
    return gPrintDialog && !gPrintDialog->isClosed();
}

bool PrintDialog::jobRunning()
{
    return gJobRunning;
}

void PrintDialog::setTestEnvironment(Environment environment)
{
    // The whole environment is replaced, so a field left unset here also drops what an earlier
    // call had pinned.
    gEnvironment = std::move(environment);
}

QString PrintDialog::geometryProblem(int paperWidth, int paperHeight, const MarginClass &margins,
                                     int largestSize)
{
    // Margins come from documents and the preferences file: no margin is
    // wider than the largest paper.
    for (const double margin : {margins.left, margins.right, margins.top, margins.bottom}) {
        // This test has to come before the int conversions below: converting a NaN, an infinity or
        // a number beyond int's range is undefined in C++.
        if (!std::isfinite(margin) || std::fabs(margin) > kMaxPaperSide)
            return QStringLiteral("The page margins of this document cannot be used for printing. "
                                  "Please set them again in the document's preferences.");
    }
    if (paperWidth > kMaxPaperSide || paperHeight > kMaxPaperSide)
        return QStringLiteral("The page is too large to print. Choose a paper size no larger than "
                              "200 by 200 inches in Page Setup.");
    // Margins are cut to whole points towards zero, just as prepareJob() cuts them, so what passes
    // here is what the job gets. Paper 612 wide with margins of 270.9 on both sides leaves 612 -
    // 270 - 270 = 72, which is just enough; margins of 271 leave 70 and are refused.
    const int width = paperWidth - int(margins.left) - int(margins.right);
    const int height = paperHeight - int(margins.top) - int(margins.bottom);
    // A margin below nothing would put the text off the paper, and a page
    // that cannot hold one line of the text's largest size would be left
    // with its line drawn below the paper's edge.
    const bool offThePaper =
        int(margins.left) < 0 || int(margins.right) < 0 || int(margins.top) < 0 || int(margins.bottom) < 0;
    if (offThePaper || width < kMinTextSide || height < kMinTextSide ||
        PrintJob::advancedY(0, largestSize) > height)
        return QStringLiteral("The margins leave too little room to print. The text needs at least "
                              "one inch across and down the page: make the margins smaller or the "
                              "paper larger.");
    return {};
}

PrintDialog::PrintDialog() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Print Preview"));
    // The size comes before the controls because createControls() places them by fixed coordinates
    // within it. placeOnScreen() later gives the window its real size.
    setWidth(kDesignWidth);
    setHeight(kDesignHeight);
    setMinWidth(64);
    setMinHeight(64);
    createControls();
}

PrintDialog::~PrintDialog() = default;

// ---- Construction -----------------------------------------------------------

void PrintDialog::createControls()
{
    QWidget *content = contentWidget();

    Preview = std::make_unique<Canvas>(content);
    Preview->setBounds(2, 2, 616, 648);
    Preview->onPaint = [this](Graphics &g) { Preview_Paint(g); };
    Preview->onMouseWheel = [this](int, int, int deltaX, int deltaY) {
        return Preview_MouseWheel(deltaX, deltaY);
    };
    // Going by the placements, the four flags stand for left, top, right and bottom. A control
    // locked on opposite sides stretches with the window, as Preview does both ways; one locked on
    // a single side of a direction moves with that edge, as the vertical bar does with the right
    // one.
    setControlLocks(Preview->widget(), true, true, true, true);

    vertScrollBar = std::make_unique<ScrollBar>(content, false);
    vertScrollBar->widget()->setGeometry(616, 2, 16, 648);
    vertScrollBar->onValueChanged = [this] { vertScrollBar_ValueChanged(); };
    setControlLocks(vertScrollBar->widget(), false, true, true, true);

    printButton = std::make_unique<PushButton>(content);
    printButton->widget()->setGeometry(537, 672, 72, 20);
    printButton->setCaption(QStringLiteral("Print"));
    printButton->setDefault(true);
    printButton->onAction = [this] { printButton_Action(); };
    setControlLocks(printButton->widget(), false, false, true, true);

    closeButtonK = std::make_unique<PushButton>(content);
    closeButtonK->widget()->setGeometry(447, 672, 72, 20);
    closeButtonK->setCaption(QStringLiteral("Close"));
    closeButtonK->setCancel(true);
    closeButtonK->onAction = [this] { closeButtonK_Action(); };
    setControlLocks(closeButtonK->widget(), false, false, true, true);

    horzScrollBar = std::make_unique<ScrollBar>(content, true);
    horzScrollBar->widget()->setGeometry(2, 649, 615, 16);
    horzScrollBar->onValueChanged = [this] { horzScrollBar_ValueChanged(); };
    setControlLocks(horzScrollBar->widget(), true, false, true, true);

    LabelPage = std::make_unique<StaticText>(content);
    LabelPage->widget()->setGeometry(111, 678, 100, 13);
    LabelPage->setTextFont(QStringLiteral("SmallSystem"));
    setControlLocks(LabelPage->widget(), true, false, false, true);

    CheckHeader = std::make_unique<CheckBox>(content);
    CheckHeader->widget()->setGeometry(217, 673, 75, 20);
    CheckHeader->setCaption(QStringLiteral("Header"));
    CheckHeader->onAction = [this] { CheckHeader_Action(); };
    setControlLocks(CheckHeader->widget(), true, false, false, true);

    CheckFooter = std::make_unique<CheckBox>(content);
    CheckFooter->widget()->setGeometry(300, 673, 75, 20);
    CheckFooter->setCaption(QStringLiteral("Footer"));
    CheckFooter->onAction = [this] { CheckFooter_Action(); };
    setControlLocks(CheckFooter->widget(), true, false, false, true);

    constexpr int kNavLeft = 5;
    constexpr int kNavSpacing = 26;
    constexpr int kNavSide = 22;
    // The buttons start at 5, 31, 57 and 83; the last ends at 83 + 22 = 105, short of the page
    // label at 111. Each handler captures i by value, so it keeps its own index after the loop has
    // moved on.
    for (int i = 0; i < kNavButtons; ++i) {
        auto &button = navCanvas[size_t(i)];
        button = std::make_unique<Canvas>(content);
        button->setIndex(i);
        button->setBounds(kNavLeft + i * kNavSpacing, 673, kNavSide, kNavSide);
        button->onMouseDown = [this, i](int, int) { return navCanvas_MouseDown(i); };
        button->onMouseUp = [this, i](int, int) { navCanvas_MouseUp(i); };
        button->onPaint = [this, i](Graphics &g) { navCanvas_Paint(i, g); };
        setControlLocks(button->widget(), true, false, false, true);
    }
    Separator1 = std::make_unique<QFrame>(content);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Separator1->setGeometry(3, 0, 613, 4);
    setControlLocks(Separator1.get(), true, true, true, false);

    Separator2 = std::make_unique<QFrame>(content);
    Separator2->setFrameShape(QFrame::VLine);
    Separator2->setFrameShadow(QFrame::Sunken);
    Separator2->setGeometry(-1, 2, 6, 647);
    setControlLocks(Separator2.get(), true, true, false, true);

    // The page keeps the keyboard: a focused button or box would take the
    // arrow keys for moving the focus, and the window pages with them.
    for (QWidget *control : {printButton->widget(), closeButtonK->widget(), CheckHeader->widget(),
                             CheckFooter->widget(), vertScrollBar->widget(), horzScrollBar->widget()})
        control->setFocusPolicy(Qt::NoFocus);
    Preview->widget()->setFocusPolicy(Qt::StrongFocus);
    Preview->widget()->setFocus();
}

// ---- Opening ----------------------------------------------------------------

bool PrintDialog::prepareJob()
{
    // The return goes into the shared gTheText itself, not into a copy, and it is added even when
    // the job is refused further down.
    gTheText += QChar(13);

    const MarginClass margins = gPrintMargins ? *gPrintMargins : MarginClass{};
    job.theSectionNumber = 0;
    // The default section is the first tab-separated field of gSectionRange: the whole string when
    // it holds no tab, empty when it is empty.
    job.defaultSection = gSectionRange.section(QChar(9), 0, 0);

    PrinterSetup &setup = pageSetup();
    const int paperWidth = setup.Width();
    const int paperHeight = setup.Height();
    // Checked before the margins become whole points: a margin that is no
    // number has none.
    const QString problem = geometryProblem(paperWidth, paperHeight, margins, PrintJob::largestPrintSize());
    if (!problem.isEmpty()) {
        Beep();
        MsgBox(problem);
        closeWithoutAsking();
        return false;
    }

    job.leftMargin = int(margins.left);
    job.rightMargin = int(margins.right);
    job.topMargin = int(margins.top);
    job.bottomMargin = int(margins.bottom);
    job.pageWidth = paperWidth - job.leftMargin - job.rightMargin;
    job.pageHeight = paperHeight - job.topMargin - job.bottomMargin;

    // When tests set noPictureMemory, p stays null and the job is refused just as when
    // newPagePicture() fails.
    if (!gEnvironment.noPictureMemory)
        p = newPagePicture(paperWidth, paperHeight, screenPixelRatio());
    if (!p) {
        Beep();
        MsgBox(QStringLiteral("Sorry, there's not enough memory to create a preview."));
        closeWithoutAsking();
        return false;
    }
    // The surface is given the picture itself, not a share in owning it, so p has to outlive it.
    // onClose() releases the two in that order.
    m_pictureSurface = std::make_unique<PictureSurface>(*p);

    // This waits until p exists, because the onResized() it calls returns early without a picture
    // and the scroll bars would get no ranges.
    placeOnScreen(paperWidth, paperHeight);
    return true;
}

void PrintDialog::placeOnScreen(int paperWidth, int paperHeight)
{
    const QRect area = mainScreenArea();
    const int available = area.width();
    const int availableHeight = area.height();
    // The window takes the paper's size plus room for its controls, or what the screen allows if
    // that is less. Paper of 612 by 792 on an area of 1440 by 900 at 0, 0 gives a width of 626,
    // but a height of 820, since 838 is not below 820. Left is then (1440 - 626) / 2 = 407 and top
    // is 80 / 2 + 16 = 56.
    const int width = paperWidth + 14 < available - 30 ? paperWidth + 14 : available - 30;
    const int height = paperHeight + 46 < availableHeight - 80 ? paperHeight + 46 : availableHeight - 80;
    setLeft(area.left() + (available - width) / 2);
    setTop(area.top() + (availableHeight - height) / 2 + 16);
    setWidth(width);
    setHeight(height);
    // A window already of this size hears of no change, yet its scroll bars
    // still want the picture's ranges.
    onResized();
}

void PrintDialog::onOpen()
{
    // The guard lives until onOpen() returns by whichever path, so the flag covers the checks, the
    // layout, a direct print and the first drawing.
    ReentrancyGuard running(gJobRunning);
    if (!prepareJob())
        return;

    if (!gPrintPreview) {
        printDirectly();
        return;
    }

    job.buildDoc();
    if (job.stopped) {
        closeWithoutAsking();
        return;
    }
    // The boxes take their values before page 1 is drawn, so that drawing can follow them. Should
    // setting a box run its action, redrawCurrentPage() returns at once because the job flag is
    // still held, and the page is drawn just once, below.
    CheckFooter->setValue(gUseFooter);
    CheckHeader->setValue(gUseHeader);
    displayPage(*pictureSurface(), 1);
}

void PrintDialog::printDirectly()
{
    // No layout has been made yet, so there is no page count to offer as the highest page, and 0
    // is passed instead.
    std::unique_ptr<PrintSurface> g = askForPrinter(pageSetup(), 0);
    if (!g)
        return;
    // Some jobs need two runs over the document: one with false first, then the one with true.
    // Both use the same surface, and a stop during the first skips the second.
    if (PrintJob::needTwoLoops())
        job.printDoc(*g, false);
    if (!job.stopped)
        job.printDoc(*g, true);
    // Stopped, the job goes nowhere: no part of it reaches the printer.
    if (job.stopped)
        g->abort();
    finishPrint(*g);
}

void PrintDialog::finishPrint(PrintSurface &g)
{
    // finish() is called for an aborted job too, since both printing paths come here after
    // abort(). An empty string means there is nothing to report.
    const QString error = g.finish();
    if (error.isEmpty())
        return;
    Beep();
    MsgBox(error);
}

PrintSurface *PrintDialog::pictureSurface()
{
    return m_pictureSurface.get();
}

std::shared_ptr<Picture> PrintDialog::newPagePicture(int width, int height, double pixelRatio)
{
    // A side of zero or less gives null, which prepareJob() reports in the same way as a lack of
    // memory.
    if (width <= 0 || height <= 0)
        return nullptr;
    // The plane is made in screen pixels: 612 by 792 points at a ratio of 2 become 1224 by 1584
    // pixels, at 16 bits each. QImage comes back null when it cannot get the memory.
    QImage plane(int(width * pixelRatio), int(height * pixelRatio), QImage::Format_RGB16);
    if (plane.isNull())
        return nullptr;
    // With the ratio set, painting on the image is in points, so drawing code need not know the
    // screen's resolution. The fill is needed because a new QImage holds undefined pixels.
    plane.setDevicePixelRatio(pixelRatio);
    plane.fill(Qt::white);
    // The picture starts at 1 by 1 only to be cheap to make; its colour plane is replaced by the
    // full page right after.
    auto picture = std::make_shared<Picture>(1, 1, 16);
    picture->colorPlane() = std::move(plane);
    return picture;
}

// ---- Resizing and keys ------------------------------------------------------

void PrintDialog::onResized()
{
    // Resizes can arrive before the controls or the picture exist, and again after onClose() has
    // dropped p.
    if (!p || !Preview)
        return;
    const QSize page = pictureSize();
    // A canvas larger than the page leaves nothing to scroll in that direction.
    const int horizontal = std::max(0, page.width() - Preview->Width());
    const int vertical = std::max(0, page.height() - Preview->Height());
    horzScrollBar->setMaximum(horizontal);
    vertScrollBar->setMaximum(vertical);
    // The steps are shares of the scroll range, not of the page. A page 200 points taller than the
    // canvas scrolls by 20 for a line and by 100 for a page step.
    vertScrollBar->setLineStep(int(0.1 * vertical));
    vertScrollBar->setPageStep(int(0.5 * vertical));
    horzScrollBar->setPageStep(int(0.5 * horizontal));
    horzScrollBar->setLineStep(int(0.25 * horizontal));
    horzScrollBar->setValue(0);
    vertScrollBar->setValue(0);
}

bool PrintDialog::onKeyDown(const QString &key)
{
    // While a job runs each key is turned away here, including those that would print or close.
    // Outside a job, the page and scroll keys also return false after acting; just the default
    // branch can report a key as used.
    if (key.size() != 1 || gJobRunning)
        return false;
    switch (key.at(0).unicode()) {
    case 28:
        previousPage();
        break;
    case 29:
        nextPage();
        break;
    case 30:
        vertScrollBar->setValue(vertScrollBar->Value() - vertScrollBar->LineStep());
        break;
    case 31:
        vertScrollBar->setValue(vertScrollBar->Value() + vertScrollBar->LineStep());
        break;
    case 11:
        // At the top of a page the key goes on to the bottom of the one before.
        if (vertScrollBar->Value() > 0)
            vertScrollBar->setValue(vertScrollBar->Value() - vertScrollBar->PageStep());
        else if (turnTo(job.currentPage - 1))
            vertScrollBar->setValue(vertScrollBar->Maximum());
        break;
    case 12:
        // The mirror of the case above: at the bottom of a page the key goes on to the top of the
        // next. On the last page turnTo() returns false and the scroll value stays as it is.
        if (vertScrollBar->Value() < vertScrollBar->Maximum())
            vertScrollBar->setValue(vertScrollBar->Value() + vertScrollBar->PageStep());
        else if (turnTo(job.currentPage + 1))
            vertScrollBar->setValue(0);
        break;
    case 1:
        // The result is not looked at, so the view goes to the top even when page 1 is already on
        // show.
        turnTo(1);
        vertScrollBar->setValue(0);
        break;
    case 4:
        turnTo(job.totalPages);
        vertScrollBar->setValue(0);
        break;
    default:
        // Return prints and Escape closes, as the default and cancel buttons.
        return pushForDialogKey(key, *printButton, *closeButtonK);
    }
    return false;
}

// ---- Buttons and boxes ------------------------------------------------------

void PrintDialog::printButton_Action()
{
    ReentrancyGuard running(gJobRunning);
    // The guard tests false when the flag was already held, which keeps a second press from
    // starting a job inside a running one.
    if (!running || !p)
        return;
    std::unique_ptr<PrintSurface> g = askForPrinter(pageSetup(), job.totalPages);
    if (!g)
        return;
    int first = g->FirstPage();
    int last = g->LastPage();
    if (first < 1)
        first = 1;
    // The chosen range is fitted to the pages that exist. With 5 pages, 3 to 9 becomes 3 to 5, and
    // 8 to 9 becomes page 5 alone, because first is pulled down to last. A layout without pages
    // leaves last below 1, and nothing is printed.
    if (job.totalPages < last)
        last = job.totalPages;
    if (last < first)
        first = last;
    if (last < 1)
        return;

    bool firstSheet = true;
    const int copies = g->Copies();
    // A print that runs past a second shows how far it is, with Stop.
    const qint64 start = PrintJob::clockMilliseconds();
    std::optional<ProgressScope> progress;
    int printed = 0;
    bool stopped = false;
    for (int copy = 1; copy <= copies && !stopped; ++copy) {
        for (int page = first; page <= last && !stopped; ++page) {
            // NextPage() goes between sheets, not after each one, and the flag carries across
            // copies: two copies of three pages make five calls. Copies come out as whole sets, 1
            // 2 3 1 2 3.
            if (!firstSheet)
                g->NextPage();
            firstSheet = false;
            displayPage(*g, page);
            ++printed;
            if (!progress && PrintJob::clockMilliseconds() - start > PrintJob::kQuietPrintMilliseconds) {
                // The total counts sheets over all copies: two copies of pages 3 to 5 make 6. As
                // the progress may appear in mid-job, its first update passes all the pages drawn
                // so far, and each later one passes 1.
                progress.emplace(QStringLiteral("Printing..."), QString(), copies * (last - first + 1));
                progress->update(QStringLiteral("Page %1").arg(page), printed);
            } else if (progress) {
                progress->update(QStringLiteral("Page %1").arg(page), 1);
            }
            // A stop is noticed after a page has been drawn, and both loops test the flag, so no
            // further page or copy is begun.
            stopped = progress && progress->stopRequested();
        }
    }
    // The progress goes away before finishPrint(), which may put up a message box.
    progress.reset();
    // Stopped, nothing of the job reaches the printer.
    if (stopped)
        g->abort();
    finishPrint(*g);
    // Drawing each printed page named it on the label; the preview still
    // shows the page it showed before.
    showCurrentPageLabel();
}

void PrintDialog::closeButtonK_Action()
{
    Close();
}

void PrintDialog::CheckHeader_Action()
{
    redrawCurrentPage();
}

void PrintDialog::CheckFooter_Action()
{
    redrawCurrentPage();
}

void PrintDialog::redrawCurrentPage()
{
    // There is no picture to draw into after closing, and during a job the picture must be left
    // alone.
    if (!p || gJobRunning)
        return;
    displayPage(*pictureSurface(), job.currentPage);
}

void PrintDialog::onClose()
{
    // The surface draws into the picture p points to, so it is released first.
    m_pictureSurface.reset();
    p.reset();
}
