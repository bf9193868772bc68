#pragma once

#include "platform/XmlNode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// An XML document: the root of its tree and the maker of its nodes. XmlDocument is a handle like XmlNode:
// a default-constructed one is a new, empty document, and copies share it.
//
// Documents come from anywhere, so reading is strict: only well-formed XML reads, with names as XML
// has them and bytes that are whole characters of their encoding. External entities and DTDs are never
// fetched; a document type that declares entities or attribute defaults is refused, and so is a
// reference to an entity nobody declared. Elements nest at most kMaxDepth deep. Comments and processing
// instructions are kept as nodes; the document type, the declaration and white space outside the document
// element are not.
class XmlDocument : public XmlNode
{
public:
    static constexpr int kMaxDepth = 1000;

    XmlDocument();

    // Replaces the whole content by the parsed text. Bad XML throws XmlException with the parser's
    // message, the line and the innermost open element, and leaves the document as it was. Bytes are
    // decoded by their byte-order mark or declaration (UTF-8 when neither says).
    void LoadXml(const QString &text);
    void LoadXml(const QByteArray &bytes);
    void LoadXml(const char *utf8) { LoadXml(QByteArray(utf8)); }

    XmlNode DocumentElement() const; // nil when the document is empty

    // New nodes, outside the tree until appended. A name that XML does not allow throws XmlException.
    XmlNode CreateElement(const QString &name);
    XmlNode CreateTextNode(const QString &text);
    XmlNode CreateCDATASection(const QString &text);
    XmlNode CreateComment(const QString &text);

private:
    explicit XmlDocument(std::shared_ptr<XmlDocumentData> store);
    void load(QByteArray utf8);
    XmlNode create(int type, const QString &value);

    friend class XmlNode;
};
