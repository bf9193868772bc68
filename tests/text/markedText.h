#pragma once

#include "docwindow/docWindow.h"
#include "platform/EditField.h"

#include <QString>

// Texts with the text area's selection drawn into them, for tables that
// read at a glance: "|" stands for a return, "[" and "]" enclose the
// selection and "^" marks a caret. A text with no marker has the caret at 0.
struct MarkedText
{
    QString text;
    int selStart = 0;
    int selLength = 0;

    static MarkedText parse(const QString &marked)
    {
        MarkedText result;
        int open = -1;
        for (const QChar c : marked) {
            if (c == u'[')
                open = int(result.text.size());
            else if (c == u']')
                result.selLength = int(result.text.size()) - open;
            else if (c == u'^')
                result.selStart = int(result.text.size());
            else
                result.text += c == u'|' ? QChar(13) : c;
        }
        if (open >= 0)
            result.selStart = open;
        return result;
    }

    // The field's text with its selection drawn in.
    static QString of(const EditField &field)
    {
        QString marked = field.Text();
        marked.replace(QChar(13), u'|');
        const int start = field.SelStart();
        const int length = field.SelLength();
        if (length == 0)
            return marked.insert(start, u'^');
        marked.insert(start + length, u']');
        return marked.insert(start, u'[');
    }

    void showIn(EditField &field) const
    {
        field.setText(text);
        field.setSelStart(selStart);
        field.setSelLength(selLength);
    }
};
