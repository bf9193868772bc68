/*
 * Moves a document's settings, header and footer, sections and styles between the current window
 * and the entries of a container. Several entries are a single text of tab-separated fields,
 * joined by the writer and read back by position with fieldOf, which counts from 1, so a reader
 * and its writer must keep the same field order. An empty entry leaves the present value or brings
 * in a default, depending on the setting. Some results go beyond the window: readWindowInfo sets
 * fileModule.defaultListIndex, readPrintingPrefs sets gPrinterSettings, and readStyleSheets adds
 * to containerModule.missingEntries.
 */
#include "storage/qvFileFormatVV_1p0.h"

#include "core/docPrintingClass.h"
#include "core/GlobalsModule.h"
#include "core/HTMLPrefsClass.h"
#include "core/PrintGlobals.h"
#include "core/pSnippetClass.h"
#include "core/styleClass.h"
#include "docwindow/compatibilityModule.h"
#include "docwindow/docWindow.h"
#include "platform/BinaryStream.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/RuntimeException.h"
#include "platform/Toolbar.h"
#include "storage/containerModule.h"
#include "storage/documentDefaults.h"
#include "storage/documentNames.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

#include <algorithm>
#include <cmath>

namespace {

const QChar kTab = QLatin1Char('\t');
const QChar kLineFeed = QLatin1Char('\n');

QString flag(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

double decimalNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : double(wholeNumber(text));
}

std::shared_ptr<pSnippetClass> headFootFrom(const QString &text, int member)
{
    // Member 0 is the header and 1 the footer. Empty text brings in the program's own one, and as
    // a copy, so that later changes to the document's snippet do not reach gPrintHeadFoot.
    if (text.isEmpty()) {
        if (member < gPrintHeadFoot.size() && gPrintHeadFoot.at(member))
            return std::make_shared<pSnippetClass>(*gPrintHeadFoot.at(member));
        return defaultHeadFoot(member);
    }
    auto snippet = std::make_shared<pSnippetClass>();
    // The colour is a list within a field: in "T\t255,0,0\tF" the second tab field is "255,0,0",
    // which the commas split again into red, green and blue.
    const QString colour = fieldOf(text, kTab, 2);
    snippet->fontBold[0] = isTrueFlag(fieldOf(text, kTab, 1));
    snippet->fontColor[0] = RGB(wholeNumber(fieldOf(colour, QLatin1Char(','), 1)),
                                wholeNumber(fieldOf(colour, QLatin1Char(','), 2)),
                                wholeNumber(fieldOf(colour, QLatin1Char(','), 3)));
    snippet->fontItalic[0] = isTrueFlag(fieldOf(text, kTab, 3));
    snippet->fontName[0] = fieldOf(text, kTab, 4);
    snippet->fontSize[0] = wholeNumber(fieldOf(text, kTab, 5));
    snippet->fontUnderline[0] = isTrueFlag(fieldOf(text, kTab, 6));
    // A tab inside the text would shift the fields after it, so headFootText stores tabs as line
    // feeds and they are turned back here.
    snippet->s[0] = fieldOf(text, kTab, 7).replace(kLineFeed, kTab);
    snippet->line = isTrueFlag(fieldOf(text, kTab, 8));
    snippet->lineWeight = wholeNumber(fieldOf(text, kTab, 9));
    return snippet;
}

// Writes the nine fields in the order headFootFrom reads them. A null snippet is written as a
// blank one: the record still has its eight tabs, so it does not read back as empty text, which
// would bring in the program's header or footer.
QString headFootText(const pSnippetClass *snippet)
{
    static const pSnippetClass kBlank;
    const pSnippetClass &s = snippet ? *snippet : kBlank;
    // value(0) gives a default where a list has no entry, so a snippet without any run can still
    // be written; at(0) would be out of range there.
    const Color colour = s.fontColor.value(0);
    return QStringList{flag(s.fontBold.value(0)),
                       QStringList{QString::number(colour.Red()), QString::number(colour.Green()),
                                   QString::number(colour.Blue())}
                           .join(QLatin1Char(',')),
                       flag(s.fontItalic.value(0)),
                       s.fontName.value(0),
                       QString::number(s.fontSize.value(0)),
                       flag(s.fontUnderline.value(0)),
                       s.s.value(0).replace(kTab, kLineFeed),
                       flag(s.line),
                       QString::number(s.lineWeight)}
        .join(kTab);
}

} // namespace

// ---- Settings -------------------------------------------------------------

