/*
 * GoogleTest finds these overloads by argument-dependent lookup, so failed comparisons of strings
 * and string lists print quoted text, an empty string showing as "".
 */
#pragma once
// Readable QString values in test failure messages.
#include <QString>
#include <QStringList>
#include <ostream>

#ifndef QM_TEST_PRINTS_QSTRING
#define QM_TEST_PRINTS_QSTRING
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << ']';
}
