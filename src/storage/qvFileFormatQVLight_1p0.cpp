/*
 * Reads and writes the Light format's XML, in which section names and texts are stored as Base64.
 * Both sequences call back through the format object they are given, so a subclass's overrides
 * take part. Loading fills the document from Misc, PrintPrefs, SectionData and InfoStats, and
 * sections must be in place before the section range is resolved. Saving appends the elements in a
 * fixed order, after the host has stored the section on display. Settings common to the XML
 * formats go through qvFileFormatXMLSuper.
 */
#include "storage/qvFileFormatQVLight_1p0.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule_colors.h"
#include "core/HTMLPrefsClass.h"
#include "core/TextClass.h"
#include "platform/Base64.h"
#include "platform/textFunctions.h"
#include "platform/XmlDocument.h"
#include "storage/documentHost.h"
#include "storage/documentNames.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"
#include "storage/loadedSections.h"

namespace {

const QString kCarriageReturnReference = QStringLiteral("&#013;");

XmlNode appendElement(XmlNode &root, const QString &name)
{
    // The element joins the tree before it is returned, so callers fill in a node that already has
    // its place.
    return root.AppendChild(fileModule.xmlDoc.CreateElement(name));
}

// Accepts "yes" in any letter case beside what isTrueFlag takes.
bool isBase64Flag(const QString &flag)
{
    return isTrueFlag(flag) || flag.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// The section text is its element's one text node; anything else (markup,
// a comment beside the text, CDATA) stands for no text.
QString sectionText(const XmlNode &section)
{
    if (section.ChildCount() != 1)
        return {};
    const XmlNode child = section.FirstChild();
    if (child.Type() != XmlNodeType::TEXT_NODE)
        return {};
    QString text = child.Value();
    if (fileModule.isBase64)
        text = QString::fromUtf8(DecodeBase64(text));
    // Line ends are unified after decoding, since those inside Base64 are invisible until then.
    // The reference can likewise survive as literal characters in decoded text, where the XML
    // parser never saw it, and is turned into a line end here.
    text = ReplaceLineEndings(text, EndOfLine());
    return text.replace(kCarriageReturnReference, EndOfLine());
}

} // namespace

qvFileFormatQVLight_1p0::qvFileFormatQVLight_1p0()
{
    // The flag is shared state in fileModule, not a member: creating this object makes sectionText
    // decode section texts from Base64.
    fileModule.isBase64 = true;
}

void qvFileFormatQVLight_1p0::fileReadSequence(qvFileFormatInterface &format)
{
    prog(QStringLiteral("Loading document settings..."), 1);
    format.readMisc(findNode(QStringLiteral("Misc"), true));
    prog(QStringLiteral("Loading printing settings..."), 1);
    format.readPrintingPrefs(findNode(QStringLiteral("PrintPrefs"), true));
    prog(QStringLiteral("Loading Sections..."), 1);
    format.readSections(findNode(QStringLiteral("SectionData"), true));
    addSectionWhenNone(currentDocument(), currentHost());
    // Replaces the range's section numbers by names, so it must follow readSections: "1", TAB, "3"
    // becomes the names of sections 1 and 3. Numbers without a section are dropped.
    setSectionRange(currentDocument().theSectionRange);
    prog(QStringLiteral("Loading Info..."), 1);
    format.readInfo(findNode(QStringLiteral("InfoStats"), true));
}

void qvFileFormatQVLight_1p0::readMisc(const NodeList &nodes)
{
    // The shared reader of Misc, given copies without the toolbar setting.
    NodeList settings;
    for (const XmlNode &node : nodes) {
        XmlNode copy = node.Clone(false);
        // The attribute is taken off the copy, so the parsed document keeps its own.
        copy.RemoveAttribute(QStringLiteral("toolbar"));
        settings.append(copy);
    }
    qvFileFormatXMLSuper::readMisc(settings);
    DocumentModel &w = currentDocument();
    if (w.HTMLPrefs)
        w.HTMLPrefs->templateName = bareTemplateName(w.HTMLPrefs->templateName);
}

void qvFileFormatQVLight_1p0::readSections(const NodeList &nodes)
{
    if (nodes.isEmpty())
        return;
    DocumentModel &w = currentDocument();
    QList<std::shared_ptr<TextClass>> sections;
    for (XmlNode c = nodes.first().FirstChild(); c; c = c.NextSibling()) {
        if (!isNamed(c, QStringLiteral("Section")))
            continue;
        auto section = std::make_shared<TextClass>();
        const QString name = c.GetAttribute(QStringLiteral("name"));
        // The flag covers the name alone; whether the text is Base64 is decided by
        // fileModule.isBase64.
        section->name = isBase64Flag(c.GetAttribute(QStringLiteral("b64")))
                            ? QString::fromUtf8(DecodeBase64(name))
                            : name;
        const QString tag = c.GetAttribute(QStringLiteral("bgColor"));
        // A comma selects stringToColor; a value without one goes to hexToColor, the counterpart
        // of the colorToHex used in saving.
        section->bgColor = tag.contains(QLatin1Char(',')) ? stringToColor(tag) : hexToColor(tag);
        section->scrollPosition = qMax(0, wholeNumber(c.GetAttribute(QStringLiteral("cursorScroll"))));
        // Set before the selection, which setStoredSelection measures against this text.
        section->text = sectionText(c);
        // The file counts characters; the selection is kept inside the text.
        setStoredSelection(*section, wholeNumber(c.GetAttribute(QStringLiteral("cursorStart"))),
                           wholeNumber(c.GetAttribute(QStringLiteral("cursorEnd"))));
        sections.append(section);
    }
    // Without a single Section element the document's present sections stay untouched.
    if (!sections.isEmpty())
        replaceSections(w, currentHost(), sections);
}

void qvFileFormatQVLight_1p0::fileWriteSequence(qvFileFormatInterface &format, XmlNode root)
{
    // Comes first, so that what the host stores is there when the elements below are filled.
    currentHost().storeShownSectionBeforeSave();
    format.saveVersion(appendElement(root, QStringLiteral("Version")));
    format.saveMisc(appendElement(root, QStringLiteral("Misc")));
    prog(QStringLiteral("Saving document printing prefs"), 1);
    format.savePrintingPrefs(appendElement(root, QStringLiteral("PrintPrefs")));
    prog(QStringLiteral("Saving Sections"), 2);
    format.saveSections(appendElement(root, QStringLiteral("SectionData")));
    prog(QStringLiteral("Saving Info..."), 1);
    format.saveInfo(appendElement(root, QStringLiteral("InfoStats")));
}

void qvFileFormatQVLight_1p0::saveVersion(XmlNode element)
{
    element.SetAttribute(QStringLiteral("platform"), QStringLiteral("Mac"));
    element.SetAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    element.SetAttribute(QStringLiteral("product"), QStringLiteral("Quovelle Light"));
}

void qvFileFormatQVLight_1p0::saveMisc(XmlNode element)
{
    qvFileFormatXMLSuper::saveMisc(element);
    // Set after the shared saver, so this fixed value stands whatever that one wrote.
    element.SetAttribute(QStringLiteral("toolbar"), QStringLiteral("OFF\t0"));
}

void qvFileFormatQVLight_1p0::saveSections(XmlNode element)
{
    DocumentModel &w = currentDocument();
    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        // An empty slot is written as an empty section instead of being skipped, so the sections
        // after it keep their numbers.
        static const TextClass kEmptySection;
        const TextClass &section = w.theText.at(i) ? *w.theText.at(i) : kEmptySection;
        XmlNode node = appendElement(element, QStringLiteral("Section"));
        const int start = filePosition(section.text, section.selStart);
        // Both ends are converted to file positions separately. Despite its name, cursorEnd
        // receives their difference: a selection from 10 to 14 is stored as 10 and 4, which
        // readSections passes on as start and length.
        const int end = filePosition(section.text, section.selStart + qMax(0, section.selLength));
        node.SetAttribute(QStringLiteral("b64"), QStringLiteral("T"));
        node.SetAttribute(QStringLiteral("name"), EncodeBase64(section.name.toUtf8()));
        node.SetAttribute(QStringLiteral("cursorStart"), QString::number(start));
        node.SetAttribute(QStringLiteral("cursorEnd"), QString::number(end - start));
        node.SetAttribute(QStringLiteral("cursorScroll"), QString::number(section.scrollPosition));
        node.SetAttribute(QStringLiteral("contentType"), QStringLiteral("text"));
        node.SetAttribute(QStringLiteral("bgColor"), colorToHex(section.bgColor));
        // Base64 carries line ends and control characters through XML unchanged; plain text would
        // have its line ends normalized by a parser.
        node.AppendChild(fileModule.xmlDoc.CreateTextNode(EncodeBase64(section.text.toUtf8())));
        checkProgress();
    }
}
