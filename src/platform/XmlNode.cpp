/*
 * Carries out every read and edit of a node handle on a tree of plain node records, and writes
 * that tree back as XML text. Handles get at their record through data(), which throws on nil, and
 * share ownership of the store that holds all records of a document. Edits first check that the
 * move is allowed, then go through detach and attach, the two places that keep the parent pointer,
 * the child list and each child's index in step. Value, ToString and deep copies walk the tree
 * with loops built on nextAfter, which depends on those indexes, so deep nesting uses no call
 * stack. Text and attributes may still be UTF-8 in the document's bytes, so code reads them
 * through valueOf and attributesOf or tests for the raw form itself.
 */
#include "platform/XmlNode.h"

#include "platform/RuntimeException.h"
#include "platform/XmlDocument.h"
#include "platform/XmlNodeData.h"
#include "platform/XmlParser.h"

#include <utility>

namespace {

// How many UTF-16 units at i form one character XML can hold: 0 for one it cannot.
int xmlCharLength(QStringView s, qsizetype i)
{
    // Callers step over a whole pair at once, so a low surrogate met here has no high half before
    // it and counts as unpaired.
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()) ? 2 : 0;
    if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
        return 0;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
        return 0;
    return 1;
}

// Attribute escapes the double quote, TAB and LF on top of what Text does. An apostrophe stands as
// it is in both, because writeStart puts values between double quotes.
enum class Escape { Text, Attribute };

// One pass: plain stretches are copied whole, so a long text costs one scan.
void appendEscaped(QString &out, QStringView s, Escape mode)
{
    // Everything from plainStart up to i is still to be copied and needs no change. With "a<b",
    // the '<' at 1 flushes "a", adds "&lt;" and sets plainStart to 2, and the last flush copies
    // "b".
    qsizetype plainStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > plainStart)
            out.append(s.sliced(plainStart, end - plainStart));
    };
    for (qsizetype i = 0; i < s.size();) {
        const int length = xmlCharLength(s, i);
        if (length == 2) {
            i += 2;
            continue;
        }
        const char16_t c = s[i].unicode();
        QLatin1StringView replacement;
        // An empty replacement drops the unit, yet still flushes the stretch before it and
        // restarts after it. '>' is escaped as well because "]]>" may not stand in XML text.
        if (length == 0)
            replacement = QLatin1StringView("");
        else if (c == '&')
            replacement = QLatin1StringView("&amp;");
        else if (c == '<')
            replacement = QLatin1StringView("&lt;");
        else if (c == '>')
            replacement = QLatin1StringView("&gt;");
        else if (c == '\r')
            replacement = QLatin1StringView("&#13;");
        else if (mode == Escape::Attribute && c == '"')
            replacement = QLatin1StringView("&quot;");
        else if (mode == Escape::Attribute && c == '\t')
            replacement = QLatin1StringView("&#9;");
        else if (mode == Escape::Attribute && c == '\n')
            replacement = QLatin1StringView("&#10;");
        else {
            ++i;
            continue;
        }
        flush(i);
        out.append(replacement);
        plainStart = ++i;
    }
    flush(s.size());
}

// Text for a section that has no escapes (CDATA, comment, processing instruction), with what XML
// cannot hold left out, and a break put into any sequence that would end the section early.
void appendRaw(QString &out, QStringView s, QStringView mustNotFollow, char16_t breaker)
{
    // Only what this call adds may count towards a forbidden sequence. Otherwise the dashes of the
    // "<!--" already in out would make a first '-' look like the second of two.
    const qsizetype start = out.size();
    for (qsizetype i = 0; i < s.size();) {
        const int length = xmlCharLength(s, i);
        if (length == 0) {
            ++i;
            continue;
        }
        // The test looks at what was written, not at s, so two characters that meet because a bad
        // one between them was dropped are still parted. For a comment, "a--b" becomes "a- -b".
        // The empty check comes first because back() needs at least one character.
        if (length == 1 && !mustNotFollow.isEmpty() && s[i] == mustNotFollow.back() &&
            out.size() - start >= mustNotFollow.size() - 1 &&
            QStringView(out).endsWith(mustNotFollow.chopped(1)))
            out.append(QChar(breaker));
        out.append(s.sliced(i, length));
        i += length;
    }
}

