/*
 * Sends enter and leave events to the widget of a disabled Placard and expects a HoverWatch on it
 * to report both, in order.
 */
#include "platform/Placard.h"
#include "platform/HoverWatch.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

TEST(Placard, ADisabledPlacardStillTellsThePointersComingAndGoing)
{
    QWidget parent;
    Placard placard(&parent);
    placard.setEnabled(false);
    EXPECT_FALSE(placard.Enabled());
    EXPECT_EQ(placard.widget()->focusPolicy(), Qt::NoFocus);
    QStringList seen;
    HoverWatch hover;
    hover.watch(
        placard.widget(), [&] { seen << "enter"; }, [&] { seen << "leave"; });
    for (QEvent::Type type : {QEvent::Enter, QEvent::Leave}) {
        QEvent event(type);
        // sendEvent delivers at once, so both callbacks have run before the list is compared.
        QCoreApplication::sendEvent(placard.widget(), &event);
    }
    EXPECT_EQ(seen, (QStringList{"enter", "leave"}));
}

} // namespace
