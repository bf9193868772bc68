/*
 * Writes and reads a document's print settings and its header and footer as XML elements that hold
 * TAB-separated records. The save methods join the current document's values into one text node
 * and the read methods pick that text apart by field number, so both sides must keep one field
 * order. The readers fill new objects and give them to the document as their last step, and a
 * missing record can fall back on the application's print values. The page setup differs: it goes
 * to and from the global gPrinterSettings, not the document.
 */
#include "storage/qvFileFormatXMLSuper.h"

#include "core/docPrintingClass.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/prefsModule.h"
#include "core/PrintGlobals.h"
#include "core/pSnippetClass.h"
#include "platform/textFunctions.h"
#include "platform/XmlDocument.h"
#include "storage/documentDefaults.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

namespace {

const QChar kTab = QLatin1Char('\t');
const QChar kLineFeed = QLatin1Char('\n');

// A cleared flag becomes an empty field, which join still keeps, so the fields after it hold their
// places: with only useHeader set, the record ends in two empty fields and a T.
QString flagOrEmpty(bool flag)
{
    return flag ? QStringLiteral("T") : QString();
}

// Fields count from 1 in the order savePrintingPrefs joins them. A new setting belongs after the
// last one in both places, or the fields of documents already saved would be read as the wrong
// settings.
void fillPrintSettings(docPrintingClass &settings, const QString &text)
{
    settings.topMargin = wholeNumber(fieldOf(text, kTab, 1));
    settings.bottomMargin = wholeNumber(fieldOf(text, kTab, 2));
    settings.leftMargin = wholeNumber(fieldOf(text, kTab, 3));
    settings.rightMargin = wholeNumber(fieldOf(text, kTab, 4));
    settings.autoResize = wholeNumber(fieldOf(text, kTab, 5));
    settings.lineSpacing = usableLineSpacing(Val(fieldOf(text, kTab, 6)));
    settings.sectionsNewPage = isTrueFlag(fieldOf(text, kTab, 7));
    settings.useFooter = isTrueFlag(fieldOf(text, kTab, 8));
    settings.useHeader = isTrueFlag(fieldOf(text, kTab, 9));
}

// The value of an element's first child when that is text; "" otherwise.
QString firstText(const XmlNode &element)
{
    const XmlNode first = element.FirstChild();
    return first && first.Type() == XmlNodeType::TEXT_NODE ? first.Value() : QString();
}

// Only entry 0 of each font and text list is written, so a header or footer is stored as a single
// run. The colour is one field with commas inside it, such as 255,0,0 for red, which
// readHeadFootRecord splits a second time.
QString headFootRecord(const pSnippetClass &definition)
{
    const Color color = definition.fontColor.value(0);
    return QStringList{bstr(definition.fontBold.value(0)),
                       QString::number(color.Red()) + QLatin1Char(',') + QString::number(color.Green()) +
                           QLatin1Char(',') + QString::number(color.Blue()),
                       bstr(definition.fontItalic.value(0)),
                       definition.fontName.value(0),
                       QString::number(definition.fontSize.value(0)),
                       bstr(definition.fontUnderline.value(0)),
                       QString(definition.s.value(0)).replace(kTab, kLineFeed),
                       bstr(definition.line),
                       QString::number(definition.lineWeight)}
        .join(kTab);
}

void readHeadFootRecord(pSnippetClass &definition, const QString &text)
{
    definition.fontBold[0] = isTrueFlag(fieldOf(text, kTab, 1));
    const QString color = fieldOf(text, kTab, 2);
    const QChar comma = QLatin1Char(',');
    definition.fontColor[0] =
        RGB(wholeNumber(fieldOf(color, comma, 1)), wholeNumber(fieldOf(color, comma, 2)),
            wholeNumber(fieldOf(color, comma, 3)));
    definition.fontItalic[0] = isTrueFlag(fieldOf(text, kTab, 3));
    definition.fontName[0] = fieldOf(text, kTab, 4);
    definition.fontSize[0] = wholeNumber(fieldOf(text, kTab, 5));
    definition.fontUnderline[0] = isTrueFlag(fieldOf(text, kTab, 6));
    // headFootRecord stores a TAB in the text as a line feed, because a raw TAB would end field 7
    // early and push line and lineWeight out of place; here it is turned back.
    definition.s[0] = fieldOf(text, kTab, 7).replace(kLineFeed, kTab);
    definition.line = isTrueFlag(fieldOf(text, kTab, 8));
    definition.lineWeight = wholeNumber(fieldOf(text, kTab, 9));
}

// The print set's member, one run, as the fallback of an empty record.
void copyPrintSetMember(pSnippetClass &definition, int member)
{
    // The size test must come before at(), which may not be called out of range. With one entry in
    // the print set and member 1, or with a null entry, the defaults of a new pSnippetClass are
    // used.
    const pSnippetClass fallback = member < gPrintHeadFoot.size() && gPrintHeadFoot.at(member)
                                       ? *gPrintHeadFoot.at(member)
                                       : pSnippetClass();
    definition.fontBold[0] = fallback.fontBold.value(0);
    definition.fontColor[0] = fallback.fontColor.value(0);
    definition.fontItalic[0] = fallback.fontItalic.value(0);
    definition.fontName[0] = fallback.fontName.value(0);
    definition.fontSize[0] = fallback.fontSize.value(0);
    definition.fontUnderline[0] = fallback.fontUnderline.value(0);
    definition.s[0] = fallback.s.value(0);
    definition.line = fallback.line;
    definition.lineWeight = fallback.lineWeight;
}

} // namespace

