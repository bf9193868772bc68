/*
 * Keeps a wall-clock moment as one count of seconds and works out calendar parts and text from it
 * on demand. Reading goes through parts, which splits the count into days and seconds of the day;
 * writing goes through setParts, which folds parts of any size back into a count. A setter for a
 * single part therefore splits, replaces that part and folds again. The locale affects only the
 * text forms, not comparison or arithmetic.
 */
#include "platform/Date.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSecondsPerDay = 86400;
QDate epoch()
{
    return QDate(1904, 1, 1);
}

// Rounds towards minus infinity, where plain division rounds towards zero. With b = 86400, a = -1
// gives 0 - 1 = -1, the day before the epoch.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Counts every day as 86400 seconds, so changes to summer time leave no gap or overlap in the
// count. Milliseconds are cut off.
qint64 wallSeconds(QDate date, QTime time)
{
    return epoch().daysTo(date) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

// A format of the locale with every unquoted run of one pattern letter
// rewritten by change, which gets the run's length and gives the new one.
template <typename Change> QString rewriteFormat(const QString &format, QChar letter, Change change)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text is copied as it stands. A doubled quote flips the flag twice and so
            // leaves the state as it was.
            quoted = !quoted;
            out.append(c);
            ++i;
            continue;
        }
        if (quoted || c != letter) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == letter)
            ++run;
        // A length of 0 from change removes the run altogether.
        out.append(QString(change(run), letter));
        i += run;
    }
    return out;
}

// The format with its seconds and fractions left out, each with the
// separator before it ("HH:mm:ss" gives "HH:mm").
QString withoutSeconds(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || (c != u's' && c != u'z')) {
            out.append(c);
            continue;
        }
        // Takes back the separator already written, but stops at a letter, a space or a quote, so
        // "h:mm:ss AP" becomes "h:mm AP" and a quoted literal keeps its closing quote. At the
        // second "s" the last character is a letter and nothing more is cut.
        while (!out.isEmpty() && !out.back().isLetter() && out.back() != u'\'' && !out.back().isSpace())
            out.chop(1);
    }
    return out;
}

} // namespace

Date::Date() : Date(QLocale::system())
{
}

Date::Date(const QLocale &locale) : Date(QDateTime::currentDateTime(), locale)
{
}

Date::Date(int year, int month, int day, int hour, int minute, int second, const QLocale &locale)
    : m_locale(locale)
{
    setParts(year, month, day, hour, minute, second);
}

Date::Date(const QDateTime &dateTime, const QLocale &locale) : m_locale(locale)
{
    // Converted first, so that a moment given in UTC or another zone is stored as the local clock
    // shows it.
    const QDateTime local = dateTime.toLocalTime();
    m_seconds = wallSeconds(local.date(), local.time());
}

Date Date::FromTotalSeconds(double totalSeconds, const QLocale &locale)
{
    // The epoch is only a starting value that carries the locale; the next call replaces the
    // count.
    Date date(1904, 1, 1, 0, 0, 0, locale);
    date.setTotalSeconds(totalSeconds);
    return date;
}

QDateTime Date::ToQDateTime() const
{
    const Parts p = parts();
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second), Qt::LocalTime);
}

void Date::setTotalSeconds(double totalSeconds)
{
    // Whole seconds within the years a calendar date can name.
    constexpr double kLimit = 3.0e11;
    // NaN is caught first because clamping would let it through to a cast with no defined result.
    // Flooring takes -0.5 to -1, the second before the epoch.
    m_seconds = std::isnan(totalSeconds) ? 0 : qint64(std::floor(std::clamp(totalSeconds, -kLimit, kLimit)));
}

Date::Parts Date::parts() const
{
    // Flooring keeps secs within 0 to 86399 before the epoch too: a count of -1 is day -1 with
    // 86399 seconds, 1903-12-31 23:59:59.
    const qint64 days = floorDiv(m_seconds, kSecondsPerDay);
    const int secs = int(m_seconds - days * kSecondsPerDay);
    const QDate date = epoch().addDays(days);
    return {date.year(), date.month(), date.day(), secs / 3600, secs / 60 % 60, secs % 60};
}

