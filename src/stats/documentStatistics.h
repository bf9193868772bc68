#pragma once

#include <memory>
#include <QList>
#include <QStringView>

class DocumentModel;
struct StatsClass;

// The statistics of a document, counted from its sections alone: no window
// is needed, so a document can be counted wherever it is held. A window
// brings its shown section into the model before it asks.
//
// Each section keeps its counts in its record (TextClass::info), a cache of
// its text: bringing them up to date changes nothing the document says, so
// the model is taken as it stands.
namespace documentStatistics {

// Brings section i's counts up to date: counted again when its text changed
// since they were made (or they came from a file for another length, or hold
// a negative figure); the page estimate always follows wordsPerPage. Gives
// the section a record when it has none; a section that is not there is
// left alone.
void loadInfo(const DocumentModel &model, int i, int wordsPerPage);
// loadInfo of every section, in order.
void loadInfo(const DocumentModel &model, int wordsPerPage);

// The characters of all section texts, as code points; the largest int at
// most.
int totalCharacters(const DocumentModel &model);

// The statistics table: first the selection's row, counted afresh from
// selection; then a row for each section (allSections), or for section
// shownSection alone (a blank row when it names none); last the whole
// document. The brief table adds a section never counted by its characters
// alone and leaves it uncounted.
QList<std::shared_ptr<StatsClass>> table(const DocumentModel &model, QStringView selection, int shownSection,
                                         bool allSections, int wordsPerPage);

} // namespace documentStatistics
