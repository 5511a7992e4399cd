// File-type filters of the open dialog, written as pairs of description and patterns joined by
// "|" ("Backup Files (*.bak)|*.bak"), several patterns of one pair separated by ";".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brevitor {

inline const QString kOpenDialogTitle = QStringLiteral("Open file");
inline const QString kHtmlFilter =
    QStringLiteral("Web Dokuments (*.htm; *.html; *.shtm; *.shtml)|*.htm; *.html; *.shtm; *.shtml|"
                   "Php Dokuments (*.php; *.php3)|*.php; *.php3|Asp Dokuments (*.asp)|*.asp|"
                   "Xml Dokuments (*.xml)|*.xml|All Files (*.*)|*.*");
inline const QString kBackupFilter = QStringLiteral("Backup Files (*.bak)|*.bak");

struct TFilterPair {
    QString Description;
    QStringList Patterns;
    bool operator==(const TFilterPair &) const = default;
};

// The pairs of a filter text; a description without its pattern part is dropped.
QList<TFilterPair> ParseDialogFilter(const QString &Filter);

// The same pairs as Qt file dialog name filters: "description (pattern pattern ...)". Qt shows
// the description and takes the patterns from the last parenthesised group.
QStringList QtNameFilters(const QString &Filter);

} // namespace brevitor
