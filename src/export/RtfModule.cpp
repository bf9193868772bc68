/*
 * Splits RTF bytes into control words, names and groups to be skipped. The routines keep nothing
 * between calls: all progress is the position in the RtfInput they share with the caller, which
 * must already have read the backslash or the opening brace. RtfParseCommand is the common step,
 * and RtfIgnoreGroup goes through it too, so that escaped braces are not taken for group borders.
 */
#include "export/RtfModule.h"

#include <limits>

// m_bytes is declared first and therefore filled first; the pointer and the length are taken from
// it, not from the emptied argument.
RtfInput::RtfInput(QByteArray bytes)
    : m_bytes(std::move(bytes)), m_data(m_bytes.constData()), m_length(m_bytes.size())
{
}

void RtfInput::setPosition(qint64 position)
{
    m_position = qBound<qint64>(0, position, m_length);
}

void RtfInput::Skip(qint64 count)
{
    // The count is cut to what is left before it is added, so a huge one cannot overflow the
    // position, and a negative one never moves back.
    if (count > 0)
        m_position += qMin(count, m_length - m_position);
}

namespace RtfModule {

namespace {

int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isParameterByte(int c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

} // namespace

void RtfParseCommand(RtfInput &input, QByteArray &word, qint32 &parameter)
{
    word.resize(0);
    // A backslash as the last byte gives an empty word with parameter 1.
    if (input.EndOfFile()) {
        parameter = 1;
        return;
    }
    int c = input.ReadByte();
    if (c == '\'') {
        word.append('\'');
        int value = 0;
        bool digits = true;
        // Both bytes are consumed even if one is no digit, and the value stops at the first bad
        // one: "e9" gives 14 * 16 + 9 = 233, "4g" gives 4, "g4" gives 0.
        for (int i = 0; i < 2 && !input.EndOfFile(); ++i) {
            const int digit = hexValue(input.ReadByte());
            if (digit < 0)
                digits = false;
            if (digits)
                value = value * 16 + digit;
        }
        parameter = value;
        return;
    }
    if (!isLetter(c)) {
        word.append(char(c));
        return;
    }

    // The letters go into the word in one piece.
    const char *data = input.data();
    // The first letter has been read already, so the word starts one byte before the position.
    const qint64 start = input.Position() - 1;
    qint64 end = start + 1;
    while (end < input.Length() && isLetter(static_cast<unsigned char>(data[end])))
        ++end;
    word.append(data + start, end - start);
    input.setPosition(end);
    int delimiter = input.ReadByte();

    // The number is an optional leading "-" and the digits after it; the
    // rest of the parameter text is read and dropped. After a Unicode escape
    // a "-" is text again: writers put a hyphen straight after it as its
    // substitute ("\u8212-"), and taking it into the number would drop the
    // character after it instead.
    const bool unicodeEscape = word.size() == 1 && (word[0] == 'u' || word[0] == 'U');
    bool anyParameter = false;
    bool negative = false;
    bool inNumber = true;
    bool sawDigit = false;
    qint64 value = 0;
    // One more than the largest 32-bit value, so that -2147483648 can still be reached. Capping at
    // each digit keeps any number of digits from overflowing value.
    constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
    while (delimiter >= 0 && isParameterByte(delimiter)) {
        if (delimiter == '-') {
            if (anyParameter && unicodeEscape)
                break;
            // A later "-" ends the number but not the reading: "\fs12-3" gives 12, and "-3" is
            // consumed with it.
            if (anyParameter)
                inNumber = false;
            else
                negative = true;
        } else if (inNumber) {
            sawDigit = true;
            value = qMin(kLimit, value * 10 + (delimiter - '0'));
        }
        anyParameter = true;
        if (input.EndOfFile()) {
            delimiter = -1;
            break;
        }
        delimiter = input.ReadByte();
    }
    // "\b" gives 1 and "\b0" gives 0, so a bare word means on; a "-" with no digits gives 0.
    if (!anyParameter) {
        parameter = 1;
    } else if (!sawDigit) {
        parameter = 0;
    } else {
        const qint64 signedValue = negative ? -value : value;
        parameter = qint32(qBound<qint64>(qint64(std::numeric_limits<qint32>::min()), signedValue,
                                          qint64(std::numeric_limits<qint32>::max())));
    }
    // At the end of the input delimiter is -1 and nothing is given back; otherwise the last byte
    // of the word would be read a second time as text.
    if (delimiter >= 0 && delimiter != ' ')
        input.GiveBack();
}

QByteArray RtfParseLabel(RtfInput &input, bool *endedBySemicolon)
{
    if (endedBySemicolon)
        *endedBySemicolon = false;
    const qint64 start = input.Position();
    while (!input.EndOfFile()) {
        const int c = input.ReadByte();
        if (c == ';') {
            if (endedBySemicolon)
                *endedBySemicolon = true;
            // The semicolon is already behind the position, hence the 1 taken off: "Arial;" gives
            // the five letters.
            return QByteArray(input.data() + start, input.Position() - 1 - start);
        }
        if (c == '\\' || c == '{' || c == '}') {
            input.GiveBack();
            return QByteArray(input.data() + start, input.Position() - start);
        }
    }
    // Input that ends inside a name gives what there is, with endedBySemicolon left false.
    return QByteArray(input.data() + start, input.Position() - start);
}

void RtfIgnoreGroup(RtfInput &input)
{
    // A counter, not a stack: a group nested a million deep costs nothing.
    qint64 depth = 1;
    QByteArray word;
    qint32 parameter = 0;
    while (!input.EndOfFile()) {
        const int c = input.ReadByte();
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            // Binary data may hold bytes that look like braces, and counting those would end the
            // group in the wrong place.
            if (word.compare("bin", Qt::CaseInsensitive) == 0)
                input.Skip(parameter);
        }
    }
}

bool RtfIsAlpha(const QString &s)
{
    return s.size() == 1 && s.at(0).unicode() < 128 && isLetter(s.at(0).unicode());
}

bool RtfIsNumeric(const QString &s)
{
    if (s.isEmpty())
        return false;
    if (s.at(0) == u'-')
        return true;
    return s.size() == 1 && s.at(0) >= u'0' && s.at(0) <= u'9';
}

QString Hex2(int n)
{
    const QString hex = QString::number(n, 16).toUpper();
    // One digit gets a leading zero: 10 gives "0A", 255 gives "FF".
    return n > 15 ? hex : QStringLiteral("0") + hex;
}

} // namespace RtfModule
