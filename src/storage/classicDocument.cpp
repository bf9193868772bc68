/*
 * Fills a document window from the resources of a fork, one reader for each kind of setting. A
 * reader fetches its bytes by type and name, decodes them, cuts the text into fields counted from
 * 1 and stores the values in the window or in a global. An empty text is the sign to use defaults.
 * Order matters in two places: readClassicSections has to run before readClassicSectionRange,
 * which needs its map of old names to new ones, and the section list needs its rows before
 * readClassicWindowPosition can accept a row.
 */
#include "storage/classicDocument.h"

#include "core/docPrintingClass.h"
#include "core/GlobalsModule.h"
#include "core/HTMLPrefsClass.h"
#include "core/PrintGlobals.h"
#include "core/pSnippetClass.h"
#include "core/styleClass.h"
#include "core/TextClass.h"
#include "docwindow/compatibilityModule.h"
#include "docwindow/docWindow.h"
#include "platform/Color.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyleRun.h"
#include "platform/TextEncoding.h"
#include "platform/textFunctions.h"
#include "storage/documentDefaults.h"
#include "storage/documentImport.h"
#include "storage/documentNames.h"
#include "storage/documentValues.h"
#include "storage/ResourceFork.h"
#include "storage/styleScrap.h"

#include <algorithm>

namespace {

constexpr QChar kTab(9);
constexpr QChar kLF(10);
constexpr QChar kCR(13);
// The splitter keeps the section list at least this wide.
constexpr int kNarrowestColumn = 122;

QString resourceText(const ResourceFork &fork, const char *type, const char *name)
{
    return classicText(fork.GetNamedResource(QLatin1String(type), QLatin1String(name)));
}

bool isDroppedControl(QChar c)
{
    // Codes 0 to 31 count except 9, 10 and 13, so 11 is dropped while 127 stays. cleanClassicName
    // drops 127 as well.
    return c.unicode() < 32 && c != kTab && c != kLF && c != kCR;
}

// The styled text without the control characters a section may hold, each
// run keeping its style; one pass over the runs.
StyledText withoutControls(const StyledText &styled)
{
    // With nothing to drop, the styled text is returned as it is and no run is rebuilt.
    if (std::none_of(styled.Text().cbegin(), styled.Text().cend(), isDroppedControl))
        return styled;
    StyledText cleaned;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        StyleRun run = styled.StyleRun(i);
        QString text = run.Text();
        text.removeIf(isDroppedControl);
        // The run is a copy, so its font, size and colour go along while only its text is
        // replaced.
        run.setText(text);
        cleaned.AppendStyleRun(run);
    }
    return cleaned;
}

// Reads field n of a TAB-separated text as an integer. The first field is 1, not 0.
int number(const QString &text, int n)
{
    return valInteger(fieldOf(text, kTab, n));
}

} // namespace

QString classicText(const QByteArray &bytes)
{
    return decodeText(bytes, TextEncoding::MacRoman);
}

QString cleanClassicName(const QString &name)
{
    QString cleaned;
    // The result is never longer than the name, so one reservation is enough.
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        // Each of the three becomes its own blank, so the words around it stay apart: "A", CR, LF,
        // "B" gives an A and a B with two blanks between them.
        if (c == kTab || c == kLF || c == kCR)
            cleaned.append(u' ');
        else if (c.unicode() >= 32 && c.unicode() != 127)
            cleaned.append(c);
    }
    return cleaned;
}

