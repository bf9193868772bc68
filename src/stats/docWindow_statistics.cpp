#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "stats/documentStatistics.h"

// Brings section i's counts up to date: counted again when its text
// changed since they were made (or they came from a file for another
// length, or hold a negative figure); the page estimate always follows
// the setting. Gives the section a record when it has none.
void docWindow::loadInfo(int i)
{
    documentStatistics::loadInfo(*this, i, gWordsPerPage);
}

void docWindow::loadInfo()
{
    documentStatistics::loadInfo(*this, gWordsPerPage);
}

int docWindow::returnTotalBytes() const
{
    return documentStatistics::totalCharacters(*this);
}

// Rebuilds gStats for this window: the selection, the section selected in
// the list and the whole document (brief), or every section (full). The
// shown section is stored first when the text area differs from it.
void docWindow::gatherStats(bool allSections)
{
    // The current section's row always matches the text area.
    storeShownSection(StoreShown::WhenTextDiffers);
    gStats = documentStatistics::table(*this, wpText->SelText(), topicsList->ListIndex() + 1, allSections,
                                       gWordsPerPage);
    gCurrentDoc = this;
    showStatsWindow();
}
