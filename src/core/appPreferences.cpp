/*
 * Moves the application's settings between global variables and a keyed preferences store that is
 * loaded from and saved to a file. assignPreferenceDefaults comes first, then loadPrefs overwrites
 * globals from the file, and savePrefs later writes the globals back to the store and the store to
 * disk. Small readers force stored numbers into a range, so a damaged one still lands on a usable
 * value. Lists keep a placeholder at index 0, and their entries are numbered from 1 in the store.
 * The form of a key must match in loadPrefs and savePrefs, since nothing else ties the two
 * together.
 */
#include "core/appPreferences.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_colors.h"
#include "core/prefsModule.h"
#include "core/PrintGlobals.h"
#include "core/scriptModuleSettings.h"
#include "platform/textFunctions.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QString kFiveBlanks = QStringLiteral("     ");
const QString kTabSetting = QStringLiteral("<tab>");
const QString kDividerText = QStringLiteral("<r><r>Section: <name><r><r>");
const QChar kFieldSeparator(6);
const QChar kTabInHeader(5);
constexpr int kTabCode = 13;
constexpr int kDefaultWordsPerPage = 250;

// Holds the function that savePrefs asks for the palette's frame; it is empty until
// setScriptPaletteFrame is called, so it is tested before use.
ScriptPaletteFrame &scriptPaletteFrame()
{
    static ScriptPaletteFrame frame;
    return frame;
}

// Reads the keys that savePrefs writes with bFullString. Whatever is neither "true" nor "on", a
// missing key included, counts as false, so a setting that should be on by default needs its own
// test for an empty value.
bool readFlag(const QString &value)
{
    return textEquals(value, QStringLiteral("true")) || textEquals(value, QStringLiteral("on"));
}

// Reads the short form that bstr writes, used in the header and footer records, the style palette
// and the script settings. A key moved from one form to the other would read as false from files
// already saved.
bool readTF(const QString &value)
{
    return textEquals(value, QStringLiteral("T"));
}

int readNumber(const QString &value, int low, int high)
{
    return std::clamp(valInteger(value), low, high);
}

double readDecimal(const QString &value, double low, double high)
{
    const double v = Val(value);
    // std::clamp lets a NaN through, so the value is tested first. An infinite value becomes 0 and
    // not the upper bound; with bounds 0 and 100, 250 becomes 100 and -3 becomes 0.
    return std::isfinite(v) ? std::clamp(v, low, high) : 0.0;
}

QString field(const QStringList &fields, int n)
{
    // Counts from 1, so n must be at least 1. A number past the end gives an empty string, which
    // lets a short record be read without a length test.
    return n <= fields.size() ? fields.at(n - 1) : QString();
}

QString tabWidthFrom(int n)
{
    if (n == kTabCode)
        return kTabSetting;
    if (n == 0)
        return kFiveBlanks;
    // A stored 4 gives four blanks, and a huge number stops at kMaxTabBlanks, so a damaged value
    // can't ask for an enormous string.
    return QString(std::clamp(n, 0, kMaxTabBlanks), QLatin1Char(' '));
}

// Header and footer: nine fields joined by chr(6), the text's TABs as chr(5).
QString headFootText(const std::shared_ptr<pSnippetClass> &record)
{
    // A nil record is written as a default one, so the value has its nine fields in either case.
    const pSnippetClass snippet = record ? *record : pSnippetClass();
    const Color color = snippet.fontColor.value(0);
    // The order is the file format: readHeadFoot takes the fields by number, from 1 for bold and 2
    // for the colour to 9 for the line weight. A field put in the middle would shift the rest for
    // files already saved. The TABs are replaced in a copy, so the record keeps its own.
    const QStringList fields{
        bstr(snippet.fontBold.value(0)),
        QStringLiteral("%1,%2,%3").arg(color.Red()).arg(color.Green()).arg(color.Blue()),
        bstr(snippet.fontItalic.value(0)),
        snippet.fontName.value(0),
        Str(snippet.fontSize.value(0)),
        bstr(snippet.fontUnderline.value(0)),
        QString(snippet.s.value(0)).replace(QLatin1Char('\t'), kTabInHeader),
        bstr(snippet.line),
        Str(snippet.lineWeight),
    };
    return fields.join(kFieldSeparator);
}

