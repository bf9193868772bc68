#include "platform/CodePages.h"

#include "platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>
#include <map>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A lead byte and a trail byte that make no character together.
constexpr char32_t kNoPair = 0xFFFFFFFF;

struct Range
{
    unsigned char first;
    unsigned char last;
};

struct Page
{
    int number;
    const char *converter;
    bool doubleByte;
    // The lead bytes as Windows defines the page, those of its user-defined
    // characters included, which the C library does not know: their pairs
    // are one character even where it cannot say which.
    // Unused ranges stay {0, 0}.
    Range leads[3] = {};
};

// The text-encoding numbers and the C library's converters for them.
constexpr Page kPages[] = {
    {1045, "CP860", false},
    {1047, "CP862", false},
    {1048, "CP863", false},
    {1049, "CP864", false},
    {1050, "CP865", false},
    {1051, "CP866", false},
    {1053, "CP874", false},
    {1056, "CP932", true, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {1057, "CP936", true, {{0x81, 0xFE}}},
    {1058, "CP949", true, {{0x81, 0xFE}}},
    {1059, "CP950", true, {{0x81, 0xFE}}},
    {1280, "CP1252", false},
    {1281, "CP1250", false},
    {1282, "CP1251", false},
    {1283, "CP1253", false},
    {1284, "CP1254", false},
    {1285, "CP1255", false},
    {1286, "CP1256", false},
    {1287, "CP1257", false},
    {1288, "CP1258", false},
    {1296, "JOHAB", true, {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}},
    {2563, "BIG5", true, {{0x81, 0xFE}}},
};

const Page *pageOf(int number)
{
    for (const Page &page : kPages)
        if (page.number == number)
            return &page;
    return nullptr;
}

enum class Outcome { Character, Undefined, Incomplete };

// Converts one byte sequence on its own, from a clean converter state and
// with whatever it holds back flushed, so that the Vietnamese and Hebrew
// pages, which wait to combine a letter with its accent, give it up.
Outcome convert(iconv_t cd, const char *bytes, size_t length, char32_t *result)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char *in = const_cast<char *>(bytes);
    char *outp = out;
    size_t inLeft = length, outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outp, &outLeft) == size_t(-1))
        return errno == EINVAL ? Outcome::Incomplete : Outcome::Undefined;
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    // Exactly one character: anything else is no character of the page.
    if (sizeof out - outLeft != 4)
        return Outcome::Undefined;
    const auto *u = reinterpret_cast<const unsigned char *>(out);
    *result = char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24;
    return Outcome::Character;
}

void append(QString &text, char32_t c)
{
    if (c < 0x10000) {
        text += QChar(char16_t(c));
    } else {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    }
}

} // namespace

QByteArray CodePageDecoder::converterName(int encodingNumber)
{
    const Page *page = pageOf(encodingNumber);
    return page ? QByteArray(page->converter) : QByteArray();
}

const CodePageDecoder *CodePageDecoder::forEncoding(int encodingNumber)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePageDecoder>> decoders;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = decoders.find(encodingNumber);
    if (found != decoders.end())
        return found->second.get();
    std::unique_ptr<CodePageDecoder> made;
    if (encodingNumber == 0 || encodingNumber == 256) {
        made.reset(new CodePageDecoder(encodingNumber, nullptr, false));
    } else if (const Page *page = pageOf(encodingNumber)) {
        const iconv_t cd = iconv_open("UTF-32LE", page->converter);
        if (cd != iconv_t(-1))
            made.reset(new CodePageDecoder(encodingNumber, cd, page->doubleByte));
        if (made)
            for (const Range &range : page->leads)
                for (int b = range.first; range.first && b <= range.last; ++b)
                    made->m_lead.set(b);
    }
    // A number without a converter is remembered as such too.
    return decoders.emplace(encodingNumber, std::move(made)).first->second.get();
}

CodePageDecoder::CodePageDecoder(int encodingNumber, void *converter, bool doubleByte)
    : m_number(encodingNumber), m_doubleByte(doubleByte), m_converter(converter)
{
    if (m_number == 0) {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = decodeText(all, TextEncoding::MacRoman, false);
        for (int b = 0; b < 256; ++b)
            m_single[b] = text.at(b).unicode();
        return;
    }
    if (!m_converter)
        return;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        char32_t c = kReplacement;
        const Outcome outcome = convert(iconv_t(m_converter), &byte, 1, &c);
        if (outcome == Outcome::Incomplete && m_doubleByte)
            m_lead.set(b);
        m_single[b] = outcome == Outcome::Character ? c : kReplacement;
    }
}

CodePageDecoder::~CodePageDecoder()
{
    if (m_converter)
        iconv_close(iconv_t(m_converter));
}

char32_t CodePageDecoder::pair(unsigned char lead, unsigned char trail) const
{
    const std::lock_guard<std::mutex> lock(m_pairsMutex);
    std::unique_ptr<Row> &row = m_pairs[lead];
    if (!row) {
        row = std::make_unique<Row>();
        for (int t = 0; t < 256; ++t) {
            const char bytes[2] = {char(lead), char(t)};
            char32_t c = kNoPair;
            if (convert(iconv_t(m_converter), bytes, 2, &c) != Outcome::Character)
                c = kNoPair;
            (*row)[t] = c;
        }
    }
    return (*row)[trail];
}

QString CodePageDecoder::decode(const QByteArray &bytes) const
{
    if (m_number == 256)
        return decodeText(bytes, TextEncoding::UTF16LE, false);
    QString text;
    text.reserve(bytes.size());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = in[i];
        if (!m_lead.test(b)) {
            append(text, m_single[b]);
            continue;
        }
        if (i + 1 == n) {
            append(text, kReplacement);
            break;
        }
        const char32_t c = pair(b, in[i + 1]);
        if (c != kNoPair) {
            append(text, c);
            ++i;
            continue;
        }
        // The lead byte is lost; a trail byte that cannot be one is read again.
        append(text, kReplacement);
        if (in[i + 1] >= 0x80)
            ++i;
    }
    return text;
}
