// Filling and trimming the two file lists (documents to minimize, backups to restore).
//
// The rules are written against a small list concept so that the window's list boxes and plain
// test lists run the same code. A list type L offers:
//   int Count() const; QString Item(int) const; void Insert(int, const QString &);
//   void Delete(int); bool Selected(int) const; void Select(int);
#pragma once

#include <QString>
#include <QStringList>

namespace brevitor {

// The first item equal to Text without regard to letter case, or -1.
template <class L> int IndexOfText(const L &List, const QString &Text) {
    for (int i = 0; i < List.Count(); ++i)
        if (List.Item(i).compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Adds the chosen paths in the dialog's order: each path not yet listed (in any letter case) goes
// to the top and the top item is selected. A path already listed is passed over and moves nothing.
template <class L> void AddPathsToTop(L &List, const QStringList &Chosen) {
    const qsizetype Count = Chosen.size();
    for (qsizetype i = 0; i < Count; ++i) {
        if (IndexOfText(List, Chosen[i]) < 0) {
            List.Insert(0, Chosen[i]);
            List.Select(0);
        }
    }
}

// Removes the selected item(s): n turns over the list, an index that stays where an item went.
template <class L> void DeleteSelected(L &List) {
    const int Count = List.Count();
    int Index = 0;
    for (int Turn = 0; Turn < Count; ++Turn) {
        if (List.Selected(Index))
            List.Delete(Index);
        else
            ++Index;
    }
}

// A list of paths with at most one selected item, as a list box keeps it.
struct TPathList {
    QStringList Items;
    int SelectedIndex = -1;

    int Count() const { return int(Items.size()); }
    QString Item(int i) const { return Items.at(i); }
    void Insert(int i, const QString &Text);
    void Delete(int i);
    bool Selected(int i) const { return i == SelectedIndex; }
    void Select(int i) { SelectedIndex = i; }
};

} // namespace brevitor
