#include "stats/statisticsCounts.h"

#include "core/GlobalsModule.h"
#include "stats/countRules.h"

int statisticsCounts::countEm(const QString &kind, const QString &text)
{
    return countRules::count(countRules::kindOf(kind), text);
}

int statisticsCounts::pageEstimate(int words)
{
    return countRules::pageEstimate(words, gWordsPerPage);
}
