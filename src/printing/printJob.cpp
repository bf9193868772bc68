#include "printing/printJob.h"

#include "printing/printMeasure.h"

PrintJob::PrintJob(PrintMeasurer &measurer)
    : m_measurer(measurer)
{
}

bool PrintJob::buildStyleBank2()
{
    return false;
}

int PrintJob::myStringWidth(QStringView text)
{
    return int(m_measurer.width(text));
}

int PrintJob::getMaxPointSize(int, int) const
{
    return 0;
}

QString PrintJob::nthFieldFast(QString &text, QChar)
{
    return text;
}

void PrintJob::setRunStyle(int, PrintSurface *)
{
}
