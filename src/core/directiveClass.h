#pragma once

#include <QString>

// One name and value from a glossary file or the preferences file. The name
// is always held in lower case; the value is kept as it was read.
struct directiveClass
{
    QString name;
    QString text;

    friend bool operator==(const directiveClass &, const directiveClass &) = default;
};
