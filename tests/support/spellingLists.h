#pragma once

#include "platform/FolderItem.h"
#include "spelling/spellingModule.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

// The spelling checker started on a word list of the test's own, written in
// the shipped lists' formats into folder (the index built with the checker's
// phonetic code), with the user list there too. Returns the user list's path.
inline QString startSpelling(const QString &folder, const QStringList &words)
{
    QDir().mkpath(folder);
    QByteArray list;
    QStringList codes;
    QHash<QString, QStringList> index;
    for (const QString &word : words) {
        const QString code = spellingModule::soundexRedefined(word);
        list += word.toUtf8() + '\t' + code.toUtf8() + '\n';
        if (!index.contains(code))
            codes << code;
        index[code] << word;
    }
    QByteArray dx;
    for (const QString &code : codes)
        dx += code.toUtf8() + '\t' + index.value(code).join('|').toUtf8() + '\n';
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + '/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    write("EnglishUS.txt", list);
    write("EnglishUSdx.txt", dx);
    const QString user = folder + "/userdictionary.txt";
    spellingModule::initSpellingSystem(FolderItem(folder + "/EnglishUS.txt"),
                                       FolderItem(folder + "/EnglishUSdx.txt"), FolderItem(user));
    return user;
}
