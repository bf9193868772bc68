/*
 * Passes a Qt widget's events on to handlers that the owner of a Canvas plugs in. CanvasWidget
 * receives paint, mouse, wheel and drag events, reads the settings straight from its Canvas and
 * calls the matching handler through runGuarded; an unset handler is skipped. Canvas holds the
 * handlers, backdrop, cursor and accepted drop types, and turns its setters into calls on the
 * widget. The two point at each other, so their lifetimes are tied: the parent may delete the
 * widget first, but the Canvas takes the widget with it.
 */
#include "platform/Canvas.h"

#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/MouseCursor.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace {

// One step of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

} // namespace

// Keeps two things between events: whether a press was taken, which decides where moves and the
// release go, and the part of a wheel turn not yet reported.
class CanvasWidget : public QWidget
{
public:
    CanvasWidget(Canvas *canvas, QWidget *parent) : QWidget(parent), m_canvas(canvas)
    {
        // Without tracking, Qt sends moves only while a button is down, and onMouseMove would stay
        // silent.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_canvas->m_eraseBackground)
            painter.fillRect(rect(), palette().window());
        if (m_canvas->m_backdrop)
            painter.drawImage(0, 0, m_canvas->m_backdrop->ToQImage());
        if (m_canvas->onPaint) {
            // The Graphics lives on this stack frame and draws through the painter, so a handler
            // must not keep a reference to it.
            Graphics g(&painter, width(), height());
            runGuarded([this, &g] { m_canvas->onPaint(g); });
        }
    }

