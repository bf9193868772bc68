// File > Export as HTML, once the sections and options are chosen: one
// section as one page, several in one page, or a page each linked to its
// neighbours and to a contents page, every page filled into a template.
//
// Pages land only in the folder the user chose, under names no two pages
// of one export share, and nothing is said to be written that was not:
// what could not be converted or written is named at the end.
#include "docwindow/docWindow.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_dates.h"
#include "core/progressWindow.h"
#include "export/htmlSpans.h"
#include "platform/EditField.h"
#include "platform/FileDialogs.h"
#include "platform/FolderItem.h"
#include "platform/MsgBox.h"
#include "platform/saveFileAtomically.h"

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

const QString &htmlFilter()
{
    static const QString filter = QStringLiteral("HTML pages (*.html *.htm);;All files (*)");
    return filter;
}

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

// The option string: four "T"/"F" fields, then the template name, which is
// everything after the fourth comma, so a name may hold commas.
HTMLPrefsClass readOptions(const QString &options)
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

QString sectionText(const TextClass &section)
{
    return section.sText ? section.sText->Text() : section.text;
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
    void report() const
    {
        if (m_lines.isEmpty())
            return;
        Beep();
        MsgBox(QStringLiteral("Not all of the export could be written:") + kReturn + kReturn +
               m_lines.join(kReturn));
    }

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
bool writePage(const QString &path, const QString &page, Shortfalls &shortfalls)
{
    const QString failure = saveFileAtomically(path, pageBytes(page), LinkAtName::ReplaceLink);
    if (!failure.isEmpty()) {
        shortfalls.unwritten(failure);
        return false;
    }
    markCreator(path);
    return true;
}

} // namespace

