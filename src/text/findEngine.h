#pragma once

#include "platform/StyledText.h"

#include <QList>
#include <QString>

class DocumentModel;
class TextClass;
class TextLoop;

// Replacing over the texts of a document, with no window: the find
// commands of the document window show a section, gather what the user
// asked for and hand it here, and show what comes back. Searches follow the
// find settings' case rule (FindReplaceModule::doInStr); positions are
// 0-based. Each call yields to the events through the loop it is given and
// ends early once that loop is asked to stop.
//
//     TextLoop loop(nullptr);
//     const FindEngine::Replaced done = FindEngine::fastReplaceInSections(model, find, replacement, loop);
//     if (!done.stopped && done.count > 0) ...
namespace FindEngine {

// The occurrences of find in text as one pass of single replacements meets
// them: from the 0-based from, each search resuming after the occurrence before it, so
// text a replacement brings in is never searched again. An occurrence is
// taken while it starts before startBefore and ends by endBy. A stop sets
// stopped and ends the list there.
QList<int> passOccurrences(const QString &text, const QString &find, int from, int startBefore, int endBy,
                           TextLoop &loop, bool &stopped);

// The styled text that single replacements at starts (in order, none
// overlapping) leave: each replacement takes the style of the first
// character it replaces, as a replacement typed over a selection does, and
// everything else keeps its own.
StyledText replacedAt(const StyledText &source, const QList<int> &starts, int findLength,
                      const QString &replacement);

// What replacing the occurrence at or after the character before the caret,
// again and again, each time from the caret the last replacement left and
// wrapping to the start, makes of a text: it ends once the text holds no
// occurrence at all, or at a stop. Only for a replacement that holds no
// occurrence itself, which would keep it going for ever.
struct RepeatedReplace
{
    StyledText styled;
    int caret = 0;
    int count = 0;
};
RepeatedReplace repeatedReplace(const StyledText &source, int caret, const QString &find,
                                const QString &replacement, TextLoop &loop);

// One pass of single replacements over a stored section whose text is text
// (as the section shows it), text and styles alike; the number made. The
// section is left alone when there is none.
int replaceInSection(TextClass &section, const QString &text, const QString &find, const QString &replacement,
                     TextLoop &loop, bool &stopped);

// The styled replace-all of FindReplaceModule over one stored section; its
// count, -1 after a stop (nothing changed). A section kept as plain text
// gets its styled text either way.
int fastReplaceInSection(TextClass &section, const QString &find, const QString &replacement);

struct Replaced
{
    // Occurrences replaced, and sections they changed.
    int count = 0;
    int sections = 0;
    bool stopped = false;
    // Whether the shared progress window showed; it is left up, stopped or
    // not, for the caller to close once it has shown the outcome.
    bool progress = false;
};

// The styled replace-all over every section of model where it is stored.
// Above 32,000 characters in all it shows its progress, section by section,
// and honours its Stop. A stop keeps what the sections done before it got
// and leaves the section it stopped in as it was.
Replaced fastReplaceInSections(DocumentModel &model, const QString &find, const QString &replacement,
                               TextLoop &loop);

} // namespace FindEngine