    // Other buttons go to QWidget, which ignores them so that the parent gets them. The second
    // press of a double click arrives here too, as Qt's default double-click handler calls this
    // method.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        const QPoint at = event->position().toPoint();
        m_holding =
            m_canvas->onMouseDown && runGuarded([this, at] { return m_canvas->onMouseDown(at.x(), at.y()); });
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        // A press that onMouseDown refused leaves m_holding false, so its moves go to onMouseMove
        // although the button is down.
        const auto &handler = m_holding ? m_canvas->onMouseDrag : m_canvas->onMouseMove;
        if (handler)
            runGuarded([&handler, at] { handler(at.x(), at.y()); });
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_holding)
            return QWidget::mouseReleaseEvent(event);
        // Cleared before the handler runs, so moves that arrive while onMouseUp runs events are no
        // longer drags.
        m_holding = false;
        const QPoint at = event->position().toPoint();
        if (m_canvas->onMouseUp)
            runGuarded([this, at] { m_canvas->onMouseUp(at.x(), at.y()); });
    }

    void wheelEvent(QWheelEvent *event) override
    {
        // Whole lines of the desktop's setting; a touchpad's small moves add
        // up until they make one.
        m_wheelRest += event->angleDelta();
        const int lines = QApplication::wheelScrollLines();
        // Dividing first counts whole notches: a rest of 180 at 3 lines a notch gives -180 / 120 *
        // 3 = -3, and 180 % 120 = 60 waits for the next event. Both operators round toward zero,
        // so this holds in either direction. Moves too small for a notch still call the handler,
        // with 0.
        const int deltaX = -m_wheelRest.x() / kWheelNotch * lines;
        const int deltaY = -m_wheelRest.y() / kWheelNotch * lines;
        m_wheelRest = QPoint(m_wheelRest.x() % kWheelNotch, m_wheelRest.y() % kWheelNotch);
        const QPoint at = event->position().toPoint();
        if (!m_canvas->onMouseWheel ||
            !runGuarded([&] { return m_canvas->onMouseWheel(at.x(), at.y(), deltaX, deltaY); }))
            event->ignore();
    }

    void enterEvent(QEnterEvent *) override
    {
        if (m_canvas->onMouseEnter)
            runGuarded([this] { m_canvas->onMouseEnter(); });
    }

    void leaveEvent(QEvent *) override
    {
        if (m_canvas->onMouseExit)
            runGuarded([this] { m_canvas->onMouseExit(); });
    }

    // Qt sends moves and the drop only after the enter was accepted, so it gets the same test as a
    // move.
    void dragEnterEvent(QDragEnterEvent *event) override { dragMoveEvent(event); }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (m_canvas->m_accepted.accepts(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    void dropEvent(QDropEvent *event) override
    {
        if (!m_canvas->m_accepted.accepts(event->mimeData())) {
            event->ignore();
            return;
        }
        DragItem drag = DragItem::fromMimeData(event->mimeData());
        drag.setDropPoint(event->position().toPoint());
        // This also sets the event's drop action to the proposed one, which actionFor reads below,
        // so it must come before the handler.
        event->acceptProposedAction();
        if (m_canvas->onDropObject)
            runGuarded([this, &drag, event] {
                m_canvas->onDropObject(drag, DragItem::actionFor(event->dropAction()));
            });
    }

private:
    Canvas *m_canvas;
    bool m_holding = false;
    QPoint m_wheelRest;
};

// The widget is made before m_backdrop, m_cursor and m_accepted exist, so its constructor may
// store the canvas pointer but not read them.
Canvas::Canvas(QWidget *parent) : m_widget(new CanvasWidget(this, parent))
{
}

// If the parent has already deleted the widget, the QPointer is null and the delete does nothing.
Canvas::~Canvas()
{
    // The widget must not outlive the handlers its events reach.
    delete m_widget.data();
}

QWidget *Canvas::widget() const
{
    return m_widget;
}

int Canvas::Left() const
{
    return m_widget->x();
}

int Canvas::Top() const
{
    return m_widget->y();
}

int Canvas::Width() const
{
    return m_widget->width();
}

int Canvas::Height() const
{
    return m_widget->height();
}

void Canvas::setLeft(int left)
{
    setBounds(left, Top(), Width(), Height());
}

void Canvas::setTop(int top)
{
    setBounds(Left(), top, Width(), Height());
}

void Canvas::setWidth(int width)
{
    setBounds(Left(), Top(), width, Height());
}

void Canvas::setHeight(int height)
{
    setBounds(Left(), Top(), Width(), height);
}

// The four single setters come through here too, so a negative size becomes 0 whichever way it is
// set.
void Canvas::setBounds(int left, int top, int width, int height)
{
    m_widget->setGeometry(left, top, qMax(0, width), qMax(0, height));
}

// Tells the widget's own state: a canvas in a window not yet shown can be Visible already. Enabled
// differs, being false while a parent is disabled.
bool Canvas::Visible() const
{
    return !m_widget->isHidden();
}

void Canvas::setVisible(bool visible)
{
    m_widget->setVisible(visible);
}

bool Canvas::Enabled() const
{
    return m_widget->isEnabled();
}

void Canvas::setEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

QString Canvas::HelpTag() const
{
    return m_widget->toolTip();
}

void Canvas::setHelpTag(const QString &tag)
{
    m_widget->setToolTip(tag);
}

void Canvas::setBackdrop(std::shared_ptr<Picture> backdrop)
{
    m_backdrop = std::move(backdrop);
    m_widget->update();
}

// The QCursor is taken once, here; a later change to the cursor object needs another call.
void Canvas::setMouseCursor(std::shared_ptr<::MouseCursor> cursor)
{
    m_cursor = std::move(cursor);
    if (m_cursor)
        m_widget->setCursor(m_cursor->ToQCursor());
    else
        m_widget->unsetCursor();
}

void Canvas::Refresh()
{
    m_widget->repaint();
}

void Canvas::Invalidate()
{
    m_widget->update();
}

// Accepted types add up over calls. Case counts here but not in AcceptFileDrop, where a type
// differing only in case is not added again.
void Canvas::AcceptMacDataDrop(const QString &type)
{
    if (!m_accepted.macTypes.contains(type))
        m_accepted.macTypes << type;
    m_widget->setAcceptDrops(true);
}

void Canvas::AcceptTextDrop()
{
    m_accepted.text = true;
    m_widget->setAcceptDrops(true);
}

void Canvas::AcceptFileDrop(const QString &fileType)
{
    if (!m_accepted.fileTypes.contains(fileType, Qt::CaseInsensitive))
        m_accepted.fileTypes << fileType;
    m_widget->setAcceptDrops(true);
}
