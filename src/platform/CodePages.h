#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <bitset>
#include <memory>
#include <mutex>

// The code pages outside documents name by their text-encoding numbers (0 Mac
// Roman, 256 Unicode, 1280 Windows-1252, 1056 code page 932, 2563 Big5, ...),
// decoded to Unicode. One decoder per number, made on first use and kept; it
// holds the one converter of the C library for its code page.
class CodePageDecoder
{
public:
    // Null when the number names no code page we know or the C library has
    // no converter for it (asked once per number).
    static const CodePageDecoder *forEncoding(int encodingNumber);
    // The C library's name for the code page of the number ("CP932"), empty
    // for Mac Roman and Unicode, which need none, and for unknown numbers.
    static QByteArray converterName(int encodingNumber);

    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    int encodingNumber() const { return m_number; }
    // Code pages 932, 936, 949, 950, Big5 and Johab write some characters as a
    // lead byte and a trail byte.
    bool isDoubleByte() const { return m_doubleByte; }
    bool isLeadByte(unsigned char byte) const { return m_lead.test(byte); }
    // The characters of the bytes: single bytes, and a lead byte with the
    // byte after it. A byte or pair the code page does not define, and a lead
    // byte with nothing after it, give U+FFFD; an ASCII byte after a lead byte
    // it does not pair with stays a character of its own. Unicode (256) reads
    // 16-bit units in the machine's order.
    QString decode(const QByteArray &bytes) const;

private:
    CodePageDecoder(int encodingNumber, void *converter, bool doubleByte);
    char32_t pair(unsigned char lead, unsigned char trail) const;

    using Row = std::array<char32_t, 256>;

    int m_number;
    bool m_doubleByte;
    void *m_converter; // iconv_t, or null for Mac Roman and Unicode
    Row m_single{};
    std::bitset<256> m_lead;
    // The pairs of each lead byte, converted the first time one of them is met.
    mutable std::array<std::unique_ptr<Row>, 256> m_pairs;
    mutable std::mutex m_pairsMutex;
};
