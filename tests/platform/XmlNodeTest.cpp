/*
 * Checks the contract of XmlNode handles: how they navigate, how they change and copy a tree, and
 * which exception meets a call that does not fit. Fixture parses one small document afresh, so a
 * test may alter it without affecting the next. Results are compared in two ways: childNames walks
 * the sibling links, while ToString shows the markup a node would be saved as. Table-driven tests
 * give each row its own document, because the rows modify the tree.
 */
#include "platform/RuntimeException.h"
#include "platform/XmlDocument.h"

#include <functional>
#include <gtest/gtest.h>
#include <QStringList>

namespace {

// The names of the children, joined by blanks: the shape of one level at a glance.
QString childNames(const XmlNode &n)
{
    QStringList names;
    // The bound ends the walk if the sibling links ever form a ring. With three children it stops
    // after four names, one too many, so the comparison fails instead of the test hanging.
    for (XmlNode c = n.FirstChild(); c && names.size() <= n.ChildCount(); c = c.NextSibling())
        names << c.Name();
    return names.join(' ');
}

// The handles point into the tree of doc, so a change made through one shows through the others:
// after f.a is moved, f.root lists its children in the new order.
struct Fixture
{
    XmlDocument doc;
    XmlNode root, a, b, c;

    Fixture()
    {
        doc.LoadXml("<root><a/><b k='1'/><c/></root>");
        root = doc.DocumentElement();
        a = root.Child(0);
        b = root.Child(1);
        c = root.Child(2);
    }
};

} // namespace

TEST(XmlNode, ChildIndexOutsideTheChildrenThrows)
{
    Fixture f;
    for (int index : {-1, 3, 1000}) {
        EXPECT_THROW(f.root.Child(index), OutOfBoundsException) << index;
        // b has one attribute, so 1 is the first index past its end, as 3 is for the children of
        // root.
        EXPECT_THROW(f.b.AttributeName(index == 3 ? 1 : index), OutOfBoundsException) << index;
    }
    EXPECT_THROW(f.a.Child(0), OutOfBoundsException);
    EXPECT_EQ(f.root.Child(2), f.c);
}

TEST(XmlNode, NilHandleThrowsAndNavigationEndsInNil)
{
    Fixture f;
    EXPECT_TRUE(f.a.PreviousSibling().isNull());
    EXPECT_TRUE(f.c.NextSibling().isNull());
    EXPECT_TRUE(f.a.FirstChild().isNull());
    EXPECT_TRUE(f.a.LastChild().isNull());
    EXPECT_EQ(f.root.Parent(), f.doc);
    EXPECT_TRUE(f.doc.Parent().isNull());
    EXPECT_EQ(f.b.NextSibling(), f.c);
    EXPECT_EQ(f.b.PreviousSibling(), f.a);
    EXPECT_EQ(f.root.LastChild(), f.c);
    EXPECT_EQ(f.c.OwnerDocument(), f.doc);

    // A default-constructed handle refers to no node. Navigation returns it at the edge of the
    // tree, but asking it for content throws.
    const XmlNode nil;
    EXPECT_THROW(nil.Name(), NilObjectException);
    EXPECT_THROW(nil.ChildCount(), NilObjectException);
    EXPECT_THROW(nil.GetAttribute("x"), NilObjectException);
    EXPECT_THROW(f.root.AppendChild(nil), NilObjectException);
}

TEST(XmlNode, AttributesKeepOrderAndReadEmptyWhenMissing)
{
    Fixture f;
    EXPECT_EQ(f.b.GetAttribute("missing"), "");
    EXPECT_EQ(f.b.GetAttribute("K"), ""); // XML names compare exactly
    f.b.SetAttribute("z", "last");
    // Setting an existing attribute replaces the value in place, so k stays ahead of z and the
    // count stays at two.
    f.b.SetAttribute("k", "replaced");
    ASSERT_EQ(f.b.AttributeCount(), 2);
    EXPECT_EQ(f.b.AttributeName(0), "k");
    EXPECT_EQ(f.b.AttributeValue(0), "replaced");
    EXPECT_EQ(f.b.AttributeName(1), "z");
    f.b.RemoveAttribute("k");
    EXPECT_EQ(f.b.ToString(), "<b z=\"last\"/>");

    EXPECT_THROW(f.doc.CreateTextNode("t").SetAttribute("a", "v"), XmlException);
    EXPECT_EQ(f.a.AttributeCount(), 0);
}

