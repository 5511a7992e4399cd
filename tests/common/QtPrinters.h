// Readable failure messages for Qt values in GoogleTest.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Text goes through toStdString, which gives UTF-8, and is wrapped in quotes so empty or
// space-padded strings show plainly.
inline void PrintTo(const QString &Text, std::ostream *Out) {
    *Out << '"' << Text.toStdString() << '"';
}

inline void PrintTo(const QStringList &List, std::ostream *Out) {
    *Out << '{';
    for (qsizetype i = 0; i < List.size(); ++i)
        *Out << (i ? ", " : "") << '"' << List[i].toStdString() << '"';
    *Out << '}';
}
