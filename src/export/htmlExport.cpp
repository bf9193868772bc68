// The pages of an HTML export, once the sections, options and file are
// chosen: one section as one page, several in one page, or a page each
// linked to its neighbours and to a contents page, every page filled into a
// template.
//
// Pages land only in the folder the user chose, under names no two pages
// of one export share, and nothing is said to be written that was not:
// what could not be converted or written is named at the end.
#include "export/htmlExport.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "export/htmlCharacters.h"
#include "export/htmlConvert.h"
#include "export/htmlSpans.h"
#include "export/htmlTemplates.h"
#include "platform/FolderItem.h"
#include "platform/saveFileAtomically.h"
#include "platform/StyledText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringMatcher>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QChar kReturn(13);
const QChar kQuote(34);
const QString kPlaceholderSection = QStringLiteral("{section}");
// Longer texts show the progress window while they are written.
constexpr int kQuietSectionLength = 4000;
constexpr int kQuietTotalLength = 2000;
constexpr int kCharactersPerStep = 500;

QString tag(const char *lower, bool lcase)
{
    const QString text = QString::fromLatin1(lower);
    return lcase ? text : text.toUpper();
}

// The text with every placeholder replaced, letter case ignored.
void fill(QString &page, const QString &placeholder, const QString &value)
{
    page.replace(placeholder, value, Qt::CaseInsensitive);
}

// A placeholder and what takes its place.
using Filling = std::pair<QLatin1StringView, QString>;

// The text with every placeholder of fillings replaced, letter case
// ignored, in one forward scan: what a placeholder became is not searched
// again.
QString filled(QStringView text, const std::vector<Filling> &fillings)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('{')); at >= 0;
         at = text.indexOf(QLatin1Char('{'), at + 1)) {
        const QStringView rest = text.mid(at);
        for (const auto &[placeholder, value] : fillings) {
            if (!rest.startsWith(placeholder, Qt::CaseInsensitive))
                continue;
            out += text.mid(copied, at - copied);
            out += value;
            copied = at + placeholder.size();
            at = copied - 1;
            break;
        }
    }
    if (copied == 0)
        return text.toString();
    out += text.mid(copied);
    return out;
}

bool holds(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

// A page name as a link target: anything but letters, digits and "-._~"
// written as %XX, so no name can end the attribute or read as a query.
QString pageTarget(const QString &pageName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(pageName));
}

// The lines of a text cut at returns; the text after the last return is a
// line even when empty.
QStringList linesOf(const QString &text)
{
    return text.split(kReturn);
}

// A single page and a one-file page have no neighbours and no contents
// page: a link to the contents page is left out with its text, the rest of
// its line kept, and what is left of the navigation is emptied, so no page
// shows a placeholder or a link that leads nowhere. The template is cleared
// before it is filled, so text the writer typed is never touched.
QString withoutNavigation(const QString &pageTemplate)
{
    static const QString contentsLink = QStringLiteral("{TOCfilename}");
    static const QString anchorEnd = QStringLiteral("</a>");
    QString page;
    page.reserve(pageTemplate.size());
    qsizetype copied = 0;
    for (qsizetype at = pageTemplate.indexOf(contentsLink, 0, Qt::CaseInsensitive); at >= 0;
         at = pageTemplate.indexOf(contentsLink, at + contentsLink.size(), Qt::CaseInsensitive)) {
        if (at < copied)
            continue;
        qsizetype start = at;
        qsizetype end = at + contentsLink.size();
        // The placeholder inside an anchor's opening tag takes the anchor.
        const qsizetype opening = pageTemplate.lastIndexOf(QStringLiteral("<a"), at, Qt::CaseInsensitive);
        const qsizetype tagEnd = pageTemplate.indexOf(QLatin1Char('>'), opening < 0 ? at : opening);
        if (opening >= copied && tagEnd > at && pageTemplate.at(opening + 2).isSpace() &&
            !QStringView(pageTemplate).mid(opening, at - opening).contains(kReturn)) {
            const qsizetype closing = pageTemplate.indexOf(anchorEnd, tagEnd, Qt::CaseInsensitive);
            if (closing >= 0) {
                start = opening;
                end = closing + anchorEnd.size();
            }
        }
        page += QStringView(pageTemplate).mid(copied, start - copied);
        copied = end;
    }
    page += QStringView(pageTemplate).mid(copied);
    for (const char *empty : {"{previousfile}", "{previousname}", "{nextfile}", "{nextname}"})
        fill(page, QString::fromLatin1(empty), QString());
    return page;
}

