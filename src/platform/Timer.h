#pragma once

#include <functional>
#include <QObject>

class QTimer;

// Runs onAction on the main thread after Period milliseconds, once (Single)
// or again and again (Multiple). A timer made with a window or the
// application as its parent ends with it.
class Timer : public QObject
{
    Q_OBJECT
public:
    enum TimerMode : int { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    TimerMode Mode() const { return m_mode; }
    // Setting the mode it already has leaves the countdown alone.
    void setMode(TimerMode mode);
    int Period() const { return m_period; }
    // A new period restarts a running countdown; the same period does not,
    // so code that sets it on every paint does not stop the timer.
    void setPeriod(int milliseconds);
    // Starts the countdown again from the full period.
    void Reset();

    std::function<void()> onAction;

private:
    void restart();
    void fire();

    QTimer *m_timer;
    TimerMode m_mode = ModeOff;
    int m_period = 1000;
};
