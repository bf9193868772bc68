#pragma once

// What a page of the user manual says, as a reader sees it: the text without
// its markup, blanks run together. For the tests that hold the program to
// the manual's word; the test program defines QV_SOURCE_DIR.

#include <QFile>
#include <QString>
#include <QTextDocumentFragment>

// Empty when the page cannot be read.
inline QString manualPageText(const QString &page)
{
    QFile file(QStringLiteral(QV_SOURCE_DIR "/support/Documentation/#qvmanual_html/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText().simplified();
}
