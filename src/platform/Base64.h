#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Base64 with the standard alphabet and padding. With a line length above 0
// the text is broken into lines of that many characters by the file line end
// (LF), with none after the last line.
QString EncodeBase64(const QByteArray &bytes, int lineLength = 0);
// The same without breaks, appended to out: a writer that builds a file's
// bytes makes no text of them on the way.
void appendBase64(QByteArray &out, QByteArrayView bytes);

// Skips every blank and line end, since stored Base64 may have been wrapped
// or had its line ends turned into blanks. Padding is optional, but only at
// the end. Any other character, or a length no bytes can have, gives empty
// bytes and clears *ok.
QByteArray DecodeBase64(const QString &text, bool *ok = nullptr);
// The same for Base64 held as bytes, as a resource keeps it: no text is made
// of it on the way.
QByteArray decodeBase64Bytes(QByteArrayView text, bool *ok = nullptr);
// The same into out, whose storage serves again, for a reader that decodes
// many pieces one after another. False, with out empty, where the others
// clear *ok.
bool decodeBase64Into(QByteArrayView text, QByteArray &out);