void writeStart(QString &out, const XmlNodeData *n)
{
    switch (n->type) {
    case XmlNodeType::DOCUMENT_NODE:
        out.append(QLatin1StringView(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
        break;
    case XmlNodeType::ELEMENT_NODE:
        out.append(u'<').append(n->name);
        // Although n is const, attributesOf turns attributes still held as raw bytes into text for
        // good.
        for (const XmlAttribute &a : attributesOf(n)) {
            out.append(u' ').append(a.name).append(QLatin1StringView("=\""));
            appendEscaped(out, a.value, Escape::Attribute);
            out.append(u'"');
        }
        // writeEnd runs only for nodes the walk climbs back to from a child, so an element without
        // children has to close itself here.
        out.append(n->children.empty() ? QLatin1StringView("/>") : QLatin1StringView(">"));
        break;
    case XmlNodeType::TEXT_NODE:
        appendEscaped(out, valueOf(n), Escape::Text);
        break;
    case XmlNodeType::CDATA_SECTION_NODE: {
        // "]]>" inside the text ends one section and starts the next between its brackets.
        QString body;
        // Bad characters go first, since dropping one can bring "]]" and ">" together, and the
        // replacement then catches that too. "a]]>b" comes out as "<![CDATA[a]]]]><![CDATA[>b]]>",
        // which is two sections.
        appendRaw(body, valueOf(n), {}, 0);
        body.replace(QLatin1StringView("]]>"), QLatin1StringView("]]]]><![CDATA[>"));
        out.append(QLatin1StringView("<![CDATA[")).append(body).append(QLatin1StringView("]]>"));
        break;
    }
    case XmlNodeType::COMMENT_NODE: {
        out.append(QLatin1StringView("<!--"));
        const qsizetype start = out.size();
        appendRaw(out, n->value, u"--", u' ');
        // A comment may not end in '-', as "--->" is not well formed, so "a-" is written as
        // "<!--a- -->". The size test keeps the dashes of "<!--" from counting when the comment is
        // empty.
        if (out.size() > start && out.endsWith(u'-'))
            out.append(u' ');
        out.append(QLatin1StringView("-->"));
        break;
    }
    case XmlNodeType::PROCESSING_INSTRUCTION_NODE:
        out.append(QLatin1StringView("<?")).append(n->name);
        if (!n->value.isEmpty()) {
            out.append(u' ');
            appendRaw(out, n->value, u"?>", u' ');
        }
        out.append(QLatin1StringView("?>"));
        break;
    }
}

void writeEnd(QString &out, const XmlNodeData *n)
{
    // Walks report the document node here too, and it has nothing to close.
    if (n->type == XmlNodeType::ELEMENT_NODE)
        out.append(QLatin1StringView("</")).append(n->name).append(u'>');
}

// The next node after n in document order that is not inside n, staying inside root; nullptr at the end.
// Each element left on the way up is reported to leave, so walks need no stack of their own.
template <typename Leave>
const XmlNodeData *nextAfter(const XmlNodeData *n, const XmlNodeData *root, Leave leave)
{
    // A node equal to root ends the walk at once with nothing reported. When the walk climbs up to
    // root, root is reported to leave before the loop stops, which is how ToString closes its
    // outermost element.
    while (n != root) {
        const XmlNodeData *parent = n->parent;
        if (n->index + 1 < qsizetype(parent->children.size()))
            return parent->children[n->index + 1];
        n = parent;
        leave(n);
    }
    return nullptr;
}

XmlNodeData *copyOf(XmlDocumentData &store, const XmlNodeData *n)
{
    // The copy starts without parent or children; the caller attaches it where it belongs.
    XmlNodeData *copy = store.newNode(n->type);
    copy->name = n->name;
    // The copy may go into another document, which does not hold these bytes.
    copy->value = valueOf(n);
    copy->attributes = attributesOf(n);
    return copy;
}

// The child must be outside any tree, and at must lie between 0 and the number of children.
// Siblings from at onwards are renumbered, so appending touches one index while inserting at the
// front touches them all.
void attach(XmlNodeData *parent, XmlNodeData *child, qsizetype at)
{
    parent->children.insert(parent->children.begin() + at, child);
    child->parent = parent;
    for (qsizetype i = at; i < qsizetype(parent->children.size()); ++i)
        parent->children[i]->index = i;
}

// Does nothing for a node that has no parent. The record stays in the store, so handles to it and
// to its subtree keep working and it can be attached again.
void detach(XmlNodeData *child)
{
    XmlNodeData *parent = child->parent;
    if (!parent)
        return;
    parent->children.erase(parent->children.begin() + child->index);
    for (qsizetype i = child->index; i < qsizetype(parent->children.size()); ++i)
        parent->children[i]->index = i;
    // Cleared only now, because the erase and the renumbering above start from the old index.
    child->parent = nullptr;
    child->index = -1;
}

XmlNodeData *cloneInto(XmlDocumentData &store, const XmlNodeData *root, bool deep)
{
    XmlNodeData *copyRoot = copyOf(store, root);
    if (!deep)
        return copyRoot;
    // Walks the original in document order; `copy` is always the copy of `n`. New nodes never move the
    // ones already stored, so the walk is safe within one store.
    const XmlNodeData *n = root;
    XmlNodeData *copy = copyRoot;
    while (n) {
        if (!n->children.empty()) {
            // The copy of n was only just made and has no children yet, so its first child goes in
            // at 0.
            n = n->children.front();
            XmlNodeData *c = copyOf(store, n);
            attach(copy, c, 0);
            copy = c;
            continue;
        }
        // Each step up in the original moves copy up one level as well. The node found is then the
        // next sibling of the one copy stands for, so its copy is appended to copy's parent.
        n = nextAfter(n, root, [&copy](const XmlNodeData *) { copy = copy->parent; });
        if (n) {
            XmlNodeData *c = copyOf(store, n);
            attach(copy->parent, c, qsizetype(copy->parent->children.size()));
            copy = c;
        }
    }
    return copyRoot;
}

// Whether the text and the UTF-8 say the same; names are mostly ASCII, compared in place.
bool sameText(QStringView text, QByteArrayView utf8)
{
    // No character takes fewer UTF-8 bytes than UTF-16 units, so a text longer than the bytes
    // cannot match. A shorter one still can, as "é" is one unit but two bytes, and needs decoding
    // to tell.
    if (text.size() != utf8.size())
        return text.size() < utf8.size() && text == xmlUtf8Text(utf8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80)
            return text == xmlUtf8Text(utf8);
        if (text[i].unicode() != byte)
            return false;
    }
    return true;
}

// Callers refuse before they change anything, which is what leaves the tree as it was after a
// throw. Keep new checks ahead of the first detach or attach.
[[noreturn]] void refuse(const char *message, const XmlNodeData *n)
{
    throw XmlException(QString::fromLatin1(message), 0, n->name);
}

} // namespace