void qvFileFormatVV_1p0::readBackgroundColor()
{
    // The entry holds red, green and blue as decimals split by blanks, so "255 255 240" becomes
    // RGB(255, 255, 240). Empty text leaves the field's present colour.
    const QString text = readVVStringFile(QStringLiteral("textbackgroundcolor.bin"));
    if (text.isEmpty())
        return;
    const QChar blank = QLatin1Char(' ');
    currentDocument().wpText->setBackColor(RGB(wholeNumber(fieldOf(text, blank, 1)),
                                               wholeNumber(fieldOf(text, blank, 2)),
                                               wholeNumber(fieldOf(text, blank, 3))));
}

void qvFileFormatVV_1p0::saveBackgroundColor()
{
    const Color c = currentDocument().wpText->BackColor();
    saveVVStringFile(QStringLiteral("textbackgroundcolor.bin"),
                     QStringLiteral("%1 %2 %3").arg(c.Red()).arg(c.Green()).arg(c.Blue()));
}

void qvFileFormatVV_1p0::readHTMLPrefs()
{
    docWindow &w = currentDocument();
    const QString text = readVVStringFile(QStringLiteral("htmlexportprefs.bin"));
    if (text.isEmpty()) {
        w.HTMLPrefs = defaultHTMLPrefs();
        return;
    }
    // A new object is filled and then put in the window, so anyone still holding the former
    // preferences keeps them unchanged.
    auto prefs = std::make_shared<HTMLPrefsClass>();
    prefs->oneFile = isTrueFlag(fieldOf(text, kTab, 1));
    prefs->generateTOC = isTrueFlag(fieldOf(text, kTab, 2));
    prefs->lcase = isTrueFlag(fieldOf(text, kTab, 3));
    prefs->keepFonts = isTrueFlag(fieldOf(text, kTab, 4));
    prefs->templateName = bareTemplateName(fieldOf(text, kTab, 5));
    w.HTMLPrefs = prefs;
}

void qvFileFormatVV_1p0::saveHTMLPrefs()
{
    // A window without preferences saves the defaults, the same ones readHTMLPrefs gives for empty
    // text, so the entry has all five fields either way.
    const std::shared_ptr<HTMLPrefsClass> prefs =
        currentDocument().HTMLPrefs ? currentDocument().HTMLPrefs : defaultHTMLPrefs();
    saveVVStringFile(QStringLiteral("htmlexportprefs.bin"),
                     QStringList{flag(prefs->oneFile), flag(prefs->generateTOC), flag(prefs->lcase),
                                 flag(prefs->keepFonts), prefs->templateName}
                         .join(kTab));
}

void qvFileFormatVV_1p0::readSectionRange(const NodeList &nodes)
{
    // Line feeds in the entry stand for the tabs used in memory, so "2\n5" becomes "2\t5". The
    // range is assigned even when the entry is empty, which clears one left from before.
    Q_UNUSED(nodes)
    currentDocument().theSectionRange =
        readVVStringFile(QStringLiteral("sectionrangeinfo.bin")).replace(kLineFeed, kTab);
}

void qvFileFormatVV_1p0::saveSectionRange()
{
    // The range is copied first because replace changes its string in place, and the window's own
    // range must keep its tabs.
    saveVVStringFile(QStringLiteral("sectionrangeinfo.bin"),
                     QString(currentDocument().theSectionRange).replace(kTab, kLineFeed));
}

void qvFileFormatVV_1p0::readToolbar()
{
    docWindow &w = currentDocument();
    const QString text = readVVStringFile(QStringLiteral("buttonbarstate.bin"));
    // Anything but OFF counts as shown, empty text included. The XML reader readMisc does the
    // reverse and takes only ON as shown.
    w.gToolbar = fieldOf(text, kTab, 1).compare(QLatin1String("OFF"), Qt::CaseInsensitive) != 0;
    // The bounds keep a stray number within the views from IconAndText to TextOnly.
    w.toolbarCanvasChangeView(
        qBound(int(Toolbar::IconAndText), wholeNumber(fieldOf(text, kTab, 2)), int(Toolbar::TextOnly)));
    if (!w.gToolbar) {
        w.toolbarCanvasHide(true);
        w.updateToolbar();
    }
}

void qvFileFormatVV_1p0::saveToolbar()
{
    const docWindow &w = currentDocument();
    saveVVStringFile(QStringLiteral("buttonbarstate.bin"),
                     (w.gToolbar ? QStringLiteral("ON") : QStringLiteral("OFF")) + kTab +
                         QString::number(w.toolbarCanvasView()));
}

