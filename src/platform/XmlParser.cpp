/*
 * Turns the UTF-8 bytes of an XML document into a tree of XmlNodeData nodes, which are stored in
 * the chunk and linked below the top node. parseXml runs one Parser once: prolog, root element,
 * then whatever trails it, with a reader chosen by the next bytes. The readers share one read
 * position, one current parent and one scratch buffer, so scratch text must become a string before
 * the next reader clears it. Broken input throws an XmlException with its line. Short strings go
 * through a StringPool, while long texts and unchanged attributes stay pointers into the input,
 * whose bytes must outlive their use.
 */
#include "platform/XmlParser.h"

#include "platform/RuntimeException.h"
#include "platform/XmlNode.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Names and short values come back again and again in a document (every run of a manuscript repeats the
// same element, attribute names and a handful of values), so one load keeps one shared copy of each and
// hands it out instead of allocating it anew. The pool is bounded in size and in the steps of a lookup,
// so a document of nothing but distinct names only goes back to one allocation per name.
class StringPool
{
public:
    // Looks the text up by open addressing with linear probing, and adds it to the first free slot
    // on the way.
    QString get(QStringView text)
    {
        // An empty text must not enter the table, because a null string is what marks a slot as
        // free and slotOf reads at least one unit.
        if (text.isEmpty() || text.size() > kLongest)
            return text.toString();
        // A pool without slots meets this test too (0 >= 0), so the first lookup makes the table
        // before the mask below is taken from its size.
        if (m_count * 2 >= m_slots.size() && m_slots.size() < kMostSlots)
            grow();
        // Probing stops after a few steps, so no choice of names can make a lookup slow.
        const size_t mask = m_slots.size() - 1;
        size_t i = slotOf(text);
        for (int step = 0; step < kLongestProbe; ++step, i = (i + 1) & mask) {
            QString &slot = m_slots[i];
            if (slot.isNull()) {
                // Below the largest size the growth above has already made room, so this holds
                // only at 8192 slots with 4096 texts stored. From then on known texts are still
                // found, but new ones are handed out without being kept.
                if (m_count * 2 >= m_slots.size())
                    break;
                slot = text.toString();
                ++m_count;
                return slot;
            }
            // The table keeps no hashes, so a hit is proved by comparing length and contents; two
            // texts that share a slot are never mixed up.
            if (slot.size() == text.size() &&
                std::memcmp(slot.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) == 0)
                return slot;
        }
        // Every probed slot held another text, or the pool is full: the caller gets a copy of its
        // own.
        return text.toString();
    }

    static constexpr qsizetype kLongest = 32;

private:
    static constexpr size_t kMostSlots = 8192;
    static constexpr int kLongestProbe = 16;

    // Pooled texts are short: their length and three windows of four units (head, middle, tail) cover
    // all of one up to eight long and tell apart nearly all longer ones. A clash costs sharing, never
    // correctness, and the random seed keeps clashes from being chosen.
    size_t slotOf(QStringView text) const
    {
        // The text must have at least one unit, which get() and grow() see to by leaving out empty
        // and null strings.
        const char16_t *p = text.utf16();
        const qsizetype n = text.size();
        quint64 head = 0;
        quint64 middle = 0;
        quint64 tail = 0;
        // From four to seven units the windows overlap, and at eight they cover units 0-3, 2-5 and
        // 4-7. Below four a window would read past the text, so single units are taken instead:
        // "ab" gives a, b, b.
        if (n >= 4) {
            std::memcpy(&head, p, 8);
            std::memcpy(&middle, p + n / 2 - 2, 8);
            std::memcpy(&tail, p + n - 4, 8);
        } else {
            head = quint64(p[0]) | quint64(p[n / 2]) << 16 | quint64(p[n - 1]) << 32;
        }
        quint64 h = (head ^ m_seed) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ middle ^ (h >> 31)) * 0xBF58476D1CE4E5B9ULL;
        // The length is mixed in because windows alone cannot tell some texts apart: "a" and "aaa"
        // both give a, a, a.
        h = (h ^ tail ^ quint64(n) ^ (h >> 29)) * 0x94D049BB133111EBULL;
        // The mask works as a remainder because the number of slots is a power of two: 64, doubled
        // up to 8192.
        return size_t(h ^ (h >> 32)) & (m_slots.size() - 1);
    }

    // Doubles the table and places each text anew, since its slot depends on the number of slots.
    void grow()
    {
        std::vector<QString> old = std::move(m_slots);
        // The new size must be in place before the loop, as slotOf reads it from m_slots.
        m_slots.assign(old.empty() ? 64 : old.size() * 2, QString());
        const size_t mask = m_slots.size() - 1;
        for (QString &s : old) {
            if (s.isNull())
                continue;
            size_t i = slotOf(s);
            // This ends without a step limit, because a table that was half full is only a quarter
            // full after doubling.
            while (!m_slots[i].isNull())
                i = (i + 1) & mask;
            m_slots[i] = std::move(s);
        }
    }

    std::vector<QString> m_slots;
    size_t m_count = 0;
    // Must stay the same for the life of the pool, or stored texts would no longer be found. The
    // lowest bit is set so that it is not zero.
    quint64 m_seed = QHashSeed::globalSeed() | 1;
};

