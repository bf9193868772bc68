#pragma once

#include <QString>

// One row of the HTML character table: the character and the entity written
// in its place.
struct HTMLSpecialCharClass
{
    QString macChar;
    QString HTMLChar;
};