void qvFileFormatVV_1p0::readWindowInfo()
{
    docWindow &w = currentDocument();
    // Reset before the early return, so that a document without window settings does not inherit
    // the list index of the one loaded before it.
    fileModule.defaultListIndex = 0;
    const QString text = readVVStringFile(QStringLiteral("windowinfo.bin"));
    if (text.isEmpty())
        return;
    auto field = [&](int n) { return wholeNumber(fieldOf(text, kTab, n)); };
    // A new file takes the stored size but not the stored position. Left and top may be negative,
    // down to -kMaxSize, whereas the column below starts at 0.
    if (!fileModule.newFile) {
        w.setLeft(qBound(-docWindow::kMaxSize, field(1), docWindow::kMaxSize));
        w.setTop(qBound(-docWindow::kMaxSize, field(2), docWindow::kMaxSize));
    }
    // A window smaller than its own minimum hides its controls.
    w.setWidth(qBound(w.MinWidth(), field(3), docWindow::kMaxSize));
    w.setHeight(qBound(w.MinHeight(), field(4), docWindow::kMaxSize));
    w.oldColumn = qBound(0, field(5), docWindow::kMaxSize);
    fileModule.defaultListIndex = field(6);
}

void qvFileFormatVV_1p0::saveWindowInfo()
{
    // The order is that of fields 1 to 6 in readWindowInfo: left 40, top 60, width 800, height
    // 600, column 180 and list index 2 give "40\t60\t800\t600\t180\t2".
    const docWindow &w = currentDocument();
    saveVVStringFile(QStringLiteral("windowinfo.bin"),
                     QStringList{QString::number(w.Left()), QString::number(w.Top()),
                                 QString::number(w.Width()), QString::number(w.Height()),
                                 QString::number(w.oldColumn), QString::number(w.topicsList->ListIndex())}
                         .join(kTab));
}

// ---- Print settings, header and footer ------------------------------------

void qvFileFormatVV_1p0::readPrintingPrefs()
{
    docWindow &w = currentDocument();
    const QString text = readVVStringFile(QStringLiteral("printingprefs.bin"));
    // These settings stand as they are when the entry is empty; otherwise all nine fields below
    // are overwritten, not just those the text holds.
    auto settings = currentPrintSettings();
    if (!text.isEmpty()) {
        settings->topMargin = wholeNumber(fieldOf(text, kTab, 1));
        settings->bottomMargin = wholeNumber(fieldOf(text, kTab, 2));
        settings->leftMargin = wholeNumber(fieldOf(text, kTab, 3));
        settings->rightMargin = wholeNumber(fieldOf(text, kTab, 4));
        settings->autoResize = wholeNumber(fieldOf(text, kTab, 5));
        // Line spacing is the one field here that may carry a fraction, hence decimalNumber, and
        // usableLineSpacing has the last word on the number found.
        settings->lineSpacing = usableLineSpacing(decimalNumber(fieldOf(text, kTab, 6)));
        settings->sectionsNewPage = isTrueFlag(fieldOf(text, kTab, 7));
        settings->useFooter = isTrueFlag(fieldOf(text, kTab, 8));
        settings->useHeader = isTrueFlag(fieldOf(text, kTab, 9));
    }
    w.docPrint = settings;
    // The page setup of another machine's printing system means nothing
    // here; a document that carries none leaves the program's own alone.
    const QString pageSetup = readVVStringFile(QStringLiteral("pagesetupsettings.bin"));
    if (!pageSetup.isEmpty())
        gPrinterSettings = pageSetup;
}

void qvFileFormatVV_1p0::savePrintingPrefs()
{
    const docWindow &w = currentDocument();
    const std::shared_ptr<docPrintingClass> p = w.docPrint ? w.docPrint : currentPrintSettings();
    saveVVStringFile(QStringLiteral("printingprefs.bin"),
                     QStringList{QString::number(p->topMargin), QString::number(p->bottomMargin),
                                 QString::number(p->leftMargin), QString::number(p->rightMargin),
                                 QString::number(p->autoResize), QString::number(p->lineSpacing),
                                 flag(p->sectionsNewPage), flag(p->useFooter), flag(p->useHeader)}
                         .join(kTab));
    // gPrinterSettings is shared by the whole program, so this entry records the page setup in
    // force at the time of saving, which may have come from another document.
    saveVVStringFile(QStringLiteral("pagesetupsettings.bin"), gPrinterSettings);
}

