#pragma once

#include <QPageLayout>

// A page setup: the paper, its orientation and the margins, in points. The
// paper is the whole sheet; printing places everything itself.
class PrinterSetup
{
public:
    PrinterSetup();

    QPageLayout pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }
    // The sheet in points, the orientation applied.
    int Width() const;
    int Height() const;
    // The system's page setup dialog on this setup; false on Cancel.
    bool PageSetupDialog();

private:
    QPageLayout m_layout;
};
