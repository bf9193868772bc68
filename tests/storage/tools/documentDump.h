#pragma once

#include <QString>

#include <cstdio>

class docWindow;

// A document as plain text, one line per setting, style, section, run and
// section record, so that tests and people can compare what a load gave.
// TAB, CR and LF inside values are written as \t, \r and \n, a backslash as
// \\, and any other control character as \xNN.
QString dumpDocument(const docWindow &w);
// The same written to a file as it is made, in pieces, so a novel's dump
// costs about what its save does.
void writeDocumentDump(const docWindow &w, std::FILE *file);
