#pragma once

#include <QByteArray>
#include <QString>

// The code pages outside documents name by their text-encoding numbers (0 Mac
// Roman, 256 Unicode, 1280 Windows-1252, 1056 code page 932, 2563 Big5, ...),
// decoded to Unicode. One decoder per number, made on first use and kept.
class CodePageDecoder
{
public:
    // Null when no converter exists for the number.
    static const CodePageDecoder *forEncoding(int encodingNumber);

    int encodingNumber() const { return m_number; }
    // Code pages 932, 936, 949, 950, Big5 and Johab write some characters as a
    // lead byte and a trail byte.
    bool isDoubleByte() const { return m_doubleByte; }
    bool isLeadByte(unsigned char byte) const;
    // One character's bytes (one byte, or a lead and a trail byte); a byte
    // sequence the code page does not define gives U+FFFD.
    QString decode(const QByteArray &bytes) const;

    explicit CodePageDecoder(int encodingNumber, bool doubleByte);

private:
    int m_number;
    bool m_doubleByte;
};
