#pragma once

#include <QString>

class QFontMetrics;

// Room beside the widest line for the gutter and the scroll bar.
inline constexpr int kWidthMargin = 75;
// The width a script window is made with, and keeps when it has no text to
// measure.
inline constexpr int kScriptWindowWidth = 663;

// The width of a script window whose widest line is that many pixels, on a
// screen whose available width is available: the line and the margin, or
// the screen less 100 when that would not leave 50 spare.
int scriptWindowWidth(int widestLine, int available);

// The width of the text's widest line. Once a line is wider than enough the
// rest cannot change the answer, so a long script is measured no further
// than that, and one long line only as far as enough.
int widestLineWidth(const QString &text, const QFontMetrics &metrics, int enough);
