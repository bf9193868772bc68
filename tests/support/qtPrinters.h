#pragma once

// Lets failed comparisons of Qt values print as text instead of raw bytes.
// Every test program includes this first (a compile option of the test targets).

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toUtf8().constData() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "QByteArray(\"" << bytes.toHex(' ').constData() << "\")";
}
