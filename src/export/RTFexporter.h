#pragma once

#include <QByteArray>
#include <QString>

class StyledText;

// The RTF writer: one styled text as a whole RTF document, the form the
// export commands write and the clipboard offers to other programs.
namespace RTFexporter {

// The RTF document for text, styled by the runs of styles (run i covers the
// text from its start to the next run's start, the last run to the end of
// the text). Lines end in CR, the last one with none; it is never empty.
// Every byte is ASCII: characters with a Mac Roman code are written as
// "\'hh" of that code, any other as "\uN?".
QByteArray convertToRTFBytes(const QString &text, const StyledText &styles);
QString convertToRTF(const QString &text, const StyledText &styles);

// The name of a classic font number: always empty, so the caller takes its
// own default font.
QString NumToFont2(int fontNumber);

// One 16-bit colour component of a classic style record, read signed, as
// 0..255: 65535 (or -1) gives 255, 32768 gives 128.
int normalizeColor(int component);

} // namespace RTFexporter
