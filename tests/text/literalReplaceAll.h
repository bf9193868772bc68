#pragma once

#include "text/FindReplaceModule.h"

#include <QString>

// The slow Replace All in one section taken literally: one single replace
// after another, each searching from the character before the caret the
// last one left and wrapping to the start. A count of -1: it ran on.
struct Repeated
{
    QString text;
    int count = 0;
    int caret = 0;
};

inline Repeated literalReplaceAll(QString text, int caret, const QString &find, const QString &replacement)
{
    for (int count = 0; count < 1000; ++count) {
        int pos = FindReplaceModule::doInStr(caret, text, find);
        if (pos == 0)
            pos = FindReplaceModule::doInStr(1, text, find);
        if (pos == 0)
            return {text, count, caret};
        text.replace(pos - 1, find.size(), replacement);
        caret = pos - 1 + int(replacement.size());
    }
    return {text, -1, caret};
}
