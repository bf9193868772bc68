#include "core/StringUtils.h"

#include "platform/textFunctions.h"

QString StringUtils::Reverse(const QString &text)
{
    const qsizetype n = text.size();
    QString result(n, Qt::Uninitialized);
    QChar *out = result.data() + n;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out -= 2;
            out[0] = text[i];
            out[1] = text[i + 1];
            ++i;
        } else {
            *--out = text[i];
        }
    }
    return result;
}

int StringUtils::InStrReverse(int start, const QString &text, const QString &part)
{
    // One backward scan from the start, never a reversed copy of the text:
    // the cursor movement calls this over whole sections.
    return ::InStrReverse(start, text, part);
}