// What one export could not do, said once at its end.
class Shortfalls
{
public:
    void unconverted(const QString &name)
    {
        m_lines << QStringLiteral("The section ") + kQuote + name + kQuote +
                       QStringLiteral(" could not be converted to HTML and was left out.");
    }
    void unwritten(const QString &why) { m_lines << why; }
    void outside(const QString &pageName)
    {
        m_lines << QStringLiteral("The page ") + kQuote + pageName + kQuote +
                       QStringLiteral(" would lie outside the chosen folder and was not written.");
    }
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// Pages are UTF-8 with LF line ends. A CR byte in UTF-8 is only ever a CR,
// so the line ends change in the bytes, without a second copy of the page.
QByteArray pageBytes(const QString &page)
{
    return page.toUtf8().replace('\r', '\n');
}

// The creator code the settings name for pages: the four characters after
// the first "(" of "Application (CODE)", or the first four when there is
// none, a shorter one filled with blanks as codes are. Kept best effort,
// where the file system keeps such codes.
void markCreator(const QString &path)
{
    const qsizetype open = gHTMLCreator.indexOf(QLatin1Char('('));
    const QString code = gHTMLCreator.mid(open < 0 ? 0 : open + 1, 4);
    if (!code.isEmpty())
        FolderItem(path).setMacCreator(code.leftJustified(4, QLatin1Char(' ')));
}

// The file is replaced whole or not at all; a link at its name is replaced
// too, so a page never lands outside the folder through one.
void writePage(const QString &path, const QString &page, Shortfalls &shortfalls)
{
    const QString failure = saveFileAtomically(path, pageBytes(page), LinkAtName::ReplaceLink);
    if (!failure.isEmpty()) {
        shortfalls.unwritten(failure);
        return;
    }
    markCreator(path);
}

QString savingTitle(const QString &path)
{
    return QStringLiteral("Saving file ") + kQuote + QFileInfo(path).fileName() + kQuote +
           QStringLiteral("...");
}

// The conversion of the sections of one export, and what it could not do.
class Conversion
{
public:
    explicit Conversion(const HTMLexporter::PageOptions &page) : m_page(page) {}

    std::optional<QString> convert(const QString &name, StyledText styled, bool showProgress)
    {
        std::optional<QString> html = HTMLexporter::sectionHTML(
            styled, m_page.stripCodes, m_page.options.keepFonts, m_page.options.lcase, showProgress);
        if (!html)
            shortfalls.unconverted(name);
        return html;
    }
    std::optional<QString> convert(const TextClass &section, bool showProgress)
    {
        return convert(section.name, section.storedStyledText(), showProgress);
    }
    bool lcase() const { return m_page.options.lcase; }

    Shortfalls shortfalls;

private:
    const HTMLexporter::PageOptions &m_page;
};

qsizetype totalLength(const QList<std::shared_ptr<TextClass>> &sections)
{
    qsizetype total = 0;
    for (const auto &section : sections)
        total += section->shownText().size();
    return total;
}

// The page and contents templates of a pair.
struct Templates
{
    explicit Templates(const QString &name) { HTMLexporter::HTMLreturnTemplates(name, page, contents); }
    QString page;
    QString contents;
};

// What a link, title or heading shows for a section: its name, or for a
// section with none the name of its page file, so that none is empty.
QString shownName(const QString &name, const QString &pageFile)
{
    if (!name.isEmpty())
        return name;
    return QFileInfo(pageFile).completeBaseName();
}

// The pages of a linked export: names unique within the export, the
// contents file's kept out (a later name that an earlier page has gets
// "-2", "-3", ... before ".html"), and their titles as entities.
struct PageNames
{
    PageNames(const QList<std::shared_ptr<TextClass>> &sections, const QString &contentsName)
    {
        QSet<QString> taken{contentsName.toCaseFolded()};
        for (const auto &section : sections) {
            const QString base = HTMLexporter::HTMLPageFilename(section->name);
            QString name = base;
            const QString stem = base.chopped(5);
            for (int copy = 2; taken.contains(name.toCaseFolded()); ++copy)
                name = stem + QLatin1Char('-') + QString::number(copy) + QStringLiteral(".html");
            taken.insert(name.toCaseFolded());
            byTarget.insert(pageTarget(name), int(files.size()));
            // A link code leads to the first chosen section of its name.
            if (!byName.contains(section->name.toCaseFolded()))
                byName.insert(section->name.toCaseFolded(), int(files.size()));
            files << name;
            titles << HTMLexporter::HTMLReplaceSpecialCharsString(shownName(section->name, name));
        }
    }

