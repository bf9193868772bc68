/*
 * Styles script text line by line. styleText widens the byte range it is asked for to whole lines,
 * fetches the bytes of each and passes them to styleLine, which returns one style number per byte
 * from the current definition. Runs of equal style then go to the editor in order. Nothing is
 * carried from one line to the next, so styleLine depends only on its bytes and the definition.
 */
#include "scripting/scriptSyntaxLexer.h"

#include <QColor>
#include <Qsci/qsciscintilla.h>

namespace {

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter such as "é" never splits a word. The
// cast matters because a plain char may be signed, and such bytes would then be negative.
bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The marker must not be empty and must be in lower case, since only the line's letters are
// folded: "REM x" matches "rem", while "remark" does not because a word byte follows.
bool startsWithFolded(const QByteArray &line, qsizetype at, const QByteArray &marker)
{
    if (at + marker.size() > line.size())
        return false;
    for (qsizetype k = 0; k < marker.size(); ++k) {
        char c = line.at(at + k);
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != marker.at(k))
            return false;
    }
    // A word marker ("rem") is a comment only as a whole word.
    if (isWordByte(marker.back()) && at + marker.size() < line.size() &&
        isWordByte(line.at(at + marker.size())))
        return false;
    return true;
}

} // namespace

scriptSyntaxLexer::scriptSyntaxLexer(QObject *parent) : QsciLexerCustom(parent)
{
}

// QScintilla takes an empty description to mean that a style is not in use, so a new Style needs a
// case here as well as a colour.
QString scriptSyntaxLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case Keyword:
        return QStringLiteral("Keyword");
    case String:
        return QStringLiteral("String");
    case Number:
        return QStringLiteral("Number");
    case Function:
        return QStringLiteral("Function");
    case Type:
        return QStringLiteral("Type");
    default:
        return {};
    }
}

QColor scriptSyntaxLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return QColor(0x7F, 0x00, 0x00);
    case Keyword:
        return QColor(0x00, 0x00, 0xFF);
    case String:
        return QColor(0x66, 0x00, 0xFE);
    case Number:
        return QColor(0x33, 0x66, 0x99);
    case Function:
        return QColor(0x00, 0x66, 0x66);
    case Type:
        return QColor(0x00, 0x66, 0x00);
    default:
        return QColor(0, 0, 0);
    }
}

QByteArray scriptSyntaxLexer::styleLine(const QByteArray &line) const
{
    QByteArray styles(line.size(), char(Default));
    qsizetype i = 0;
    const qsizetype n = line.size();
    // True only at the byte directly after a word. It keeps the "&" of "name&b" from being taken
    // for a number prefix.
    bool wordBefore = false;
    while (i < n) {
        const char c = line.at(i);
        bool comment = false;
        if (!wordBefore) {
            for (const QByteArray &marker : m_definition.lineComments) {
                if (startsWithFolded(line, i, marker)) {
                    comment = true;
                    break;
                }
            }
        }
        if (comment) {
            std::fill(styles.begin() + i, styles.end(), char(Comment));
            return styles;
        }
        // An unclosed string runs to the end of the line. With a double quote as delimiter, "a""b"
        // is one string of six bytes: the middle pair is stepped over together and the last quote
        // ends it.
        if (c == m_definition.stringDelimiter) {
            qsizetype j = i + 1;
            while (j < n) {
                if (line.at(j) == m_definition.stringDelimiter) {
                    // A doubled delimiter stands for one inside the string.
                    if (j + 1 < n && line.at(j + 1) == m_definition.stringDelimiter) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            std::fill(styles.begin() + i, styles.begin() + j, char(String));
            i = j;
            wordBefore = false;
            continue;
        }
        // Digits inside a name do not get here, because the word branch below takes the whole of
        // "x1" at once.
        if (!wordBefore && (isDigit(c) || c == '&')) {
            qsizetype j = i;
            if (c == '&') {
                bool prefixed = false;
                // "&h", "&b", "&o", "&c" open a number; a lone "&" joins strings.
                for (const QByteArray &p : m_definition.numberPrefixes)
                    if (p.size() == 2 && i + 1 < n && char(line.at(i + 1) | 0x20) == p.at(1))
                        prefixed = true;
                if (!prefixed) {
                    ++i;
                    continue;
                }
                j = i + 2;
            }
            // Letters and points are taken along with digits, so "12.5" and "1e3" are single runs.
            // For "&h1F" the scan starts after the prefix and ends at 4.
            while (j < n && (isWordByte(line.at(j)) || line.at(j) == '.'))
                ++j;
            std::fill(styles.begin() + i, styles.begin() + j, char(Number));
            i = j;
            continue;
        }
        if (isWordByte(c)) {
            qsizetype j = i;
            while (j < n && isWordByte(line.at(j)))
                ++j;
            // The word is lowered before the lookups, so entries in the three lists match only if
            // they are in lower case. A word in several lists is a keyword first, then a type,
            // then a function.
            const QByteArray word = line.mid(i, j - i).toLower();
            Style style = Default;
            if (m_definition.keywords.contains(word))
                style = Keyword;
            else if (m_definition.types.contains(word))
                style = Type;
            else if (m_definition.functions.contains(word))
                style = Function;
            std::fill(styles.begin() + i, styles.begin() + j, char(style));
            i = j;
            wordBefore = true;
            continue;
        }
        wordBefore = false;
        ++i;
    }
    return styles;
}

void scriptSyntaxLexer::styleText(int start, int end)
{
    QsciScintilla *field = editor();
    if (!field || end <= start)
        return;
    const long firstLine = field->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    // end is exclusive. Without the -1, a range that stops at a line's start would take in that
    // line too.
    const long lastLine = field->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    const long from = field->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    // Each setStyling call continues where the one before it stopped, so every byte from here on
    // must be styled, in order and without gaps.
    startStyling(int(from));
    for (long line = firstLine; line <= lastLine; ++line) {
        const long lineStart = field->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long lineEnd = field->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
        // The last line has no following line to measure against, so the document's length marks
        // its end.
        const long length = (line + 1 < field->lines() ? lineEnd : field->length()) - lineStart;
        if (length <= 0)
            continue;
        QByteArray bytes(length, '\0');
        // The message writes a NUL after the text, which lands on the terminator QByteArray keeps
        // past its size.
        field->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, lineStart, lineStart + length,
                             bytes.data());
        const QByteArray styles = styleLine(bytes);
        qsizetype k = 0;
        // Equal neighbours go out in one call: "x = 10" becomes four bytes of Default and two of
        // Number, if "x" is in no list.
        while (k < styles.size()) {
            qsizetype run = k + 1;
            while (run < styles.size() && styles.at(run) == styles.at(k))
                ++run;
            setStyling(int(run - k), styles.at(k));
            k = run;
        }
    }
}
