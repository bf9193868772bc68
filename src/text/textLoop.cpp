#include "text/textLoop.h"

#include "core/progressWindow.h"
#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/Window.h"
#include "text/TextHost.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Every loop alive, innermost last.
std::vector<TextLoop *> gLoops;
std::unique_ptr<WatchCursor> gWatch;
// Escape or Ctrl+. pressed in a held window, which never reaches the
// keyboard's own watcher.
bool gCancelKey = false;

bool isCancelKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Escape ||
           (key.key() == Qt::Key_Period && key.modifiers().testFlag(Qt::ControlModifier));
}

// Input to a held document waits: keys, clicks, drops and closing are
// swallowed there, so neither its text area, its toolbar, its section list
// nor its menu bar acts while a loop edits its text. Scrolling and painting
// go on, and the cancel keys become the loop's Stop.
class DocumentHold : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        const TextHost *doc = TextHost::ofWindow(Window::fromWidget(static_cast<QWidget *>(watched)));
        if (!doc || !TextLoop::running(doc))
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut of the window fires; the key
            // press that follows is swallowed below.
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (isCancelKey(*static_cast<QKeyEvent *>(event)))
                gCancelKey = true;
            else
                Beep();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Close:
            Beep();
            event->ignore();
            return true;
        default:
            event->ignore();
            return true;
        }
    }
};

QPointer<DocumentHold> gHold;

void beginHold()
{
    gWatch = std::make_unique<WatchCursor>();
    // Only what is pressed while the work runs stops it.
    Keyboard::UserCancelled();
    gCancelKey = false;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        gHold = new DocumentHold(app);
        app->installEventFilter(gHold);
    }
}

void endHold()
{
    delete gHold.data();
    gCancelKey = false;
    gWatch.reset();
}

} // namespace

TextLoop::TextLoop(TextHost *w) : m_window(w)
{
    if (gLoops.empty())
        beginHold();
    gLoops.push_back(this);
    m_sinceYield.start();
}

TextLoop::~TextLoop()
{
    const auto self = std::find(gLoops.rbegin(), gLoops.rend(), this);
    if (self != gLoops.rend())
        gLoops.erase(std::next(self).base());
    if (gLoops.empty())
        endHold();
}

void TextLoop::checkStop()
{
    class progressWindow *window = progressWindow::current();
    const bool shown = window && window->inited;
    if (shown && window->gPleaseStop)
        m_stopped = true;
    if (m_stopped && shown)
        window->gPleaseStop = true;
}

bool TextLoop::yieldShouldStop()
{
    if (!m_stopped && m_sinceYield.elapsed() >= kYieldMilliseconds) {
        Application::DoEvents(1);
        m_sinceYield.start();
        // Both are read, so that neither keeps a stale press for later.
        const bool keys = Keyboard::UserCancelled();
        if (keys || gCancelKey) {
            // The user stops the whole operation, not just its innermost step.
            for (TextLoop *loop : gLoops)
                loop->m_stopped = true;
        }
        gCancelKey = false;
    }
    checkStop();
    return m_stopped;
}

bool TextLoop::running(const TextHost *w)
{
    return std::any_of(gLoops.begin(), gLoops.end(),
                       [w](const TextLoop *loop) { return !w || !loop->m_window || loop->m_window == w; });
}
