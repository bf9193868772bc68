#pragma once

#include <QRect>

int ScreenCount();

// One display, 0 being the main one. Available* leave out the desktop's
// panels and docks.
class Screen
{
public:
    // Throws OutOfBoundsException for a screen that is not there.
    explicit Screen(int index);

    int Left() const { return m_geometry.left(); }
    int Top() const { return m_geometry.top(); }
    int Width() const { return m_geometry.width(); }
    int Height() const { return m_geometry.height(); }
    int AvailableLeft() const { return m_available.left(); }
    int AvailableTop() const { return m_available.top(); }
    int AvailableWidth() const { return m_available.width(); }
    int AvailableHeight() const { return m_available.height(); }

private:
    QRect m_geometry;
    QRect m_available;
};
