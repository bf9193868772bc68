#include "platform/Timer.h"

#include "platform/Application.h"

#include <QTimer>

Timer::Timer(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &Timer::fire);
}

Timer::~Timer() = default;

void Timer::setMode(TimerMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    restart();
}

void Timer::setPeriod(int milliseconds)
{
    milliseconds = qMax(0, milliseconds);
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    if (m_mode != ModeOff)
        restart();
}

void Timer::Reset()
{
    restart();
}

void Timer::restart()
{
    if (m_mode == ModeOff) {
        m_timer->stop();
        return;
    }
    m_timer->setSingleShot(m_mode == ModeSingle);
    m_timer->start(m_period);
}

void Timer::fire()
{
    // Off before the action runs, so the action may arm the timer again.
    if (m_mode == ModeSingle) {
        m_mode = ModeOff;
        m_timer->stop();
    }
    // A copy, because the action may end the timer while it runs.
    if (const auto action = onAction)
        runGuarded(action);
}
