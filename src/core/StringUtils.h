#pragma once

#include <QString>

// Reversal and backward search over text.
class StringUtils
{
public:
    // The characters in reverse order; a character outside the BMP (a
    // surrogate pair) stays whole.
    static QString Reverse(const QString &text);
    // 1-based position of the last occurrence of part that ends at or before
    // the 1-based start (-1 for the end of the text); 0 when there is none.
    // Letter case is ignored.
    static int InStrReverse(int start, const QString &text, const QString &part);
};
