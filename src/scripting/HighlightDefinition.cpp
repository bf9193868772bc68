/*
 * Parses a syntax definition into a fresh object and moves it over this one only after the whole
 * text was read without error. Elements are taken in document order, and a pointer to the open
 * group's set decides where each word goes.
 */
#include "scripting/HighlightDefinition.h"

#include <QXmlStreamReader>

namespace {

// Gives words, comment markers and prefixes one form: " Dim " becomes "dim".
QByteArray lowerUtf8(const QString &text)
{
    return text.trimmed().toLower().toUtf8();
}

} // namespace

bool HighlightDefinition::loadFromXml(const QString &xml)
{
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("highlightDefinition"))
        return false;
    HighlightDefinition read;
    // Null outside the three groups, so a word element found there is ignored.
    QSet<QByteArray> *words = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("keywords"))
                words = &read.keywords;
            else if (name == QLatin1String("types"))
                words = &read.types;
            else if (name == QLatin1String("functions"))
                words = &read.functions;
            else if (name == QLatin1String("word") && words)
                words->insert(lowerUtf8(reader.readElementText()));
            else if (name == QLatin1String("line"))
                read.lineComments.append(lowerUtf8(reader.readElementText()));
            else if (name == QLatin1String("strings")) {
                const QString delimiter = reader.attributes().value(QLatin1String("delimiter")).toString();
                // The delimiter is stored in one char, so only a single ASCII character is taken;
                // otherwise the default quote stays.
                if (delimiter.size() == 1 && delimiter.at(0).unicode() < 128)
                    read.stringDelimiter = char(delimiter.at(0).unicode());
            } else if (name == QLatin1String("numbers")) {
                const QString prefixes = reader.attributes().value(QLatin1String("prefixes")).toString();
                for (const QString &p : prefixes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    read.numberPrefixes.append(lowerUtf8(p));
            }
        } else if (reader.isEndElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("keywords") || name == QLatin1String("types") ||
                name == QLatin1String("functions"))
                words = nullptr;
        }
    }
    // atEnd() is also true after a parse error, so the loop's end alone doesn't prove success.
    if (reader.hasError())
        return false;
    // An empty marker would be a prefix of every text.
    read.lineComments.removeAll(QByteArray());
    *this = std::move(read);
    return true;
}