void Date::setParts(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    // Months are counted through the years so that they carry over: month 13 of 2026 gives 2026 *
    // 12 + 12 = 24324, which is 2027 with remainder 0, January. The year is clamped before the
    // month is added.
    const qint64 months = std::clamp<qint64>(year, 1, 9999) * 12 + (month - 1);
    const QDate first(int(floorDiv(months, 12)), int(months - floorDiv(months, 12) * 12) + 1, 1);
    const qint64 firstSeconds = wallSeconds(first, QTime(0, 0));
    // Day and time are an offset from the first of the month, so day 0 is one day before it and
    // hour 25 falls on the next day. The 64-bit parameters keep these products from overflowing an
    // int.
    const qint64 offset = (day - 1) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    m_seconds = firstSeconds + offset;
}

int Date::Year() const
{
    return parts().year;
}

int Date::Month() const
{
    return parts().month;
}

int Date::Day() const
{
    return parts().day;
}

int Date::Hour() const
{
    return parts().hour;
}

int Date::Minute() const
{
    return parts().minute;
}

int Date::Second() const
{
    return parts().second;
}

int Date::DayOfWeek() const
{
    const Parts p = parts();
    // Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, so adding 1 gives
    // Sunday 1 and Saturday 7.
    return QDate(p.year, p.month, p.day).dayOfWeek() % 7 + 1;
}

int Date::DayOfYear() const
{
    const Parts p = parts();
    return QDate(p.year, p.month, p.day).dayOfYear();
}

void Date::setPart(int Parts::*part, int value)
{
    Parts p = parts();
    // The other parts stay as they were and may now overflow: setting month 2 on January 31 of a
    // 28-day February's year asks for February 31 and gives March 3.
    p.*part = value;
    setParts(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

void Date::setYear(int year)
{
    setPart(&Parts::year, year);
}

void Date::setMonth(int month)
{
    setPart(&Parts::month, month);
}

void Date::setDay(int day)
{
    setPart(&Parts::day, day);
}

void Date::setHour(int hour)
{
    setPart(&Parts::hour, hour);
}

void Date::setMinute(int minute)
{
    setPart(&Parts::minute, minute);
}

void Date::setSecond(int second)
{
    setPart(&Parts::second, second);
}

QString Date::ShortDate() const
{
    const Parts p = parts();
    return m_locale.toString(QDate(p.year, p.month, p.day), QLocale::ShortFormat);
}

QString Date::LongDate() const
{
    const Parts p = parts();
    return m_locale.toString(QDate(p.year, p.month, p.day), QLocale::LongFormat);
}

QString Date::AbbreviatedDate() const
{
    // Four letters stand for the full name and three for the short one. Runs of one or two are
    // numbers and stay as they are.
    const auto shorten = [](qsizetype run) { return run >= 4 ? 3 : run; };
    QString format = m_locale.dateFormat(QLocale::LongFormat);
    format = rewriteFormat(format, u'd', shorten);
    format = rewriteFormat(format, u'M', shorten);
    const Parts p = parts();
    return m_locale.toString(QDate(p.year, p.month, p.day), format);
}

QString Date::ShortTime() const
{
    // Some locales (C among them) give seconds in their short form; the short
    // time is hours and minutes everywhere, so a clock without seconds has none.
    const QString format = withoutSeconds(m_locale.timeFormat(QLocale::ShortFormat));
    const Parts p = parts();
    return m_locale.toString(QTime(p.hour, p.minute, p.second), format);
}

QString Date::LongTime() const
{
    // A clock in a document shows the time, not the zone it was read in.
    const QString format =
        rewriteFormat(m_locale.timeFormat(QLocale::LongFormat), u't', [](qsizetype) { return 0; }).trimmed();
    const Parts p = parts();
    return m_locale.toString(QTime(p.hour, p.minute, p.second), format);
}

QString Date::SQLDate() const
{
    const Parts p = parts();
    // QDate's own toString is used here instead of m_locale, which keeps the result independent of
    // the date's locale.
    return QDate(p.year, p.month, p.day).toString(QStringLiteral("yyyy-MM-dd"));
}

QString Date::SQLDateTime() const
{
    const Parts p = parts();
    return SQLDate() + QStringLiteral(" %1:%2:%3")
                           .arg(p.hour, 2, 10, QLatin1Char('0'))
                           .arg(p.minute, 2, 10, QLatin1Char('0'))
                           .arg(p.second, 2, 10, QLatin1Char('0'));
}
