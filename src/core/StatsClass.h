#pragma once

#include <QString>

// One row of the statistics table.
struct StatsClass
{
    // What a row stands for, whatever its title says: a section may well be
    // called "Selection" or "All Sections".
    enum class Role { Blank, Selection, Section, AllSections };

    int lines = 0;
    int words = 0;
    int chars = 0;
    int sentences = 0;
    QString name;
    int pages = 0;
    Role role = Role::Blank;
    // For a section's row: whether it is the section shown in the text area.
    bool current = false;
};
