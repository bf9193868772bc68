#pragma once

#include <QLocale>
#include <QString>

#include <compare>

class QDateTime;

// A moment as the user's clock shows it, to the second. Its identity is
// TotalSeconds: the seconds since 1904-01-01 00:00 of local time, counted on
// the wall clock, which is what the system's files store.
//
// The setters accept values outside their range and carry them over, so a
// month of 13 is January of the next year and a day of 0 the last day of the
// month before. The text forms follow the date's locale, the user's own unless
// one is given.
class Date
{
public:
    // Now.
    Date();
    explicit Date(const QLocale &locale);
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
         const QLocale &locale = QLocale::system());
    explicit Date(const QDateTime &dateTime, const QLocale &locale = QLocale::system());

    static Date FromTotalSeconds(double totalSeconds, const QLocale &locale = QLocale::system());

    // The same moment as a local QDateTime.
    QDateTime ToQDateTime() const;

    double TotalSeconds() const { return double(m_seconds); }
    void setTotalSeconds(double totalSeconds);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // 1 = Sunday ... 7 = Saturday.
    int DayOfWeek() const;
    // 1 = January 1st.
    int DayOfYear() const;

    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);

    QString ShortDate() const;
    QString LongDate() const;
    // The long date with the names of day and month shortened ("Mon, Dec 21, 2026").
    QString AbbreviatedDate() const;
    QString ShortTime() const;
    // With seconds, without the time zone.
    QString LongTime() const;
    // "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS", whatever the locale.
    QString SQLDate() const;
    QString SQLDateTime() const;

    QLocale Locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    friend bool operator==(const Date &a, const Date &b) { return a.m_seconds == b.m_seconds; }
    friend std::strong_ordering operator<=>(const Date &a, const Date &b)
    {
        return a.m_seconds <=> b.m_seconds;
    }

private:
    struct Parts
    {
        int year, month, day, hour, minute, second;
    };
    Parts parts() const;
    void setPart(int Parts::*part, int value);
    void setParts(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second);

    qint64 m_seconds = 0;
    QLocale m_locale;
};
