// The program's own version information, as the Version info page lists it.
#pragma once

#include <QList>
#include <QString>

namespace brevitor {

// The eleven entries of a version record.
struct TVersionInfo {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString BuildFlags;
};

struct TVersionRow {
    QString Caption;
    QString Value;
    bool operator==(const TVersionRow &) const = default;
};

// The running program's version record, from the build's one source of version information.
TVersionInfo OwnVersionInfo();

// The rows of the version list: every non-empty entry, in the list's fixed order, with its caption.
QList<TVersionRow> VersionRows(const TVersionInfo &Info);

} // namespace brevitor