// The quotes are not included, and the caller must use double ones, since an apostrophe is not
// escaped.
QString xmlAttributeText(QStringView value)
{
    QString out;
    appendEscaped(out, value, Escape::Attribute);
    return out;
}

// The reader's own rules, so that whatever is written also reads back.
bool isXmlName(QStringView name, XmlNameUse)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        // Taken before a surrogate pair moves i on, so a pair at the start is still judged by the
        // stricter rule for first characters.
        const bool first = i == 0;
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (!(first ? isXmlNameStart(c) : isXmlNameChar(c)))
            return false;
    }
    return true;
}

XmlNode::XmlNode(std::shared_ptr<XmlDocumentData> store, XmlNodeData *node)
    : m_store(std::move(store)), m_node(node)
{
}

XmlNodeData *XmlNode::data() const
{
    if (!m_node)
        throw NilObjectException(QStringLiteral("The XML node is nil."));
    return m_node;
}

XmlNode XmlNode::handle(XmlNodeData *node) const
{
    // A nil result carries no store, so it does not keep the document alive.
    return node ? XmlNode(m_store, node) : XmlNode();
}

int XmlNode::Type() const
{
    return data()->type;
}

QString XmlNode::Name() const
{
    const XmlNodeData *n = data();
    switch (n->type) {
    case XmlNodeType::TEXT_NODE:
        return QStringLiteral("#text");
    case XmlNodeType::CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XmlNodeType::COMMENT_NODE:
        return QStringLiteral("#comment");
    case XmlNodeType::DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        return n->name;
    }
}

