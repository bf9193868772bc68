#pragma once

#include <QString>

class docWindow;

// A document as plain text, one line per setting, style, section, run and
// section record, so that tests and people can compare what a load gave.
// TAB, CR and LF inside values are written as \t, \r and \n, a backslash as
// \\, and any other control character as \xNN.
QString dumpDocument(const docWindow &w);
