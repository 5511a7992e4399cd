/*
 * Keeps a version record and, once a tree widget is attached, rebuilds that widget as a two-column
 * report of the record's rows. Setting either the widget or the record triggers a full refill.
 */
#include "VersionInfoResource.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace brevitor {

// Starts with the program's own record from OwnVersionInfo, so a list view attached later shows it
// without a SetInfo call.
TdfsVersionInfoResource::TdfsVersionInfoResource(QObject *Parent) : QObject(Parent), FInfo(OwnVersionInfo()) {}

void TdfsVersionInfoResource::SetVersionListView(QTreeWidget *ListView) {
    FListView = ListView;
    Fill();
}

void TdfsVersionInfoResource::SetInfo(const TVersionInfo &Info) {
    FInfo = Info;
    Fill();
}

// Does nothing until a list view is set. Each call clears the list first, so repeated fills never
// duplicate rows.
void TdfsVersionInfoResource::Fill() {
    if (!FListView)
        return;
    QTreeWidget &List = *FListView;
    List.clear();
    List.setRootIsDecorated(false);
    List.setItemsExpandable(false);
    List.setEditTriggers(QAbstractItemView::NoEditTriggers);
    List.setSelectionBehavior(QAbstractItemView::SelectRows);
    List.setSortingEnabled(false);
    List.setColumnCount(2);
    List.setHeaderLabels({QStringLiteral("Resource"), QStringLiteral("Value")});
    List.header()->setSectionsClickable(false);
    List.header()->setSectionsMovable(false);
    List.header()->setStretchLastSection(true);
    for (const TVersionRow &Row : VersionRows(FInfo))
        new QTreeWidgetItem(&List, {Row.Caption, Row.Value});
    // The captions column fits its widest text; the values take the rest of the width.
    List.resizeColumnToContents(0);
}

} // namespace brevitor
