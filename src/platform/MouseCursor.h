#pragma once

#include <memory>
#include <QCursor>

class Picture;

// The mouse pointer's shape: a picture with its hot spot, or one of the
// desktop's own shapes.
class MouseCursor
{
public:
    MouseCursor(const Picture &picture, int hotSpotX, int hotSpotY);
    explicit MouseCursor(Qt::CursorShape shape) : m_cursor(shape) {}

    // The desktop's arrow and its busy pointer.
    static std::shared_ptr<MouseCursor> Arrow();
    static std::shared_ptr<MouseCursor> Watch();

    const QCursor &ToQCursor() const { return m_cursor; }
    QPoint hotSpot() const { return m_cursor.hotSpot(); }

private:
    QCursor m_cursor;
};

// The pointer over every window of the program; null gives each window its own again.
void setApplicationCursor(const std::shared_ptr<MouseCursor> &cursor);

// The watch over the whole program while work runs, the usual pointer again
// on every way out of the scope.
class WatchCursor
{
public:
    WatchCursor() { setApplicationCursor(MouseCursor::Watch()); }
    ~WatchCursor() { setApplicationCursor(nullptr); }
    WatchCursor(const WatchCursor &) = delete;
    WatchCursor &operator=(const WatchCursor &) = delete;
};
