#include "printing/printJob.h"

#include "printing/PrintSurface.h"

void PrintJob::drawHeader(PrintSurface &, int)
{
}

void PrintJob::drawFooter(PrintSurface &, int)
{
}

bool PrintJob::needTwoLoops()
{
    return false;
}

void PrintJob::drawLine(PrintSurface &, int, int)
{
}