void readHeadFoot(int element, const QString &value)
{
    // Grows the list and makes the record when needed, so loading works on the nil pair left by
    // resetPrintGlobals as well as after the defaults.
    while (gHeadFoot.size() <= element)
        gHeadFoot.append(nullptr);
    if (!gHeadFoot[element])
        gHeadFoot[element] = std::make_shared<pSnippetClass>();
    pSnippetClass &snippet = *gHeadFoot[element];
    const QStringList fields = value.split(kFieldSeparator);
    const QString color = field(fields, 2);
    snippet.fontBold[0] = readTF(field(fields, 1));
    // The colour is a list within its field: 255,0,128 gives red 255, green 0 and blue 128.
    snippet.fontColor[0] = RGB(valInteger(NthField(color, QStringLiteral(","), 1)),
                               valInteger(NthField(color, QStringLiteral(","), 2)),
                               valInteger(NthField(color, QStringLiteral(","), 3)));
    snippet.fontItalic[0] = readTF(field(fields, 3));
    snippet.fontName[0] = field(fields, 4);
    snippet.fontSize[0] = readNumber(field(fields, 5), 0, kMaxFontSize);
    snippet.fontUnderline[0] = readTF(field(fields, 6));
    snippet.s[0] = field(fields, 7).replace(kTabInHeader, QLatin1Char('\t'));
    snippet.line = readTF(field(fields, 8));
    snippet.lineWeight = readNumber(field(fields, 9), 0, kMaxFontSize);
}

// A glossary entry is its name, a TAB and its expansion. An entry whose name
// or expansion holds a TAB or a line break has no room in that form, so it is
// written as LF, then name and expansion with "\\", "\t", "\r" and "\n"
// escaped, joined by one TAB. No value read from a file before could start
// with LF (a line break always ended the line), so every such value still
// reads by the plain rule: the name up to the first TAB, the expansion up to
// the second.
QString glossaryText(const glossaryClass &entry)
{
    auto unfit = [](const QString &s) {
        return s.contains(QLatin1Char('\t')) || s.contains(QLatin1Char('\r')) ||
               s.contains(QLatin1Char('\n'));
    };
    if (!unfit(entry.name) && !unfit(entry.text))
        return entry.name + QLatin1Char('\t') + entry.text;
    // For the name a, TAB, b and the text c this gives LF, a\tb, TAB, c, where \t is a backslash
    // and a letter. The one real TAB left is the separator.
    return QLatin1Char('\n') + backslashEscaped(entry.name, true) + QLatin1Char('\t') +
           backslashEscaped(entry.text, true);
}

glossaryClass readGlossaryItem(const QString &value)
{
    if (value.startsWith(QLatin1Char('\n'))) {
        const QString body = value.mid(1);
        const qsizetype tab = body.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            return {backslashUnescaped(body), QString()};
        // The split comes before the unescaping. The other way round, a TAB restored inside the
        // name would be taken for the separator.
        return {backslashUnescaped(body.left(tab)), backslashUnescaped(body.mid(tab + 1))};
    }
    const QString tab(QLatin1Char('\t'));
    return {NthField(value, tab, 1), NthField(value, tab, 2)};
}

// Paths of a list key that still name an item, each once, from index 1.
QStringList existingPaths(const QString &key)
{
    QStringList paths{QString()};
    QSet<QString> seen;
    const int n = pDirectiveCount(key);
    for (int i = 1; i <= n; ++i) {
        const QString path = pGetDirective(key, i);
        // Skipped entries leave no gap: with a, a, b stored and b gone from the disk, the result
        // is the placeholder and a. The set serves the duplicate test alone, as it keeps no order;
        // the list does.
        if (path.isEmpty() || seen.contains(path) || !FolderItem(path).Exists())
            continue;
        seen.insert(path);
        paths.append(path);
    }
    return paths;
}

// Sets element i of the key from element i of the list (from index 1) and
// drops the entries behind it, so the store holds exactly the list.
template <typename List, typename Text> void writeList(const QString &key, const List &list, Text text)
{
    // For a list of the placeholder, x and y this sets entries 1 and 2 and keeps the first two, so
    // a third entry from an earlier save goes. A list with just the placeholder leaves n at 0 and
    // keeps none.
    int n = 0;
    for (qsizetype i = 1; i < list.size(); ++i)
        pSetDirective(key, text(list.at(i)), ++n);
    pKeepFirst(key, n);
}

