#pragma once

// Stop clicked in the progress window as soon as it shows, while the work
// that opens it runs.
#include "core/progressWindow.h"

#include <QTimer>

#include <functional>
#include <memory>

// Whether Stop was clicked. The clicker looks again at every turn of the
// event loop, a thousand times at most, and never after the work ended.
inline bool stopProgressDuring(const std::function<void()> &work)
{
    struct State
    {
        bool clicked = false;
        bool done = false;
        int tries = 0;
    };
    const auto state = std::make_shared<State>();
    const auto look = std::make_shared<std::function<void()>>();
    *look = [state, again = std::weak_ptr<std::function<void()>>(look)] {
        if (state->done)
            return;
        class progressWindow *window = progressWindow::current();
        if (window && window->inited) {
            window->PushButton1.Push();
            state->clicked = true;
        } else if (++state->tries < 1000) {
            if (const auto next = again.lock())
                QTimer::singleShot(0, *next);
        }
    };
    QTimer::singleShot(0, *look);
    work();
    state->done = true;
    return state->clicked;
}
