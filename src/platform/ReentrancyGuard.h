#pragma once

// A routine that lets events run (DoEvents, a save that shows progress) can be
// asked to run again by one of those events. The guard turns the second call
// away instead of letting the calls nest without end.
class ReentrancyGuard
{
public:
    explicit ReentrancyGuard(bool &busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~ReentrancyGuard()
    {
        if (m_entered)
            m_busy = false;
    }
    ReentrancyGuard(const ReentrancyGuard &) = delete;
    ReentrancyGuard &operator=(const ReentrancyGuard &) = delete;

    // False when the routine was already running: the caller returns at once.
    bool entered() const { return m_entered; }
    explicit operator bool() const { return m_entered; }

private:
    bool &m_busy;
    bool m_entered;
};