QString runningShortVersion(const PreferencesFiles &files)
{
    const QString version =
        files.shortVersion.isEmpty() ? QCoreApplication::applicationVersion() : files.shortVersion;
    return version.section(QLatin1Char('.'), 0, 2);
}

QString colorListText()
{
    QStringList entries;
    // Each colour is written as its name, "#" and its hex value, starting at index 1. Without a
    // dictionary the result is an empty string.
    if (gColorByName) {
        for (int i = 1; i < gColorByName->Count(); ++i)
            entries.append(gColorByName->Key(i).toString() + QLatin1Char('#') +
                           colorToHex(gColorByName->ValueAt(i).value<Color>()));
    }
    return entries.join(QLatin1Char('\t'));
}

} // namespace

QString httpsBaseAddress(const QString &value, const QString &fallback)
{
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    // Accepts a bare https host, with a port if there is one. A path other than a single slash, a
    // query, a fragment or a user name makes the whole value give way to the fallback; apart from
    // blanks around it, nothing is cut off to rescue it.
    const bool base = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
                      url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
                      (url.path().isEmpty() || url.path() == QLatin1String("/"));
    // The lone slash is dropped, so an address typed with or without it is kept as the same text.
    return base ? url.toString(QUrl::RemovePath | QUrl::FullyEncoded) : fallback;
}

// Gives the settings their first-run values. It has to run before loadPrefs, which leaves some
// globals alone when their key is empty and adds to gHTMLCreatorList instead of replacing it.
void assignPreferenceDefaults()
{
    gRememberPath = QStringList{QString()};
    gTemplate.clear();
    gSecondsClock = false;
    gSmartQuotes = true;
    gDefaultToolbar = true;
    gDateTimeGlossaryItem.clear();
    gStatsWindowPos.clear();
    // A first start stores and shows the choices the windows offer.
    gDefaultOpen = QStringLiteral("Nothing");
    gDefaultSectionName = QStringLiteral("Untitled");
    gDefaultFont = QStringLiteral("Monaco");
    gDefaultSize = 12;
    gDefaultDateFormats = QStringLiteral("1,2,4,3");
    gAutomaticUpdate = false;
    gSaveCopyFirst = true;
    // One inch on each side, at 72 points to the inch; the values stand for left, right, top and
    // bottom in that order.
    gPrintMargins = std::make_shared<MarginClass>(MarginClass{72, 72, 72, 72});
    gTabWidth = kFiveBlanks;
    gAutosave = 5;
    gNewPageForSection = true;
    gUseHeader = true;
    gUseFooter = true;
    gTheLeading = 1.2;
    gAutoReduce = 0;

    auto header = std::make_shared<pSnippetClass>();
    header->fontName[0] = QStringLiteral("Geneva");
    header->fontSize[0] = 9;
    header->s[0] = QStringLiteral("A Quovelle Document\tSection: #s\t#d at #t");
    header->line = true;
    header->lineWeight = 1;
    auto footer = std::make_shared<pSnippetClass>();
    footer->fontBold[0] = true;
    footer->fontName[0] = QStringLiteral("Geneva");
    footer->fontSize[0] = 12;
    footer->s[0] = QStringLiteral("\t\tPage #p of ##");
    footer->lineWeight = 1;
    gHeadFoot = {header, footer};
    // The print pair gets records of its own. copyDefaultHeadToPrintHead needs them to exist and
    // fills them in place; sharing header and footer here would let edits of the print pair change
    // the defaults.
    gPrintHeadFoot = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};

    gGlossaryItems = {nullptr};
    gHTMLCreatorList = QStringList{QString()};
    gHTMLCreator = QStringLiteral("Safari.app (MACS)");
    gRecentDocs = QStringList{QString()};
    gAutoExpandGlossary = true;
    gGlobalGlossaryExpand = true;
    gStylePaletteOpen = false;
    gStylePalettePosition.clear();
    gAutoBackup = 0;
    gDisplayLines = 1;
    gDisplayStyleinfo = true;
    gInfoDisplay = true;
    gDefaultDividerStyle.clear();
    gWordsPerPage = kDefaultWordsPerPage;
    gAutoName = true;
    // No place until the user gives the palette one: with none it opens over
    // the document it checks.
    gSpellingWindowPosition.clear();
    gScriptPaletteLocation.clear();
    gRTFCreator = QStringLiteral("MSWD");
    gSectionDividerText = kDividerText;
    gFontMenuFont = QStringLiteral("Geneva");
    gSectionListFont = QStringLiteral("Geneva");
    gSectionListFontSize = 9;
    gHelpFont = QStringLiteral("Geneva");
    gClickSound = true;
    gInfoWindowToggle = true;
    gDictionaryAddress = QLatin1String(kDefaultDictionaryAddress);
    gThesaurusAddress = QLatin1String(kDefaultThesaurusAddress);
    buildColorList(QString());
}

