/*
 * Runs the saving and loading of an XML document and handles its Misc settings, section range and
 * version. The write sequence appends one element per part to the root and passes it to the
 * matching writer; the read sequence finds each element by name and passes the nodes to the
 * matching reader. Both call through the format argument, so the overrides of a derived format
 * take effect. Misc packs several settings into attributes of tab-separated fields, which saveMisc
 * and readMisc must keep in the same order.
 */
#include "storage/qvFileFormatXMLSuper.h"

#include "core/GlobalsModule_colors.h"
#include "core/HTMLPrefsClass.h"
#include "core/prefsModule.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/Toolbar.h"
#include "storage/documentDefaults.h"
#include "storage/documentNames.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

namespace {

const QChar kTab = QLatin1Char('\t');

// The element is created by fileModule.xmlDoc, so root is expected to be a node of that same
// document.
XmlNode appendElement(XmlNode &root, const QString &name)
{
    return root.AppendChild(fileModule.xmlDoc.CreateElement(name));
}

} // namespace

// ---- The sequences --------------------------------------------------------

void qvFileFormatXMLSuper::fileWriteSequence(qvFileFormatInterface &format, XmlNode root)
{
    docWindow &w = currentDocument();
    // Text still being edited in the window goes back into its section before any writer runs, or
    // the file would get the older text. An oldCategory of 0 means there is no shown section to
    // store.
    if (w.oldCategory != 0)
        w.storeShownSection();

    format.saveVersion(appendElement(root, QStringLiteral("Version")));
    format.saveMisc(appendElement(root, QStringLiteral("Misc")));
    prog(QStringLiteral("Saving Stylesheets"), 1);
    format.saveStylesheets(appendElement(root, QStringLiteral("Stylesheets")));
    prog(QStringLiteral("Saving document printing prefs"), 1);
    format.savePrintingPrefs(appendElement(root, QStringLiteral("PrintPrefs")));
    format.saveHeaderFooter(appendElement(root, QStringLiteral("HeaderFooterInfo")));
    prog(QStringLiteral("Saving Sections"), 2);
    format.saveSections(appendElement(root, QStringLiteral("SectionData")));
    prog(QStringLiteral("Saving Info..."), 1);
    format.saveInfo(appendElement(root, QStringLiteral("InfoStats")));
}

// Lookup by name makes the order of elements in the file irrelevant, but the order of the calls
// matters: readInfo assigns its counts to sections already loaded, matching them by name.
void qvFileFormatXMLSuper::fileReadSequence(qvFileFormatInterface &format)
{
    prog(QStringLiteral("Loading document settings..."), 1);
    format.readMisc(findNode(QStringLiteral("Misc"), true));
    prog(QStringLiteral("Loading stylesheets..."), 1);
    format.readStyleSheets(findNode(QStringLiteral("Stylesheets"), true));
    prog(QStringLiteral("Loading printing settings..."), 1);
    format.readPrintingPrefs(findNode(QStringLiteral("PrintPrefs"), true));
    format.readHeaderFooter(findNode(QStringLiteral("HeaderFooterInfo"), true));
    prog(QStringLiteral("Loading Sections..."), 1);
    format.readSections(findNode(QStringLiteral("SectionData"), true));
    // readMisc may have filled theSectionRange long before this point; it is applied only now,
    // when the sections it refers to have been read.
    setSectionRange(currentDocument().theSectionRange);
    prog(QStringLiteral("Loading Info..."), 1);
    format.readInfo(findNode(QStringLiteral("InfoStats"), true));
}

void qvFileFormatXMLSuper::saveVersion(XmlNode element)
{
    // All three values are fixed, so the platform reads Mac whatever system writes the file.
    element.SetAttribute(QStringLiteral("platform"), QStringLiteral("Mac"));
    element.SetAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    element.SetAttribute(QStringLiteral("product"), QStringLiteral("Quovelle"));
}

// ---- Misc -----------------------------------------------------------------

void qvFileFormatXMLSuper::saveMisc(XmlNode element)
{
    docWindow &w = currentDocument();
    element.SetAttribute(QStringLiteral("backgroundcolor"), colorToHex(w.wpText->BackColor()));
    // Without preferences the attribute is left out, and readMisc then gives the document the
    // defaults.
    if (const auto &html = w.HTMLPrefs) {
        element.SetAttribute(QStringLiteral("HTMLprefs"),
                             QStringList{bstr(html->oneFile), bstr(html->generateTOC), bstr(html->lcase),
                                         bstr(html->keepFonts), html->templateName}
                                 .join(kTab));
    }
    element.SetAttribute(QStringLiteral("toolbar"),
                         (w.gToolbar ? QStringLiteral("ON") : QStringLiteral("OFF")) + kTab +
                             QString::number(w.toolbarCanvasView()));
    element.SetAttribute(QStringLiteral("windowinfo"),
                         QStringList{QString::number(w.Left()), QString::number(w.Top()),
                                     QString::number(w.Width()), QString::number(w.Height()),
                                     QString::number(w.oldColumn), QString::number(w.topicsList->ListIndex())}
                             .join(kTab));
    // The range is asked for at the time of saving, not copied from theSectionRange, which holds
    // what was loaded.
    element.SetAttribute(QStringLiteral("savesectionrange"), returnSectionRange());
}

