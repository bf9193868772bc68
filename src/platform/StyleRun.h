#pragma once

#include "platform/Color.h"

#include <QString>

// One stretch of styled text: its characters and the seven attributes that
// travel with them. Nothing else of a character's look is carried, so a copy
// made attribute by attribute is a whole copy.
class StyleRun
{
public:
    StyleRun() = default;

    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The stored name, as a document wrote it ("Geneva", "Monaco"); only
    // drawing maps it to a font of this desktop.
    QString Font() const { return m_font; }
    void setFont(const QString &font) { m_font = font; }
    // Points; 0 stands for the default size of wherever the run is shown.
    int Size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    Color TextColor() const { return m_textColor; }
    void setTextColor(const Color &color) { m_textColor = color; }
    bool Bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    bool Italic() const { return m_italic; }
    void setItalic(bool italic) { m_italic = italic; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool underline) { m_underline = underline; }

    // The six attributes other than the text agree.
    bool sameStyle(const StyleRun &other) const;
    // A run with this one's attributes and the given text.
    StyleRun withText(const QString &text) const;

    bool operator==(const StyleRun &other) const { return sameStyle(other) && m_text == other.m_text; }
    bool operator!=(const StyleRun &other) const { return !(*this == other); }

private:
    QString m_text;
    QString m_font;
    int m_size = 0;
    Color m_textColor;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
};
