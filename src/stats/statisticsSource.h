#pragma once

#include <optional>
#include <QString>

class docWindow;

// What the statistics window asks of the document it shows: the document
// window answers in its own statistics file, so the statistics window needs
// nothing else of it.

// The document counts into gStats, all its sections or the current one, and
// shows the statistics window with them.
void gatherStatsOf(docWindow &document, bool allSections);
// The name of the section selected in the document's list; none while no
// row is selected or the row names no section.
std::optional<QString> selectedSectionName(const docWindow &document);