void qvFileFormatXMLSuper::readMisc(const NodeList &nodes)
{
    docWindow &w = currentDocument();
    for (const XmlNode &node : nodes) {
        if (!isNamed(node, QStringLiteral("Misc")))
            continue;

        // saveMisc writes a hex colour, but blank-separated numbers are taken too: "255 255 240"
        // becomes "255,255,240" before the conversion.
        const QString background = node.GetAttribute(QStringLiteral("backgroundcolor"));
        if (!background.isEmpty())
            w.wpText->setBackColor(
                convertColorString(QString(background).replace(QLatin1Char(' '), QLatin1Char(','))));

        // The preferences are filled in place, so other holders of this object see the loaded
        // values. For an empty attribute the defaults are copied in by value, which keeps the
        // window's object separate from the one defaultHTMLPrefs returns.
        if (!w.HTMLPrefs)
            w.HTMLPrefs = std::make_shared<HTMLPrefsClass>();
        const QString html = node.GetAttribute(QStringLiteral("HTMLprefs"));
        if (html.isEmpty()) {
            *w.HTMLPrefs = *defaultHTMLPrefs();
        } else {
            w.HTMLPrefs->oneFile = isTrueFlag(fieldOf(html, kTab, 1));
            w.HTMLPrefs->generateTOC = isTrueFlag(fieldOf(html, kTab, 2));
            w.HTMLPrefs->lcase = isTrueFlag(fieldOf(html, kTab, 3));
            w.HTMLPrefs->keepFonts = isTrueFlag(fieldOf(html, kTab, 4));
            w.HTMLPrefs->templateName = bareTemplateName(fieldOf(html, kTab, 5));
        }

        const QString toolbar = node.GetAttribute(QStringLiteral("toolbar"));
        if (!toolbar.isEmpty()) {
            // Only ON, in either case of letters, shows the toolbar: "OFF\t1" hides it yet still
            // sets view 1 within the bounds below. A missing attribute leaves the toolbar as it
            // is.
            w.gToolbar = fieldOf(toolbar, kTab, 1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
            const int view = wholeNumber(fieldOf(toolbar, kTab, 2));
            // The shown toolbar follows what the document stored, so the
            // menu that shows or hides it never contradicts it.
            w.toolbarCanvasChangeView(qBound(int(Toolbar::IconAndText), view, int(Toolbar::TextOnly)));
            w.toolbarCanvasHide(!w.gToolbar);
        }

        const QString windowInfo = node.GetAttribute(QStringLiteral("windowinfo"));
        if (!windowInfo.isEmpty()) {
            // A new file keeps its position on the screen and takes only the size, column and list
            // index.
            if (!fileModule.newFile) {
                w.setLeft(qBound(-docWindow::kMaxSize, wholeNumber(fieldOf(windowInfo, kTab, 1)),
                                 docWindow::kMaxSize));
                w.setTop(qBound(-docWindow::kMaxSize, wholeNumber(fieldOf(windowInfo, kTab, 2)),
                                docWindow::kMaxSize));
            }
            // A window smaller than its own minimum hides its controls.
            w.setWidth(qBound(w.MinWidth(), wholeNumber(fieldOf(windowInfo, kTab, 3)), docWindow::kMaxSize));
            // The bounds also cover a missing or unreadable field: if it comes out as 0, the
            // height becomes MinHeight.
            w.setHeight(
                qBound(w.MinHeight(), wholeNumber(fieldOf(windowInfo, kTab, 4)), docWindow::kMaxSize));
            w.oldColumn = qBound(0, wholeNumber(fieldOf(windowInfo, kTab, 5)), docWindow::kMaxSize);
            fileModule.defaultListIndex = wholeNumber(fieldOf(windowInfo, kTab, 6));
        }

        // Unlike readSectionRange, this takes the range as stored, without turning line feeds into
        // tabs, and an empty attribute leaves the present range alone.
        const QString range = node.GetAttribute(QStringLiteral("savesectionrange"));
        if (!range.isEmpty())
            w.theSectionRange = range;
    }
}

// ---- Section range --------------------------------------------------------

void qvFileFormatXMLSuper::readSectionRange(const NodeList &nodes)
{
    docWindow &w = currentDocument();
    for (const XmlNode &node : nodes) {
        // Nodes other than text are passed over, and a later text node replaces an earlier one.
        // Without any text node the range stays as it was; "2\n5" becomes "2\t5".
        if (node.Type() == XmlNodeType::TEXT_NODE)
            w.theSectionRange = node.Value().replace(QLatin1Char('\n'), kTab);
    }
}
