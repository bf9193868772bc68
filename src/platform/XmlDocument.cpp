#include "platform/XmlDocument.h"

#include "platform/RuntimeException.h"
#include "platform/XmlNodeData.h"

#include <QXmlStreamReader>

namespace {

// No entity is ever declared in a document we read, so this only backs up that refusal.
constexpr int kEntityExpansionLimit = 1024;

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
            element->name = reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            element->attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute &a : attributes)
                element->attributes.push_back({a.qualifiedName().toString(), a.value().toString()});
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
                add(XmlNodeType::TEXT_NODE)->value = reader.text().toString();
            break;
        case QXmlStreamReader::Comment:
            add(XmlNodeType::COMMENT_NODE)->value = reader.text().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction: {
            XmlNodeData *pi = add(XmlNodeType::PROCESSING_INSTRUCTION_NODE);
            pi->name = reader.processingInstructionTarget().toString();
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