void docWindow::exportHTMLRoutine()
{
    const QList<std::shared_ptr<TextClass>> chosen = chosenSections();
    const HTMLPrefsClass options = readOptions(gHTMLExport);
    if (HTMLPrefs)
        *HTMLPrefs = options;
    else
        HTMLPrefs = std::make_shared<HTMLPrefsClass>(options);
    if (chosen.isEmpty())
        return;

    Shortfalls shortfalls;
    const bool lcase = options.lcase;
    const auto convert = [&](const TextClass &section, bool showProgress) -> std::optional<QString> {
        hiddenEdit->setStyledText(section.sText ? *section.sText : StyledText());
        if (!section.sText)
            hiddenEdit->setText(section.text);
        std::optional<QString> html = exportHTMLnew(options.keepFonts, lcase, showProgress);
        if (!html)
            shortfalls.unconverted(section.name);
        return html;
    };
    const auto savingTitle = [](const QString &path) {
        return QStringLiteral("Saving file ") + kQuote + QFileInfo(path).fileName() + kQuote +
               QStringLiteral("...");
    };

    QString pageTemplate;
    QString contentsTemplate;
    if (chosen.size() == 1 || options.oneFile)
        HTMLreturnTemplates(QStringLiteral("default"), pageTemplate, contentsTemplate);
    else
        HTMLreturnTemplates(options.templateName, pageTemplate, contentsTemplate);

    if (chosen.size() == 1) {
        const TextClass &section = *chosen.first();
        const QString path =
            GetSaveFolderItemPath(htmlFilter(), HTMLPageFilename(section.name), documentPath());
        if (path.isEmpty())
            return;
        const int length = int(sectionText(section).size());
        std::optional<ProgressScope> progress;
        if (length > kQuietSectionLength)
            progress.emplace(savingTitle(path), QString(), length / kCharactersPerStep);
        QString page = withoutNavigation(pageTemplate);
        fill(page, QStringLiteral("{title}"), HTMLReplaceSpecialCharsString(section.name));
        if (const auto html = convert(section, progress.has_value())) {
            fill(page, QStringLiteral("{sectiontext}"), *html);
            writePage(path, HTMLstripBlankHREF(page), shortfalls);
        }
        progress.reset();
        shortfalls.report();
        return;
    }

    qsizetype total = 0;
    for (const auto &section : chosen)
        total += sectionText(*section).size();
    const bool showProgress = total > kQuietTotalLength;
    const QString path = GetSaveFolderItemPath(htmlFilter(), HTMLPageFilename(Title()), documentPath());
    if (path.isEmpty())
        return;
    std::optional<ProgressScope> progress;

    if (options.oneFile) {
        if (showProgress)
            progress.emplace(savingTitle(path), QString(), int(total / kCharactersPerStep));
        QString page = withoutNavigation(pageTemplate);
        fill(page, QStringLiteral("{title}"), HTMLReplaceSpecialCharsString(Title()));
        // Headings go before each section that converted; one that did not
        // is left out with its heading.
        QString body;
        bool first = true;
        for (const auto &section : chosen) {
            const std::optional<QString> html = convert(*section, showProgress);
            if (!html)
                continue;
            if (!first)
                body += tag("<hr>", lcase) + kReturn;
            body += (first ? QString(kReturn) : QString()) + tag("<h2>", lcase) +
                    HTMLReplaceSpecialCharsString(section->name) + tag("</h2>", lcase) + kReturn;
            body += *html + kReturn;
            first = false;
        }
        fill(page, QStringLiteral("{sectiontext}"), body);
        writePage(path, HTMLstripBlankHREF(page), shortfalls);
        progress.reset();
        shortfalls.report();
        return;
    }

    // Separate pages, in the chosen file's folder; the contents page takes
    // the chosen file's own name.
    const QFileInfo chosenFile(path);
    const QString folderPath = chosenFile.absolutePath();
    const QDir folder(folderPath);
    const QString contentsName = chosenFile.fileName();
    const bool withContents = holds(pageTemplate, QStringLiteral("{TOCfilename}"));
    const int n = int(chosen.size());

    // Page names unique within the export, the contents file's kept out:
    // a later name that an earlier page has gets "-2", "-3", ... before
    // ".html".
    QStringList pageNames;
    QStringList titles;
    QHash<QString, int> byTarget;
    QHash<QString, int> byName;
    {
        QSet<QString> taken{contentsName.toCaseFolded()};
        for (const auto &section : chosen) {
            const QString base = HTMLPageFilename(section->name);
            QString name = base;
            const QString stem = base.chopped(5);
            for (int copy = 2; taken.contains(name.toCaseFolded()); ++copy)
                name = stem + QLatin1Char('-') + QString::number(copy) + QStringLiteral(".html");
            taken.insert(name.toCaseFolded());
            byTarget.insert(pageTarget(name), int(pageNames.size()));
            // A link code leads to the first chosen section of its name.
            if (!byName.contains(section->name.toCaseFolded()))
                byName.insert(section->name.toCaseFolded(), int(pageNames.size()));
            pageNames << name;
            titles << HTMLReplaceSpecialCharsString(section->name);
        }
    }
    const auto pageLink = [&](int l) {
        return tag("<a href=", lcase) + kQuote + pageTarget(pageNames[l]) + kQuote + QLatin1Char('>') +
               titles[l] + tag("</a>", lcase);
    };
    const auto sameName = [&](int a, int b) {
        return chosen[a]->name.compare(chosen[b]->name, Qt::CaseInsensitive) == 0;
    };

    QString contentsText;
    if (withContents) {
        contentsText = contentsTemplate;
        fill(contentsText, QStringLiteral("{title}"), HTMLReplaceSpecialCharsString(Title()));
    }
    const QStringList contentsLines = linesOf(contentsText);
    QString contentsEntries;
    // The pages take their places together once all are written, so a set
    // of a thousand pages costs one flush to the disk, not a thousand.
    AtomicFileBatch pages;
    QStringList writtenPaths;

    for (int i = 0; i < n; ++i) {
        const TextClass &section = *chosen[i];
        const QString pagePath = QDir::cleanPath(folder.filePath(pageNames[i]));
        if (QFileInfo(pagePath).absolutePath() != QFileInfo(folderPath).absoluteFilePath()) {
            shortfalls.outside(pageNames[i]);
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
            // Link codes become empty link placeholders in the style of the
            // code; their titles are filled in after the conversion, so a
            // title carries its entities once.
            StyledText styled;
            if (section.sText)
                styled = *section.sText;
            else
                styled.setText(section.text);
            const QString text = styled.Text();
            static const QStringMatcher linkCode(QStringLiteral("<link "), Qt::CaseInsensitive);
            std::vector<Replacement> codes;
            for (qsizetype p = linkCode.indexIn(text, 0); p >= 0;) {
                const qsizetype q = text.indexOf(QLatin1Char('>'), p + 6);
                if (q < 0)
                    break;
                const int target =
                    byName.value(extractSectionName(text.mid(p, q - p + 1)).toCaseFolded(), -1);
                QString placeholder;
                if (target >= 0)
                    placeholder = QStringLiteral("<\u2022 ") + tag("href=", lcase) + kQuote +
                                  pageTarget(pageNames[target]) + kQuote + QStringLiteral("></\u2022>");
                codes.push_back({p, q - p + 1, placeholder});
                p = linkCode.indexIn(text, q + 1);
            }
            if (!codes.empty()) {
                auto linked = std::make_shared<StyledText>(replaceSpans(styled, codes));
                TextClass staged;
                staged.name = section.name;
                staged.sText = linked;
                html = convert(staged, showProgress);
            } else {
                html = convert(section, showProgress);
            }
            if (html) {
                // "<a href="target"></a>" as the placeholders came out.
                const QString opener = tag("<a href=", lcase) + kQuote;
                const QString emptyEnd = kQuote + QLatin1Char('>') + tag("</a>", lcase);
                QString linked;
                qsizetype copied = 0;
                for (qsizetype at = html->indexOf(opener); at >= 0; at = html->indexOf(opener, at + 1)) {
                    const qsizetype start = at + opener.size();
                    const qsizetype end = html->indexOf(kQuote, start);
                    if (end < 0)
                        break;
                    if (QStringView(*html).mid(end, emptyEnd.size()) != emptyEnd)
                        continue;
                    const auto found = byTarget.constFind(html->mid(start, end - start));
                    if (found == byTarget.constEnd())
                        continue;
                    linked += QStringView(*html).mid(copied, end + 2 - copied);
                    linked += titles[found.value()];
                    copied = end + 2;
                }
                if (copied > 0) {
                    linked += QStringView(*html).mid(copied);
                    html = linked;
                }
                navigation = {
                    {"{previousfile}"_L1, i == 0 ? QString() : pageTarget(pageNames[i - 1])},
                    {"{previousname}"_L1, i == 0 ? QString() : titles[i - 1]},
                    {"{TOCfilename}"_L1, pageTarget(contentsName)},
                    {"{nextfile}"_L1, i == n - 1 ? QString() : pageTarget(pageNames[i + 1])},
                    {"{nextname}"_L1, i == n - 1 ? QString() : titles[i + 1]},
                };
            }
        } else {
            html = convert(section, showProgress);
            for (const QLatin1StringView empty :
                 {"{previousfile}"_L1, "{previousname}"_L1, "{nextfile}"_L1, "{nextname}"_L1})
                navigation.emplace_back(empty, QString());
        }
        if (!html)
            continue;
        // The navigation reaches into the section's text as well, the page's
        // title does not.
        std::vector<Filling> fillings = navigation;
        fillings.emplace_back("{title}"_L1, titles[i]);
        fillings.emplace_back("{sectiontext}"_L1, filled(*html, navigation));
        QString page = filled(pageTemplate, fillings);

        if (holds(page, kPlaceholderSection)) {
            // Each line holding "{section}" once for every page, the page's
            // own entry in bold and without a link.
            QString rebuilt;
            for (const QString &line : linesOf(page)) {
                const qsizetype at = line.indexOf(kPlaceholderSection, 0, Qt::CaseInsensitive);
                if (at < 0) {
                    rebuilt += line + kReturn;
                    continue;
                }
                for (int l = 0; l < n; ++l) {
                    const QString entry =
                        sameName(l, i) ? tag("<b>", lcase) + titles[l] + tag("</b>", lcase) : pageLink(l);
                    rebuilt += line.left(at) + entry + line.mid(at + kPlaceholderSection.size());
                }
                rebuilt += kReturn;
            }
            page = rebuilt;
        }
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
                    contentsEntries +=
                        line.left(at) + pageLink(i) + line.mid(at + kPlaceholderSection.size()) + kReturn;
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
    shortfalls.report();
}
