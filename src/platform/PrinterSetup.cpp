/*
 * Holds a page layout that starts as portrait Letter with 72-point margins, and hands it to the
 * page setup dialog for editing.
 */
#include "platform/PrinterSetup.h"

#include "platform/PageSetupDialog.h"

#include <QPageSize>
#include <QRect>

PrinterSetup::PrinterSetup()
    : m_layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(72, 72, 72, 72),
               QPageLayout::Point)
{
}

int PrinterSetup::Width() const
{
    // The full rectangle includes the margins: portrait Letter is 612 wide.
    return int(m_layout.fullRectPoints().width());
}

int PrinterSetup::Height() const
{
    return int(m_layout.fullRectPoints().height());
}

bool PrinterSetup::PageSetupDialog()
{
    return PageSetupDialog::run(m_layout);
}
