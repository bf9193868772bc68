// The page and contents templates of an HTML export, and the links a
// filled page was left with that lead nowhere.
#include "export/htmlTemplates.h"

#include "core/GlobalsModule_support.h"
#include "platform/regularFile.h"
#include "platform/TextEncoding.h"
#include "storage/documentNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringMatcher>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QChar kReturn(13);

// Returns for every line end, as the rest of the text has them.
QString withReturns(QString text)
{
    text.replace(QLatin1StringView("\r\n"), QString(kReturn));
    text.replace(QLatin1Char('\n'), kReturn);
    return text;
}

std::optional<QString> readTemplate(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const bool utf8 = isValidUtf8(bytes);
    return withReturns(decodeText(bytes, utf8 ? TextEncoding::UTF8 : TextEncoding::WindowsLatin1));
}

// The template file for one kind, when it lies in the folder itself.
std::optional<QString> templateFile(const QDir &folder, const QString &bare, const QString &ending)
{
    QFileInfo file(folder.filePath(bare + ending));
    if (!file.exists())
        file = QFileInfo(folder.filePath(QStringLiteral("default") + ending));
    if (!file.exists() || !file.isFile())
        return std::nullopt;
    // A link may point anywhere; only what it resolves to inside counts.
    const QFileInfo resolved(file.canonicalFilePath());
    if (resolved.canonicalPath() != folder.canonicalPath())
        return std::nullopt;
    return resolved.filePath();
}

} // namespace

void HTMLtemplates::HTMLreturnTemplates(const QString &name, QString &docTemplate, QString &tocTemplate)
{
    docTemplate = withReturns(returnDefaultTemplate(QStringLiteral("DOC Template")));
    tocTemplate = withReturns(returnDefaultTemplate(QStringLiteral("TOC Template")));
    const QString bare = bareTemplateName(name);
    if (bare.isEmpty() || bare.contains(QChar(0)))
        return;
    const std::optional<FolderItem> location = returnSupportFileLocation(QStringLiteral("HTML Templates"));
    if (!location || !location->Directory())
        return;
    const QDir folder(location->NativePath());
    // A file that is there but does not open leaves the built-in template.
    if (const auto file = templateFile(folder, bare, QStringLiteral("-toc.html")))
        tocTemplate = readTemplate(*file).value_or(tocTemplate);
    if (const auto file = templateFile(folder, bare, QStringLiteral("-doc.html")))
        docTemplate = readTemplate(*file).value_or(docTemplate);
}

QString HTMLtemplates::HTMLstripBlankHREF(const QString &text)
{
    static const QStringMatcher opening(QStringLiteral("<a href=\"\">"), Qt::CaseInsensitive);
    static const QStringMatcher closing(QStringLiteral("</a>"), Qt::CaseInsensitive);
    constexpr qsizetype kOpeningLength = 11;
    constexpr qsizetype kClosingLength = 4;
    // Each opening takes the first end tag after it that no earlier opening
    // took, as removing them one at a time from the start would.
    QString out;
    qsizetype copied = 0;
    qsizetype closerFrom = 0;
    std::vector<std::pair<qsizetype, qsizetype>> removals;
    for (qsizetype at = opening.indexIn(text, 0); at >= 0; at = opening.indexIn(text, at + kOpeningLength)) {
        const qsizetype closer = closing.indexIn(text, std::max(at + kOpeningLength, closerFrom));
        if (closer < 0)
            break;
        removals.emplace_back(at, kOpeningLength);
        removals.emplace_back(closer, kClosingLength);
        closerFrom = closer + kClosingLength;
    }
    if (removals.empty())
        return text;
    std::sort(removals.begin(), removals.end());
    out.reserve(text.size());
    for (const auto &[start, length] : removals) {
        out += QStringView(text).mid(copied, start - copied);
        copied = start + length;
    }
    out += QStringView(text).mid(copied);
    return out;
}