void qvFileFormatVV_1p0::readHeaderFooter(const NodeList &nodes)
{
    Q_UNUSED(nodes)
    docWindow &w = currentDocument();
    w.docHeadFoot[0] = headFootFrom(readVVStringFile(QStringLiteral("headerinfo.bin")), 0);
    w.docHeadFoot[1] = headFootFrom(readVVStringFile(QStringLiteral("footerinfo.bin")), 1);
}

void qvFileFormatVV_1p0::saveHeaderFooter()
{
    const docWindow &w = currentDocument();
    saveVVStringFile(QStringLiteral("headerinfo.bin"), headFootText(w.docHeadFoot[0].get()));
    saveVVStringFile(QStringLiteral("footerinfo.bin"), headFootText(w.docHeadFoot[1].get()));
}

// ---- Sections and styles --------------------------------------------------

void qvFileFormatVV_1p0::readSections(const NodeList &nodes)
{
    // False selects the 1.0 form of the sections. saveSections must pass the same value, because
    // the 1.1 form stores its lengths in another size.
    Q_UNUSED(nodes)
    readContainerSections(currentDocument(), false);
}

void qvFileFormatVV_1p0::saveSections()
{
    writeContainerSections(currentDocument(), false);
}

void qvFileFormatVV_1p0::readStyleSheets(const NodeList &nodes)
{
    Q_UNUSED(nodes)
    docWindow &w = currentDocument();
    const FolderItem folder = containerRoot().Child(QStringLiteral("stylefolder"));
    // A missing style folder counts as zero entries, which leads to the single Normal style
    // further down.
    const int count = folder.Directory() ? folder.Count() : 0;
    // Index 0 is an empty slot, since styles are counted from 1 here and in saveStylesheets.
    QList<std::shared_ptr<styleClass>> sheet{nullptr};
    for (int i = 1; i <= count; ++i) {
        const std::optional<FolderItem> item = folder.Item(i);
        std::unique_ptr<BinaryStream> in = item ? item->OpenAsBinaryFile(false) : nullptr;
        auto style = std::make_shared<styleClass>();
        // A damaged style is left out, and the warning of the load names it.
        if (!in || !decodeStyleEntry(in->Read(in->Length()), *style).isEmpty()) {
            containerModule.missingEntries.append(QStringLiteral("stylefolder/") +
                                                  (item ? item->Name() : QString()));
            // Skipping closes the gap: if the second of three entries is damaged, the sheet
            // becomes null, first, third, and the third style now has index 2.
            continue;
        }
        sheet.append(style);
    }
    // Only a document that brings styles of its own becomes the front one
    // for the palette to list.
    if (sheet.size() == 1) {
        // Only the empty slot is there, because the folder held nothing or no entry could be
        // decoded. The document gets a Normal style, which is also the fallback name for the
        // default style below.
        sheet.append(newNormalStyle());
        w.theStylesheet = sheet;
    } else {
        w.theStylesheet = sheet;
        if (gStylePaletteOpen) {
            gCurrentDoc = &w;
            compatibilityModule::styleDialogSortStyles();
        }
    }
    const QString defaultName = readVVStringFile(QStringLiteral("defaultstyle.bin"));
    w.defaultStyle = defaultName.isEmpty() ? QStringLiteral("Normal") : defaultName;
}

void qvFileFormatVV_1p0::saveStylesheets()
{
    const docWindow &w = currentDocument();
    const FolderItem folder = containerRoot().Child(QStringLiteral("stylefolder"));
    if (!folder.CreateAsFolder())
        throw RuntimeException(QStringLiteral("Nilfile error: stylefolder"));
    // The entry number is the sheet index, so a null slot leaves its number unused instead of
    // moving the later styles down.
    for (qsizetype i = 1; i < w.theStylesheet.size(); ++i) {
        if (!w.theStylesheet.at(i))
            continue;
        // A style that cannot be encoded ends the save with an exception; the styles after it and
        // defaultstyle.bin are then not written.
        QString fault;
        const QByteArray bytes = encodeStyleEntry(*w.theStylesheet.at(i), &fault);
        if (!fault.isEmpty())
            throw RuntimeException(fault);
        writeContainerEntry(folder, i, bytes);
    }
    saveVVStringFile(QStringLiteral("defaultstyle.bin"), w.defaultStyle);
}

void qvFileFormatVV_1p0::saveVersion()
{
    saveVVStringFile(QStringLiteral("version.bin"), QStringLiteral("mac 1.0"));
}
