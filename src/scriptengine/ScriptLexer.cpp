/*
 * Turns script text into one flat token list in a single pass from left to right. The loop in run
 * looks at the character under pos and hands over to one reader, which moves pos past what it
 * consumed and appends at most one token. The order of the tests in run matters, because comments,
 * numbers and line joins begin with characters that later readers would take as well. The line
 * counter moves only where a line break is consumed, so a token carries the line it stands on.
 * Text that cannot be read ends the whole pass with a LexError.
 */
#include "scriptengine/ScriptLexer.h"

#include <cmath>

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Reads one text once: src is only borrowed, so the text must outlive the object, and run moves
// the finished list out at the end.
class Lexer
{
public:
    explicit Lexer(const QString &s) : src(s), n(s.size())
    {
        // A leading byte order mark is stepped over; otherwise it would reach punctuation and be
        // refused as an unexpected character.
        if (n > 0 && src[0] == QChar(0xFEFF))
            pos = 1;
    }

    std::vector<Token> run()
    {
        while (pos < n) {
            const QChar c = src[pos];
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                newline();
                continue;
            }
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0)) {
                ++pos;
                continue;
            }
            // Tested ahead of punctuation, which would turn "//" into two Slash tokens.
            if (c == QLatin1Char('\'') || (c == QLatin1Char('/') && peek(1) == QLatin1Char('/'))) {
                skipToLineEnd();
                continue;
            }
            if (c == QLatin1Char('"')) {
                stringLiteral();
                continue;
            }
            // A dot counts as the start of a number only with a digit behind it, so ".5" is a
            // literal while the dot in "a.b" is left for punctuation.
            if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit())) {
                number();
                continue;
            }
            if (c == QLatin1Char('&')) {
                prefixedLiteral();
                continue;
            }
            if (isIdentStart(c)) {
                // When continuation returns true it has already moved pos to the next line. When
                // it returns false nothing has moved, and the "_" is read as an identifier.
                if (c == QLatin1Char('_') && !isIdentPart(peek(1)) && continuation())
                    continue;
                identifier();
                continue;
            }
            punctuation();
        }
        // The last line gets its Newline even when the text does not end in a line break, so a
        // statement there ends like any other.
        push(Tok::Newline);
        push(Tok::End);
        return std::move(out);
    }