    QString link(int l, bool lcase) const
    {
        return tag("<a href=", lcase) + kQuote + pageTarget(files[l]) + kQuote + QLatin1Char('>') +
               titles[l] + tag("</a>", lcase);
    }

    QStringList files;
    QStringList titles;
    QHash<QString, int> byTarget;
    QHash<QString, int> byName;
};

// Link codes become empty link placeholders in the style of the code; their
// titles are filled in after the conversion, so a title carries its
// entities once. A code naming no page of the export goes.
StyledText withLinkPlaceholders(const TextClass &section, const PageNames &names, bool lcase)
{
    const StyledText styled = section.storedStyledText();
    const QString text = styled.Text();
    static const QStringMatcher linkCode(QStringLiteral("<link "), Qt::CaseInsensitive);
    std::vector<Replacement> codes;
    for (qsizetype p = linkCode.indexIn(text, 0); p >= 0;) {
        const qsizetype q = text.indexOf(QLatin1Char('>'), p + 6);
        if (q < 0)
            break;
        const int target = names.byName.value(extractSectionName(text.mid(p, q - p + 1)).toCaseFolded(), -1);
        QString placeholder;
        if (target >= 0)
            placeholder = QStringLiteral("<\u2022 ") + tag("href=", lcase) + kQuote +
                          pageTarget(names.files[target]) + kQuote + QStringLiteral("></\u2022>");
        codes.push_back({p, q - p + 1, placeholder});
        p = linkCode.indexIn(text, q + 1);
    }
    return codes.empty() ? styled : replaceSpans(styled, codes);
}

// Each "<a href="target"></a>" the placeholders came out as, given the title
// of its page.
QString withLinkTitles(const QString &html, const PageNames &names, bool lcase)
{
    const QString opener = tag("<a href=", lcase) + kQuote;
    const QString emptyEnd = kQuote + QLatin1Char('>') + tag("</a>", lcase);
    QString linked;
    qsizetype copied = 0;
    for (qsizetype at = html.indexOf(opener); at >= 0; at = html.indexOf(opener, at + 1)) {
        const qsizetype start = at + opener.size();
        const qsizetype end = html.indexOf(kQuote, start);
        if (end < 0)
            break;
        if (QStringView(html).mid(end, emptyEnd.size()) != emptyEnd)
            continue;
        const auto found = names.byTarget.constFind(html.mid(start, end - start));
        if (found == names.byTarget.constEnd())
            continue;
        linked += QStringView(html).mid(copied, end + 2 - copied);
        linked += names.titles[found.value()];
        copied = end + 2;
    }
    if (copied == 0)
        return html;
    linked += QStringView(html).mid(copied);
    return linked;
}

// Each line of page holding "{section}" once for every page, page i's own
// entry in bold and without a link.
QString withSectionList(const QString &page, const QList<std::shared_ptr<TextClass>> &sections,
                        const PageNames &names, int i, bool lcase)
{
    const auto sameName = [&](int a, int b) {
        return sections[a]->name.compare(sections[b]->name, Qt::CaseInsensitive) == 0;
    };
    QString rebuilt;
    for (const QString &line : linesOf(page)) {
        const qsizetype at = line.indexOf(kPlaceholderSection, 0, Qt::CaseInsensitive);
        if (at < 0) {
            rebuilt += line + kReturn;
            continue;
        }
        for (int l = 0; l < int(sections.size()); ++l) {
            const QString entry = sameName(l, i) ? tag("<b>", lcase) + names.titles[l] + tag("</b>", lcase)
                                                 : names.link(l, lcase);
            rebuilt += line.left(at) + entry + line.mid(at + kPlaceholderSection.size());
        }
        rebuilt += kReturn;
    }
    return rebuilt;
}

} // namespace

