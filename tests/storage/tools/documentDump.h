#pragma once

#include <QString>

#include <cstdio>

class DocumentModel;
class documentHost;

// A document and what its host keeps of the window as plain text, one line per setting, style, section, run
// and section record, so that tests and people can compare what a load gave. TAB, CR and LF inside values are
// written as \t, \r and \n, a backslash as
// \\, and any other control character as \xNN.
QString dumpDocument(const DocumentModel &doc, const documentHost &host);
// The same written to a file as it is made, in pieces, so a novel's dump
// costs about what its save does.
void writeDocumentDump(const DocumentModel &doc, const documentHost &host, std::FILE *file);
