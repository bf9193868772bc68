/*
 * Picks values out of document text and nodes, and converts text positions between two ways of
 * counting. The document and host accessors look into the shared fileModule state at each call, so
 * theDoc must be set before them.
 */
#include "storage/documentValues.h"

#include "platform/RuntimeException.h"
#include "platform/textFunctions.h"
#include "platform/XmlNode.h"
#include "storage/fileModule.h"

namespace {

[[noreturn]] void hostHasGone()
{
    throw NilObjectException(QStringLiteral("The document window has closed."));
}

} // namespace

DocumentModel &currentDocument()
{
    DocumentModel *doc = fileModule.theDoc.model();
    if (!doc)
        hostHasGone();
    return *doc;
}

documentHost &currentHost()
{
    documentHost *host = fileModule.theDoc.host();
    if (!host)
        hostHasGone();
    return *host;
}

QString fieldOf(const QString &text, QChar separator, int n)
{
    // For "a;b;c" and n = 2, the loop moves start to 2; the next separator is at 3, which leaves
    // "b".
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    // The last field has no separator after it, and length -1 takes the rest.
    return text.mid(start, end < 0 ? -1 : end - start);
}

bool isTrueFlag(const QString &text)
{
    return text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

int wholeNumber(const QString &text)
{
    return valInteger(text);
}

bool isNamed(const XmlNode &node, const QString &name)
{
    return node.Type() == XmlNodeType::ELEMENT_NODE && node.Name().compare(name, Qt::CaseInsensitive) == 0;
}

bool isTextNode(const XmlNode &node)
{
    const int type = node.Type();
    return type == XmlNodeType::TEXT_NODE || type == XmlNodeType::CDATA_SECTION_NODE;
}

int filePosition(const QString &text, int index)
{
    const qsizetype end = qBound(qsizetype(0), qsizetype(index), text.size());
    // In "a", a surrogate pair and "b", index 3 gives 2. Index 2, inside the pair, gives 2 as
    // well, and memoryPosition turns that into 3, behind the pair.
    int position = 0;
    for (qsizetype i = 0; i < end; ++i) {
        // The low half of a pair was counted with its high half.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++position;
    }
    return position;
}

int memoryPosition(const QString &text, int position)
{
    if (position <= 0)
        return 0;
    qsizetype i = 0;
    int counted = 0;
    // Steps over a pair whole, so the result never splits one; a lone surrogate counts as one
    // character.
    while (i < text.size() && counted < position) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
        ++counted;
    }
    return int(i);
}