// Applied to decoded code points. Zero, most control characters, surrogates, U+FFFE and U+FFFF are
// refused, whether they stand as bytes or come from a character reference.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Which bytes a scanning loop passes over without a second look: printable ASCII and the white space
// that stays as it is, less the bytes that end or change the text in that place.
using ByteTable = std::array<bool, 256>;

// Bytes from 0x80 up stay false, so they go through decode(). A carriage return is false in every
// table, which sends it to the branch that normalises line ends.
constexpr ByteTable plainBytes(std::string_view stops, bool keepsWhiteSpace)
{
    ByteTable table{};
    for (int c = 0x20; c < 0x80; ++c)
        table[size_t(c)] = true;
    table['\t'] = keepsWhiteSpace;
    table['\n'] = keepsWhiteSpace;
    // Done last, so that a stop byte wins over the range set above.
    for (const char c : stops)
        table[size_t(static_cast<unsigned char>(c))] = false;
    return table;
}

// "]" is a stop here only because "]]>" is not allowed in text; a single one is let through.
constexpr ByteTable kPlainText = plainBytes("<&]", true);
// Tabs and line feeds are not plain in attribute values, since they must turn into blanks. The
// other kind of quote is plain, so "it's" needs no special step.
constexpr ByteTable kPlainDoubleQuoted = plainBytes("<&\"", false);
constexpr ByteTable kPlainSingleQuoted = plainBytes("<&'", false);
// There are no stop bytes, because the end of such a stretch has been found before its characters
// are checked.
constexpr ByteTable kPlainMarkup = plainBytes("", true);

// Holds the ASCII part of the rule; other characters go through isXmlNameStart. The colon counts
// as a letter, so a prefixed name is read as one name.
constexpr ByteTable kNameStart = [] {
    ByteTable table{};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = isAsciiLetter(char(c)) || c == '_' || c == ':';
    return table;
}();

constexpr ByteTable kNameChar = [] {
    ByteTable table = kNameStart;
    for (int c = '0'; c <= '9'; ++c)
        table[size_t(c)] = true;
    table['-'] = true;
    table['.'] = true;
    return table;
}();

// Expects a valid code point; readReference checks it with isXmlChar first. U+20AC, for example,
// takes the three-byte branch and gives E2 82 AC.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

const QString kPrematureEnd = QStringLiteral("Premature end of document.");
const QString kBadCharacter = QStringLiteral("Invalid XML character.");
const QString kBadEncoding = QStringLiteral("Encountered incorrectly encoded content.");
const QString kEntityDeclared = QStringLiteral("Documents that declare entities are not read.");

// One pass over the text, start to end, with no step back: the time a load takes follows the size of the
// file. Elements nest on a list of their own, never on the call stack.
class Parser
{
public:
    // The current node starts as the top node, so what is read outside the root hangs below it.
    // The chunk must not move its elements when it grows, because nodes point at each other.
    Parser(QByteArrayView text, XmlNodeData &top, XmlNodeChunk &chunk, int maxDepth)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()), m_top(top),
          m_chunk(chunk), m_current(&top), m_maxDepth(maxDepth)
    {
    }

    // Reads from where m_p stands and does not reset any state, so a Parser serves for a single
    // run.
    void run()
    {
        if (startsWith("\xEF\xBB\xBF"))
            m_p += 3;
        // The blank after the name tells the declaration from an instruction such as
        // "<?xml-stylesheet", which is read as an ordinary one in the loop. The length test guards
        // the look at the sixth byte.
        if (startsWith("<?xml") && m_end - m_p > 5 && isSpace(m_p[5]))
            readDeclaration();
        bool seenRoot = false;
        bool seenDocumentType = false;
        while (true) {
            skipSpace();
            if (m_p == m_end)
                break;
            const QString outside = seenRoot ? QStringLiteral("Extra content at end of document.")
                                             : QStringLiteral("Start tag expected.");
            if (*m_p != '<')
                fail(outside, m_p);
            // The longer openings are tested before the general "<!" and "</" below, which would
            // otherwise refuse comments and the document type.
            if (startsWith("<?")) {
                readProcessingInstruction();
            } else if (startsWith("<!--")) {
                readComment();
            } else if (startsWith("<!DOCTYPE")) {
                if (seenRoot || seenDocumentType)
                    fail(QStringLiteral("The document type stands out of place."), m_p);
                readDocumentType();
                seenDocumentType = true;
            } else if (m_end - m_p > 1 && (m_p[1] == '!' || m_p[1] == '/')) {
                // Catches CDATA sections, end tags and unknown declarations, none of which may
                // stand outside the root.
                fail(outside, m_p);
            } else {
                if (seenRoot)
                    fail(outside, m_p);
                readElement();
                seenRoot = true;
            }
        }
        // Reached by an empty input and by one that holds nothing but a prolog.
        if (!seenRoot)
            fail(kPrematureEnd, m_end);
    }

