/*
 * Keeps one pair of handlers per widget and runs them from an event filter on Enter and Leave. The
 * filter returns false, so the widget still receives both events.
 */
#include "platform/HoverWatch.h"

#include "platform/Application.h"

#include <QEvent>
#include <QWidget>

HoverWatch::HoverWatch(QObject *parent) : QObject(parent)
{
}

void HoverWatch::watch(QWidget *widget, std::function<void()> onEnter, std::function<void()> onExit)
{
    if (!widget)
        return;
    // Filter and destroyed connection are made once per widget; watching it again just replaces
    // the handlers. The entry goes with the widget, so no dead address stays as key.
    if (!m_handlers.contains(widget)) {
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this, [this](QObject *gone) { m_handlers.remove(gone); });
    }
    m_handlers.insert(widget, {std::move(onEnter), std::move(onExit)});
}

bool HoverWatch::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_handlers.constFind(watched);
    if (found == m_handlers.constEnd())
        return false;
    const std::function<void()> *handler = nullptr;
    if (event->type() == QEvent::Enter)
        handler = &found->onEnter;
    else if (event->type() == QEvent::Leave)
        handler = &found->onExit;
    if (handler && *handler) {
        // A copy: the handler may watch again and replace itself.
        const std::function<void()> run = *handler;
        runGuarded([&run] { run(); });
    }
    return false;
}