// Fills the globals from the current file, or from the old one when the current one can't be
// loaded. False means neither was read, and then the globals not set in the first lines keep what
// they had.
bool loadPrefs(const PreferencesFiles &files)
{
    // Set before a file is tried, so these values hold on the early return too.
    gTabWidth = kFiveBlanks;
    gSmartQuotes = true;
    gAutosave = 5;
    buildColorList(QString());

    bool readOldFile = false;
    if (!pLoadThePreferencesFile(files.prefFilename)) {
        if (!pLoadThePreferencesFile(files.oldPrefName))
            return false;
        // Remembered for the divider text further down, which is replaced only when it came from
        // the old file.
        readOldFile = true;
    }

    gRememberPath = existingPaths(QStringLiteral("rememberpath"));
    // The list now lives in the global, and savePrefs writes it to the store again from there. The
    // same holds for the glossary and the recent documents below.
    pRemoveAll(QStringLiteral("rememberpath"));

    const QString templatePath = pGetDirective(QStringLiteral("defaulttemplate"));
    if (!templatePath.isEmpty())
        gTemplate = templatePath;
    gSecondsClock = readFlag(pGetDirective(QStringLiteral("clock")));
    gSmartQuotes = readFlag(pGetDirective(QStringLiteral("smartquotes")));
    gDefaultToolbar = readFlag(pGetDirective(QStringLiteral("buttonbar")));
    gDateTimeGlossaryItem = pGetDirective(QStringLiteral("datetimeglossaryitem"));
    gStatsWindowPos = pGetDirective(QStringLiteral("statswindowpos"));
    gDefaultOpen = pGetDirective(QStringLiteral("openprefs"));
    gDefaultSectionName = pGetDirective(QStringLiteral("defaultsection"));
    gDefaultFont = pGetDirective(QStringLiteral("defaultfont"));
    gDefaultSize = readNumber(pGetDirective(QStringLiteral("defaultsize")), 0, kMaxFontSize);
    gDefaultDateFormats = pGetDirective(QStringLiteral("dateformats"));
    gAutomaticUpdate = readFlag(pGetDirective(QStringLiteral("automaticupdatechecking")));
    gSaveCopyFirst = readFlag(pGetDirective(QStringLiteral("savecopyfirst")));

    // Margins beyond 200 inches are no page anyone prints.
    const QStringList margins = pGetDirective(QStringLiteral("printmargins")).split(QLatin1Char(','));
    if (!gPrintMargins)
        gPrintMargins = std::make_shared<MarginClass>();
    // The upper bound is 200 inches times 72 points. The order is left, right, top, bottom, as
    // savePrefs joins them.
    gPrintMargins->left = readDecimal(field(margins, 1), 0, 14400);
    gPrintMargins->right = readDecimal(field(margins, 2), 0, 14400);
    gPrintMargins->top = readDecimal(field(margins, 3), 0, 14400);
    gPrintMargins->bottom = readDecimal(field(margins, 4), 0, 14400);

    gTabWidth = tabWidthFrom(valInteger(pGetDirective(QStringLiteral("tabs"))));
    gAutosave = readNumber(pGetDirective(QStringLiteral("autosave")), 0, kMaxTimerMinutes);
    gNewPageForSection = readFlag(pGetDirective(QStringLiteral("newsectionpage")));
    gUseHeader = readFlag(pGetDirective(QStringLiteral("useheader")));
    gUseFooter = readFlag(pGetDirective(QStringLiteral("usefooter")));
    gTheLeading = readDecimal(pGetDirective(QStringLiteral("leading")), 0, 100);
    gAutoReduce = readNumber(pGetDirective(QStringLiteral("autoreduce")), -kMaxFontSize, kMaxFontSize);
    readHeadFoot(0, pGetDirective(QStringLiteral("header")));
    readHeadFoot(1, pGetDirective(QStringLiteral("footer")));

    const int glossaryCount = pDirectiveCount(QStringLiteral("glossaryitem"));
    gGlossaryItems = {nullptr};
    gGlossaryItems.reserve(glossaryCount + 1);
    for (int i = 1; i <= glossaryCount; ++i)
        gGlossaryItems.append(std::make_shared<glossaryClass>(
            readGlossaryItem(pGetDirective(QStringLiteral("glossaryitem"), i))));
    pRemoveAll(QStringLiteral("glossaryitem"));

    const int creatorCount = pDirectiveCount(QStringLiteral("htmlcreatoritem"));
    for (int i = 1; i <= creatorCount; ++i)
        gHTMLCreatorList.append(pGetDirective(QStringLiteral("htmlcreatoritem"), i));
    gHTMLCreator = pGetDirective(QStringLiteral("htmlcreator"));

    gRecentDocs = existingPaths(QStringLiteral("recentdoc"));
    pRemoveAll(QStringLiteral("recentdoc"));

    gAutoExpandGlossary = readFlag(pGetDirective(QStringLiteral("autoexpandglossary")));
    gGlobalGlossaryExpand = readFlag(pGetDirective(QStringLiteral("usexternalglossaries")));

    // A palette that was never placed has no position, rather than a frame
    // of empty fields.
    const QStringList palette = pGetDirective(QStringLiteral("stylepalette")).split(QLatin1Char(','));
    if (readTF(field(palette, 1)))
        gStylePaletteOpen = true;
    // A stored T,10,20,300,400 marks the palette as open and gives the position 10,20,300,400. One
    // that was never placed is saved as F and a comma; its four position fields are empty, and
    // joining them without the test would leave three commas.
    const QStringList position{field(palette, 2), field(palette, 3), field(palette, 4), field(palette, 5)};
    gStylePalettePosition = position.join(QString()).isEmpty() ? QString() : position.join(QLatin1Char(','));

    gAutoBackup = readNumber(pGetDirective(QStringLiteral("autobackup")), 0, kMaxTimerMinutes);
    gMaxAutoBackup = readNumber(pGetDirective(QStringLiteral("maxautobackup")), 0, kMaxBackups);
    const QString backupFolder = pGetDirective(QStringLiteral("autobackupfolder"));
    // The folder has to exist at this moment; otherwise the location is reset, which also removes
    // one set before this load.
    if (!backupFolder.isEmpty() && FolderItem(backupFolder).Exists())
        gAutoBackupLocation = FolderItem(backupFolder);
    else
        gAutoBackupLocation.reset();
    // The section list draws one of four divider styles.
    gDisplayLines = std::clamp(valInteger(pGetDirective(QStringLiteral("displaylines"))), 1, 4);
    const QString styleInfo = pGetDirective(QStringLiteral("displaystyleinfo"));
    // A file without this key reads as on, where readFlag alone would turn the display off. The
    // date clock below is treated the same way.
    gDisplayStyleinfo = styleInfo.isEmpty() || readFlag(styleInfo);
    gInfoDisplay = readFlag(pGetDirective(QStringLiteral("displaystatsinfo")));
    const QString dateClock = pGetDirective(QStringLiteral("displaydateclock"));
    gDateClockOn = dateClock.isEmpty() || readFlag(dateClock);
    gDefaultDividerStyle = pGetDirective(QStringLiteral("defaultdividerstylesheet"));
    // A page holds some words: no estimate divides by zero or counts backwards.
    gWordsPerPage = valInteger(pGetDirective(QStringLiteral("wordsperpage")));
    if (gWordsPerPage <= 0)
        gWordsPerPage = kDefaultWordsPerPage;
    gAutoName = readFlag(pGetDirective(QStringLiteral("autoname")));
    gSpellingWindowPosition = pGetDirective(QStringLiteral("spellingwindowposition"));
    gSpellingPaletteOpen = readFlag(pGetDirective(QStringLiteral("spellingpaletteopen")));
    gScriptPaletteLocation = pGetDirective(QStringLiteral("scriptpalettelocation"));
    gScriptPalette = readFlag(pGetDirective(QStringLiteral("scriptpalette")));

    scriptModule.alternateLineHighlight = readTF(pGetDirective(QStringLiteral("AlternateLineHighlight")));
    scriptModule.currentLineHighlight = readTF(pGetDirective(QStringLiteral("CurrentLineHighlight")));
    scriptModule.showInvisibles = readTF(pGetDirective(QStringLiteral("ShowInvisibles")));
    scriptModule.fontName = pGetDirective(QStringLiteral("ScriptFontName"));
    scriptModule.fontSize = readNumber(pGetDirective(QStringLiteral("ScriptFontSize")), 0, kMaxFontSize);

    gLastRunVersion = pGetDirective(QStringLiteral("lastrunversion"));
    gNoSplashScreen = readFlag(pGetDirective(QStringLiteral("nosplashscreen")));
    gRTFCreator = pGetDirective(QStringLiteral("rtfcreator"));
    gSectionDividerText = pGetDirective(QStringLiteral("sectiondividertext"));
    // Replaces this one exact text, and only when it came from the old file; other divider texts
    // stay as stored.
    if (readOldFile && gSectionDividerText == QLatin1String("Section: <name><r>"))
        gSectionDividerText = kDividerText;
    gFontMenuFont = pGetDirective(QStringLiteral("fontmenufont"));
    const QString listFont = pGetDirective(QStringLiteral("sectionlistfont"));
    gSectionListFont = NthField(listFont, QStringLiteral(","), 1);
    gSectionListFontSize = readNumber(NthField(listFont, QStringLiteral(","), 2), 0, kMaxFontSize);
    gHelpFont = pGetDirective(QStringLiteral("helpfont"));
    gClickSound = readFlag(pGetDirective(QStringLiteral("clicksound")));
    gInfoWindowToggle = readFlag(pGetDirective(QStringLiteral("infowindowstaysopen")));
    gAlwaysAddAtEnd = readFlag(pGetDirective(QStringLiteral("addsectionsatend")));
    // An empty or unsuitable address becomes the built-in one, so a missing key does not leave the
    // lookup without a host.
    gDictionaryAddress = httpsBaseAddress(pGetDirective(QStringLiteral("dictionaryaddress")),
                                          QLatin1String(kDefaultDictionaryAddress));
    gThesaurusAddress = httpsBaseAddress(pGetDirective(QStringLiteral("thesaurusaddress")),
                                         QLatin1String(kDefaultThesaurusAddress));
    buildColorList(pGetDirective(QStringLiteral("colorlist")));
    return true;
}

