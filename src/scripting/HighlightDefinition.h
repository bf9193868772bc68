#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// The words and marks the script editor colours, read from the syntax
// definition (an XML text with root "highlightDefinition": keyword, type and
// function words, line-comment markers, the string delimiter, number
// prefixes). Words are kept in lower case as UTF-8, the form the editor's
// styling pass meets them in.
class HighlightDefinition
{
public:
    // False when the text is no such definition; what was read before stays.
    bool loadFromXml(const QString &xml);

    QSet<QByteArray> keywords;
    QSet<QByteArray> types;
    QSet<QByteArray> functions;
    // Markers that start a comment running to the line end: "'", "//", "rem".
    QList<QByteArray> lineComments;
    char stringDelimiter = '"';
    QList<QByteArray> numberPrefixes;
};
