#include "printing/printJob.h"

void PrintJob::buildDoc()
{
}

QString PrintJob::wrapText(QStringView)
{
    return QStringLiteral("\r");
}

void PrintJob::addPage()
{
}

void PrintJob::addLine()
{
}

void PrintJob::addSnippet(bool, const Color &, bool, const QString &, int, bool, const QString &)
{
}
