#include "core/GlobalsModule.h"
#include "core/infoClass.h"
#include "core/StatsClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "stats/countRules.h"

#include <algorithm>
#include <limits>

namespace {

std::shared_ptr<StatsClass> newRow(StatsClass::Role role, const QString &name)
{
    auto row = std::make_shared<StatsClass>();
    row->role = role;
    row->name = name;
    return row;
}

// The selection is counted afresh every time; its characters are trimmed.
std::shared_ptr<StatsClass> selectionRow(const QString &selected)
{
    auto row = newRow(StatsClass::Role::Selection, QStringLiteral("Selection"));
    if (selected.isEmpty())
        return row;
    row->chars = countRules::count(countRules::Kind::Characters, selected);
    row->words = countRules::count(countRules::Kind::Words, selected);
    row->lines = countRules::count(countRules::Kind::Paragraphs, selected);
    row->sentences = countRules::count(countRules::Kind::Sentences, selected);
    row->pages = docWindow::pageEstimate(row->words);
    return row;
}

// A section's row: its characters fresh (untrimmed), the rest from its
// record, which the caller has brought up to date.
std::shared_ptr<StatsClass> sectionRow(const TextClass &section, bool current)
{
    auto row = newRow(StatsClass::Role::Section, section.name);
    row->current = current;
    row->chars = countRules::codePoints(section.text);
    if (section.info) {
        row->words = section.info->wordQuantity;
        row->lines = section.info->paragraphQuantity;
        row->sentences = section.info->sentenceQuantity;
        row->pages = section.info->pageQuantity;
    }
    return row;
}

// Sums stop at the largest figure rather than wrap round.
void addCapped(int &sum, int value)
{
    sum = int(std::clamp<qint64>(qint64(sum) + value, 0, std::numeric_limits<int>::max()));
}

void addTo(StatsClass &total, const StatsClass &row)
{
    addCapped(total.chars, row.chars);
    addCapped(total.words, row.words);
    addCapped(total.lines, row.lines);
    addCapped(total.sentences, row.sentences);
    addCapped(total.pages, row.pages);
}

// Figures no text of that length can have: they come from a damaged file.
bool absurd(const infoClass &info, qsizetype length)
{
    return info.characterQuantity < 0 || info.wordQuantity < 0 || info.paragraphQuantity < 0 ||
           info.sentenceQuantity < 0 || info.pageQuantity < 0 || info.wordQuantity > length ||
           info.paragraphQuantity > length || info.sentenceQuantity > length + 1;
}

} // namespace

int docWindow::countEm(const QString &kind, const QString &text)
{
    return countRules::count(countRules::kindOf(kind), text);
}

int docWindow::pageEstimate(int words)
{
    return countRules::pageEstimate(words, gWordsPerPage);
}

void docWindow::loadInfo(int i)
{
    if (i < 1 || i >= theText.size() || !theText.at(i))
        return;
    TextClass &section = *theText[i];
    if (!section.info)
        section.info = std::make_shared<infoClass>();
    infoClass &info = *section.info;
    if (absurd(info, section.text.size()) || !info.countsAreCurrent(section.text)) {
        info.wordQuantity = countRules::count(countRules::Kind::Words, section.text);
        info.paragraphQuantity = countRules::count(countRules::Kind::Paragraphs, section.text);
        info.sentenceQuantity = countRules::count(countRules::Kind::Sentences, section.text);
        info.markCounted(section.text);
    }
    // The setting may have changed since: the estimate follows it uncounted.
    info.pageQuantity = pageEstimate(info.wordQuantity);
}

void docWindow::loadInfo()
{
    for (int i = 1; i < theText.size(); ++i)
        loadInfo(i);
}

int docWindow::returnTotalBytes() const
{
    qint64 total = 0;
    for (int i = 1; i < theText.size(); ++i) {
        if (theText.at(i))
            total += countRules::codePoints(theText.at(i)->text);
    }
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

void docWindow::gatherStats(bool allSections)
{
    // The current section's row always matches the text area.
    storeShownSection(StoreShown::WhenTextDiffers);
    const int sections = int(theText.size()) - 1;
    const int selectedRow = topicsList->ListIndex();
    QList<std::shared_ptr<StatsClass>> table;
    table.append(selectionRow(wpText->SelText()));
    auto total = newRow(StatsClass::Role::AllSections, QStringLiteral("All Sections"));

    if (allSections) {
        for (int i = 1; i <= sections; ++i) {
            if (!theText.at(i))
                continue;
            loadInfo(i);
            auto row = sectionRow(*theText.at(i), i == selectedRow + 1);
            addTo(*total, *row);
            table.append(row);
        }
    } else {
        const int j = selectedRow + 1;
        if (selectedRow < 0 || j > sections || !theText.at(j)) {
            table.append(newRow(StatsClass::Role::Blank, QStringLiteral("-")));
        } else {
            loadInfo(j);
            table.append(sectionRow(*theText.at(j), true));
        }
        // A section never counted adds its characters alone; any other is
        // brought up to date first, so no stale counts stand beside fresh
        // characters.
        for (int i = 1; i <= sections; ++i) {
            if (!theText.at(i))
                continue;
            if (theText.at(i)->info)
                loadInfo(i);
            addTo(*total, *sectionRow(*theText.at(i), false));
        }
    }
    table.append(total);
    gStats = table;
    gCurrentDoc = this;
    showStatsWindow();
}
