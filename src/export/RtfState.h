#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QString>

// The formatting in force at one point of an RTF document while it is read,
// and the code page its 8-bit characters are written in. The reader keeps one
// per open group; the target gets a copy after every control word.
class RtfState
{
public:
    RtfState();
    RtfState(const RtfState &) = default;
    RtfState(RtfState &&) = default;
    RtfState &operator=(RtfState &&) = default;
    // A copy of other that takes its font name only when the two do not
    // already share it: the reader hands a state on after nearly every word,
    // and the name hardly ever changes.
    RtfState &operator=(const RtfState &other);

    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;
    double textsize = 12.0;
    bool outline = false;
    bool shadow = false;
    Color foregroundcolor;
    Color backgroundcolor;
    // Points: above 0 expanded, below 0 condensed.
    double expanded = 0.0;
    // Text-encoding number of the document's 8-bit characters; 0 or below is
    // Mac Roman.
    int encoding = 0;
    bool capitals = false;
    bool smallcapitals = false;
    // 1 left, 2 centred, 3 right, 4 justified.
    int alignment = 1;
    // Our text is Unicode whatever the document's code page; kept for the
    // readers that ask.
    int nativeencoding = 0;
    // How many substitutes follow a Unicode escape ("\ucN"); RTF scopes it to
    // the group, so it travels with the state.
    int unicodeSkip = 1;

    // Clears the character styles and the spacing; font, size, colours,
    // code page and alignment stay.
    void SetPlain();
    RtfState Clone() const { return *this; }
    // The character the byte stands for in the state's code page; empty when
    // no decoder exists for it. One byte alone: the reader pairs the bytes
    // of double-byte code pages itself.
    QString Decode(int code) const;
    // Selects the code page from a code-page word ("ansi", "mac", "pc",
    // "pca", "ansicpg", "deflang") or from a font's "fcharset"; kinds and
    // numbers the reader does not know leave it as it was.
    void SetEncoding(const QString &kind, int value);
    // The character of a Unicode escape, whatever the code page. Negative
    // numbers are the 16-bit form RTF writes above 32767.
    QString DecodeUnicode(int code) const;
    void Version() const {}
};

// The text of bytes written in the code page numbered encoding (0 or below:
// Mac Roman), the lead and trail bytes of double-byte code pages taken
// together; nothing when no decoder exists for it.
QString rtfDecodeBytes(int encoding, const QByteArray &bytes);
