#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class XmlDocument;
struct XmlDocumentData;
struct XmlNodeData;

// The kinds of node as Type() gives them; readers compare with these numbers.
struct XmlNodeType
{
    enum : int {
        ELEMENT_NODE = 1,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
    };
};

// A handle to one node of an XmlDocument. Handles are cheap values: copying one copies a reference, and
// two handles are equal when they name the same node. A handle keeps its whole document alive, so it stays
// valid after the node is removed from the tree and after every XmlDocument handle is gone. The default
// handle is nil: the navigation accessors give it where there is no such node, and every accessor of a
// nil handle throws NilObjectException.
class XmlNode
{
public:
    XmlNode() = default;

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode &other) const { return m_node == other.m_node; }

    int Type() const;
    // The element name or processing-instruction target; "#text", "#cdata-section", "#comment",
    // "#document" for the other kinds, so an element name never matches them.
    QString Name() const;
    // The text of a text, CDATA or comment node, the data of a processing instruction, and for an
    // element all the text and CDATA inside it, in document order. The document's value is empty.
    QString Value() const;
    // Value() in UTF-8, for readers of long texts that want bytes: a view of the document's own bytes where
    // the text stands in them unchanged, else of scratch, which then holds it. The view lasts while the
    // document, the node's value and scratch stay as they are.
    QByteArrayView Utf8Value(QByteArray &scratch) const;
    // On an element, replaces its children by one text node (none for empty text); no effect on the
    // document.
    void setValue(const QString &value);

    int ChildCount() const;
    XmlNode Child(int index) const; // 0-based; OutOfBoundsException outside the children
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    XmlNode PreviousSibling() const;
    XmlNode Parent() const;
    XmlDocument OwnerDocument() const;

    // Attributes keep the order in which they were first set; names compare exactly, as XML has them.
    QString GetAttribute(const QString &name) const; // "" when missing
    void SetAttribute(const QString &name, const QString &value);
    void RemoveAttribute(const QString &name);
    int AttributeCount() const;
    QString AttributeName(int index) const; // 0-based; OutOfBoundsException outside
    QString AttributeValue(int index) const;

    // Tree changes take nodes of this node's document only. A node already in the tree moves. Breaking
    // the shape of a document (a node inside itself, children of text, a second document element, text
    // beside the document element) throws XmlException, and the tree stays as it was.
    XmlNode AppendChild(const XmlNode &child);
    XmlNode InsertBefore(const XmlNode &child, const XmlNode &before); // nil before appends
    XmlNode RemoveChild(const XmlNode &child);
    XmlNode ReplaceChild(const XmlNode &newChild, const XmlNode &oldChild);

    // Well-formed XML of this node and everything inside it, without indentation; for the document, the
    // declaration comes first. TAB, CR and LF in attribute values and CR in text are written as character
    // references so they read back; characters that XML cannot hold (controls other than TAB, CR, LF,
    // U+FFFE, U+FFFF, unpaired surrogates) are left out. A CR inside a CDATA section reads back as LF.
    QString ToString() const;
    // A copy in the same document, outside the tree; a copy of the document is a new document.
    XmlNode Clone(bool deep = true) const;

protected:
    XmlNode(std::shared_ptr<XmlDocumentData> store, XmlNodeData *node);
    XmlNodeData *data() const; // throws NilObjectException on a nil handle
    XmlNode handle(XmlNodeData *node) const;

    std::shared_ptr<XmlDocumentData> m_store;
    XmlNodeData *m_node = nullptr;

    friend class XmlDocument;
};

// An attribute value as ToString writes it between the quotes, for writers that put out XML text
// themselves.
QString xmlAttributeText(QStringView value);