HTMLPrefsClass HTMLexporter::readExportOptions(const QString &options)
{
    HTMLPrefsClass read;
    QString rest = options;
    bool flags[4] = {};
    for (bool &flag : flags) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString field = comma < 0 ? rest : rest.left(comma);
        flag = field.compare(QLatin1StringView("T"), Qt::CaseInsensitive) == 0;
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
    read.oneFile = flags[0];
    read.generateTOC = flags[1];
    read.keepFonts = flags[2];
    read.lcase = flags[3];
    read.templateName = rest;
    return read;
}

QString HTMLexporter::exportOptionsString(const HTMLPrefsClass &prefs)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); };
    return flag(prefs.oneFile) + QLatin1Char(',') + flag(prefs.generateTOC) + QLatin1Char(',') +
           flag(prefs.keepFonts) + QLatin1Char(',') + flag(prefs.lcase) + QLatin1Char(',') +
           prefs.templateName;
}

void HTMLexporter::keepExportOptions(DocumentModel &model, const HTMLPrefsClass &options)
{
    if (model.HTMLPrefs)
        *model.HTMLPrefs = options;
    else
        model.HTMLPrefs = std::make_shared<HTMLPrefsClass>(options);
}

QStringList HTMLexporter::writeSinglePage(const TextClass &section, const QString &path,
                                          const PageOptions &options)
{
    Conversion conversion(options);
    const Templates templates(QStringLiteral("default"));
    const int length = int(section.shownText().size());
    std::optional<ProgressScope> progress;
    if (length > kQuietSectionLength)
        progress.emplace(savingTitle(path), QString(), length / kCharactersPerStep);
    QString page = withoutNavigation(templates.page);
    fill(page, QStringLiteral("{title}"), HTMLReplaceSpecialCharsString(shownName(section.name, path)));
    if (const auto html = conversion.convert(section, progress.has_value())) {
        fill(page, QStringLiteral("{sectiontext}"), *html);
        writePage(path, HTMLstripBlankHREF(page), conversion.shortfalls);
    }
    return conversion.shortfalls.lines();
}

QStringList HTMLexporter::writeOneFile(const QList<std::shared_ptr<TextClass>> &sections,
                                       const QString &title, const QString &path, const PageOptions &options)
{
    Conversion conversion(options);
    const bool lcase = conversion.lcase();
    const Templates templates(QStringLiteral("default"));
    const qsizetype total = totalLength(sections);
    const bool showProgress = total > kQuietTotalLength;
    std::optional<ProgressScope> progress;
    if (showProgress)
        progress.emplace(savingTitle(path), QString(), int(total / kCharactersPerStep));
    QString page = withoutNavigation(templates.page);
    fill(page, QStringLiteral("{title}"), HTMLReplaceSpecialCharsString(title));
    // Headings go before each section that converted; one that did not is
    // left out with its heading.
    QString body;
    bool first = true;
    for (const auto &section : sections) {
        const std::optional<QString> html = conversion.convert(*section, showProgress);
        if (!html)
            continue;
        if (!first)
            body += tag("<hr>", lcase) + kReturn;
        body += (first ? QString(kReturn) : QString()) + tag("<h2>", lcase) +
                HTMLReplaceSpecialCharsString(shownName(section->name, HTMLPageFilename(section->name))) +
                tag("</h2>", lcase) + kReturn;
        body += *html + kReturn;
        first = false;
    }
    fill(page, QStringLiteral("{sectiontext}"), body);
    writePage(path, HTMLstripBlankHREF(page), conversion.shortfalls);
    return conversion.shortfalls.lines();
}

