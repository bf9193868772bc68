#pragma once

#include <QByteArray>
#include <QString>

class StyledText;

// The files of Export as Text and Export as RTF. Each is replaced whole or
// not at all; the error text, empty on success, names the file.
namespace textExporter {

// The text as an exported text file holds it: UTF-8, lines ending in LF.
QByteArray plainTextBytes(QString text);
QString writeTextFile(const QString &path, const QString &text);
QString writeRTFFile(const QString &path, const StyledText &styled);

} // namespace textExporter
