/*
 * Turns the kind's name into a countRules rule and applies it.
 */
#include "stats/statisticsCounts.h"

#include "stats/countRules.h"

int statisticsCounts::countEm(const QString &kind, const QString &text)
{
    return countRules::count(countRules::kindOf(kind), text);
}
