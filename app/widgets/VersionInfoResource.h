// Fills a list view with the running program's version information, one row per non-empty entry.
#pragma once

#include "VersionInfo.h"

#include <QObject>

class QTreeWidget;

namespace brevitor {

class TdfsVersionInfoResource : public QObject {
    Q_OBJECT
public:
    explicit TdfsVersionInfoResource(QObject *Parent = nullptr);

    // The list view to fill; it is filled at once and whenever the information changes.
    void SetVersionListView(QTreeWidget *ListView);
    QTreeWidget *VersionListView() const { return FListView; }
    // The record to show; by default the program's own.
    void SetInfo(const TVersionInfo &Info);
    const TVersionInfo &Info() const { return FInfo; }

    // Empties the list, makes it a read-only report with the "Resource" and "Value" columns and
    // adds the rows.
    void Fill();

private:
    QTreeWidget *FListView = nullptr;
    TVersionInfo FInfo;
};

} // namespace brevitor
