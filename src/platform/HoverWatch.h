#pragma once

#include <functional>
#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// The pointer entering and leaving controls that have no such events of
// their own (push buttons, lists), for help texts that follow the pointer.
class HoverWatch : public QObject
{
    Q_OBJECT
public:
    explicit HoverWatch(QObject *parent = nullptr);

    // Replaces what was watched on widget before.
    void watch(QWidget *widget, std::function<void()> onEnter, std::function<void()> onExit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Handlers
    {
        std::function<void()> onEnter;
        std::function<void()> onExit;
    };
    QHash<QObject *, Handlers> m_handlers;
};
