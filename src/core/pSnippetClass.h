#pragma once

#include "platform/Color.h"

#include <QList>
#include <QString>
#include <QStringList>

// One laid-out print line, or the definition of a page header or footer.
// The arrays run in parallel, one element per style run; a header or footer
// uses element 0 only, and TABs in its text part left, centre and right.
struct pSnippetClass
{
    QStringList fontName{QString()};
    QList<int> fontSize{0};
    QList<Color> fontColor{Color()};
    QList<bool> fontItalic{false};
    QList<bool> fontBold{false};
    QList<bool> fontUnderline{false};
    QStringList s{QString()};
    bool line = false;
    int lineWeight = 0;
};
