#pragma once

#include <QPageLayout>

// The system's page setup dialog on a printer set to a page layout: paper,
// orientation and margins. Queued answers stand in for it in tests.
class PageSetupDialog
{
public:
    // Shows the dialog over the window in front on `layout`. On OK, true with
    // the chosen layout in `layout`; on Cancel, false and `layout` as given.
    static bool run(QPageLayout &layout);
};
