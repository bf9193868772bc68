/*
 * Turns error numbers into text from one constant table. The message and class lookups go through
 * findRow, and scriptErrorTableText lists the same rows as lines. Text quoted from a script passes
 * through quotable before it joins a message, so a script cannot put control characters or long
 * passages into one.
 */
#include "scriptengine/scriptErrors.h"

#include <QStringList>

const std::vector<ScriptErrorRow> &scriptErrorTable()
{
    // Built on the first call and constant from then on, so the reference returned here and the
    // row pointers from findRow stay valid afterwards.
    static const std::vector<ScriptErrorRow> rows = {
        {1, "", "Syntax error"},
        {2, "", "Unknown identifier"},
        {3, "", "Type mismatch"},
        {4, "", "Wrong number of arguments"},
        {5, "", "This name is already declared"},
        {6, "", "Not supported in scripts"},
        {7, "", "Declare is not allowed in scripts"},
        {8, "", "Unterminated string literal"},
        {9, "", "Block is not closed"},
        {10, "", "Exit is not inside a matching block"},
        {11, "", "Expression expected"},
        {12, "", "Invalid number or colour literal"},
        {13, "", "Return is not allowed here"},
        {14, "", "Cannot assign to this"},
        {15, "", "Unknown type"},
        {16, "", "Nested too deeply"},
        {17, "", "End without a matching block"},
        {18, "", "Unknown method or property"},
        {101, "NilObjectException", "Nil object"},
        {102, "OutOfBoundsException", "Index out of bounds"},
        {103, "TypeMismatchException", "Type mismatch"},
        {104, "DivisionByZeroException", "Division by zero"},
        {105, "StackOverflowException", "Too many nested calls"},
        {106, "OutOfMemoryException", "The script used more memory than it may"},
        {107, "RuntimeException", "The script ran for more steps than it may"},
        {108, "RuntimeException", "Exception raised by the script"},
        {109, "InvalidArgumentException", "Invalid argument"},
        {110, "RuntimeException", "The script was stopped"},
    };
    return rows;
}

static const ScriptErrorRow *findRow(ScriptError error)
{
    // Rows are matched by their number, not by index, because the numbers jump from 18 to 101. An
    // enum value without a row gives null, which callers must handle.
    for (const auto &row : scriptErrorTable())
        if (row.number == int(error))
            return &row;
    return nullptr;
}

QString scriptErrorMessage(ScriptError error)
{
    const ScriptErrorRow *row = findRow(error);
    return row ? QString::fromUtf8(row->message) : QString();
}

// What a message quotes stays one short line: control characters and lone
// surrogates spelled out, and at most so many characters of it.
static QString quotable(const QString &detail)
{
    // The limit counts UTF-16 units already written, not read. It is tested before each step, so
    // the last step may pass it: at 79 units a six-unit escape still goes in, giving 85 before the
    // ellipsis.
    constexpr qsizetype kMaxQuoted = 80;
    QString out;
    for (qsizetype k = 0; k < detail.size(); ++k) {
        if (out.size() >= kMaxQuoted) {
            out += QChar(0x2026);
            break;
        }
        const QChar c = detail[k];
        // Both halves of a pair are added in one step, so the cut cannot fall between them. The
        // bound is tested before the next unit is read.
        const bool pair = c.isHighSurrogate() && k + 1 < detail.size() && detail[k + 1].isLowSurrogate();
        if (pair) {
            out += c;
            out += detail[++k];
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate() ||
                   (c.unicode() >= 0x80 && c.unicode() < 0xA0) || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString scriptErrorMessage(ScriptError error, const QString &detail)
{
    QString message = scriptErrorMessage(error);
    if (detail.isEmpty())
        return message;
    if (error == ScriptError::MisplacedEnd) {
        // The detail takes the place of the first word. In "End without a matching block" the
        // space is at 3, so the rest is kept from there, space included. The row's text must
        // therefore go on beginning with the word to replace.
        const qsizetype firstWord = message.indexOf(QLatin1Char(' '));
        return quotable(detail) + message.mid(firstWord);
    }
    return message + QStringLiteral(": ") + quotable(detail);
}

QString scriptErrorClass(ScriptError error)
{
    const ScriptErrorRow *row = findRow(error);
    // An empty class text and a number without a row both end up as RuntimeException.
    return row && *row->exceptionClass ? QString::fromUtf8(row->exceptionClass)
                                       : QStringLiteral("RuntimeException");
}

QString scriptErrorTableText()
{
    QStringList lines;
    for (const auto &row : scriptErrorTable())
        lines << QString::number(row.number) + QLatin1Char('\t') + QString::fromUtf8(row.message);
    // Joining puts no line feed after the last row.
    return lines.join(QLatin1Char('\n'));
}
