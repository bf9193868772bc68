#include "core/GlobalsModule_dates.h"

#include "core/GlobalsModule.h"
#include "platform/Date.h"
#include "platform/textFunctions.h"

#include <array>

namespace {

// Field n of the date formats when the preference gives none: first date
// long, second short, first time short, second long.
constexpr std::array<int, 4> kDefaultDateCodes{1, 2, 4, 3};

// Whether a number stands at the start of field, after blanks: a digit,
// with or without a sign before it.
bool beginsWithNumber(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i).isSpace())
        ++i;
    if (i < field.size() && (field.at(i) == u'-' || field.at(i) == u'+'))
        ++i;
    return i < field.size() && field.at(i) >= u'0' && field.at(i) <= u'9';
}

} // namespace

QString returnDateOrTime(int code)
{
    return returnDateOrTime(code, Date());
}

QString returnDateOrTime(int code, const Date &moment)
{
    switch (code) {
    case 0:
        return moment.AbbreviatedDate();
    case 1:
        return moment.LongDate();
    case 2:
        return moment.ShortDate();
    case 3:
        return moment.LongTime();
    case 4:
        return moment.ShortTime();
    default:
        return QStringLiteral("[Glossary Error: Nested glossaries not allowed.]");
    }
}

int dateFormatCode(const QString &formats, int n)
{
    if (n < 1 || n > int(kDefaultDateCodes.size()))
        return 0;
    const QString field = NthField(formats, QStringLiteral(","), n);
    return beginsWithNumber(field) ? valInteger(field) : kDefaultDateCodes.at(size_t(n - 1));
}

QString nthFieldFast(QString &source, const QString &delimiter)
{
    const qsizetype at = delimiter.isEmpty() ? -1 : source.indexOf(delimiter, 0, Qt::CaseInsensitive);
    if (at < 0) {
        QString all;
        all.swap(source);
        return all;
    }
    QString field = source.left(at);
    // Removing from the front of an unshared string moves its start, not
    // its characters, so each call costs its own field only.
    source.remove(0, at + delimiter.size());
    return field;
}

QString returnSectionDivider(const QString &name)
{
    const QString withReturns = ReplaceAll(gSectionDividerText, QStringLiteral("<r>"), EndOfLine());
    return ReplaceAll(withReturns, QStringLiteral("<name>"), name);
}

QString getStyle(int bits)
{
    if ((bits & 255) == 0)
        return {};
    QStringList letters;
    if (bits & 1)
        letters << QStringLiteral("B");
    if (bits & 2)
        letters << QStringLiteral("I");
    if (bits & 4)
        letters << QStringLiteral("U");
    return letters.join(QLatin1Char(','));
}

namespace {

bool endsWordLeft(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(13) || c == QLatin1Char('>');
}

bool endsWordRight(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(13) || c == QLatin1Char('<');
}

} // namespace

QString grabWord(const QString &text, int &position)
{
    const int length = int(text.size());
    if (position < 1 || position > length)
        return {};
    // 1-based positions, as the callers count them; at(k - 1) is character k.
    int n = qMin(position - 1, length);
    while (n >= 1 && !endsWordLeft(text.at(n - 1)))
        --n;
    n = qMax(n, 0);
    const QString head = Mid(text, n + 1, position - 1 - n);
    if (head.size() < 2)
        return {};
    int stop = qMax(position + 1, 1);
    while (stop <= length && !endsWordRight(text.at(stop - 1)))
        ++stop;
    const QString tail = Mid(text, position, stop - position);
    if (tail.size() < 2)
        return {};
    position = n;
    return head + tail;
}

QString extractSectionName(const QString &code)
{
    const qsizetype blank = code.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    const qsizetype end = code.indexOf(QLatin1Char('>'), blank + 1);
    return end < 0 ? code.mid(blank + 1) : code.mid(blank + 1, end - blank - 1);
}
