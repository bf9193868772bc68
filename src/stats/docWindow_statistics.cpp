#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "stats/documentStatistics.h"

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

void docWindow::gatherStats(bool allSections)
{
    // The current section's row always matches the text area.
    storeShownSection(StoreShown::WhenTextDiffers);
    gStats = documentStatistics::table(*this, wpText->SelText(), topicsList->ListIndex() + 1, allSections,
                                       gWordsPerPage);
    gCurrentDoc = this;
    showStatsWindow();
}
