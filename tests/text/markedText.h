#pragma once

#include "docwindow/docWindow.h"
#include "platform/EditField.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <QString>
#include <string>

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

// Runs a table of cases on the text area: each case's before, marked, is
// shown, command(case) runs, and the text and selection must read as its
// after, with no undo snapshot left open. A case's kind, where it has one,
// names it in a failure.
template <typename Case, typename Command>
void expectMarkedTable(docWindow &window, std::initializer_list<Case> cases, Command command)
{
    for (const Case &c : cases) {
        std::string trace = QString::fromUtf16(c.before).toStdString();
        if constexpr (requires { c.kind; })
            trace = std::string(c.kind) + ": " + trace;
        SCOPED_TRACE(trace);
        MarkedText::parse(QString::fromUtf16(c.before)).showIn(*window.wpText);
        command(c);
        EXPECT_EQ(MarkedText::of(*window.wpText), QString::fromUtf16(c.after));
        EXPECT_FALSE(window.doingUndo);
    }
}
