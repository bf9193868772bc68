#include "printing/PrintSurface.h"

#include "platform/MsgBox.h"
#include "platform/PrinterDialog.h"
#include "platform/PrinterSetup.h"
#include "printing/printSurfaces.h"

#include <algorithm>
#include <QPrinter>

namespace {

// The whole of any document: Qt's "all pages" has no numbers of its own.
constexpr int kAllFirst = 1;
constexpr int kAllLast = kLastOfAllPages;

QString &pdfFile()
{
    static QString path;
    return path;
}

std::unique_ptr<PrintSurface> opened(std::unique_ptr<PrinterSurface> surface)
{
    if (!surface->isActive()) {
        const QString error = surface->openError();
        MsgBox(error.isEmpty() ? kCouldNotOpen : error);
        return nullptr;
    }
    return surface;
}

} // namespace

void setPrintToPdfFile(const QString &path)
{
    pdfFile() = path;
}

std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &setup, int maxPage)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(setup.pageLayout());
    printer->setFullPage(true);

    if (!pdfFile().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfFile());
        return opened(std::make_unique<PrinterSurface>(std::move(printer), kAllFirst, kAllLast, 1));
    }

    const int bound = maxPage > 0 ? maxPage : kAllLast;
    if (!PrinterDialog::run(*printer, kAllFirst, bound))
        return nullptr;

    int first = kAllFirst;
    int last = kAllLast;
    if (printer->printRange() == QPrinter::PageRange &&
        (printer->fromPage() != 0 || printer->toPage() != 0)) {
        first = printer->fromPage();
        last = printer->toPage();
    }

    // From the preview the window prints its copies itself, one sheet of each
    // page at a time, so the driver must not multiply them again. A direct
    // print leaves the copies to the driver.
    int copies = 1;
    if (maxPage > 0) {
        copies = std::max(printer->copyCount(), 1);
        printer->setCopyCount(1);
    }
    // A printer queue keeps the job until it ends, so a Stop can still drop it.
    const bool deferred = printer->outputFormat() == QPrinter::NativeFormat;
    return opened(std::make_unique<PrinterSurface>(std::move(printer), first, last, copies, deferred));
}