ClassicNames readClassicSections(docWindow &w, const ResourceFork &fork,
                                 const std::function<void(const QString &name)> &progress)
{
    ClassicNames names;
    const int count = fork.ResourceCount(QStringLiteral("TEXT"));
    for (int i = 0; i < count; ++i) {
        // The undecoded bytes are the key that ties a section's resources together: its text,
        // styles, cursor and selection are all looked up with them. The decoded form serves for
        // display and for the name map.
        const QByteArray raw = fork.rawResourceName(QStringLiteral("TEXT"), i);
        const QString oldName = classicText(raw);
        if (progress)
            progress(oldName);
        auto section = std::make_shared<TextClass>();
        section->text = classicText(fork.getRawNamedResource(QStringLiteral("TEXT"), raw));
        // The scrap's offsets count characters of the stored text. Mac Roman gives one character
        // for each byte, so they fit the decoded text, but only until control characters are taken
        // out, which is why the cleaning comes afterwards.
        const StyledText styled = decodeStyleScrap(
            section->text, fork.getRawNamedResource(QStringLiteral("styl"), raw), gDefaultFont, gDefaultSize);
        section->sText = std::make_shared<StyledText>(withoutControls(styled));
        const int length = int(section->text.size());
        // The start is held between 0 and the text's length, and the length below is held to what
        // remains after it. In a text of 100 characters, a start of 90 with a length of 50 becomes
        // 90 and 10.
        section->selStart =
            qBound(0, valInteger(classicText(fork.getRawNamedResource(QStringLiteral("CPOS"), raw))), length);
        section->selLength =
            qBound(0, valInteger(classicText(fork.getRawNamedResource(QStringLiteral("SLEN"), raw))),
                   length - section->selStart);
        // Cleaning comes before the check for duplicates, since two different old names can become
        // the same once cleaned.
        QString name = cleanClassicName(oldName);
        // Trimming serves only the test: a name of blanks alone gets the default, while blanks
        // around a real name are kept.
        if (name.trimmed().isEmpty())
            name = gDefaultSectionName;
        // The check looks at the window's names, so each section must be appended before the next
        // name is checked.
        section->name = checkNameMatch(w, name);
        // When old names repeat, the first section keeps the entry, and a range that gives this
        // name means that first section.
        if (!names.contains(oldName))
            names.insert(oldName, section->name);
        w.appendSection(section);
    }
    return names;
}

void readClassicWindowPosition(docWindow &w, const ResourceFork &fork)
{
    // The fields are left, top, width, height, splitter column and list row. Size, column and row
    // are judged separately, so a bad size costs the position with it but not the other two.
    const QString text = resourceText(fork, "WPOS", "Window Position");
    if (text.isEmpty())
        return;
    const int width = number(text, 3);
    const int height = number(text, 4);
    // A short or damaged resource would shrink the window to nothing.
    if (width >= docWindow::kMinWidth && height >= docWindow::kMinHeight && width <= docWindow::kMaxSize &&
        height <= docWindow::kMaxSize) {
        w.setLeft(number(text, 1));
        w.setTop(number(text, 2));
        w.setWidth(width);
        w.setHeight(height);
    }
    // Checked against the width the window has by now, after a new size was applied. In a window
    // 600 wide, columns 122 to 599 are accepted; otherwise the old column stays.
    const int column = number(text, 5);
    if (column >= kNarrowestColumn && column < w.Width())
        w.oldColumn = column;
    // A row of 0 or one past the end leaves the list's selection as it was.
    const int row = number(text, 6);
    if (row > 0 && row < w.topicsList->ListCount())
        w.topicsList->setListIndex(row);
}

void readClassicToolbar(docWindow &w, const ResourceFork &fork)
{
    // Only the word OFF, in any mixture of cases, hides the toolbar. An empty or different text
    // counts as shown and merely sets the flag.
    if (resourceText(fork, "BBAR", "Buttonbar State").compare(QLatin1String("OFF"), Qt::CaseInsensitive) ==
        0) {
        w.gToolbar = false;
        w.toolbarCanvasHide(true);
        w.updateToolbar();
    } else {
        w.gToolbar = true;
    }
}

