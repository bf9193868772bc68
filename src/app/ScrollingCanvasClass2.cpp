/*
 * Draws one line of text at a position that moves only when a caller runs animate(); no timer runs
 * here. animate() saves x in m_drawnAt before moving it, and paintEvent() draws from that saved
 * value, so repaints between steps don't shift the text. onOpen() blanks the band until the next
 * step.
 */
#include "app/ScrollingCanvasClass2.h"

#include "platform/EditField.h"

#include <QFontMetrics>
#include <QPainter>

ScrollingCanvasClass2::ScrollingCanvasClass2(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScrollingCanvasClass2::setText(const QString &text)
{
    m_text = text;
}

int ScrollingCanvasClass2::textWidth() const
{
    return QFontMetrics(drawingFont(QStringLiteral("SmallSystem"), 0)).horizontalAdvance(m_text);
}

void ScrollingCanvasClass2::onOpen()
{
    x = width();
    m_showText = false;
    update();
}

void ScrollingCanvasClass2::animate()
{
    m_drawnAt = x;
    m_showText = true;
    update();
    x -= kStep;
    // With text 50 wide, x = -48 still leaves 2 showing; at -50 the next step starts from the
    // right edge.
    if (x + textWidth() <= 0)
        x = width();
}

void ScrollingCanvasClass2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_showText || m_text.isEmpty())
        return;
    const QFont font = drawingFont(QStringLiteral("SmallSystem"), 0);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(m_drawnAt, QFontMetrics(font).height() - 2, m_text);
}
