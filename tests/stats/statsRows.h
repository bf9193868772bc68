/*
 * Turns a statistics table of shared pointers into plain values, so that a test can compare whole
 * tables at once and have the differing rows printed. The words function makes text whose counts
 * are known beforehand.
 */
#pragma once

#include "core/StatsClass.h"

#include <memory>
#include <ostream>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// A statistics table's rows as plain values, to compare whole tables.
namespace statsRows {

// "word word ... word": n words.
inline QString words(int n)
{
    // The length is 5n - 1 characters for n of 1 or more, so 100 words give 499; zero gives an
    // empty string.
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("word");
    return list.join(u' ');
}

struct Row
{
    QString name;
    int chars, words, lines, sentences, pages;
    StatsClass::Role role;
    bool operator==(const Row &) const = default;
    friend void PrintTo(const Row &r, std::ostream *out)
    {
        *out << r.name.toStdString() << ' ' << r.chars << '/' << r.words << '/' << r.lines << '/'
             << r.sentences << '/' << r.pages << " role " << int(r.role);
    }
};

// Each element is dereferenced, so the table must hold no null rows.
inline std::vector<Row> rowsOf(const QList<std::shared_ptr<StatsClass>> &table)
{
    std::vector<Row> rows;
    for (const auto &r : table)
        rows.push_back({r->name, r->chars, r->words, r->lines, r->sentences, r->pages, r->role});
    return rows;
}

inline constexpr auto Sel = StatsClass::Role::Selection;
inline constexpr auto Sec = StatsClass::Role::Section;
inline constexpr auto All = StatsClass::Role::AllSections;
inline constexpr auto Blank = StatsClass::Role::Blank;

} // namespace statsRows
