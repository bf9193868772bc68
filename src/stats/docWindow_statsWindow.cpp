#include "core/GlobalsModule.h"
#include "docwindow/docWindow.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "stats/statisticsSource.h"
#include "stats/StatsDialog.h"

namespace {

// The menu command and the toolbar button alike: an open window goes away
// unless it is to stay open; otherwise the document counts into it.
void toggleStatsWindow(docWindow &document, bool allSections)
{
    if (StatsDialog::exists() && !gInfoWindowToggle) {
        StatsDialog::instance()->Close();
        return;
    }
    document.gatherStats(allSections);
}

} // namespace

void gatherStatsOf(docWindow &document, bool allSections)
{
    document.gatherStats(allSections);
}

std::optional<QString> selectedSectionName(const docWindow &document)
{
    if (!document.topicsList)
        return std::nullopt;
    const int row = document.topicsList->ListIndex();
    if (row < 0 || row + 1 >= document.theText.size() || !document.theText.at(row + 1))
        return std::nullopt;
    return document.theText.at(row + 1)->name;
}

// Utilities > "Info (Statistics)...": closes the statistics window when
// it is open and is not to stay open, else gathers the brief table.
bool docWindow::_UtilitiesInfo_Action()
{
    toggleStatsWindow(*this, false);
    return true;
}

void docWindow::infoButton_Action()
{
    toggleStatsWindow(*this, Keyboard::OptionGesture());
}

// Titles the statistics window after this document, shows it and lists
// gStats in it; the gathering ends with this.
void docWindow::showStatsWindow()
{
    StatsDialog *window = StatsDialog::instance();
    window->setTitle(QLatin1Char('"') + Title() + QStringLiteral("\" Statistics"));
    window->Show();
    window->update();
}

void docWindow::refreshStatsWindow()
{
    if (StatsDialog::exists())
        StatsDialog::instance()->update();
}
