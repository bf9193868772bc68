#pragma once

// What the manual tests read: the help folders as the program ships them and
// the topic list a help window makes of one.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <vector>

namespace manual {

inline QString folderPath(const QString &name)
{
    return QStringLiteral(QV_SOURCE_DIR "/support/Documentation/#") + name;
}

// A file's text, and whether it was whole UTF-8.
inline QString readUtf8(const QString &path, bool *valid = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (valid)
            *valid = false;
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    if (valid)
        *valid = !utf8.hasError();
    return text;
}

inline QString titleOf(const QString &html)
{
    const qsizetype start = html.indexOf(QLatin1String("<title>"), 0, Qt::CaseInsensitive);
    const qsizetype end = html.indexOf(QLatin1String("</title>"), 0, Qt::CaseInsensitive);
    if (start < 0 || end < start + 7)
        return {};
    return html.mid(start + 7, end - start - 7);
}

struct Topic
{
    QString title;
    bool child = false;
    QString path;
};

// The topic list of a help folder: every visible file that is no style sheet
// is a page, in name order; below the help folder the first page of each
// folder is a topic and its later pages that topic's children. Stands in for
// the help window's own index until the tests can call it.
inline void addTopics(const QDir &folder, bool top, std::vector<Topic> &topics)
{
    bool first = true;
    for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            addTopics(QDir(entry.filePath()), false, topics);
            continue;
        }
        if (entry.fileName().endsWith(QLatin1String(".css"), Qt::CaseInsensitive))
            continue;
        topics.push_back({titleOf(readUtf8(entry.filePath())), !top && !first, entry.filePath()});
        first = false;
    }
}

inline std::vector<Topic> topicsOf(const QString &folder)
{
    std::vector<Topic> topics;
    addTopics(QDir(folder), true, topics);
    return topics;
}

} // namespace manual
