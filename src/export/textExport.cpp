/*
 * Turns text into the bytes of an exported file and passes them to the atomic save, whose error
 * text goes back to the caller unchanged.
 */
#include "export/textExport.h"

#include "export/RTFexporter.h"
#include "platform/saveFileAtomically.h"
#include "platform/StyledText.h"

namespace textExporter {

QByteArray plainTextBytes(QString text)
{
    // text is the function's own copy, so the caller's keeps its returns.
    text.replace(QChar(13), QLatin1Char('\n'));
    return text.toUtf8();
}

QString writeTextFile(const QString &path, const QString &text)
{
    return saveFileAtomically(path, plainTextBytes(text));
}

QString writeRTFFile(const QString &path, const StyledText &styled)
{
    return saveFileAtomically(path, RTFexporter::convertToRTFBytes(styled.Text(), styled));
}

} // namespace textExporter
