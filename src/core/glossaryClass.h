#pragma once

#include <QString>

// One entry of the application glossary. Returns inside the expansion are
// held as chr(7), so an entry stays one line wherever it is stored.
struct glossaryClass
{
    QString name;
    QString text;
};