QStringList HTMLexporter::writeLinkedPages(const QList<std::shared_ptr<TextClass>> &sections,
                                           const QString &title, const QString &path,
                                           const PageOptions &options)
{
    Conversion conversion(options);
    Shortfalls &shortfalls = conversion.shortfalls;
    const bool lcase = conversion.lcase();
    const Templates templates(options.options.templateName);
    const bool showProgress = totalLength(sections) > kQuietTotalLength;
    // The pages go in the chosen file's folder; the contents page takes the
    // chosen file's own name.
    const QFileInfo chosenFile(path);
    const QString folderPath = chosenFile.absolutePath();
    const QDir folder(folderPath);
    const QString contentsName = chosenFile.fileName();
    const bool withContents = holds(templates.page, QStringLiteral("{TOCfilename}"));
    const int n = int(sections.size());
    const PageNames names(sections, contentsName);

    QString contentsText;
    if (withContents) {
        contentsText = templates.contents;
        fill(contentsText, QStringLiteral("{title}"), HTMLReplaceSpecialCharsString(title));
    }
    const QStringList contentsLines = linesOf(contentsText);
    QString contentsEntries;
    // The pages take their places together once all are written, so a set
    // of a thousand pages costs one flush to the disk, not a thousand.
    AtomicFileBatch pages;
    QStringList writtenPaths;

    for (int i = 0; i < n; ++i) {
        const TextClass &section = *sections[i];
        const QString pagePath = QDir::cleanPath(folder.filePath(names.files[i]));
        if (QFileInfo(pagePath).absolutePath() != QFileInfo(folderPath).absoluteFilePath()) {
            shortfalls.outside(names.files[i]);
            continue;
        }
        // The window opens once and is retitled for each page: showing it
        // anew for every page would cost more than writing the page.
        if (showProgress && !(progressWindow::current() && progressWindow::current()->inited))
            progressWindow()->startProgress(savingTitle(pagePath), QString(), 0);
        else if (showProgress)
            progressWindow()->setTitle(savingTitle(pagePath));

        std::optional<QString> html;
        std::vector<Filling> navigation;
        if (withContents) {
            html =
                conversion.convert(section.name, withLinkPlaceholders(section, names, lcase), showProgress);
            if (html) {
                html = withLinkTitles(*html, names, lcase);
                navigation = {
                    {"{previousfile}"_L1, i == 0 ? QString() : pageTarget(names.files[i - 1])},
                    {"{previousname}"_L1, i == 0 ? QString() : names.titles[i - 1]},
                    {"{TOCfilename}"_L1, pageTarget(contentsName)},
                    {"{nextfile}"_L1, i == n - 1 ? QString() : pageTarget(names.files[i + 1])},
                    {"{nextname}"_L1, i == n - 1 ? QString() : names.titles[i + 1]},
                };
            }
        } else {
            html = conversion.convert(section, showProgress);
            for (const QLatin1StringView empty :
                 {"{previousfile}"_L1, "{previousname}"_L1, "{nextfile}"_L1, "{nextname}"_L1})
                navigation.emplace_back(empty, QString());
        }
        if (!html)
            continue;
        // The navigation reaches into the section's text as well, the page's
        // title does not.
        std::vector<Filling> fillings = navigation;
        fillings.emplace_back("{title}"_L1, names.titles[i]);
        fillings.emplace_back("{sectiontext}"_L1, filled(*html, navigation));
        QString page = filled(templates.page, fillings);
        if (holds(page, kPlaceholderSection))
            page = withSectionList(page, sections, names, i, lcase);
        if (const QString failure =
                pages.add(pagePath, pageBytes(HTMLstripBlankHREF(page)), LinkAtName::ReplaceLink);
            !failure.isEmpty()) {
            shortfalls.unwritten(failure);
            continue;
        }
        writtenPaths << pagePath;
        if (withContents) {
            for (const QString &line : contentsLines) {
                const qsizetype at = line.indexOf(kPlaceholderSection, 0, Qt::CaseInsensitive);
                if (at >= 0)
                    contentsEntries += line.left(at) + names.link(i, lcase) +
                                       line.mid(at + kPlaceholderSection.size()) + kReturn;
            }
        }
    }

    if (withContents) {
        QString contents;
        for (const QString &line : contentsLines)
            contents += (holds(line, kPlaceholderSection) ? contentsEntries : line) + kReturn;
        if (const QString failure =
                pages.add(path, pageBytes(HTMLstripBlankHREF(contents)), LinkAtName::ReplaceLink);
            !failure.isEmpty())
            shortfalls.unwritten(failure);
        else
            writtenPaths << path;
    }
    const QStringList unwritten = pages.commit();
    for (const QString &failure : unwritten)
        shortfalls.unwritten(failure);
    for (const QString &written : writtenPaths)
        markCreator(written);
    if (showProgress)
        progressWindow()->stopProgress();
    return shortfalls.lines();
}

QString HTMLexporter::shortfallMessage(const QStringList &shortfalls)
{
    if (shortfalls.isEmpty())
        return QString();
    return QStringLiteral("Not all of the export could be written:") + kReturn + kReturn +
           shortfalls.join(kReturn);
}