// The fields are bold, colour, italic, font, size, underline, text, line flag and line weight. The
// indexed writes rely on a new pSnippetClass already having an entry 0 in each of its lists.
std::shared_ptr<pSnippetClass> classicHeadFoot(const QString &text)
{
    auto snippet = std::make_shared<pSnippetClass>();
    snippet->fontBold[0] = isTrueFlag(fieldOf(text, kTab, 1));
    // The colour is a single TAB field with its own commas inside: "255,0,0" becomes RGB(255, 0,
    // 0).
    const QString colour = fieldOf(text, kTab, 2);
    snippet->fontColor[0] = RGB(valInteger(fieldOf(colour, u',', 1)), valInteger(fieldOf(colour, u',', 2)),
                                valInteger(fieldOf(colour, u',', 3)));
    snippet->fontItalic[0] = isTrueFlag(fieldOf(text, kTab, 3));
    snippet->fontName[0] = fieldOf(text, kTab, 4);
    snippet->fontSize[0] = number(text, 5);
    snippet->fontUnderline[0] = isTrueFlag(fieldOf(text, kTab, 6));
    // TAB already separates the fields, so tabs within the text are stored as LF and are turned
    // back here.
    snippet->s[0] = fieldOf(text, kTab, 7).replace(kLF, kTab);
    snippet->line = isTrueFlag(fieldOf(text, kTab, 8));
    snippet->lineWeight = number(text, 9);
    return snippet;
}

std::shared_ptr<pSnippetClass> workingHeadFoot(int member)
{
    auto snippet = std::make_shared<pSnippetClass>();
    // An index outside the list or an empty place gives a fresh definition, so the caller need not
    // test for null.
    if (member < 0 || member >= gPrintHeadFoot.size() || !gPrintHeadFoot.at(member))
        return snippet;
    const pSnippetClass &from = *gPrintHeadFoot.at(member);
    // value(0) yields a default for an empty list where an index would read past its end.
    snippet->fontBold[0] = from.fontBold.value(0);
    snippet->fontColor[0] = from.fontColor.value(0);
    snippet->fontItalic[0] = from.fontItalic.value(0);
    snippet->fontName[0] = from.fontName.value(0);
    snippet->fontSize[0] = from.fontSize.value(0);
    snippet->fontUnderline[0] = from.fontUnderline.value(0);
    snippet->s[0] = from.s.value(0);
    snippet->line = from.line;
    snippet->lineWeight = from.lineWeight;
    return snippet;
}

void readClassicHeaderFooter(docWindow &w, const ResourceFork &fork)
{
    // The order is fixed: 0 is the header and 1 the footer, both here and in workingHeadFoot. Each
    // falls back on its own, so a stored header can stand beside the working footer.
    const std::array<QString, 2> texts = {resourceText(fork, "HEAD", "Header Info"),
                                          resourceText(fork, "FOOT", "Footer Info")};
    for (int k = 0; k < 2; ++k)
        w.docHeadFoot[size_t(k)] =
            texts[size_t(k)].isEmpty() ? workingHeadFoot(k) : classicHeadFoot(texts[size_t(k)]);
}

void readClassicSectionRange(docWindow &w, const ResourceFork &fork, const ClassicNames &names)
{
    const QString text = resourceText(fork, "RANG", "Section Range Info");
    QStringList range;
    // A name of a section follows the section's cleaned name; any other is
    // kept as the range stores it, a carriage return included.
    for (const QString &name : text.split(kLF, Qt::SkipEmptyParts))
        range.append(names.value(name, name));
    // The stored range separates names with LF, the document's with TAB. If the old name "B" now
    // reads "B 2", then "A", LF, "B" becomes "A", TAB, "B 2".
    w.theSectionRange = range.join(kTab);
}

