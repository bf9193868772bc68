#pragma once

// The inside of the XML document model, shared by XmlNode and XmlDocument only.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

// The document's own UTF-8 as text. QString::fromUtf8 takes a leading U+FEFF
// for a byte-order mark and drops it; inside a document it is a character
// like any other, and a name or a value may begin with it.
inline QString xmlUtf8Text(QByteArrayView utf8)
{
    constexpr QByteArrayView kFeff("\xEF\xBB\xBF");
    qsizetype marks = 0;
    while (utf8.sliced(3 * marks).startsWith(kFeff))
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(utf8);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(utf8.sliced(3 * marks));
}

struct XmlAttribute
{
    QString name;
    QString value;
};

struct XmlNodeData
{
    int type = 0;
    QString name;  // element name or processing-instruction target
    QString value; // text, CDATA, comment or processing-instruction data
    // A long text read as it stands stays in the document's bytes, in UTF-8, until it is asked for; the
    // store keeps those bytes as long as the node. Null when value holds the text.
    const char *utf8 = nullptr;
    qsizetype utf8Size = 0;
    // The attributes as text, once attributesOf has made them so. Attributes read from a file that all stand
    // in it as they read stay in the document's bytes until then, as the checked text between the element
    // name and the end of the start tag.
    mutable std::vector<XmlAttribute> attributes;
    mutable const char *rawAttributes = nullptr;
    mutable qsizetype rawAttributesSize = 0;
    XmlNodeData *parent = nullptr;
    qsizetype index = -1; // position among the parent's children, so a sibling is one step away
    std::vector<XmlNodeData *> children;
};

// Nodes side by side in blocks whose addresses never move. Blocks grow from a few nodes to a thousand, so a
// small document costs little and a large one costs one allocation per thousand nodes.
class XmlNodeChunk
{
public:
    XmlNodeData &emplace_back()
    {
        if (m_used == m_capacity) {
            m_capacity = m_blocks.empty() ? kFirstBlock : std::min(m_capacity * 2, kLargestBlock);
            m_blocks.push_back(std::make_unique<XmlNodeData[]>(m_capacity));
            m_used = 0;
        }
        return m_blocks.back()[m_used++];
    }

private:
    static constexpr size_t kFirstBlock = 8;
    static constexpr size_t kLargestBlock = 1024;

    std::vector<std::unique_ptr<XmlNodeData[]>> m_blocks;
    size_t m_used = 0;
    size_t m_capacity = 0;
};

// Every node of a document lives in its store until the last handle to the document or to any of its
// nodes is gone, so a handle never dangles, not even one to a removed subtree. Nodes sit in chunks whose
// addresses never move, and the store frees them flat: no depth of nesting can overflow the stack when a
// document dies.
struct XmlDocumentData
{
    using Chunk = XmlNodeChunk;

    XmlNodeData documentNode;
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<QByteArray> sources; // the bytes of every load whose nodes may still point into them

private:
    static constexpr qsizetype kLongestKept = 32;
    struct KeptText
    {
        char bytes[kLongestKept];
        qsizetype size = 0;
        QString text;
    };
    std::array<KeptText, 64> kept;

public:
    XmlDocumentData() { documentNode.type = 9; }

    // Short values read from the document's bytes come back again and again (every run of a manuscript
    // names one of a few sizes, fonts and colours), so the text last made of each is kept in a slot of its
    // own and shared. A clash only costs a new text.
    QString textOf(QByteArrayView utf8)
    {
        if (utf8.isEmpty() || utf8.size() > kLongestKept)
            return xmlUtf8Text(utf8);
        quint32 h = 2166136261u;
        for (const char c : utf8)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        KeptText &slot = kept[(h ^ (h >> 16)) % kept.size()];
        if (slot.size == utf8.size() && std::memcmp(slot.bytes, utf8.data(), size_t(utf8.size())) == 0)
            return slot.text;
        slot.text = xmlUtf8Text(utf8);
        slot.size = utf8.size();
        std::memcpy(slot.bytes, utf8.data(), size_t(utf8.size()));
        return slot.text;
    }

    XmlNodeData *newNode(int type)
    {
        if (chunks.empty())
            chunks.push_back(std::make_unique<Chunk>());
        XmlNodeData &node = chunks.back()->emplace_back();
        node.type = type;
        return &node;
    }
};

inline QString valueOf(const XmlNodeData *n)
{
    return n->utf8 ? xmlUtf8Text(QByteArrayView(n->utf8, n->utf8Size)) : n->value;
}

inline void setValueOf(XmlNodeData *n, const QString &value)
{
    n->value = value;
    n->utf8 = nullptr;
    n->utf8Size = 0;
}

// Calls f(name, value) with the UTF-8 of each attribute still in the document's bytes, in order, until
// f returns false.
template <typename F> void forEachRawAttribute(const XmlNodeData *n, F f)
{
    const char *p = n->rawAttributes;
    const char *const end = p + n->rawAttributesSize;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (true) {
        while (p < end && isSpace(*p))
            ++p;
        if (p >= end)
            return;
        // Names hold no '=' and values no quote of their own kind, and the reader has checked the rest.
        // Both are mostly a few bytes long, too short for a library search to pay.
        const char *name = p;
        while (*p != '=')
            ++p;
        const char *nameEnd = p++;
        while (isSpace(nameEnd[-1]))
            --nameEnd;
        while (isSpace(*p))
            ++p;
        const char quote = *p++;
        const char *value = p;
        while (*p != quote)
            ++p;
        if (!f(QByteArrayView(name, nameEnd - name), QByteArrayView(value, p - value)))
            return;
        ++p;
    }
}

// The element's attributes as text, made so the first time they are wanted whole.
inline std::vector<XmlAttribute> &attributesOf(const XmlNodeData *n)
{
    if (n->rawAttributes) {
        forEachRawAttribute(n, [n](QByteArrayView name, QByteArrayView value) {
            n->attributes.push_back({xmlUtf8Text(name), xmlUtf8Text(value)});
            return true;
        });
        n->rawAttributes = nullptr;
        n->rawAttributesSize = 0;
    }
    return n->attributes;
}

enum class XmlNameUse { Element, Attribute };

// Whether the text is a name that our reader takes for an element or an attribute.
bool isXmlName(QStringView name, XmlNameUse use);
