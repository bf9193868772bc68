#pragma once

// Style runs for tests, written and read back in a short notation.
#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <initializer_list>
#include <QString>
#include <QStringList>

namespace styledRuns {

// A run in the fields' default face, Geneva 12.
inline StyleRun run(const QString &text, bool bold = false, bool italic = false, bool underline = false)
{
    StyleRun r;
    r.setText(text);
    r.setFont(QStringLiteral("Geneva"));
    r.setSize(12);
    r.setBold(bold);
    r.setItalic(italic);
    r.setUnderline(underline);
    return r;
}

inline StyledText styled(std::initializer_list<StyleRun> runs)
{
    StyledText s;
    for (const StyleRun &r : runs)
        s.AppendStyleRun(r);
    return s;
}

// Runs as text with "*" around bold, "/" around italic and "_" around
// underlined ones, joined by "|".
inline QString describe(const StyledText &s)
{
    QStringList parts;
    for (int i = 0; i < s.StyleRunCount(); ++i) {
        const StyleRun r = s.StyleRun(i);
        QString part = r.Text();
        if (r.Underline())
            part = QLatin1Char('_') + part + QLatin1Char('_');
        if (r.Italic())
            part = QLatin1Char('/') + part + QLatin1Char('/');
        if (r.Bold())
            part = QLatin1Char('*') + part + QLatin1Char('*');
        parts << part;
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace styledRuns
