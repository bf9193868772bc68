/*
 * Turns pointer movement into help text: HoverWatch calls setText with a control's help on entry
 * and an empty string on exit, setText stores it and refreshes the canvas, and the canvas's paint
 * handler draws what m_text then holds.
 */
#include "platform/HotHelpArea.h"

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/drawingFunctions.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HoverWatch.h"

#include <QWidget>

namespace {

constexpr int kTextLeft = 5;
constexpr int kFirstBaseline = 16;

} // namespace

HotHelpArea::HotHelpArea(QWidget *parent, const QRect &frame, const QRect &canvas)
    : m_frame(std::make_unique<GroupBox>(parent)), m_canvas(std::make_unique<Canvas>(parent)),
      m_hover(std::make_unique<HoverWatch>())
{
    m_frame->widget()->setGeometry(frame);
    m_canvas->setBounds(canvas.x(), canvas.y(), canvas.width(), canvas.height());
    // Font and size are read at paint time, so setTextFont and setTextSize show with the next
    // text.
    m_canvas->onPaint = [this](Graphics &g) {
        g.setForeColor(Color());
        g.setTextFont(m_font);
        g.setTextSize(m_size);
        DrawWrappedString(g, m_text, kTextLeft, kFirstBaseline, g.Width() - 2 * kTextLeft);
    };
}

HotHelpArea::~HotHelpArea() = default;

void HotHelpArea::setText(const QString &text)
{
    m_text = text;
    m_canvas->Refresh();
}

void HotHelpArea::watch(QWidget *control, const QString &help)
{
    m_hover->watch(
        control, [this, help] { setText(help); }, [this] { setText({}); });
}
