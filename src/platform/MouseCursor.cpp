/*
 * Wraps Qt cursors, built from pictures or desktop shapes, and puts one of them over the whole
 * program. The two stock shapes are made on first call, then shared by later callers.
 */
#include "platform/MouseCursor.h"

#include "platform/Picture.h"

#include <QApplication>
#include <QPixmap>

MouseCursor::MouseCursor(const Picture &picture, int hotSpotX, int hotSpotY)
    : m_cursor(picture.ToQPixmap(), hotSpotX, hotSpotY)
{
}

std::shared_ptr<MouseCursor> MouseCursor::Arrow()
{
    static const auto arrow = std::make_shared<MouseCursor>(Qt::ArrowCursor);
    return arrow;
}

std::shared_ptr<MouseCursor> MouseCursor::Watch()
{
    static const auto watch = std::make_shared<MouseCursor>(Qt::WaitCursor);
    return watch;
}

void setApplicationCursor(const std::shared_ptr<MouseCursor> &cursor)
{
    // One override at a time: a new cursor replaces the last rather than stacking on it.
    static bool overriding = false;
    if (!cursor) {
        // Restoring pops Qt's cursor stack, so it happens only after this function pushed an
        // entry; a second null in a row does nothing.
        if (overriding)
            QApplication::restoreOverrideCursor();
        overriding = false;
        return;
    }
    if (overriding)
        QApplication::changeOverrideCursor(cursor->ToQCursor());
    else
        QApplication::setOverrideCursor(cursor->ToQCursor());
    overriding = true;
}