// Copies the globals into the store key by key, then writes the file. The result is the text to
// show the user. An empty result does not prove that the file was written, since a failure already
// reported also returns empty.
QString savePrefs(const PreferencesFiles &files)
{
    auto set = [](const char *key, const QString &value) { pSetDirective(QLatin1String(key), value); };
    auto asText = [](const QString &s) { return s; };

    set("version", QStringLiteral("1.5"));
    writeList(QStringLiteral("rememberpath"), gRememberPath, asText);
    set("defaulttemplate", gTemplate);
    set("clock", bFullString(gSecondsClock));
    set("smartquotes", bFullString(gSmartQuotes));
    set("buttonbar", bFullString(gDefaultToolbar));
    set("datetimeglossaryitem", gDateTimeGlossaryItem);
    set("statswindowpos", gStatsWindowPos);
    set("openprefs", gDefaultOpen);
    set("defaultsection", gDefaultSectionName);
    set("defaultfont", gDefaultFont);
    set("defaultsize", Str(gDefaultSize));
    set("dateformats", gDefaultDateFormats);
    set("automaticupdatechecking", bFullString(gAutomaticUpdate));
    set("savecopyfirst", bFullString(gSaveCopyFirst));
    const MarginClass margins = gPrintMargins ? *gPrintMargins : MarginClass();
    set("printmargins",
        QStringList{Str(margins.left), Str(margins.right), Str(margins.top), Str(margins.bottom)}.join(
            QLatin1Char(',')));
    set("tabs", gTabWidth == kTabSetting ? Str(kTabCode) : Str(gTabWidth.size()));
    set("autosave", Str(gAutosave));
    set("newsectionpage", bFullString(gNewPageForSection));
    set("useheader", bFullString(gUseHeader));
    set("usefooter", bFullString(gUseFooter));
    set("leading", Str(gTheLeading));
    set("autoreduce", Str(gAutoReduce));
    set("header", headFootText(gHeadFoot.value(0)));
    set("footer", headFootText(gHeadFoot.value(1)));
    // A nil entry is written as an empty value, so the entries behind it keep their numbers.
    writeList(
        QStringLiteral("glossaryitem"), gGlossaryItems,
        [](const std::shared_ptr<glossaryClass> &entry) { return entry ? glossaryText(*entry) : QString(); });
    writeList(QStringLiteral("htmlcreatoritem"), gHTMLCreatorList, asText);
    set("htmlcreator", gHTMLCreator);
    writeList(QStringLiteral("recentdoc"), gRecentDocs, asText);
    set("autoexpandglossary", bFullString(gAutoExpandGlossary));
    set("usexternalglossaries", bFullString(gGlobalGlossaryExpand));
    set("stylepalette", bstr(gStylePaletteOpen) + QLatin1Char(',') + gStylePalettePosition);
    set("autobackup", Str(gAutoBackup));
    set("maxautobackup", Str(gMaxAutoBackup));
    set("autobackupfolder", gAutoBackupLocation ? gAutoBackupLocation->AbsolutePath() : QString());
    set("displaylines", Str(gDisplayLines));
    set("displaystyleinfo", bFullString(gDisplayStyleinfo));
    set("displaystatsinfo", bFullString(gInfoDisplay));
    set("displaydateclock", bFullString(gDateClockOn));
    set("defaultdividerstylesheet", gDefaultDividerStyle);
    set("wordsperpage", Str(gWordsPerPage));
    set("autoname", bFullString(gAutoName));
    set("spellingwindowposition", gSpellingWindowPosition);
    set("spellingpaletteopen", bFullString(gSpellingPaletteOpen));
    // A palette that is open without a stored place is asked for its frame. The answer goes into
    // the global as top, left, width and height, such as 40 600 120 300, so later saves find it
    // and don't ask again; without an answer the place stays empty.
    if (gScriptPaletteLocation.isEmpty() && gScriptPalette && scriptPaletteFrame()) {
        if (const std::optional<QRect> frame = scriptPaletteFrame()())
            gScriptPaletteLocation = QStringLiteral("%1 %2 %3 %4")
                                         .arg(frame->top())
                                         .arg(frame->left())
                                         .arg(frame->width())
                                         .arg(frame->height());
    }
    set("scriptpalettelocation", gScriptPaletteLocation);
    set("scriptpalette", bFullString(gScriptPalette));
    set("AlternateLineHighlight", bstr(scriptModule.alternateLineHighlight));
    set("CurrentLineHighlight", bstr(scriptModule.currentLineHighlight));
    set("ShowInvisibles", bstr(scriptModule.showInvisibles));
    set("ScriptFontName", scriptModule.fontName);
    set("ScriptFontSize", Str(scriptModule.fontSize));
    set("lastrunversion", runningShortVersion(files));
    set("nosplashscreen", bFullString(gNoSplashScreen));
    set("rtfcreator", gRTFCreator);
    set("sectiondividertext", gSectionDividerText);
    set("fontmenufont", gFontMenuFont);
    set("sectionlistfont", gSectionListFont + QLatin1Char(',') + Str(gSectionListFontSize));
    set("helpfont", gHelpFont);
    set("clicksound", bFullString(gClickSound));
    set("infowindowstaysopen", bFullString(gInfoWindowToggle));
    set("addsectionsatend", bFullString(gAlwaysAddAtEnd));
    set("colorlist", colorListText());
    set("dictionaryaddress", gDictionaryAddress);
    set("thesaurusaddress", gThesaurusAddress);

    // The preferences are saved at every document opened; a folder that stays
    // unwritable is told once, not at each of them, and told again only after
    // a save has gone through or the reason has changed.
    static QString lastReported;
    QString error;
    if (pSaveThePreferencesFile(files.prefFilename, &error)) {
        lastReported.clear();
        return {};
    }
    // With the failures A, A, B in a row the caller gets A, nothing, B. A successful save clears
    // the memory, so A would be reported again after it.
    if (error == lastReported)
        return {};
    lastReported = error;
    return error;
}

void setScriptPaletteFrame(ScriptPaletteFrame frame)
{
    // Storing an empty function stops savePrefs from asking.
    scriptPaletteFrame() = std::move(frame);
}
