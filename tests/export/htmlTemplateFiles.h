#pragma once

#include "core/GlobalsModule_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QString>

// Files of the HTML export tests: templates written into the temporary
// home's support folder, pages read back.

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The "HTML Templates" folder of the temporary home, made.
inline QString templatesFolder()
{
    const QString support = returnSupportFileLocation(QString())->NativePath();
    const QString folder = QDir(support).filePath(QStringLiteral("HTML Templates"));
    QDir().mkpath(folder);
    return folder;
}
