#include "help/helpWindowWeb.h"

#include "platform/regularFile.h"
#include "platform/TextEncoding.h"

#include <QFile>
#include <QFileInfo>

namespace {

qint64 gTestLargestIndex = 0;

qint64 largestIndex()
{
    return gTestLargestIndex > 0 ? gTestLargestIndex : helpWindowWeb::kLargestIndex;
}

const QLatin1String kTitleStart("<title>");
const QLatin1String kTitleEnd("</title>");

bool isStyleSheet(const QString &name)
{
    return name.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
}

bool liesInside(const QString &resolved, const QString &root)
{
    return !resolved.isEmpty() && !root.isEmpty() &&
           (resolved == root || resolved.startsWith(root + QLatin1Char('/')));
}

} // namespace

void helpWindowWeb::setTestLargestIndex(qint64 bytes)
{
    gTestLargestIndex = qMax<qint64>(0, bytes);
}

void helpWindowWeb::helpProcessFolder(const FolderItem &folder, bool top)
{
    // A folder reached again by a symlink, or a link that leads back up the
    // tree, is walked only the first time.
    const QString resolved = QFileInfo(folder.NativePath()).canonicalFilePath();
    if (top)
        m_root = resolved;
    // A link out of the folder leads to files that are not the manual's.
    if (!liesInside(resolved, m_root) || m_walked.contains(resolved))
        return;
    m_walked.insert(resolved);

    bool firstPage = true;
    for (int i = 1; i <= folder.Count(); ++i) {
        const std::optional<FolderItem> item = folder.Item(i);
        // A link to nothing is no page.
        if (!item || !item->Visible() || !QFileInfo::exists(item->NativePath()))
            continue;
        if (item->Directory()) {
            helpProcessFolder(*item, false);
            continue;
        }
        const QString path = QFileInfo(item->NativePath()).canonicalFilePath();
        const qint64 size = QFileInfo(path).size();
        if (isStyleSheet(item->Name()) || !liesInside(path, m_root) || !notRegularFile(path).isEmpty() ||
            size > kLargestPage || m_indexedBytes + size > largestIndex())
            continue;
        const QString text = helpReadFile(*item);
        // A page that grew since its size was taken is counted as it was read.
        m_indexedBytes += qMax<qint64>(size, text.size());
        QString title = helpReturnTitle(text);
        // A page without a title of its own is listed under its file's name.
        if (title.trimmed().isEmpty())
            title = item->Name();
        const bool child = !top && !firstPage;
        if (!m_pageByPath.contains(path))
            m_pageByPath.insert(path, m_pages.Count());
        m_pages.add(title, *item, child, helpStripHTML(text).toCaseFolded());
        if (!child)
            firstPage = false;
    }
}

void helpWindowWeb::helpRefillSearchTexts()
{
    if (m_pages.holdsSearchTexts())
        return;
    // The same pages as the walk indexed, within the same bound, however
    // they may have grown since.
    qint64 read = 0;
    for (int p = 0; p < m_pages.Count(); ++p) {
        const FolderItem &file = m_pages.page(p).file;
        if (read + QFileInfo(file.NativePath()).size() > largestIndex())
            continue;
        const QString text = helpReadFile(file);
        read += text.size();
        m_pages.setSearchText(p, helpStripHTML(text).toCaseFolded());
    }
    m_pages.searchTextsHeld();
}

QString helpWindowWeb::helpReadFile(const FolderItem &file)
{
    QFile stream(file.NativePath());
    if (!openRegularFile(stream) || stream.size() > kLargestPage)
        return {};
    // A file that grows while it is read is read only up to the limit.
    const QByteArray bytes = stream.read(kLargestPage + 1);
    if (bytes.size() > kLargestPage)
        return {};
    return decodeText(bytes, isValidUtf8(bytes) ? TextEncoding::UTF8 : TextEncoding::WindowsLatin1);
}

QString helpWindowWeb::helpReturnTitle(const QString &text)
{
    const qsizetype a = text.indexOf(kTitleStart, 0, Qt::CaseInsensitive);
    const qsizetype b = text.indexOf(kTitleEnd, 0, Qt::CaseInsensitive);
    if (a < 0 || b < 0)
        return {};
    const qsizetype from = a + kTitleStart.size();
    if (b < from)
        return {};
    return text.mid(from, b - from);
}

QString helpWindowWeb::helpStripHTML(const QString &text)
{
    // A tag is a "<", at least one character of any kind and the first ">"
    // after that: one pass, since once no ">" follows a "<", none follows
    // any later "<" either.
    QString stripped;
    stripped.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open + 2);
        if (close < 0) {
            stripped.append(QStringView(text).mid(from));
            break;
        }
        stripped.append(QStringView(text).mid(from, open - from));
        from = close + 1;
    }
    return stripped;
}
