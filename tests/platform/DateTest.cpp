/*
 * Covers a Date as a wall-clock time with a locale attached: its count of seconds from the start
 * of 1904, its setters, calendar numbers, text forms, conversion to QDateTime and comparison. The
 * locale shapes the displayed text but takes no part in the SQL forms or in comparing. Dates are
 * mostly built from fixed fields and an explicit locale, so that results don't hang on the
 * machine's settings.
 */
#include "platform/Date.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(Date, TotalSecondsCountFrom1904OnTheWallClock)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
        double total;
    };
    // Seconds before the epoch count downwards, so the last second of 1903 is -1. One day and one
    // second after it is 86400 + 1 = 86401.
    const Case cases[] = {
        {1904, 1, 1, 0, 0, 0, 0},
        {1904, 1, 2, 0, 0, 1, 86401},
        {1903, 12, 31, 23, 59, 59, -1},
        {1970, 1, 1, 0, 0, 0, 2082844800},
        {2000, 1, 1, 0, 0, 0, 3029529600},
        // The last second a PalmDOC header's unsigned 32-bit field can hold.
        {2040, 2, 6, 6, 28, 15, 4294967295.0},
    };
    for (const Case &c : cases) {
        const Date date(c.year, c.month, c.day, c.hour, c.minute, c.second, kUS);
        EXPECT_EQ(date.TotalSeconds(), c.total) << c.year;
        const Date back = Date::FromTotalSeconds(c.total);
        // The date rebuilt from seconds is given no locale, yet must equal the one made with kUS.
        EXPECT_EQ(back, date) << c.year;
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
    }
    // A fraction of a second is cut off, not rounded: 86400.9 becomes 86400.
    EXPECT_EQ(Date::FromTotalSeconds(86400.9).TotalSeconds(), 86400);
}

TEST(Date, SettersCarryOverflowIntoTheNextField)
{
    struct Case
    {
        const char *what;
        std::function<void(Date &)> change;
        QString expected;
    };
    // Each row starts from 2026-05-15 10:20:30. A value outside its field's range moves the larger
    // fields: day 0 is the last day of April, and minute 1440 replaces the 20 and adds a whole
    // day, giving 10:00 on the 16th.
    const Case cases[] = {
        {"month 13", [](Date &d) { d.setMonth(13); }, "2027-01-15 10:20:30"},
        {"month 0", [](Date &d) { d.setMonth(0); }, "2025-12-15 10:20:30"},
        {"day 0", [](Date &d) { d.setDay(0); }, "2026-04-30 10:20:30"},
        {"day 32", [](Date &d) { d.setDay(32); }, "2026-06-01 10:20:30"},
        {"hour 24", [](Date &d) { d.setHour(24); }, "2026-05-16 00:20:30"},
        {"minute 1440", [](Date &d) { d.setMinute(1440); }, "2026-05-16 10:00:30"},
        {"second -1", [](Date &d) { d.setSecond(-1); }, "2026-05-15 10:19:59"},
        {"year", [](Date &d) { d.setYear(2028); }, "2028-05-15 10:20:30"},
        {"day 31 then February",
         [](Date &d) {
             // The order matters: the day is already 31 when the month becomes February, and
             // February 31 runs three days past the 28th, to March 3.
             d.setDay(31);
             d.setMonth(2);
         },
         "2026-03-03 10:20:30"},
    };
    for (const Case &c : cases) {
        Date date(2026, 5, 15, 10, 20, 30, kUS);
        c.change(date);
        EXPECT_EQ(date.SQLDateTime(), c.expected) << c.what;
    }
    // February 29 doesn't exist in 2025, so changing only the year moves the date to March 1.
    Date leap(2024, 2, 29);
    leap.setYear(2025);
    EXPECT_EQ(leap.SQLDate(), "2025-03-01");
}

