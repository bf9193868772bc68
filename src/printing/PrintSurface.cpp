#include "printing/PrintSurface.h"

#include "platform/PrinterSetup.h"

std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &, int)
{
    return nullptr;
}

void setPrintToPdfFile(const QString &)
{
}
