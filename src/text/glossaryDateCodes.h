#pragma once

#include <QString>

class Date;

// text with the glossary's date and time codes replaced by moment's date
// and time: "#dd" by the form that field 2 of formats names, "#tt" by field
// 4, "#d" by field 1 and "#t" by field 3 (formats is comma-separated, a
// missing or non-numeric field counting as 0). The forms are those of
// returnDateOrTime, so a field naming no form gives the glossary error text.
// Letter case never matters, and the two-letter codes go first, so that
// "#dd" is never "#d" and a letter d.
QString replaceGlossaryDateCodes(const QString &text, const QString &formats, const Date &moment);
