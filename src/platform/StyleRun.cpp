/*
 * Backs equality in the header: sameStyle leaves the text out, and withText copies the whole run
 * before swapping its text.
 */
#include "platform/StyleRun.h"

bool StyleRun::sameStyle(const StyleRun &other) const
{
    return m_bold == other.m_bold && m_italic == other.m_italic && m_underline == other.m_underline &&
           m_size == other.m_size && m_textColor == other.m_textColor && m_font == other.m_font;
}

StyleRun StyleRun::withText(const QString &text) const
{
    StyleRun run = *this;
    run.m_text = text;
    return run;
}
