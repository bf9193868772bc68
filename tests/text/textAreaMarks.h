#pragma once

#include "platform/EditField.h"

#include <QString>

// A field's text and selection written as one string: "|" is the caret,
// "[" and "]" enclose a selection, "\r" ends a paragraph. "ab|c" is the
// caret after "b"; "a[bc]" selects "bc".
inline void setMarked(EditField &field, const QString &marked)
{
    QString text = marked;
    int start = int(text.indexOf(QLatin1Char('[')));
    int length = 0;
    if (start >= 0) {
        text.remove(start, 1);
        const int end = int(text.indexOf(QLatin1Char(']')));
        text.remove(end, 1);
        length = end - start;
    } else {
        start = int(text.indexOf(QLatin1Char('|')));
        text.remove(start, 1);
    }
    field.setText(text);
    field.setSelStart(start);
    field.setSelLength(length);
}

inline QString marked(const EditField &field)
{
    QString text = field.Text();
    const int start = field.SelStart();
    const int length = field.SelLength();
    if (length == 0)
        return text.insert(start, QLatin1Char('|'));
    text.insert(start + length, QLatin1Char(']'));
    return text.insert(start, QLatin1Char('['));
}
