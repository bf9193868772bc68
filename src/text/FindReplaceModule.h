#pragma once

#include <QString>

class StyledText;

// Searching that follows the find settings' case rule, and the styled
// replace-all that the find engine, the conversions, the classic import and
// the HTML export share. Positions of the searches are 1-based, 0 meaning
// none, as the string functions count.
namespace FindReplaceModule {

// The first occurrence of search in source from start (below 1: from the
// first character), ignoring case unless gCaseSensitive is set.
int doInStr(const QString &source, const QString &search);
int doInStr(int start, const QString &source, const QString &search);
// The first occurrence from start that agrees in case.
int inStrCaseSensitive(int start, const QString &source, const QString &search);

// Replaces every occurrence of search in styled (whose text is plainText),
// keeping the styles around the occurrences. The number of replacements; 0
// when there is none; -1 when the user stopped it (nothing changed).
int fastFindReplace(StyledText &styled, const QString &search, const QString &replacement,
                    const QString &plainText, bool showProgress);

} // namespace FindReplaceModule
