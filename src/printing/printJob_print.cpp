#include "printing/printJob.h"

#include "printing/PrintSurface.h"

void PrintJob::printDoc(PrintSurface &, bool)
{
}

bool PrintJob::withinPageRange(int page, const PrintSurface &g) const
{
    return g.FirstPage() <= page && page <= g.LastPage();
}
