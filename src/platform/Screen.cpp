/*
 * Asks Qt for the screens anew at each call. A Screen copies its two rectangles, so it keeps no
 * pointer to a QScreen that may be unplugged, and it does not follow later changes.
 */
#include "platform/Screen.h"

#include "platform/RuntimeException.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The main screen first, then the others in the desktop's order.
QList<QScreen *> screensMainFirst()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        // Taken out first, so the main screen is not listed twice.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    return screens;
}

} // namespace

int ScreenCount()
{
    return int(screensMainFirst().size());
}

Screen::Screen(int index)
{
    const QList<QScreen *> screens = screensMainFirst();
    if (index < 0 || index >= screens.size())
        throw OutOfBoundsException(QStringLiteral("Screen %1 does not exist").arg(index));
    m_geometry = screens.at(index)->geometry();
    m_available = screens.at(index)->availableGeometry();
}
