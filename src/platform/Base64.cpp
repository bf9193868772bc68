#include "platform/Base64.h"

#include "platform/textFunctions.h"

#include <array>
#include <type_traits>

namespace {

constexpr int kPad = -3;
constexpr int kSkip = -2;
constexpr int kInvalid = -1;

// Every byte's meaning, so that a byte is looked up without a test of its
// range.
constexpr std::array<signed char, 256> makeDecodeTable()
{
    std::array<signed char, 256> table{};
    for (auto &v : table)
        v = kInvalid;
    const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[size_t(alphabet[i])] = static_cast<signed char>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[size_t(c)] = kSkip;
    table[size_t('=')] = kPad;
    return table;
}

constexpr auto kDecode = makeDecodeTable();

} // namespace

void appendBase64(QByteArray &out, QByteArrayView bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const qsizetype n = bytes.size();
    const qsizetype at = out.size();
    out.resize(at + (n + 2) / 3 * 4);
    char *o = out.data() + at;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 v = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    if (i < n) {
        const quint32 v = quint32(in[i]) << 16 | (i + 1 < n ? quint32(in[i + 1]) << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
}

QString EncodeBase64(const QByteArray &bytes, int lineLength)
{
    QByteArray encoded;
    appendBase64(encoded, bytes);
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

namespace {

// Text as our writers make it, whole quartets with no break or blank,
// decoded a quartet at a time into out, sized once. False, with out
// undefined, for any other form, which the full reading below takes.
template <typename Unit> bool decodeUnbroken(const Unit *in, qsizetype n, QByteArray &out)
{
    if (n == 0 || n % 4 != 0)
        return false;
    const auto value = [in](qsizetype i) {
        const auto u = std::make_unsigned_t<Unit>(in[i]);
        if constexpr (sizeof(Unit) == 1)
            return int(kDecode[u]);
        else
            return u < 256 ? int(kDecode[u]) : kInvalid;
    };
    const int padding = in[n - 1] == Unit('=') ? (in[n - 2] == Unit('=') ? 2 : 1) : 0;
    out.resize(n / 4 * 3 - padding);
    char *o = out.data();
    const qsizetype whole = padding ? n - 4 : n;
    for (qsizetype i = 0; i < whole; i += 4) {
        const int a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
        // Blanks and padding are below 0 as well: those texts go the full way.
        if ((a | b | c | d) < 0)
            return false;
        const quint32 v = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        *o++ = char(v >> 16);
        *o++ = char(v >> 8);
        *o++ = char(v);
    }
    if (padding) {
        const int a = value(n - 4), b = value(n - 3), c = padding == 1 ? value(n - 2) : 0;
        if ((a | b | c) < 0)
            return false;
        const quint32 v = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6;
        *o++ = char(v >> 16);
        if (padding == 1)
            *o++ = char(v >> 8);
    }
    return true;
}

// The bytes into out, whose storage is used again; false, with out empty,
// for text that is no Base64.
template <typename Unit> bool decodeInto(const Unit *in, qsizetype n, QByteArray &out)
{
    if (decodeUnbroken(in, n, out))
        return true;
    const auto failed = [&out] {
        out.clear();
        return false;
    };
    // Every four symbols give at most three bytes, so this bound is the only
    // allocation; blanks and padding only make the result shorter.
    out.resize((n + 3) / 4 * 3);
    char *dst = out.data();
    quint32 quartet = 0;
    int held = 0;
    qsizetype padding = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto u = std::make_unsigned_t<Unit>(in[i]);
        const int v = u < 128 ? kDecode[u] : kInvalid;
        if (v >= 0) {
            // Padding may only close the text, never sit inside it.
            if (padding > 0)
                return failed();
            quartet = quartet << 6 | quint32(v);
            if (++held == 4) {
                dst[0] = char(quartet >> 16);
                dst[1] = char(quartet >> 8);
                dst[2] = char(quartet);
                dst += 3;
                quartet = 0;
                held = 0;
            }
        } else if (v == kPad) {
            ++padding;
        } else if (v == kInvalid) {
            return failed();
        }
    }
    // One symbol cannot finish a byte; padding, when present, completes the last quartet.
    if (held == 1 || padding > 2 || (padding > 0 && held + padding != 4))
        return failed();
    if (held == 2) {
        *dst++ = char(quartet >> 4);
    } else if (held == 3) {
        *dst++ = char(quartet >> 10);
        *dst++ = char(quartet >> 2);
    }
    out.truncate(dst - out.constData());
    return true;
}

template <typename Unit> QByteArray decode(const Unit *in, qsizetype n, bool *ok)
{
    QByteArray out;
    const bool decoded = decodeInto(in, n, out);
    if (ok)
        *ok = decoded;
    return out;
}

} // namespace

QByteArray DecodeBase64(const QString &text, bool *ok)
{
    return decode(reinterpret_cast<const char16_t *>(text.constData()), text.size(), ok);
}

QByteArray decodeBase64Bytes(QByteArrayView text, bool *ok)
{
    return decode(text.data(), text.size(), ok);
}

bool decodeBase64Into(QByteArrayView text, QByteArray &out)
{
    return decodeInto(text.data(), text.size(), out);
}
