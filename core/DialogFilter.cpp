/*
 * Splits a dialog filter string on '|' into description and pattern-list pairs, and turns them
 * into Qt name filters.
 */
#include "DialogFilter.h"

namespace brevitor {

QList<TFilterPair> ParseDialogFilter(const QString &Filter) {
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QList<TFilterPair> Pairs;
    // Parts are taken two at a time, so an odd last part is dropped. For example,
    // "HTML|*.htm;*.html|Other" gives one pair.
    for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
        TFilterPair Pair{Parts[i], {}};
        for (const QString &Pattern : Parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!Pattern.trimmed().isEmpty())
                Pair.Patterns.append(Pattern.trimmed());
        Pairs.append(Pair);
    }
    return Pairs;
}

QStringList QtNameFilters(const QString &Filter) {
    QStringList Result;
    for (const TFilterPair &Pair : ParseDialogFilter(Filter))
        Result.append(Pair.Description + QStringLiteral(" (") + Pair.Patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    return Result;
}

} // namespace brevitor
