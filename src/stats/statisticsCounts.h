#pragma once

#include <QString>

// The counts of the statistics under the names a document window gives
// them: a window derives from this, so they are its own statics too.
struct statisticsCounts
{
    // A count of text by kind: "C" characters and "L" paragraphs of the
    // trimmed text, "QW" the quick estimate (a word per six characters of
    // the whole text), "W" words, "S" sentences; case ignored, any other
    // kind 0. Characters are code points.
    static int countEm(const QString &kind, const QString &text);
};
