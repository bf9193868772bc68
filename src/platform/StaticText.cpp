/*
 * Wraps one QLabel and keeps the chosen text, font, size, weight, colour and alignment beside it,
 * so the getters return what was set rather than what Qt made of it. Each setter stores its value
 * and then updates the label; font, size and bold all go through applyFont, which builds the font
 * anew from the three stored values.
 */
#include "platform/StaticText.h"

#include "platform/EditField.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

StaticText::StaticText(QWidget *parent) : m_label(new QLabel(parent))
{
    // Plain text keeps QLabel from reading markup such as <b> in a caption as formatting.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    applyFont();
}

StaticText::~StaticText()
{
    // The label goes with its control, so nothing it shows outlives the
    // object that answers for it.
    delete m_label.data();
}

QWidget *StaticText::widget() const
{
    return m_label;
}

void StaticText::setText(const QString &text)
{
    m_text = text;
    QString shown = text;
    // Pairs go first: replacing lone CRs first would turn one CR LF into two line ends.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_label->setText(shown);
}

void StaticText::setTextFont(const QString &font)
{
    m_font = font;
    applyFont();
}

void StaticText::setTextSize(int size)
{
    m_size = size;
    applyFont();
}

void StaticText::setBold(bool bold)
{
    m_bold = bold;
    applyFont();
}

void StaticText::setTextColor(const Color &color)
{
    m_color = color;
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color.ToQColor());
    m_label->setPalette(palette);
}

void StaticText::setTextAlign(int alignment)
{
    m_align = alignment;
    // AlignDefault and unknown values fall back to left.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == AlignCenter)
        horizontal = Qt::AlignHCenter;
    else if (alignment == AlignRight)
        horizontal = Qt::AlignRight;
    m_label->setAlignment(horizontal | Qt::AlignTop);
}

void StaticText::setMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    m_label->setWordWrap(multiLine);
}

bool StaticText::Visible() const
{
    // Asks for the label's own hidden flag, so a label in a window not yet shown still counts as
    // visible.
    return !m_label->isHidden();
}

void StaticText::setVisible(bool visible)
{
    m_label->setVisible(visible);
}

void StaticText::Refresh()
{
    m_label->repaint();
}

void StaticText::applyFont()
{
    QFont font = drawingFont(m_font, m_size);
    // Every property counts as chosen, so a small font stays small instead
    // of taking the size of the window around it.
    font.setResolveMask(QFont::AllPropertiesResolved);
    // The font is new each time, so bold has to be put back here.
    font.setBold(m_bold);
    m_label->setFont(font);
}
