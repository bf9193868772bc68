#pragma once

#include <QString>

class DocumentModel;
class documentHost;
class XmlNode;

// The value conventions that every element of a document file shares.

// The document the operation under way works on, and its host;
// NilObjectException when the host's window has gone.
DocumentModel &currentDocument();
documentHost &currentHost();

// Field n (1-based) of text split at separator; "" past the end.
QString fieldOf(const QString &text, QChar separator, int n);
// A stored flag: "T" in any letter case.
bool isTrueFlag(const QString &text);
// The leading decimal number made whole, 0 when there is none.
int wholeNumber(const QString &text);
// Letter case ignored, as readers compare element names.
bool isNamed(const XmlNode &node, const QString &name);
// Text and CDATA nodes carry values; everything else is markup.
bool isTextNode(const XmlNode &node);

// Files count characters as code points; memory counts QString units. A
// stored position is clamped to the text it points into.
int filePosition(const QString &text, int index);
int memoryPosition(const QString &text, int position);
