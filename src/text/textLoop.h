#pragma once

#include <QElapsedTimer>

class TextHost;

// A long text tool's turn-taking with the event loop. For as long as one
// lives the busy pointer shows and the document holds still: its commands,
// typing and closing wait, while Stop, Escape and Ctrl+. stay live.
//
// A loop made for no window holds every document window: work that does not
// know whose text it edits keeps them all still.
class TextLoop
{
public:
    // Events run at most this often while a loop works.
    static constexpr int kYieldMilliseconds = 25;

    explicit TextLoop(TextHost *w);
    ~TextLoop();
    TextLoop(const TextLoop &) = delete;
    TextLoop &operator=(const TextLoop &) = delete;

    // Lets pending events run when 25 ms have passed since the last turn;
    // true once the user asked to stop (the progress window's Stop, or
    // Escape or Ctrl+.). Once true it stays true for this loop; a Stop also
    // sets the progress window's flag, so that a caller watching it stops too.
    bool yieldShouldStop();
    // Whether this loop was asked to stop, without a turn of the events.
    bool stopped() const { return m_stopped; }

    // Whether a loop holds w (any document for nullptr).
    static bool running(const TextHost *w = nullptr);

private:
    void checkStop();

    const TextHost *m_window;
    QElapsedTimer m_sinceYield;
    bool m_stopped = false;
};
