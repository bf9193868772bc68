#include "platform/Base64.h"

#include "platform/textFunctions.h"

#include <array>

namespace {

constexpr int kSkip = -2;
constexpr int kInvalid = -1;

constexpr std::array<signed char, 128> makeDecodeTable()
{
    std::array<signed char, 128> table{};
    for (auto &v : table)
        v = kInvalid;
    const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[size_t(alphabet[i])] = static_cast<signed char>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[size_t(c)] = kSkip;
    return table;
}

constexpr auto kDecode = makeDecodeTable();

QByteArray failed(bool *ok)
{
    if (ok)
        *ok = false;
    return {};
}

} // namespace

QString EncodeBase64(const QByteArray &bytes, int lineLength)
{
    const QByteArray encoded = bytes.toBase64();
    if (lineLength <= 0 || encoded.size() <= lineLength)
        return QString::fromLatin1(encoded);
    const QString lineEnd = FileLineEnd();
    QString out;
    out.reserve(encoded.size() + (encoded.size() / lineLength + 1) * lineEnd.size());
    for (qsizetype from = 0; from < encoded.size(); from += lineLength) {
        if (from > 0)
            out.append(lineEnd);
        out.append(
            QLatin1String(encoded.constData() + from, qMin<qsizetype>(lineLength, encoded.size() - from)));
    }
    return out;
}

QByteArray DecodeBase64(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3 + 3);
    quint32 buffer = 0;
    int bits = 0;
    qsizetype symbols = 0;
    int padding = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const int v = u < 128 ? kDecode[u] : kInvalid;
        if (v == kSkip)
            continue;
        if (u == u'=') {
            ++padding;
            continue;
        }
        // Data after padding, or a character outside the alphabet.
        if (v == kInvalid || padding > 0)
            return failed(ok);
        buffer = buffer << 6 | quint32(v);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((buffer >> bits) & 0xFF));
        }
    }
    const qsizetype tail = symbols % 4;
    // One symbol cannot finish a byte; padding, when present, completes the last quartet.
    if (tail == 1 || padding > 2 || (padding > 0 && tail + padding != 4))
        return failed(ok);
    if (ok)
        *ok = true;
    return out;
}