// A name is taken only when the reader takes it too, or a saved file would not open again. The reader
// is stricter with element names than with attribute names beyond ASCII.
TEST(XmlNode, AcceptsExactlyTheNamesThatReadBack)
{
    struct Case
    {
        QString name;
        bool element;
        bool attribute;
    };
    // Some bad names would still give well-formed markup if written unchecked: "a/><b" as an
    // element becomes two elements, and "a='1' b" as an attribute becomes two attributes. Loading
    // the result would not expose them, so the refusal itself is tested.
    const Case cases[] = {
        {"a", true, true},
        {"_x-1.2", true, true},
        {"a:b", true, true},
        {"\u00e9t\u00e9", true, true},
        {"n\u00b7", true, true},
        {"\U00010000z", true, true},
        {"\u0132", true, true},
        {"", false, false},
        {"back{ground", false, false},
        {"a\u00d7", false, false},
        {"1a", false, false},
        {"-x", false, false},
        {"a b", false, false},
        {"a<", false, false},
        {"a='1' b", false, false},
        {"a/><b", false, false},
    };
    for (const Case &c : cases) {
        XmlDocument doc;
        XmlNode root = doc.AppendChild(doc.CreateElement("root"));
        if (c.element)
            root.AppendChild(doc.CreateElement(c.name));
        else
            EXPECT_THROW(doc.CreateElement(c.name), XmlException) << c.name.toStdString();
        if (c.attribute)
            root.SetAttribute(c.name, "v");
        else
            EXPECT_THROW(root.SetAttribute(c.name, "v"), XmlException) << c.name.toStdString();

        // This also runs after a refused name, when the document must still be a plain root that
        // loads.
        XmlDocument back;
        ASSERT_NO_THROW(back.LoadXml(doc.ToString())) << c.name.toStdString();
        EXPECT_EQ(back.ToString(), doc.ToString());
    }
}

TEST(XmlNode, TreeChangesKeepSiblingsInOrder)
{
    struct Case
    {
        const char *what;
        std::function<void(Fixture &)> change;
        QString names;
    };
    // A node that already has a parent is moved, not copied. Putting a in place of c therefore
    // also empties the old place of a, and "a b c" becomes "b a". A nil reference node means
    // append.
    const Case cases[] = {
        {"append new", [](Fixture &f) { f.root.AppendChild(f.doc.CreateElement("d")); }, "a b c d"},
        {"append moves", [](Fixture &f) { f.root.AppendChild(f.a); }, "b c a"},
        {"insert before", [](Fixture &f) { f.root.InsertBefore(f.doc.CreateElement("d"), f.b); }, "a d b c"},
        {"insert moves forward", [](Fixture &f) { f.root.InsertBefore(f.a, f.c); }, "b a c"},
        {"insert moves back", [](Fixture &f) { f.root.InsertBefore(f.c, f.a); }, "c a b"},
        {"insert before itself", [](Fixture &f) { f.root.InsertBefore(f.b, f.b); }, "a b c"},
        {"insert before nil", [](Fixture &f) { f.root.InsertBefore(f.a, XmlNode()); }, "b c a"},
        {"remove", [](Fixture &f) { f.root.RemoveChild(f.b); }, "a c"},
        {"replace", [](Fixture &f) { f.root.ReplaceChild(f.doc.CreateElement("d"), f.b); }, "a d c"},
        {"replace with sibling", [](Fixture &f) { f.root.ReplaceChild(f.a, f.c); }, "b a"},
        {"move into child", [](Fixture &f) { f.b.AppendChild(f.a); }, "b c"},
    };
    for (const Case &c : cases) {
        Fixture f;
        c.change(f);
        EXPECT_EQ(childNames(f.root), c.names) << c.what;
        // childNames follows only the forward links. This loop checks the parent and backward
        // links too, which a faulty move could leave stale; the first child must have nil before
        // it.
        for (int i = 0; i < f.root.ChildCount(); ++i) {
            EXPECT_EQ(f.root.Child(i).Parent(), f.root) << c.what;
            EXPECT_EQ(f.root.Child(i).PreviousSibling(), i ? f.root.Child(i - 1) : XmlNode()) << c.what;
        }
    }
}