private:
    // Past the end this gives a null character, which matches none of the tests made on it, so
    // callers need no bounds check of their own.
    QChar peek(int k) const { return pos + k < n ? src[pos + k] : QChar(); }

    void push(Tok kind, QString text = {})
    {
        Token t;
        t.kind = kind;
        t.line = line;
        t.text = std::move(text);
        out.push_back(std::move(t));
    }

    void newline()
    {
        if (src[pos] == QLatin1Char('\r') && peek(1) == QLatin1Char('\n'))
            ++pos;
        ++pos;
        // Blank lines in a row leave a single Newline token. The line is counted after the push,
        // so the token belongs to the line it closes.
        if (out.empty() || out.back().kind != Tok::Newline)
            push(Tok::Newline);
        ++line;
    }

    void skipToLineEnd()
    {
        while (pos < n && src[pos] != QLatin1Char('\r') && src[pos] != QLatin1Char('\n'))
            ++pos;
    }

    // A lone "_" followed by nothing but blanks or a comment joins the next line.
    bool continuation()
    {
        int k = pos + 1;
        while (k < n && (src[k] == QLatin1Char(' ') || src[k] == QLatin1Char('\t')))
            ++k;
        const bool comment =
            k < n && (src[k] == QLatin1Char('\'') ||
                      (src[k] == QLatin1Char('/') && k + 1 < n && src[k + 1] == QLatin1Char('/')));
        // Something other than a comment follows the "_", so this is no line join; pos has not
        // been touched yet.
        if (k < n && !comment && src[k] != QLatin1Char('\r') && src[k] != QLatin1Char('\n'))
            return false;
        pos = k;
        skipToLineEnd();
        if (pos < n) {
            if (src[pos] == QLatin1Char('\r') && peek(1) == QLatin1Char('\n'))
                ++pos;
            ++pos;
            // The line is counted although no Newline token is pushed, which keeps the line
            // numbers of later tokens right.
            ++line;
        }
        return true;
    }

    void stringLiteral()
    {
        ++pos;
        QString text;
        for (;;) {
            if (pos >= n || src[pos] == QLatin1Char('\r') || src[pos] == QLatin1Char('\n'))
                throw LexError{line, ScriptError::UnterminatedString, {}};
            if (src[pos] == QLatin1Char('"')) {
                // A doubled quote stands for one quote inside the text: "a""b" gives a"b.
                if (peek(1) == QLatin1Char('"')) {
                    text += QLatin1Char('"');
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            text += src[pos++];
        }
        push(Tok::String, std::move(text));
    }

    void number()
    {
        const int start = pos;
        bool real = false;
        while (pos < n && src[pos].isDigit())
            ++pos;
        if (pos < n && src[pos] == QLatin1Char('.') && peek(1).isDigit()) {
            real = true;
            ++pos;
            while (pos < n && src[pos].isDigit())
                ++pos;
        }
        // The exponent is taken only if a digit follows the optional sign. In "2e" pos stays on
        // the "e", and the check below then refuses the literal.
        if (pos < n && (src[pos] == QLatin1Char('e') || src[pos] == QLatin1Char('E'))) {
            int k = pos + 1;
            if (k < n && (src[k] == QLatin1Char('+') || src[k] == QLatin1Char('-')))
                ++k;
            if (k < n && src[k].isDigit()) {
                real = true;
                pos = k;
                while (pos < n && src[pos].isDigit())
                    ++pos;
            }
        }
        // A name may not touch a number: "12abc" is an error whose message shows "12a", the digits
        // and the first character that does not fit.
        if (pos < n && isIdentPart(src[pos]))
            throw LexError{line, ScriptError::BadLiteral, src.mid(start, pos - start + 1)};
        const QString text = src.mid(start, pos - start);
        bool ok = false;
        // Digits too large for 64 bits fall through and become a Double, so 9223372036854775808 is
        // still a valid literal.
        if (!real) {
            const qlonglong v = text.toLongLong(&ok);
            if (ok) {
                push(Tok::Integer);
                out.back().integer = v;
                return;
            }
        }
        const double d = text.toDouble(&ok);
        if (!ok || std::isinf(d))
            throw LexError{line, ScriptError::BadLiteral, text};
        push(Tok::Double);
        out.back().real = d;
    }

    void prefixedLiteral()
    {
        const QChar kind = peek(1).toLower();
        int base = 0;
        if (kind == QLatin1Char('h'))
            base = 16;
        else if (kind == QLatin1Char('o'))
            base = 8;
        else if (kind == QLatin1Char('b'))
            base = 2;
        else if (kind != QLatin1Char('c'))
            throw LexError{line, ScriptError::Syntax, QStringLiteral("&")};
        pos += 2;
        const int start = pos;
        // Takes letters beyond the base too, so "&hFG" fails as one bad literal instead of
        // splitting into a number and a name.
        while (pos < n && src[pos].isLetterOrNumber())
            ++pos;
        const QString digits = src.mid(start, pos - start);
        bool ok = false;
        if (base) {
            // Read as unsigned so that all 64 bits can be written: &hFFFFFFFFFFFFFFFF becomes -1.
            const qulonglong v = digits.toULongLong(&ok, base);
            if (!ok || digits.isEmpty())
                throw LexError{line, ScriptError::BadLiteral, QLatin1Char('&') + kind + digits};
            push(Tok::Integer);
            out.back().integer = int64_t(v);
            return;
        }
        // &cRRGGBB, optionally followed by an alpha byte.
        const uint v = digits.toUInt(&ok, 16);
        if (!ok || (digits.size() != 6 && digits.size() != 8))
            throw LexError{line, ScriptError::BadLiteral, QStringLiteral("&c") + digits};
        push(Tok::Color);
        // A trailing alpha byte moves to the top, above the colour: &c11223344 is stored as
        // 0x44112233. Six digits leave the top byte zero.
        out.back().integer = digits.size() == 6 ? v : ((v >> 8) | ((v & 0xff) << 24));
    }

    void identifier()
    {
        const int start = pos;
        while (pos < n && isIdentPart(src[pos]))
            ++pos;
        QString text = src.mid(start, pos - start);
        QString lower = text.toLower();
        // Rem is recognised only as a whole word, after the identifier has been read, so "remain"
        // stays a name.
        if (lower == QLatin1String("rem")) {
            skipToLineEnd();
            return;
        }
        push(Tok::Ident, std::move(text));
        out.back().lower = std::move(lower);
    }

    void punctuation()
    {
        const QChar c = src[pos];
        const QChar d = peek(1);
        Tok kind;
        int len = 1;
        switch (c.unicode()) {
        case '(':
            kind = Tok::LParen;
            break;
        case ')':
            kind = Tok::RParen;
            break;
        case ',':
            kind = Tok::Comma;
            break;
        case '.':
            kind = Tok::Dot;
            break;
        case '+':
            kind = Tok::Plus;
            break;
        case '-':
            kind = Tok::Minus;
            break;
        case '*':
            kind = Tok::Star;
            break;
        case '/':
            kind = Tok::Slash;
            break;
        case '\\':
            kind = Tok::Backslash;
            break;
        case '^':
            kind = Tok::Caret;
            break;
        case '=':
            kind = Tok::Eq;
            break;
        case '<':
            if (d == QLatin1Char('>'))
                kind = Tok::Ne, len = 2;
            else if (d == QLatin1Char('='))
                kind = Tok::Le, len = 2;
            else
                kind = Tok::Lt;
            break;
        case '>':
            if (d == QLatin1Char('='))
                kind = Tok::Ge, len = 2;
            else
                kind = Tok::Gt;
            break;
        default:
            throw LexError{line, ScriptError::Syntax, QStringLiteral("unexpected character \"%1\"").arg(c)};
        }
        push(kind);
        pos += len;
    }

    const QString &src;
    int n;
    int pos = 0;
    int line = 0;
    std::vector<Token> out;
};

} // namespace

std::vector<Token> tokenize(const QString &source)
{
    return Lexer(source).run();
}