QString XmlNode::Value() const
{
    const XmlNodeData *root = data();
    if (root->type == XmlNodeType::DOCUMENT_NODE)
        return {};
    if (root->type != XmlNodeType::ELEMENT_NODE)
        return valueOf(root);
    QString text;
    // Goes down to the first child where there is one, else on to the next node, and passes over
    // comments and processing instructions. For <a>x<b>y</b><!--c-->z</a> the result is "xyz".
    for (const XmlNodeData *n = root; n;) {
        if (n->type == XmlNodeType::TEXT_NODE || n->type == XmlNodeType::CDATA_SECTION_NODE)
            text.append(n->utf8 ? xmlUtf8Text(QByteArrayView(n->utf8, n->utf8Size)) : n->value);
        n = n->children.empty() ? nextAfter(n, root, [](const XmlNodeData *) {}) : n->children.front();
    }
    return text;
}

QByteArrayView XmlNode::Utf8Value(QByteArray &scratch) const
{
    const XmlNodeData *n = data();
    if (n->utf8)
        return QByteArrayView(n->utf8, n->utf8Size);
    // With no bytes to point at, the text is built and then encoded. scratch is overwritten only
    // on this path.
    scratch = Value().toUtf8();
    return scratch;
}

void XmlNode::setValue(const QString &value)
{
    XmlNodeData *n = data();
    if (n->type == XmlNodeType::DOCUMENT_NODE)
        return;
    if (n->type != XmlNodeType::ELEMENT_NODE) {
        // setValueOf also lets go of the document's bytes; setting value alone would leave valueOf
        // returning the old text.
        setValueOf(n, value);
        return;
    }
    // Taking children from the back leaves no later sibling to renumber. Those removed stay valid
    // for handles that still name them.
    while (!n->children.empty())
        detach(n->children.back());
    if (!value.isEmpty()) {
        XmlNodeData *text = m_store->newNode(XmlNodeType::TEXT_NODE);
        text->value = value;
        attach(n, text, 0);
    }
}

int XmlNode::ChildCount() const
{
    return int(data()->children.size());
}

XmlNode XmlNode::Child(int index) const
{
    const XmlNodeData *n = data();
    if (index < 0 || index >= int(n->children.size()))
        throw OutOfBoundsException(
            QStringLiteral("Child %1 of a node with %2 children.").arg(index).arg(n->children.size()));
    return handle(n->children[index]);
}

XmlNode XmlNode::FirstChild() const
{
    const XmlNodeData *n = data();
    return n->children.empty() ? XmlNode() : handle(n->children.front());
}

XmlNode XmlNode::LastChild() const
{
    const XmlNodeData *n = data();
    return n->children.empty() ? XmlNode() : handle(n->children.back());
}

XmlNode XmlNode::NextSibling() const
{
    const XmlNodeData *n = data();
    // The document node and removed nodes have no parent, so that test must come before the
    // parent's children are read.
    if (!n->parent || n->index + 1 >= qsizetype(n->parent->children.size()))
        return {};
    return handle(n->parent->children[n->index + 1]);
}

