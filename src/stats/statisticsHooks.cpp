/*
 * Fills the palette hooks with lambdas that call straight into the given docWindow, which must not
 * be null.
 */
#include "stats/statisticsHooks.h"

#include "core/GlobalsModule_recent.h"
#include "docwindow/docWindow.h"

void registerStatisticsHooks()
{
    PaletteHooks hooks;
    hooks.documentTitle = [](docWindow *document) { return document->Title(); };
    hooks.gatherStats = [](docWindow *document, bool allSections) { document->gatherStats(allSections); };
    setPaletteHooks(hooks);
}