// ---- Print settings -------------------------------------------------------

void qvFileFormatXMLSuper::savePrintingPrefs(XmlNode element)
{
    const DocumentModel &w = currentDocument();
    // A document without settings of its own leaves the element empty, and readPrintingPrefs takes
    // an empty PrintPrefs element to mean the current print settings.
    if (!w.docPrint)
        return;
    const docPrintingClass &p = *w.docPrint;
    const QString text = QStringList{QString::number(p.topMargin),   QString::number(p.bottomMargin),
                                     QString::number(p.leftMargin),  QString::number(p.rightMargin),
                                     QString::number(p.autoResize),  Str(p.lineSpacing),
                                     flagOrEmpty(p.sectionsNewPage), flagOrEmpty(p.useFooter),
                                     flagOrEmpty(p.useHeader)}
                             .join(kTab);
    // The text has to go in before PageSetupString: firstText looks at the first child alone, so
    // the other order would make the settings read as absent.
    element.AppendChild(fileModule.xmlDoc.CreateTextNode(text));
    XmlNode setup = element.AppendChild(fileModule.xmlDoc.CreateElement(QStringLiteral("PageSetupString")));
    if (!gPrinterSettings.isEmpty())
        setup.AppendChild(fileModule.xmlDoc.CreateTextNode(gPrinterSettings));
}

void qvFileFormatXMLSuper::readPrintingPrefs(const NodeList &nodes)
{
    // Without nodes docPrint stays as it was; with at least one node, whatever its name, the
    // document ends up with a settings object.
    if (nodes.isEmpty())
        return;
    DocumentModel &w = currentDocument();
    // The current settings are copied into a new object, so the fields read below change this
    // document's settings and not the application's.
    auto settings = std::make_shared<docPrintingClass>();
    *settings = *currentPrintSettings();
    for (const XmlNode &node : nodes) {
        if (!isNamed(node, QStringLiteral("PrintPrefs")))
            continue;
        // Without a settings text, the element (childless or not) stands
        // for the application's current print settings.
        const QString text = firstText(node);
        if (!text.isEmpty())
            fillPrintSettings(*settings, text);
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            if (!isNamed(child, QStringLiteral("PageSetupString")))
                continue;
            // Kept as the document stored it; printing reads it only when
            // it is a page setup of ours.
            const QString setup = firstText(child);
            // An empty page setup leaves the global value standing, so opening a document that
            // stored none does not wipe the setup in use.
            if (!setup.isEmpty())
                gPrinterSettings = setup;
            // The first PageSetupString of a PrintPrefs element decides; later ones are not looked
            // at.
            break;
        }
    }
    w.docPrint = settings;
}

// ---- Header and footer ----------------------------------------------------

void qvFileFormatXMLSuper::saveHeaderFooter(XmlNode element)
{
    const DocumentModel &w = currentDocument();
    // The pair is written whole or not at all, because headFootRecord needs an object for both
    // members.
    if (!w.docHeadFoot[0] || !w.docHeadFoot[1])
        return;
    const QString names[2] = {QStringLiteral("Header"), QStringLiteral("Footer")};
    // Index 0 is the header and 1 the footer, here as in readHeaderFooter, docHeadFoot and
    // gPrintHeadFoot.
    for (int member = 0; member < 2; ++member) {
        XmlNode part = element.AppendChild(fileModule.xmlDoc.CreateElement(names[member]));
        part.AppendChild(fileModule.xmlDoc.CreateTextNode(headFootRecord(*w.docHeadFoot[size_t(member)])));
    }
}

void qvFileFormatXMLSuper::readHeaderFooter(const NodeList &nodes)
{
    if (nodes.isEmpty())
        return;
    DocumentModel &w = currentDocument();
    // Both members exist from the start, so a file with only a Header still gives the document a
    // default footer, and a later save finds the pair complete.
    std::array<std::shared_ptr<pSnippetClass>, 2> pair{std::make_shared<pSnippetClass>(),
                                                       std::make_shared<pSnippetClass>()};
    for (const XmlNode &node : nodes) {
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            int member = -1;
            if (isNamed(child, QStringLiteral("Header")))
                member = 0;
            else if (isNamed(child, QStringLiteral("Footer")))
                member = 1;
            // A childless element keeps the defaults made above, while one that has children but
            // no leading text goes on to take the print set's member.
            if (member < 0 || child.ChildCount() == 0)
                continue;
            pSnippetClass &definition = *pair[size_t(member)];
            const QString text = firstText(child);
            if (text.isEmpty())
                copyPrintSetMember(definition, member);
            else
                readHeadFootRecord(definition, text);
        }
    }
    w.docHeadFoot = pair;
}
