#pragma once

#include <QString>

class Date;

// Dates, times and small text helpers of the shared module. Positions are
// 1-based.

// The current date or time by code: 0 abbreviated date, 1 long date, 2 short
// date, 3 long time, 4 short time, in the user's own forms. Any other code
// gives the glossary error text, which then stands where the date would have.
QString returnDateOrTime(int code);
// The same for the given moment, in its locale.
QString returnDateOrTime(int code, const Date &moment);
// The code in field n (from 1 to 4) of a date formats preference such as
// gDefaultDateFormats: the number the field begins with, after blanks. A
// missing, empty or wordy field gives that field's own default of "1,2,4,3",
// so a damaged preference dates as a fresh one would; n outside 1 to 4
// gives 0. What a code outside the forms shows is the caller's to decide.
int dateFormatCode(const QString &formats, int n);
// Takes the first field off source: returns the text before the first
// delimiter (letter case ignored) and leaves source holding what follows it;
// without a delimiter, the whole source, which becomes empty. Taking a list
// apart field by field costs one pass over it in all.
QString nthFieldFast(QString &source, const QString &delimiter);
// gSectionDividerText for a section: "<r>" becomes a return and "<name>" the
// name (either in any letter case). The returns go in first, so a section
// whose name holds "<r>" keeps it as text.
QString returnSectionDivider(const QString &name);
// "B", "I" and "U" for the bits 1, 2 and 4, joined by ","; higher bits are
// not written.
QString getStyle(int bits);
// The word around position (a mail address at its "@", a web address after
// its scheme), bounded by blanks, returns, ">" on the left and "<" on the
// right. position then stands just before the word. Empty, position left as
// it was, when either side of position holds fewer than 2 characters.
QString grabWord(const QString &text, int &position);
// The section name of a link or insert code: from after its first blank to
// before its first ">".
QString extractSectionName(const QString &code);
