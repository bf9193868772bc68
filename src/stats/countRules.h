#pragma once

#include <QString>
#include <QStringView>

// The counting rules every figure of the statistics comes from. Each count is
// made in one left-to-right pass over the text, with no copy of it.
//
// The text's line end is CR. White space at the ends is what QChar::isSpace
// calls space, as the text functions' Trim removes.
namespace countRules {

enum class Kind { Characters, Paragraphs, QuickWords, Words, Sentences, Unknown };

// "C", "L", "QW", "W" or "S", letter case ignored; anything else is Unknown.
Kind kindOf(QStringView name);

// The count of text by the rule of kind; 0 for Unknown.
int count(Kind kind, QStringView text);

// Characters counted as code points: a surrogate pair is one.
int codePoints(QStringView text);

// The text without its white space at either end.
QStringView trimmed(QStringView text);

// Estimated pages of a number of words: rounded up, 0 words none. A setting
// below 1 counts as 250 words a page, so no setting makes the figure absurd.
int pageEstimate(int words, int wordsPerPage);

} // namespace countRules
