#include "FileLists.h"

namespace brevitor {

// The selection follows its item, as in a list box.
void TPathList::Insert(int i, const QString &Text) {
    Items.insert(i, Text);
    if (SelectedIndex >= i)
        ++SelectedIndex;
}

void TPathList::Delete(int i) {
    Items.removeAt(i);
    if (SelectedIndex == i)
        SelectedIndex = -1;
    else if (SelectedIndex > i)
        --SelectedIndex;
}

} // namespace brevitor