TEST(XmlNode, ShapeBreakingChangesThrowAndChangeNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(Fixture &)> change;
    };
    // Declared outside the loop because foreign belongs to it and the lambda captures foreign by
    // reference.
    XmlDocument other;
    const XmlNode foreign = other.CreateElement("x");
    const Case cases[] = {
        {"itself", [](Fixture &f) { f.a.AppendChild(f.a); }},
        {"its ancestor", [](Fixture &f) { f.a.AppendChild(f.root); }},
        {"into text", [](Fixture &f) { f.doc.CreateTextNode("t").AppendChild(f.a); }},
        {"second root", [](Fixture &f) { f.doc.AppendChild(f.a); }},
        {"text beside root", [](Fixture &f) { f.doc.AppendChild(f.doc.CreateTextNode("t")); }},
        {"other document", [&](Fixture &f) { f.root.AppendChild(foreign); }},
        {"document inside", [](Fixture &f) { f.a.AppendChild(f.doc); }},
        {"insert before a stranger",
         [](Fixture &f) { f.root.InsertBefore(f.doc.CreateElement("d"), f.doc); }},
        {"remove a stranger", [](Fixture &f) { f.a.RemoveChild(f.b); }},
        {"replace a stranger", [](Fixture &f) { f.a.ReplaceChild(f.doc.CreateElement("d"), f.b); }},
    };
    for (const Case &c : cases) {
        Fixture f;
        // The refusal has to come before any unlinking. In "second root", a is still a child of
        // root, and detaching it before the check would lose it from this text.
        const QString before = f.doc.ToString();
        EXPECT_THROW(c.change(f), XmlException) << c.what;
        EXPECT_EQ(f.doc.ToString(), before) << c.what;
    }
    Fixture f;
    EXPECT_NO_THROW(f.doc.ReplaceChild(f.doc.CreateElement("new"), f.root)); // the one root may change
    EXPECT_EQ(f.doc.DocumentElement().Name(), "new");
}

TEST(XmlNode, CloneCopiesWithoutSharing)
{
    Fixture f;
    f.b.AppendChild(f.doc.CreateTextNode("text"));
    const XmlNode deep = f.root.Clone(true);
    // A shallow clone keeps the attributes but leaves the text child behind.
    const XmlNode shallow = f.b.Clone(false);
    EXPECT_EQ(deep.ToString(), f.root.ToString());
    EXPECT_TRUE(deep.Parent().isNull());
    EXPECT_EQ(shallow.ToString(), "<b k=\"1\"/>");

    // The const on deep covers the handle, not the nodes, so its subtree can still be changed.
    deep.Child(1).SetAttribute("k", "2");
    deep.Child(1).FirstChild().setValue("changed");
    EXPECT_EQ(f.b.GetAttribute("k"), "1");
    EXPECT_EQ(f.b.Value(), "text");

    // Cloning a document makes a separate document. Its nodes are then foreign to f.doc, and
    // appending one there throws.
    const XmlNode docCopy = f.doc.Clone(true);
    EXPECT_EQ(docCopy.Type(), XmlNodeType::DOCUMENT_NODE);
    EXPECT_EQ(docCopy.ToString(), f.doc.ToString());
    EXPECT_FALSE(docCopy.OwnerDocument() == f.doc);
    EXPECT_THROW(f.root.AppendChild(docCopy.FirstChild().FirstChild()), XmlException);
}

TEST(XmlNode, ElementValueIsItsTextAndSettingItReplacesTheChildren)
{
    Fixture f;
    f.a.AppendChild(f.doc.CreateTextNode("x"));
    // AppendChild returns the node it added, so the CDATA section lands inside inner. The value of
    // a gathers text from nested elements and skips comments: "x" and "y" make "xy".
    f.a.AppendChild(f.doc.CreateElement("inner")).AppendChild(f.doc.CreateCDATASection("y"));
    f.a.AppendChild(f.doc.CreateComment("not text"));
    EXPECT_EQ(f.a.Value(), "xy");
    f.a.setValue("new");
    EXPECT_EQ(f.a.ToString(), "<a>new</a>");
    // Empty text leaves no child at all, not an empty text node.
    f.a.setValue("");
    EXPECT_EQ(f.a.ChildCount(), 0);

    XmlNode text = f.doc.CreateTextNode("");
    text.setValue("set later");
    EXPECT_EQ(text.Value(), "set later");
    EXPECT_EQ(f.doc.Value(), "");
}

TEST(XmlNode, HandlesOutliveTheirDocumentAndTheTree)
{
    // Both handles are declared outside the block so that they are read after doc is destroyed.
    XmlNode removed;
    XmlNode kept;
    {
        XmlDocument doc;
        doc.LoadXml("<root><gone><inside v='1'/></gone><stays/></root>");
        removed = doc.DocumentElement().RemoveChild(doc.DocumentElement().FirstChild());
        // Taken after the removal, when the first child is stays.
        kept = doc.DocumentElement().FirstChild();
    }
    EXPECT_EQ(removed.FirstChild().GetAttribute("v"), "1");
    EXPECT_TRUE(removed.Parent().isNull());
    // One handle keeps the whole tree reachable, upwards as well as down: from kept, the parent
    // and the owning document still answer.
    EXPECT_EQ(kept.Parent().Name(), "root");
    EXPECT_EQ(kept.OwnerDocument().DocumentElement().ToString(), "<root><stays/></root>");
}
