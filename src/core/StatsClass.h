#pragma once

#include <QString>

// One row of the statistics table.
struct StatsClass
{
    int lines = 0;
    int words = 0;
    int chars = 0;
    int sentences = 0;
    QString name;
    int pages = 0;
};