void readClassicPrintSettings(docWindow &w, const ResourceFork &fork)
{
    // The code is eight letters where a fork has four: look under its first
    // four, then under any type that has the resource's name.
    QByteArray bytes =
        fork.GetNamedResource(QStringLiteral("PRINTING"), QStringLiteral("Document Printing Prefs"));
    if (bytes.isEmpty())
        bytes = fork.findNamedResource(QStringLiteral("Document Printing Prefs"));
    const QString text = classicText(bytes);
    // Both lookups came up empty, so the document takes the current settings as a whole instead of
    // margins read from an empty text.
    if (text.isEmpty()) {
        w.docPrint = currentPrintSettings();
        return;
    }
    auto print = std::make_shared<docPrintingClass>();
    print->topMargin = number(text, 1);
    print->bottomMargin = number(text, 2);
    print->leftMargin = number(text, 3);
    print->rightMargin = number(text, 4);
    // Read as a number, unlike the flags in fields 7 to 9.
    print->autoResize = number(text, 5);
    // A spacing of 0, below it or unreadable would lay no line apart from
    // the next: such a document prints with the working spacing instead.
    print->lineSpacing = usableLineSpacing(Val(fieldOf(text, kTab, 6)));
    print->sectionsNewPage = isTrueFlag(fieldOf(text, kTab, 7));
    print->useFooter = isTrueFlag(fieldOf(text, kTab, 8));
    print->useHeader = isTrueFlag(fieldOf(text, kTab, 9));
    w.docPrint = print;
}

void readClassicHTMLPrefs(docWindow &w, const ResourceFork &fork)
{
    const QString text = resourceText(fork, "HTML", "HTML Export Prefs");
    auto html = std::make_shared<HTMLPrefsClass>();
    // Without the resource two options are switched on, and the others keep what a new
    // HTMLPrefsClass starts with. With it, all five come from the fields.
    if (text.isEmpty()) {
        html->oneFile = true;
        html->lcase = true;
    } else {
        html->oneFile = isTrueFlag(fieldOf(text, kTab, 1));
        html->generateTOC = isTrueFlag(fieldOf(text, kTab, 2));
        html->lcase = isTrueFlag(fieldOf(text, kTab, 3));
        html->keepFonts = isTrueFlag(fieldOf(text, kTab, 4));
        // Export reads the template by this name: a bare file name only.
        html->templateName = bareTemplateName(fieldOf(text, kTab, 5));
    }
    w.HTMLPrefs = html;
}

void readClassicStylesheet(docWindow &w, const ResourceFork &fork)
{
    const int count = fork.ResourceCount(QStringLiteral("STLS"));
    // Entry 0 is an empty place, so the styles count from 1 and code that walks the list must
    // allow for the null.
    w.theStylesheet = {nullptr};
    if (count < 1) {
        w.theStylesheet.append(newNormalStyle());
        return;
    }
    for (int k = 0; k < count; ++k) {
        auto style = std::make_shared<styleClass>();
        style->name = classicText(fork.rawResourceName(QStringLiteral("STLS"), k));
        // By its place, like its name: two styles of one name keep their own.
        readStyleLine(*style, classicText(fork.resourceData(QStringLiteral("STLS"), k)));
        w.theStylesheet.append(style);
    }
    // While the palette is closed, the styles keep their fork order.
    if (gStylePaletteOpen) {
        // The palette lists the front document's styles by name.
        gCurrentDoc = &w;
        compatibilityModule::styleDialogSortStyles();
    }
}

// Latin-1 maps bytes 0 to 255 to the same code points, so toLatin1 gives the same bytes back; Mac
// Roman decoding would change those above 127. The record goes into a global, so each call
// replaces the one before it.
void readClassicPageSetup(const ResourceFork &fork)
{
    // Another system's print record: it travels with the document unread,
    // byte for byte.
    gPrinterSettings = QString::fromLatin1(
        fork.GetNamedResource(QStringLiteral("PGPT"), QStringLiteral("Page Setup Settings")));
}

void readClassicBackgroundColor(docWindow &w, const ResourceFork &fork)
{
    const QString text = resourceText(fork, "BgCl", "Text Background Color");
    if (text.isEmpty())
        return;
    // This colour separates its parts with blanks, not with the commas of a header's colour.
    w.wpText->setBackColor(RGB(valInteger(fieldOf(text, u' ', 1)), valInteger(fieldOf(text, u' ', 2)),
                               valInteger(fieldOf(text, u' ', 3))));
}

void readClassicDefaultStyle(docWindow &w, const ResourceFork &fork)
{
    w.defaultStyle = resourceText(fork, "Dfst", "Default style");
    if (w.defaultStyle.isEmpty())
        w.defaultStyle = QStringLiteral("Normal");
}
