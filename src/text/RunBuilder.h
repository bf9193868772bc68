#pragma once

#include "platform/StyledText.h"
#include "platform/StyleRun.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <utility>

// Builds a styled text from stretches of others, joining stretches of one
// style into one run, so a text rebuilt piece by piece has no more runs than
// its styles need.
//
//     RunBuilder out;
//     out.addRange(source, source.Text(), 0, cut);
//     out.add(source.styleAt(cut), replacement);
//     StyledText result = out.finish(source.styleAt(0));
class RunBuilder
{
public:
    void add(const StyleRun &style, QStringView chars)
    {
        if (chars.isEmpty())
            return;
        if (!m_pending || !m_style.sameStyle(style)) {
            flush();
            m_style = style;
            m_pending = true;
        }
        m_text += chars;
    }

    // Every character of [start, end) of styled, in its own style; chars is
    // styled's text.
    void addRange(const StyledText &styled, QStringView chars, qsizetype start, qsizetype end)
    {
        int run = styled.RunIndexAt(int(start));
        while (start < end && run >= 0 && run < styled.StyleRunCount()) {
            const Range range = styled.StyleRunRange(run);
            const qsizetype stop = std::min<qsizetype>(end, range.EndPos());
            if (stop > start) {
                add(styled.styleAt(range.StartPos), chars.mid(start, stop - start));
                start = stop;
            }
            ++run;
        }
    }

    // An empty result keeps the style the text began with.
    StyledText finish(const StyleRun &emptyStyle)
    {
        flush();
        if (m_result.StyleRunCount() == 0)
            m_result.AppendStyleRun(emptyStyle.withText(QString()));
        return std::move(m_result);
    }

private:
    void flush()
    {
        if (m_pending)
            m_result.AppendStyleRun(m_style.withText(m_text));
        m_pending = false;
        m_text.clear();
    }

    StyledText m_result;
    StyleRun m_style;
    QString m_text;
    bool m_pending = false;
};
