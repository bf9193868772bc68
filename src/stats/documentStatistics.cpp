/*
 * Builds the rows of the statistics table from a document's section texts, recounting a section
 * only when its record no longer fits the text. table() puts the selection first, then runs
 * loadInfo ahead of sectionRow, because sectionRow copies words, paragraphs, sentences and pages
 * from the record without checking them. Section rows are summed into a total that goes last. The
 * records are the state shared between calls: loadInfo creates and refreshes them even though the
 * model is const.
 */
#include "stats/documentStatistics.h"

#include "core/DocumentModel.h"
#include "core/infoClass.h"
#include "core/StatsClass.h"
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
std::shared_ptr<StatsClass> selectionRow(QStringView selected, int wordsPerPage)
{
    auto row = newRow(StatsClass::Role::Selection, QStringLiteral("Selection"));
    // An empty selection keeps the figures a new StatsClass starts with.
    if (selected.isEmpty())
        return row;
    row->chars = countRules::count(countRules::Kind::Characters, selected);
    row->words = countRules::count(countRules::Kind::Words, selected);
    row->lines = countRules::count(countRules::Kind::Paragraphs, selected);
    row->sentences = countRules::count(countRules::Kind::Sentences, selected);
    row->pages = countRules::pageEstimate(row->words, wordsPerPage);
    return row;
}

// A section's row: its characters fresh (untrimmed), the rest from its
// record, which the caller has brought up to date.
std::shared_ptr<StatsClass> sectionRow(const TextClass &section, bool current)
{
    auto row = newRow(StatsClass::Role::Section, section.name);
    row->current = current;
    // Blanks at the ends count here, so " ab " gives 4, while the same text as a selection gives
    // 2.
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
    // The addition is done in 64 bits, so it cannot overflow before the clamp cuts it back to the
    // int range.
    sum = int(std::clamp<qint64>(qint64(sum) + value, 0, std::numeric_limits<int>::max()));
}

// Pages are summed after rounding: two sections of 100 words at 250 a page add up to 2 pages, not
// 1.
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
    // Sentences may exceed the length by one, since the text "." counts as 2. Words and paragraphs
    // cannot exceed it, because separators at the ends are trimmed off before counting.
    return info.characterQuantity < 0 || info.wordQuantity < 0 || info.paragraphQuantity < 0 ||
           info.sentenceQuantity < 0 || info.pageQuantity < 0 || info.wordQuantity > length ||
           info.paragraphQuantity > length || info.sentenceQuantity > length + 1;
}

} // namespace

namespace documentStatistics {

void loadInfo(const DocumentModel &model, int i, int wordsPerPage)
{
    // Sections are numbered from 1; entry 0 is never counted, and an entry may be null.
    if (i < 1 || i >= model.theText.size() || !model.theText.at(i))
        return;
    TextClass &section = *model.theText.at(i);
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
    info.pageQuantity = countRules::pageEstimate(info.wordQuantity, wordsPerPage);
}

void loadInfo(const DocumentModel &model, int wordsPerPage)
{
    for (int i = 1; i < model.theText.size(); ++i)
        loadInfo(model, i, wordsPerPage);
}

int totalCharacters(const DocumentModel &model)
{
    // Summed in 64 bits and capped on return; the texts are read directly, so no record is needed
    // or changed.
    qint64 total = 0;
    for (int i = 1; i < model.theText.size(); ++i) {
        if (model.theText.at(i))
            total += countRules::codePoints(model.theText.at(i)->text);
    }
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

QList<std::shared_ptr<StatsClass>> table(const DocumentModel &model, QStringView selection, int shownSection,
                                         bool allSections, int wordsPerPage)
{
    const QList<std::shared_ptr<TextClass>> &sections = model.theText;
    // With an empty list this is -1, so the loops do not run and the brief table gets its blank
    // row.
    const int last = int(sections.size()) - 1;
    QList<std::shared_ptr<StatsClass>> rows;
    rows.append(selectionRow(selection, wordsPerPage));
    auto total = newRow(StatsClass::Role::AllSections, QStringLiteral("All Sections"));

    if (allSections) {
        for (int i = 1; i <= last; ++i) {
            if (!sections.at(i))
                continue;
            loadInfo(model, i, wordsPerPage);
            auto row = sectionRow(*sections.at(i), i == shownSection);
            addTo(*total, *row);
            rows.append(row);
        }
    } else {
        // The window passes its list index plus one, so no selected row (-1) arrives as 0 and
        // takes this branch. The brief table thus has three rows in either case.
        if (shownSection < 1 || shownSection > last || !sections.at(shownSection)) {
            rows.append(newRow(StatsClass::Role::Blank, QStringLiteral("-")));
        } else {
            loadInfo(model, shownSection, wordsPerPage);
            rows.append(sectionRow(*sections.at(shownSection), true));
        }
        // A section never counted adds its characters alone; any other is
        // brought up to date first, so no stale counts stand beside fresh
        // characters.
        for (int i = 1; i <= last; ++i) {
            if (!sections.at(i))
                continue;
            // The shown section already has its record from the call above, so it adds all its
            // figures even if it had never been counted before.
            if (sections.at(i)->info)
                loadInfo(model, i, wordsPerPage);
            // This row exists only to be summed, so its current flag does not matter.
            addTo(*total, *sectionRow(*sections.at(i), false));
        }
    }
    rows.append(total);
    return rows;
}

} // namespace documentStatistics
