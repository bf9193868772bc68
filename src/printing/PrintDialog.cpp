#include "printing/PrintDialog.h"

#include "platform/Picture.h"

PrintDialog::PrintDialog() = default;
PrintDialog::~PrintDialog() = default;

PrintDialog *PrintDialog::instance()
{
    return nullptr;
}

bool PrintDialog::exists()
{
    return false;
}

void PrintDialog::displayPage(PrintSurface &, int)
{
}