XmlNode XmlNode::PreviousSibling() const
{
    const XmlNodeData *n = data();
    if (!n->parent || n->index == 0)
        return {};
    return handle(n->parent->children[n->index - 1]);
}

XmlNode XmlNode::Parent() const
{
    return handle(data()->parent);
}

XmlDocument XmlNode::OwnerDocument() const
{
    // Called only for its throw: a nil handle has no store to make a document from.
    data();
    return XmlDocument(m_store);
}

QString XmlNode::GetAttribute(const QString &name) const
{
    const XmlNodeData *n = data();
    if (!n->rawAttributes) {
        for (const XmlAttribute &a : n->attributes)
            if (a.name == name)
                return a.value;
        return {};
    }
    // Searches the raw bytes without converting the whole list, so looking up one attribute leaves
    // the others unconverted. The callback returns true to go on and false to stop at the match.
    QString found;
    forEachRawAttribute(n, [&](QByteArrayView attribute, QByteArrayView value) {
        if (!sameText(name, attribute))
            return true;
        found = m_store->textOf(value);
        return false;
    });
    return found;
}

void XmlNode::SetAttribute(const QString &name, const QString &value)
{
    XmlNodeData *n = data();
    if (n->type != XmlNodeType::ELEMENT_NODE)
        refuse("Only elements have attributes.", n);
    // attributesOf has to run before anything is appended. It turns raw attributes into list
    // entries and clears the raw form, which GetAttribute would otherwise search instead of the
    // list, missing the new entry. A name already present keeps its place and needs no name check.
    for (XmlAttribute &a : attributesOf(n))
        if (a.name == name) {
            a.value = value;
            return;
        }
    if (!isXmlName(name, XmlNameUse::Attribute))
        throw XmlException(QStringLiteral("\"%1\" is not an XML name.").arg(name), 0, n->name);
    n->attributes.push_back({name, value});
}

void XmlNode::RemoveAttribute(const QString &name)
{
    // The raw form is converted first, so the erased attribute cannot come back from the
    // document's bytes. A name that is not there removes nothing.
    auto &attributes = attributesOf(data());
    std::erase_if(attributes, [&](const XmlAttribute &a) { return a.name == name; });
}

int XmlNode::AttributeCount() const
{
    return int(attributesOf(data()).size());
}

QString XmlNode::AttributeName(int index) const
{
    const XmlNodeData *n = data();
    if (index < 0 || index >= int(attributesOf(n).size()))
        throw OutOfBoundsException(
            QStringLiteral("Attribute %1 of an element with %2.").arg(index).arg(n->attributes.size()));
    // The range check above has already converted any raw attributes, so the list can be read
    // directly.
    return n->attributes[index].name;
}

QString XmlNode::AttributeValue(int index) const
{
    // Called for its effects, not its result: it throws on a nil handle or a bad index, and fills
    // the attribute list read below.
    AttributeName(index);
    return m_node->attributes[index].value;
}

// Throws, changing nothing, unless child may go into parent (in place of replaced, when given).
static void checkInsert(const XmlDocumentData *parentStore, const XmlNodeData *parent,
                        const XmlDocumentData *childStore, const XmlNodeData *child,
                        const XmlNodeData *replaced)
{
    // A node's record lives in its own document's store, so a tree holding a node from another
    // store could outlive it.
    if (parentStore != childStore)
        refuse("The node belongs to another document.", parent);
    if (parent->type != XmlNodeType::ELEMENT_NODE && parent->type != XmlNodeType::DOCUMENT_NODE)
        refuse("Only elements and documents hold other nodes.", parent);
    if (child->type == XmlNodeType::DOCUMENT_NODE)
        refuse("A document cannot go inside another node.", parent);
    // Only a node with children can be an ancestor, which keeps building a deep tree top-down linear.
    if (child == parent)
        refuse("A node cannot go inside itself.", parent);
    if (!child->children.empty())
        for (const XmlNodeData *a = parent; a; a = a->parent)
            if (a == child)
                refuse("A node cannot go inside itself.", parent);
    if (parent->type != XmlNodeType::DOCUMENT_NODE)
        return;
    if (child->type == XmlNodeType::TEXT_NODE || child->type == XmlNodeType::CDATA_SECTION_NODE)
        refuse("Text cannot stand outside the document element.", parent);
    // The child itself is skipped so that the document element can be moved among its siblings,
    // and the replaced node is skipped because it is about to leave.
    if (child->type == XmlNodeType::ELEMENT_NODE)
        for (const XmlNodeData *c : parent->children)
            if (c->type == XmlNodeType::ELEMENT_NODE && c != child && c != replaced)
                refuse("A document has one document element.", parent);
}

