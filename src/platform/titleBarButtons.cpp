#include "platform/titleBarButtons.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Some window managers draw the buttons they like whatever a window asks, so
// a window without a maximise button also undoes a maximise.
class MaximiseRefusal : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && event->type() == QEvent::WindowStateChange && window->isMaximized()) {
            QTimer::singleShot(0, window, [window] {
                window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
            });
        }
        return false;
    }
};

} // namespace

void setTitleBarButtons(QWidget *window, bool close, bool minimise, bool maximise)
{
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowSystemMenuHint, close || minimise || maximise);
    flags.setFlag(Qt::WindowCloseButtonHint, close);
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimise);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximise);
    // New flags hide a shown window; it comes back where it was.
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (shown)
        window->show();
    auto *refusal = window->findChild<MaximiseRefusal *>(QString(), Qt::FindDirectChildrenOnly);
    if (!maximise && !refusal)
        window->installEventFilter(new MaximiseRefusal(window));
    else if (maximise && refusal)
        delete refusal;
}
