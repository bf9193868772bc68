#include "platform/XmlDocument.h"

#include "platform/RuntimeException.h"
#include "platform/XmlNodeData.h"

#include "platform/XmlParser.h"

#include <QStringDecoder>

#include <optional>

namespace {

// The encoding a declaration at the start names, empty when it names none.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    constexpr qsizetype kLongestDeclaration = 1024;
    const qsizetype close = bytes.indexOf("?>");
    if (close < 0 || close > kLongestDeclaration)
        return {};
    const QByteArray declaration = bytes.left(close);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    auto skipSpace = [&] {
        while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' ||
                                           declaration[at] == '\n' || declaration[at] == '\r'))
            ++at;
    };
    skipSpace();
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    skipSpace();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const qsizetype end = declaration.indexOf(declaration[at], at + 1);
    return end < 0 ? QByteArray() : declaration.mid(at + 1, end - at - 1);
}

int lineOf(QStringView text, qsizetype at)
{
    int line = 1;
    for (qsizetype i = 0; i < at; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

// A text that holds half a surrogate pair has no UTF-8 form; it is refused where that half stands.
void checkPairs(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate())
            continue;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        throw XmlException(QStringLiteral("Invalid XML character."), lineOf(text, i));
    }
}

// Bytes in another encoding than UTF-8, in the UTF-8 the reader reads.
QByteArray recoded(const QByteArray &bytes, QStringDecoder &decoder)
{
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        throw XmlException(QStringLiteral("Encountered incorrectly encoded content."),
                           lineOf(text, bad < 0 ? 0 : bad));
    }
    checkPairs(text);
    return text.toUtf8();
}

} // namespace

XmlDocument::XmlDocument() : XmlDocument(std::make_shared<XmlDocumentData>())
{
}

XmlDocument::XmlDocument(std::shared_ptr<XmlDocumentData> store) : XmlNode(store, &store->documentNode)
{
}

void XmlDocument::LoadXml(const QString &text)
{
    checkPairs(text);
    load(text.toUtf8());
}

void XmlDocument::LoadXml(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        load(recoded(bytes, decoder));
        return;
    }
    const QByteArray name = declaredEncoding(bytes);
    if (name.isEmpty() || name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        name.compare("UTF8", Qt::CaseInsensitive) == 0) {
        load(bytes);
        return;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        throw XmlException(QStringLiteral("Encoding %1 is unsupported").arg(QString::fromLatin1(name)), 1);
    load(recoded(bytes, decoder));
}

// The new tree grows in a chunk of its own under a stand-in for the document node, and replaces the old
// content only once the whole text has parsed, so a failure changes nothing.
void XmlDocument::load(QByteArray utf8)
{
    // Long texts point into these bytes, so they must be the document's own, not borrowed.
    if (!utf8.data_ptr().isMutable())
        utf8 = QByteArray(utf8.constData(), utf8.size());
    auto chunk = std::make_unique<XmlDocumentData::Chunk>();
    XmlNodeData top;
    top.type = XmlNodeType::DOCUMENT_NODE;
    parseXml(utf8, top, *chunk, kMaxDepth);

    XmlDocumentData &store = *m_store;
    XmlNodeData &document = store.documentNode;
    for (XmlNodeData *old : document.children) {
        old->parent = nullptr;
        old->index = -1;
    }
    // With no other handle into this document, nothing can reach the old nodes any more.
    if (m_store.use_count() == 1) {
        store.chunks.clear();
        store.sources.clear();
    }
    document.children = std::move(top.children);
    for (XmlNodeData *child : document.children)
        child->parent = &document;
    store.chunks.push_back(std::move(chunk));
    store.sources.push_back(std::move(utf8));
}

XmlNode XmlDocument::DocumentElement() const
{
    for (XmlNodeData *child : m_store->documentNode.children)
        if (child->type == XmlNodeType::ELEMENT_NODE)
            return XmlNode(m_store, child);
    return {};
}

XmlNode XmlDocument::create(int type, const QString &value)
{
    XmlNodeData *n = m_store->newNode(type);
    n->value = value;
    return XmlNode(m_store, n);
}

XmlNode XmlDocument::CreateElement(const QString &name)
{
    if (!isXmlName(name, XmlNameUse::Element))
        throw XmlException(QStringLiteral("\"%1\" is not an XML name.").arg(name), 0, name);
    XmlNode element = create(XmlNodeType::ELEMENT_NODE, {});
    element.m_node->name = name;
    return element;
}

XmlNode XmlDocument::CreateTextNode(const QString &text)
{
    return create(XmlNodeType::TEXT_NODE, text);
}

XmlNode XmlDocument::CreateCDATASection(const QString &text)
{
    return create(XmlNodeType::CDATA_SECTION_NODE, text);
}

XmlNode XmlDocument::CreateComment(const QString &text)
{
    return create(XmlNodeType::COMMENT_NODE, text);
}