XmlNode XmlNode::AppendChild(const XmlNode &child)
{
    return InsertBefore(child, XmlNode());
}

XmlNode XmlNode::InsertBefore(const XmlNode &child, const XmlNode &before)
{
    XmlNodeData *parent = data();
    XmlNodeData *c = child.data();
    checkInsert(m_store.get(), parent, child.m_store.get(), c, nullptr);
    if (before && (before.m_node->parent != parent))
        refuse("The node to insert before is not a child of this node.", parent);
    // Must return before detach, which would set the index of before, here the same node, to -1.
    if (before == child)
        return child;
    detach(c);
    // The position is read after detach because taking the child out may shift it. Moving a before
    // c in a, b, c first brings c from 2 down to 1, and inserting at 1 gives b, a, c.
    attach(parent, c, before ? before.m_node->index : qsizetype(parent->children.size()));
    return child;
}

XmlNode XmlNode::RemoveChild(const XmlNode &child)
{
    XmlNodeData *parent = data();
    XmlNodeData *c = child.data();
    // A child already outside the tree has a null parent and is refused here as well.
    if (c->parent != parent)
        refuse("The node to remove is not a child of this node.", parent);
    detach(c);
    return child;
}

XmlNode XmlNode::ReplaceChild(const XmlNode &newChild, const XmlNode &oldChild)
{
    XmlNodeData *parent = data();
    XmlNodeData *c = newChild.data();
    XmlNodeData *old = oldChild.data();
    if (old->parent != parent)
        refuse("The node to replace is not a child of this node.", parent);
    checkInsert(m_store.get(), parent, newChild.m_store.get(), c, old);
    // Replacing a node by itself changes nothing; going on would detach it and then read -1 as the
    // place to insert at.
    if (c == old)
        return oldChild;
    detach(c);
    // Read between the two detaches, since the new child may have stood before the old one.
    // Replacing c by a in a, b, c leaves b, c, so at is 1 and the result is b, a.
    const qsizetype at = old->index;
    detach(old);
    attach(parent, c, at);
    return oldChild;
}

QString XmlNode::ToString() const
{
    const XmlNodeData *root = data();
    QString out;
    // For <a>x<b/></a> the loop writes "<a>", "x" and "<b/>", then nextAfter climbs from b to a
    // and the callback adds "</a>".
    for (const XmlNodeData *n = root; n;) {
        writeStart(out, n);
        if (!n->children.empty())
            n = n->children.front();
        else
            n = nextAfter(n, root, [&out](const XmlNodeData *left) { writeEnd(out, left); });
    }
    return out;
}

XmlNode XmlNode::Clone(bool deep) const
{
    const XmlNodeData *root = data();
    if (root->type != XmlNodeType::DOCUMENT_NODE)
        return handle(cloneInto(*m_store, root, deep));
    // A new document has a store of its own, so the children are copied into that store and share
    // no records with this one. A shallow copy is an empty document.
    XmlDocument copy;
    XmlNodeData *copyRoot = &copy.m_store->documentNode;
    if (deep)
        for (const XmlNodeData *child : root->children)
            attach(copyRoot, cloneInto(*copy.m_store, child, true), qsizetype(copyRoot->children.size()));
    // Returned as a plain node handle, whose share in the new store keeps the copied tree alive
    // once the local document is gone.
    return copy;
}
