#include "platform/XmlDocument.h"

#include "platform/RuntimeException.h"
#include "platform/XmlNodeData.h"

#include <QHashFunctions>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace {

// No entity is ever declared in a document we read, so this only backs up that refusal.
constexpr int kEntityExpansionLimit = 1024;

// Names and short values come back again and again in a document (every run of a manuscript repeats the
// same element, attribute names and a handful of values), so one load keeps one shared copy of each and
// hands it out instead of allocating it anew. The pool is bounded in size and in the steps of a lookup,
// so a document of nothing but distinct names only goes back to one allocation per name.
class StringPool
{
public:
    QString get(QStringView text)
    {
        if (text.isEmpty() || text.size() > kLongest)
            return text.toString();
        if (m_count * 2 >= m_slots.size() && m_slots.size() < kMostSlots)
            grow();
        // Probing stops after a few steps, so no choice of names can make a lookup slow.
        const size_t mask = m_slots.size() - 1;
        size_t i = slotOf(text);
        for (int step = 0; step < kLongestProbe; ++step, i = (i + 1) & mask) {
            QString &slot = m_slots[i];
            if (slot.isNull()) {
                if (m_count * 2 >= m_slots.size())
                    break;
                slot = text.toString();
                ++m_count;
                return slot;
            }
            if (slot.size() == text.size() &&
                std::memcmp(slot.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) == 0)
                return slot;
        }
        return text.toString();
    }

private:
    static constexpr qsizetype kLongest = 32;
    static constexpr size_t kMostSlots = 8192;
    static constexpr int kLongestProbe = 16;

    // Pooled texts are short: their length and three windows of four units (head, middle, tail) cover
    // all of one up to eight long and tell apart nearly all longer ones. A clash costs sharing, never
    // correctness, and the random seed keeps clashes from being chosen.
    size_t slotOf(QStringView text) const
    {
        const char16_t *p = text.utf16();
        const qsizetype n = text.size();
        quint64 head = 0;
        quint64 middle = 0;
        quint64 tail = 0;
        if (n >= 4) {
            std::memcpy(&head, p, 8);
            std::memcpy(&middle, p + n / 2 - 2, 8);
            std::memcpy(&tail, p + n - 4, 8);
        } else {
            head = quint64(p[0]) | quint64(p[n / 2]) << 16 | quint64(p[n - 1]) << 32;
        }
        quint64 h = (head ^ m_seed) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ middle ^ (h >> 31)) * 0xBF58476D1CE4E5B9ULL;
        h = (h ^ tail ^ quint64(n) ^ (h >> 29)) * 0x94D049BB133111EBULL;
        return size_t(h ^ (h >> 32)) & (m_slots.size() - 1);
    }

    void grow()
    {
        std::vector<QString> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, QString());
        const size_t mask = m_slots.size() - 1;
        for (QString &s : old) {
            if (s.isNull())
                continue;
            size_t i = slotOf(s);
            while (!m_slots[i].isNull())
                i = (i + 1) & mask;
            m_slots[i] = std::move(s);
        }
    }

    std::vector<QString> m_slots;
    size_t m_count = 0;
    quint64 m_seed = QHashSeed::globalSeed() | 1;
};

} // namespace

XmlDocument::XmlDocument() : XmlDocument(std::make_shared<XmlDocumentData>())
{
}

XmlDocument::XmlDocument(std::shared_ptr<XmlDocumentData> store) : XmlNode(store, &store->documentNode)
{
}

void XmlDocument::LoadXml(const QString &text)
{
    load(text);
}

void XmlDocument::LoadXml(const QByteArray &bytes)
{
    load(bytes);
}

// The new tree grows in a chunk of its own under a stand-in for the document node, and replaces the old
// content only once the whole text has parsed, so a failure changes nothing.
template <typename Input> void XmlDocument::load(const Input &input)
{
    QXmlStreamReader reader(input);
    reader.setNamespaceProcessing(false); // names stay as written, prefixes need no declaration
    reader.setEntityExpansionLimit(kEntityExpansionLimit);

    auto chunk = std::make_unique<XmlDocumentData::Chunk>();
    StringPool pool;
    XmlNodeData top;
    top.type = XmlNodeType::DOCUMENT_NODE;
    XmlNodeData *current = &top;
    int depth = 0;

    auto add = [&](int type) {
        XmlNodeData &n = chunk->emplace_back();
        n.type = type;
        n.parent = current;
        n.index = qsizetype(current->children.size());
        current->children.push_back(&n);
        return &n;
    };
    auto fail = [&](const QString &message) {
        throw XmlException(message, int(reader.lineNumber()), current == &top ? QString() : current->name);
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(u"<!ENTITY"))
                fail(QStringLiteral("Documents that declare entities are not read."));
            break;
        case QXmlStreamReader::StartElement: {
            if (depth == kMaxDepth)
                fail(QStringLiteral("Elements nest more than %1 deep.").arg(kMaxDepth));
            ++depth;
            XmlNodeData *element = add(XmlNodeType::ELEMENT_NODE);
            element->name = pool.get(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            element->attributes.reserve(size_t(attributes.size()));
            for (const QXmlStreamAttribute &a : attributes)
                element->attributes.push_back({pool.get(a.qualifiedName()), pool.get(a.value())});
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current->parent;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (current == &top)
                break;
            // One run of text is one node, however many pieces the reader hands it over in.
            if (reader.isCDATA())
                add(XmlNodeType::CDATA_SECTION_NODE)->value = reader.text().toString();
            else if (!current->children.empty() && current->children.back()->type == XmlNodeType::TEXT_NODE)
                current->children.back()->value.append(reader.text());
            else
                add(XmlNodeType::TEXT_NODE)->value = pool.get(reader.text());
            break;
        case QXmlStreamReader::Comment:
            add(XmlNodeType::COMMENT_NODE)->value = reader.text().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction: {
            XmlNodeData *pi = add(XmlNodeType::PROCESSING_INSTRUCTION_NODE);
            pi->name = pool.get(reader.processingInstructionTarget());
            pi->value = reader.processingInstructionData().toString();
            break;
        }
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("The entity \"%1\" is not declared.").arg(reader.name()));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        fail(reader.errorString());

    XmlDocumentData &store = *m_store;
    XmlNodeData &document = store.documentNode;
    for (XmlNodeData *old : document.children) {
        old->parent = nullptr;
        old->index = -1;
    }
    // With no other handle into this document, nothing can reach the old nodes any more.
    if (m_store.use_count() == 1)
        store.chunks.clear();
    document.children = std::move(top.children);
    for (XmlNodeData *child : document.children)
        child->parent = &document;
    store.chunks.push_back(std::move(chunk));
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