private:
    // Never returns, and the readers rely on that to leave out a branch after it. The name given
    // is that of the innermost element whose start tag is complete: a fault in the attributes of b
    // inside a is reported under a.
    [[noreturn]] void fail(const QString &message, const char *at) const
    {
        throw XmlException(message, lineAt(at), m_current == &m_top ? QString() : m_current->name);
    }

    // Lines end at LF, CR LF or a CR alone, as they read.
    int lineAt(const char *at) const
    {
        int line = 1;
        for (const char *p = m_begin; p < at; ++p) {
            if (*p == '\n' || (*p == '\r' && (p + 1 == m_end || p[1] != '\n')))
                ++line;
        }
        return line;
    }

    bool startsWith(std::string_view prefix) const
    {
        // The length is compared first, so a prefix longer than the rest is simply not there and
        // nothing past the end is read.
        return size_t(m_end - m_p) >= prefix.size() && std::memcmp(m_p, prefix.data(), prefix.size()) == 0;
    }

    // Tells whether it moved, for the places where a blank is required and not just allowed.
    bool skipSpace()
    {
        const char *from = m_p;
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        return m_p != from;
    }

    void expect(char c)
    {
        if (m_p == m_end)
            fail(kPrematureEnd, m_p);
        if (*m_p != c)
            fail(QStringLiteral("Expected '%1' here.").arg(QLatin1Char(c)), m_p);
        ++m_p;
    }

    // "=" and the opening quote of a value, blanks allowed around the "=";
    // gives the quote, which must close the value.
    char openValue(const QString &notQuoted)
    {
        skipSpace();
        expect('=');
        skipSpace();
        if (m_p == m_end)
            fail(kPrematureEnd, m_p);
        const char quote = *m_p;
        if (quote != '"' && quote != '\'')
            fail(notQuoted, m_p);
        ++m_p;
        return quote;
    }

    // The character at p, which moves past it. Bytes that are not UTF-8 (cut, overlong, surrogates, past
    // the last code point) stop the load where they stand.
    char32_t decode(const char *&p) const
    {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(p[i]); };
        // The caller must make sure that p is before the end; only the bytes after the first are
        // checked against it.
        const unsigned char lead = byte(0);
        if (lead < 0x80) {
            ++p;
            return lead;
        }
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        // The leads C0 and C1 could only start overlong forms, and those above F4 lie past
        // U+10FFFF, so they fall through to the failure.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            fail(kBadEncoding, p);
        }
        // Must come before the loop, which reads the following bytes without a bound of its own.
        if (m_end - p < length)
            fail(kBadEncoding, p);
        for (int i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                fail(kBadEncoding, p);
            c = c << 6 | (byte(i) & 0x3F);
        }
        // The bit patterns alone let some bad forms through: E0 80 80 gives 0, below the least
        // value 0x800 for three bytes, and ED A0 80 gives the surrogate D800.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            fail(kBadEncoding, p);
        // p moves only once the whole character has passed, so every failure above points at its
        // first byte.
        p += length;
        return c;
    }

    // Stops at the first character that cannot belong to the name and leaves it for the caller to
    // judge. The result is a view into the input, not a copy.
    std::string_view readName()
    {
        const char *from = m_p;
        if (m_p == m_end)
            fail(kPrematureEnd, m_p);
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            const bool first = m_p == from;
            if (c < 0x80) {
                if (!(first ? kNameStart : kNameChar)[c])
                    break;
                ++m_p;
                continue;
            }
            const char *at = m_p;
            const char32_t u = decode(m_p);
            if (!(first ? isXmlNameStart(u) : isXmlNameChar(u))) {
                // decode() has already moved past the character, so the position goes back to it.
                m_p = at;
                break;
            }
        }
        if (m_p == from)
            fail(QStringLiteral("Expected a name here."), m_p);
        return {from, size_t(m_p - from)};
    }

    QString stringOf(QByteArrayView utf8)
    {
        // The limit counts bytes here, so twelve characters of three bytes each (36) go past the
        // pool. It also guarantees that the array below is large enough.
        if (utf8.size() > StringPool::kLongest)
            return xmlUtf8Text(utf8);
        std::array<char16_t, StringPool::kLongest> wide;
        // Plain ASCII is widened on the stack, so a text already in the pool is found without
        // building a string first. The first other byte gives up on that and converts the whole
        // text.
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            if (static_cast<unsigned char>(utf8[i]) >= 0x80)
                return m_pool.get(xmlUtf8Text(utf8));
            wide[size_t(i)] = char16_t(utf8[i]);
        }
        return m_pool.get(QStringView(wide.data(), utf8.size()));
    }

    QString stringOf(std::string_view utf8) { return stringOf(QByteArrayView(utf8.data(), utf8.size())); }

    // What stood in one place of the last element (its name, its third attribute's value): elements in a
    // row mostly repeat it, and then the text read before is the answer without a lookup.
    struct Remembered
    {
        std::string_view bytes;
        QString text;
    };

    // The slot keeps a view of the bytes, so it must be given text from the input and never from
    // the scratch buffer, whose contents change. A null slot means that the place is not
    // remembered.
    QString remembered(Remembered *slot, std::string_view utf8)
    {
        if (!slot)
            return stringOf(utf8);
        // A slot not used yet has null data; without this test it would match an empty value.
        if (slot->bytes.data() && slot->bytes == utf8)
            return slot->text;
        slot->bytes = utf8;
        slot->text = stringOf(utf8);
        return slot->text;
    }

    // Places from the ninth on get no slot and go to the pool.
    Remembered *slotOf(std::array<Remembered, 8> &places, size_t index)
    {
        return index < places.size() ? &places[index] : nullptr;
    }

    // Appends a node to the current parent, so calls must come in document order. The chunk holds
    // the node itself; the child list holds only a pointer.
    XmlNodeData *add(int type)
    {
        XmlNodeData &n = m_chunk.emplace_back();
        n.type = type;
        n.parent = m_current;
        // Taken before the push, so the first child gets 0.
        n.index = qsizetype(m_current->children.size());
        m_current->children.push_back(&n);
        return &n;
    }

    // A reference after '&': the five XML predefines and character references; nothing else is known.
    void readReference(QByteArray &out)
    {
        // The caller has already passed the '&'; errors are reported where it stands.
        const char *at = m_p - 1;
        const QString bad = QStringLiteral("Invalid entity reference.");
        if (m_p < m_end && *m_p == '#') {
            ++m_p;
            const bool hex = m_p < m_end && *m_p == 'x';
            if (hex)
                ++m_p;
            char32_t value = 0;
            int digits = 0;
            for (; m_p < m_end && *m_p != ';'; ++m_p, ++digits) {
                const char c = *m_p;
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0)
                    fail(bad, at);
                value = value * (hex ? 16 : 10) + char32_t(digit);
                // Tested after every digit, which also prevents overflow: the largest value that
                // passes, times 16 plus 15, still fits in 32 bits.
                if (value > 0x10FFFF)
                    fail(QStringLiteral("Invalid character reference."), at);
            }
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            // Refuses "&#;" and "&#x;", which would otherwise read as the value 0.
            if (digits == 0)
                fail(bad, at);
            ++m_p;
            if (!isXmlChar(value))
                fail(QStringLiteral("Invalid character reference."), at);
            // The character goes straight to the output and is not scanned again, so "&#60;"
            // yields a "<" that does not open a tag.
            appendUtf8(out, value);
            return;
        }
        const std::string_view name = readName();
        if (m_p == m_end)
            fail(kPrematureEnd, m_p);
        if (*m_p != ';')
            fail(bad, at);
        ++m_p;
        // No other names can be known, because a document type that declares entities is refused
        // in readInternalSubset.
        static constexpr std::pair<std::string_view, char> kPredefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto &[known, c] : kPredefined) {
            if (name == known) {
                out.append(c);
                return;
            }
        }
        fail(QStringLiteral("The entity \"%1\" is not declared.")
                 .arg(xmlUtf8Text(QByteArrayView(name.data(), qsizetype(name.size())))),
             at);
    }

    // Text up to the next markup. Text that needs no change (no reference, no CR) is taken from the
    // file as it stands; the rest is rebuilt once, in the scratch buffer. Its node follows the last one.
    void readText()
    {
        const char *from = m_p;
        const char *copied = from;
        bool rebuilt = false;
        m_scratch.clear();
        // Appends the stretch not yet copied. The caller must then move "copied" past what it
        // replaced. For "a&amp;b\r\nc" the buffer grows by a, &, b, LF and, after the loop, c.
        auto copyUpTo = [&](const char *to) {
            if (!rebuilt) {
                rebuilt = true;
                m_scratch.reserve(to - from + 16);
            }
            m_scratch.append(copied, to - copied);
        };
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (kPlainText[c]) {
                ++m_p;
            } else if (c == '<') {
                break;
            } else if (c == '&') {
                copyUpTo(m_p);
                ++m_p;
                readReference(m_scratch);
                copied = m_p;
            } else if (c == '\r') {
                copyUpTo(m_p);
                m_scratch.append('\n');
                ++m_p;
                // CR LF counts as one line end, so its LF is passed over here and not added a
                // second time.
                if (m_p < m_end && *m_p == '\n')
                    ++m_p;
                copied = m_p;
            } else if (c == ']') {
                if (startsWith("]]>"))
                    fail(QStringLiteral("The sequence \"]]>\" stands in text."), m_p);
                ++m_p;
            } else if (c >= 0x80) {
                const char *at = m_p;
                if (!isXmlChar(decode(m_p)))
                    fail(kBadCharacter, at);
            } else {
                fail(kBadCharacter, m_p);
            }
        }
        // The element loop calls this only in front of a byte other than '<', so the node holds at
        // least one character.
        XmlNodeData *node = add(XmlNodeType::TEXT_NODE);
        // Rebuilt text becomes a string at once, however long, since its bytes stand nowhere in
        // the input.
        if (rebuilt) {
            copyUpTo(m_p);
            node->value = stringOf(QByteArrayView(m_scratch));
        } else if (m_p - from > StringPool::kLongest) {
            // Long texts (a section's runs) are most of a document: they stay in its bytes, read and
            // checked, and become text only when asked for.
            node->utf8 = from;
            // Counted in bytes, not characters; value stays unset for such a node.
            node->utf8Size = m_p - from;
        } else {
            node->value = stringOf(QByteArrayView(from, m_p - from));
        }
    }

    // An attribute value after its opening quote. White space in it reads as blanks, as XML has it.
    // True when the value had to change (a reference, white space), and then it is in the scratch buffer;
    // otherwise it stands in the file as asWritten.
    bool readAttributeValue(char quote, std::string_view &asWritten)
    {
        const ByteTable &plain = quote == '"' ? kPlainDoubleQuoted : kPlainSingleQuoted;
        const char *from = m_p;
        const char *copied = from;
        bool rebuilt = false;
        m_scratch.clear();
        auto copyUpTo = [&](const char *to) {
            rebuilt = true;
            m_scratch.append(copied, to - copied);
        };
        while (true) {
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            const auto c = static_cast<unsigned char>(*m_p);
            if (plain[c]) {
                ++m_p;
            } else if (c == static_cast<unsigned char>(quote)) {
                break;
            } else if (c == '&') {
                copyUpTo(m_p);
                ++m_p;
                // What a reference gives is kept as it is: "&#9;" stays a tab, while a tab written
                // out turns into a blank below.
                readReference(m_scratch);
                copied = m_p;
            } else if (c == '\t' || c == '\n' || c == '\r') {
                copyUpTo(m_p);
                m_scratch.append(' ');
                ++m_p;
                // CR LF gives one blank, not two, so a value broken over two lines reads "a b".
                if (c == '\r' && m_p < m_end && *m_p == '\n')
                    ++m_p;
                copied = m_p;
            } else if (c == '<') {
                fail(QStringLiteral("'<' stands in an attribute value."), m_p);
            } else if (c >= 0x80) {
                const char *at = m_p;
                if (!isXmlChar(decode(m_p)))
                    fail(kBadCharacter, at);
            } else {
                fail(kBadCharacter, m_p);
            }
        }
        // Remembered before the closing quote is passed, so that the quote is not part of the
        // value.
        const char *to = m_p;
        ++m_p;
        if (!rebuilt) {
            asWritten = std::string_view(from, size_t(to - from));
            return false;
        }
        copyUpTo(to);
        return true;
    }

    // The characters of a comment, CDATA section or instruction, checked, with their line ends as LF.
    QString checkedText(const char *from, const char *to)
    {
        const char *copied = from;
        bool rebuilt = false;
        m_scratch.clear();
        for (const char *p = from; p < to;) {
            const auto c = static_cast<unsigned char>(*p);
            if (kPlainMarkup[c]) {
                ++p;
            } else if (c == '\r') {
                rebuilt = true;
                m_scratch.append(copied, p - copied);
                m_scratch.append('\n');
                ++p;
                if (p < to && *p == '\n')
                    ++p;
                copied = p;
            } else if (c >= 0x80) {
                const char *at = p;
                // decode() checks against the end of the input, not against "to". That is enough,
                // since the stretch ends at or just after an ASCII mark, which cannot continue a
                // character.
                if (!isXmlChar(decode(p)))
                    fail(kBadCharacter, at);
            } else {
                fail(kBadCharacter, p);
            }
        }
        if (!rebuilt)
            return xmlUtf8Text(QByteArrayView(from, to - from));
        m_scratch.append(copied, to - copied);
        return xmlUtf8Text(m_scratch);
    }

    // Returns the first match from m_p on without moving there. It never returns null: a missing
    // mark ends the load, so callers can add the length of the mark to the result directly.
    const char *find(std::string_view what) const
    {
        const char *p = m_p;
        while (size_t(m_end - p) >= what.size()) {
            const auto *hit = static_cast<const char *>(std::memchr(p, what[0], size_t(m_end - p)));
            // The first byte was found too near the end for the whole mark to fit, and later ones
            // would be nearer still.
            if (!hit || size_t(m_end - hit) < what.size())
                break;
            if (std::memcmp(hit, what.data(), what.size()) == 0)
                return hit;
            p = hit + 1;
        }
        fail(kPrematureEnd, m_end);
    }

    void readDeclaration()
    {
        const char *at = m_p;
        // Passes "<?xml", which run() has already matched.
        m_p += 5;
        const QString bad = QStringLiteral("Invalid XML declaration.");
        static constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
        size_t next = 0;
        while (true) {
            const bool spaced = skipSpace();
            if (startsWith("?>")) {
                m_p += 2;
                break;
            }
            if (!spaced)
                fail(bad, m_p);
            const std::string_view name = readName();
            // The index only moves forward, so a repeated or misplaced name runs to the end of the
            // list. After the encoding it stands at 2, and a second "encoding" takes it to 3,
            // which fails.
            while (next < std::size(kOrder) && kOrder[next] != name)
                ++next;
            // The version comes first, then the encoding and whether it stands alone, each at most once.
            if (next == std::size(kOrder) || (!m_sawVersion && next != 0))
                fail(bad, m_p);
            const char quote = openValue(bad);
            const char *value = m_p;
            while (m_p < m_end && *m_p != quote)
                ++m_p;
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            const std::string_view text(value, size_t(m_p - value));
            ++m_p;
            if (!validDeclared(kOrder[next], text))
                fail(bad, value);
            if (next == 0)
                m_sawVersion = true;
            ++next;
        }
        // A declaration with nothing in it leaves the loop at once and is refused here.
        if (!m_sawVersion)
            fail(bad, at);
    }

    static bool validDeclared(std::string_view name, std::string_view value)
    {
        if (name == "version") {
            // Needs "1." and at least one digit: "1.0" and "1.1" pass, "1." and "2.0" do not.
            if (value.size() < 3 || value.substr(0, 2) != "1.")
                return false;
            for (const char c : value.substr(2))
                if (c < '0' || c > '9')
                    return false;
            return true;
        }
        if (name == "encoding") {
            if (value.empty() || !isAsciiLetter(value[0]))
                return false;
            for (const char c : value)
                if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-')
                    return false;
            return true;
        }
        // Only "standalone" is left, as readDeclaration passes names from its own list.
        return value == "yes" || value == "no";
    }

    // The document type is read past and dropped; one that declares entities or attribute defaults
    // would change what the document says, and is refused.
    void readDocumentType()
    {
        const char *from = m_p;
        m_p += 9;
        if (!skipSpace())
            fail(QStringLiteral("Invalid document type."), m_p);
        readName();
        while (true) {
            skipSpace();
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            const char c = *m_p;
            if (c == '>') {
                ++m_p;
                break;
            }
            if (c == '"' || c == '\'') {
                // Quoted parts are passed as a whole, so a '>' inside one does not end the
                // document type.
                skipQuoted();
            } else if (c == '[') {
                ++m_p;
                readInternalSubset();
            } else if (isAsciiLetter(c)) {
                const std::string_view keyword = readName();
                if (keyword != "SYSTEM" && keyword != "PUBLIC")
                    fail(QStringLiteral("Invalid document type."), m_p);
            } else {
                fail(QStringLiteral("Invalid document type."), m_p);
            }
        }
        // Called for its checks alone: the parts skipped above were not tested for bad bytes or
        // characters. The string it returns is dropped.
        checkedText(from, m_p);
    }

    // Expects m_p on the opening quote, and looks for the same kind of quote to close it.
    void skipQuoted()
    {
        const char quote = *m_p++;
        const auto *close = static_cast<const char *>(std::memchr(m_p, quote, size_t(m_end - m_p)));
        if (!close)
            fail(kPrematureEnd, m_end);
        m_p = close + 1;
    }

    void readInternalSubset()
    {
        while (true) {
            skipSpace();
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            if (*m_p == ']') {
                ++m_p;
                return;
            }
            if (startsWith("<!--")) {
                m_p = find("-->") + 3;
            } else if (startsWith("<?")) {
                m_p = find("?>") + 2;
            } else if (startsWith("<!ENTITY") || *m_p == '%') {
                // A '%' would bring in the text of a parameter entity, so it is refused like a
                // declaration.
                fail(kEntityDeclared, m_p);
            } else if (startsWith("<!ATTLIST")) {
                fail(QStringLiteral("Documents that declare attribute defaults are not read."), m_p);
            } else if (startsWith("<!")) {
                // Other declarations are passed without being read, up to the first '>' outside
                // quotes.
                m_p += 2;
                while (m_p < m_end && *m_p != '>') {
                    if (*m_p == '"' || *m_p == '\'')
                        skipQuoted();
                    else
                        ++m_p;
                }
                // The loop stops at '>' or at the end, so this fails only when the input is cut
                // short.
                expect('>');
            } else {
                fail(QStringLiteral("Invalid document type."), m_p);
            }
        }
    }

    void readComment()
    {
        m_p += 4;
        // The first "--" has to be the end of the comment, because a pair of dashes may not stand
        // inside one.
        const char *dashes = find("--");
        // Guards the look at the third byte below.
        if (m_end - dashes < 3)
            fail(kPrematureEnd, m_end);
        if (dashes[2] != '>')
            fail(QStringLiteral("The sequence \"--\" stands in a comment."), dashes);
        const QString text = checkedText(m_p, dashes);
        m_p = dashes + 3;
        add(XmlNodeType::COMMENT_NODE)->value = text;
    }

    // The content is taken literally: '&' and '<' have no meaning in it. It becomes a node of its
    // own and is not joined with text beside it.
    void readCData()
    {
        m_p += 9;
        const char *close = find("]]>");
        const QString text = checkedText(m_p, close);
        m_p = close + 3;
        add(XmlNodeType::CDATA_SECTION_NODE)->value = text;
    }

    void readProcessingInstruction()
    {
        const char *at = m_p;
        m_p += 2;
        const std::string_view target = readName();
        // Refuses the target in any mix of cases. A proper declaration never gets here, since
        // run() reads it before its loop.
        if (target.size() == 3 && QByteArrayView(target.data(), 3).compare("xml", Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("XML declaration not at start of document."), at);
        QString data;
        if (startsWith("?>")) {
            m_p += 2;
        } else {
            // Something other than "?>" follows the name, so a blank must separate it from the
            // data. All blanks at this point are dropped; those before "?>" stay.
            if (!skipSpace())
                fail(QStringLiteral("Expected '?>' here."), m_p);
            const char *close = find("?>");
            data = checkedText(m_p, close);
            m_p = close + 2;
        }
        XmlNodeData *pi = add(XmlNodeType::PROCESSING_INSTRUCTION_NODE);
        pi->name = stringOf(target);
        pi->value = data;
    }

    // An element and everything inside it.
    void readElement()
    {
        // A root such as "<a/>" opens nothing, so the loop below is not entered. Otherwise the
        // loop handles every level, and ends when the root's end tag empties the list.
        readStartTag();
        while (!m_open.empty()) {
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            if (*m_p != '<') {
                readText();
            } else if (startsWith("</")) {
                readEndTag();
            } else if (startsWith("<!--")) {
                readComment();
            } else if (startsWith("<![CDATA[")) {
                readCData();
            } else if (startsWith("<?")) {
                readProcessingInstruction();
            } else if (startsWith("<!")) {
                // Also covers a document type inside an element; comments and CDATA sections were
                // taken out before.
                fail(QStringLiteral("Unexpected markup."), m_p);
            } else {
                readStartTag();
            }
        }
    }

    void readStartTag()
    {
        // Tested before the element is known to be empty, so "<c/>" counts too: with a limit of 2,
        // "<a><b><c/>" fails at c.
        if (int(m_open.size()) == m_maxDepth)
            fail(QStringLiteral("Elements nest more than %1 deep.").arg(m_maxDepth), m_p);
        ++m_p;
        const std::string_view name = readName();
        XmlNodeData *element = add(XmlNodeType::ELEMENT_NODE);
        element->name = remembered(&m_lastElementName, name);
        // The lists are shared by all start tags and must be emptied for each; otherwise names of
        // the element before would count as repeated.
        m_attributeNames.clear();
        m_manyAttributeNames.clear();
        m_attributes.clear();
        const char *attributesFrom = m_p;
        bool asWritten = true;
        while (true) {
            const bool spaced = skipSpace();
            if (m_p == m_end)
                fail(kPrematureEnd, m_p);
            if (*m_p == '/' || *m_p == '>') {
                keepAttributes(element, asWritten, attributesFrom, m_p);
                if (*m_p == '/') {
                    ++m_p;
                    expect('>');
                    // An empty element is not opened: the current parent stays, and no end tag is
                    // expected.
                    return;
                }
                ++m_p;
                // The open name and the current node change together here, and readEndTag takes
                // both back.
                m_open.push_back(name);
                m_current = element;
                return;
            }
            if (!spaced)
                fail(QStringLiteral("Expected white space before an attribute."), m_p);
            const char *at = m_p;
            const std::string_view attribute = readName();
            if (!noteAttributeName(attribute))
                fail(QStringLiteral("Attribute redefined."), at);
            const char quote = openValue(QStringLiteral("Expected a quoted attribute value."));
            ReadAttribute &read = m_attributes.emplace_back();
            read.name = attribute;
            if (readAttributeValue(quote, read.value)) {
                // Must happen before the next value is read, as that clears the scratch buffer.
                read.changed = stringOf(QByteArrayView(m_scratch));
                read.wasChanged = true;
                // One changed value is enough to have all attributes of the element stored as
                // strings.
                asWritten = false;
            }
        }
    }

    struct ReadAttribute
    {
        std::string_view name;
        std::string_view value; // as written, unless wasChanged
        QString changed;
        bool wasChanged = false;
    };

    // Attributes that all stand in the file as they read stay there, checked, and become text only when
    // asked for: most elements of a document are read once, for a few of their values, or never.
    void keepAttributes(XmlNodeData *element, bool asWritten, const char *from, const char *to)
    {
        // Blanks alone, as in "<a >", leave no trace in the node.
        if (m_attributes.empty())
            return;
        // The stretch kept runs from the end of the name to the closing mark, blanks and quotes
        // included: for <a x="1" y="2"> it is 12 bytes long.
        if (asWritten) {
            element->rawAttributes = from;
            element->rawAttributesSize = to - from;
            return;
        }
        element->attributes.reserve(m_attributes.size());
        for (size_t i = 0; i < m_attributes.size(); ++i) {
            const ReadAttribute &read = m_attributes[i];
            // The position of the attribute picks the slot, so elements in a row with the same
            // attributes in the same order find their names at once. Changed values skip the
            // slots, as they have no bytes in the input to compare.
            element->attributes.push_back(
                {remembered(slotOf(m_lastNames, i), read.name),
                 read.wasChanged ? read.changed : remembered(slotOf(m_lastValues, i), read.value)});
        }
    }

    // False when the element already has the attribute. An element with many attributes keeps their
    // names in a set, so no number of them makes the check slow.
    bool noteAttributeName(std::string_view name)
    {
        constexpr size_t kFewNames = 16;
        // Up to 16 names are compared one by one. The sixteenth also copies them all into the set,
        // and from the seventeenth on only the set is asked and extended.
        if (m_attributeNames.size() < kFewNames) {
            for (const std::string_view seen : m_attributeNames)
                if (seen == name)
                    return false;
            m_attributeNames.push_back(name);
            if (m_attributeNames.size() == kFewNames)
                m_manyAttributeNames.insert(m_attributeNames.begin(), m_attributeNames.end());
            return true;
        }
        // insert() reports false when the name was already there.
        return m_manyAttributeNames.insert(name).second;
    }

    void readEndTag()
    {
        const char *at = m_p;
        m_p += 2;
        const std::string_view name = readName();
        // The list cannot be empty here, because the element loop runs only while something is
        // open. Names are compared byte for byte, prefix included.
        if (name != m_open.back())
            fail(QStringLiteral("Opening and ending tag mismatch."), at);
        skipSpace();
        expect('>');
        m_open.pop_back();
        // The parent of the root is the top node, so after the last end tag nodes hang there
        // again.
        m_current = m_current->parent;
    }

    // Stays at the very first byte, even when a byte order mark is skipped, and serves to count
    // lines.
    const char *m_begin;
    // The shared read position; it must not pass m_end.
    const char *m_p;
    const char *m_end;
    XmlNodeData &m_top;
    XmlNodeChunk &m_chunk;
    // The node that add() appends to: the innermost open element, or the top node outside the
    // root.
    XmlNodeData *m_current;
    int m_maxDepth;
    bool m_sawVersion = false;
    std::vector<std::string_view> m_open; // the names of the open elements, as written
    // Holds at most the first 16 names of a start tag; the set below is filled only when that many
    // are reached.
    std::vector<std::string_view> m_attributeNames;
    std::unordered_set<std::string_view> m_manyAttributeNames;
    StringPool m_pool;
    Remembered m_lastElementName;
    std::array<Remembered, 8> m_lastNames;
    std::array<Remembered, 8> m_lastValues;
    // One buffer for all rebuilt text, so that its memory is used again. Its contents last only
    // until the next reader clears it.
    QByteArray m_scratch;
    std::vector<ReadAttribute> m_attributes; // those of the start tag being read
};

} // namespace

// Throws on the first error. The top node and the chunk then keep the nodes read up to there, so
// the caller must not take them for a whole document.
void parseXml(QByteArrayView text, XmlNodeData &top, XmlNodeChunk &chunk, int maxDepth)
{
    Parser(text, top, chunk, maxDepth).run();
}

bool isXmlNameStart(char32_t c)
{
    // ASCII comes from the same table that readName uses, so both give one answer. The ranges
    // below leave out, among others, the signs U+00D7 and U+00F7, which stand between letters.
    if (c < 0x80)
        return kNameStart[c];
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNameChar(char32_t c)
{
    if (c < 0x80)
        return kNameChar[c];
    // Adds to the start characters those that may only follow, such as the combining marks from
    // U+0300 to U+036F.
    return isXmlNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
