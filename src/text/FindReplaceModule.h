#pragma once

#include <QString>

class StyledText;

// Searching that follows the find settings' case rule, and the styled
// replace-all that the find engine, the conversions, the classic import and
// the HTML export share. Positions of the searches are 1-based, 0 meaning
// none, as the string functions count.
namespace FindReplaceModule {

// The first occurrence of search in source from start (below 1: from the
// first character), ignoring case unless gCaseSensitive is set. An empty
// search text is never found.
int doInStr(const QString &source, const QString &search);
int doInStr(int start, const QString &source, const QString &search);
// The first occurrence from start that agrees in case. Candidates are found
// ignoring case; one that differs in case is passed over whole, so an
// occurrence that begins inside it is not seen.
int inStrCaseSensitive(int start, const QString &source, const QString &search);

// true: "^p" and "^t" in gFind and gReplace become Return and Tab; false:
// back again.
void convertFindCodes(bool toCharacters);

// Replaces every occurrence of search in styled, keeping the styles around
// the occurrences. The number of replacements; 0 when there is none (nothing
// changed, no progress shown); -1 when the user stopped it (nothing changed).
//
// plainText is the styled text's own Text, as the callers hold it; the
// characters replaced are always the styled text's.
//
// Progress shows when showProgress asks for it or the text has more than 101
// style runs, in the shared progress window: this call gives it its title and
// closes it at the end. After a stop the window stays open with its stop flag
// set, for the caller to close. When a caller already shows the progress
// window, the call leaves that window's title, bar and lifetime alone and
// only honours its Stop. Escape or Ctrl+. stop the call in any case.
int fastFindReplace(StyledText &styled, const QString &search, const QString &replacement,
                    const QString &plainText, bool showProgress);

// The same replacement for work that runs inside steps of its own (an
// export, an import): no progress window, no busy pointer, no turn of the
// events and no Stop; never -1.
int fastFindReplaceQuietly(StyledText &styled, const QString &search, const QString &replacement);

} // namespace FindReplaceModule
