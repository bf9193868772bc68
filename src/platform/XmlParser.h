#pragma once

// The tokenizer behind XmlDocument::LoadXml, shared with XmlDocument only.

#include "platform/XmlNodeData.h"

#include <QByteArrayView>

// Reads UTF-8 XML text into nodes under top, taken from chunk, nesting at most maxDepth elements. The
// text is already in UTF-8: the declaration's encoding is checked for its form only. Bad XML throws
// XmlException with the line and the innermost open element where it went wrong.
void parseXml(QByteArrayView text, XmlNodeData &top, XmlNodeChunk &chunk, int maxDepth);

// Whether the character may start an XML name, and whether it may stand in one.
bool isXmlNameStart(char32_t c);
bool isXmlNameChar(char32_t c);
