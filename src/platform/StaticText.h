#pragma once

#include "platform/Color.h"

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// A label of a window: one line, or wrapped over several. Its text is in the
// system's model, CR ending a line.
class StaticText
{
public:
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    explicit StaticText(QWidget *parent);
    ~StaticText();
    StaticText(const StaticText &) = delete;
    StaticText &operator=(const StaticText &) = delete;

    QWidget *widget() const;

    QString Text() const { return m_text; }
    void setText(const QString &text);
    // Stored names as the rest of the program keeps them ("System",
    // "SmallSystem"); a size of 0 is the font's own size.
    QString TextFont() const { return m_font; }
    void setTextFont(const QString &font);
    int TextSize() const { return m_size; }
    void setTextSize(int size);
    bool Bold() const { return m_bold; }
    void setBold(bool bold);
    Color TextColor() const { return m_color; }
    void setTextColor(const Color &color);
    int TextAlign() const { return m_align; }
    void setTextAlign(int alignment);
    bool MultiLine() const { return m_multiLine; }
    void setMultiLine(bool multiLine);
    bool Visible() const;
    void setVisible(bool visible);
    // Erases and draws the label now, even inside a loop that keeps the
    // event loop waiting.
    void Refresh();

private:
    void applyFont();

    QPointer<QLabel> m_label;
    QString m_text;
    QString m_font = QStringLiteral("System");
    int m_size = 0;
    bool m_bold = false;
    Color m_color;
    int m_align = AlignDefault;
    bool m_multiLine = false;
};