TEST(Date, DayOfWeekStartsOnSundayAndDayOfYearOnJanuaryFirst)
{
    struct Case
    {
        int year, month, day, dayOfWeek, dayOfYear;
    };
    // Days of the week run from 1 for Sunday to 7 for Saturday. March 1, 2026 is day 60, 31 + 28 +
    // 1, and a leap year ends on day 366.
    const Case cases[] = {
        {2026, 12, 20, 1, 354}, {2026, 12, 21, 2, 355}, {1904, 1, 1, 6, 1},
        {2024, 12, 31, 3, 366}, {2026, 3, 1, 1, 60},    {2026, 12, 26, 7, 360},
    };
    for (const Case &c : cases) {
        const Date date(c.year, c.month, c.day);
        EXPECT_EQ(date.DayOfWeek(), c.dayOfWeek) << date.SQLDate().toStdString();
        EXPECT_EQ(date.DayOfYear(), c.dayOfYear) << date.SQLDate().toStdString();
    }
}

TEST(Date, TextFormsFollowTheDatesLocale)
{
    struct Case
    {
        QLocale locale;
        QString shortDate, longDate, abbreviated, shortTime, longTime;
    };
    const Case cases[] = {
        {kUS, "12/21/26", "Monday, December 21, 2026", "Mon, Dec 21, 2026", "6:05 PM", "6:05:09 PM"},
        {kGerman, "21.12.26", "Montag, 21. Dezember 2026", "Mo., 21. Dez. 2026", "18:05", "18:05:09"},
    };
    for (const Case &c : cases) {
        const Date date(2026, 12, 21, 18, 5, 9, c.locale);
        EXPECT_EQ(date.ShortDate(), c.shortDate);
        EXPECT_EQ(date.LongDate(), c.longDate);
        EXPECT_EQ(date.AbbreviatedDate(), c.abbreviated);
        EXPECT_EQ(date.ShortTime(), c.shortTime);
        EXPECT_EQ(date.LongTime(), c.longTime);
        EXPECT_EQ(date.SQLDate(), "2026-12-21");
        EXPECT_EQ(date.SQLDateTime(), "2026-12-21 18:05:09");
    }
    // The year is padded to four digits, so SQL dates still sort correctly as text.
    EXPECT_EQ(Date(987, 3, 4, 5, 6, 7).SQLDateTime(), "0987-03-04 05:06:07");
}

TEST(Date, TheShortTimeHasHoursAndMinutesInEveryLocale)
{
    // C's own short form holds seconds; the clock without seconds must not.
    EXPECT_EQ(Date(2026, 12, 21, 18, 5, 9, QLocale::c()).ShortTime(), "18:05");
    // Three Any arguments make Qt return every locale it knows, so a pattern that is odd in just
    // one of them is caught too.
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString early = Date(2026, 12, 21, 18, 5, 9, locale).ShortTime();
        // Two times within one minute must read alike, which proves the seconds are gone; the next
        // check moves on by a minute, which proves the minutes are still there.
        EXPECT_EQ(early, Date(2026, 12, 21, 18, 5, 48, locale).ShortTime()) << locale.name().toStdString();
        EXPECT_NE(early, Date(2026, 12, 21, 18, 6, 9, locale).ShortTime()) << locale.name().toStdString();
    }
}

TEST(Date, ConvertsToAndFromLocalQDateTime)
{
    const QDateTime local(QDate(2026, 7, 1), QTime(12, 34, 56), Qt::LocalTime);
    const Date date(local);
    EXPECT_EQ(date.Hour(), 12);
    EXPECT_EQ(date.Second(), 56);
    EXPECT_EQ(date.ToQDateTime(), local);
    // Another zone's clock reads as the same moment on ours.
    EXPECT_EQ(Date(local.toUTC()), date);

    const Date now;
    // The clock is read twice, once for each Date, so a small difference is allowed.
    EXPECT_NEAR(now.TotalSeconds(), Date(QDateTime::currentDateTime()).TotalSeconds(), 2);
}

TEST(Date, ComparesByMomentNotLocale)
{
    const Date a(2026, 1, 1, 0, 0, 0, kUS);
    const Date b(2026, 1, 1, 0, 0, 1, kGerman);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    EXPECT_NE(a, b);
    // Same moment, different locale: the two are equal although they would print differently.
    EXPECT_EQ(a, Date(2026, 1, 1, 0, 0, 0, kGerman));
}

} // namespace
