/*
 * Implements the window's dialog, message-box and shell interfaces with Qt and the desktop shell
 * opener. TQtFileDialogs creates its two QFileDialog children once and reuses them. Between calls
 * it keeps the index of the filter chosen last and the name saved last. ExecuteOpen turns the "|"
 * filter into Qt name filters and maps the user's choice back to an index. TQtMessageBoxes
 * normalises line breaks before it shows a modal box.
 */
#include "Services.h"

#include "DialogFilter.h"
#include "linux/DesktopShellOpener.h"

#include <QFileDialog>
#include <QMessageBox>

namespace brevitor {

// Both dialogs are children of Owner, so Qt deletes them together with it. ExistingFiles lets the
// open dialog return several existing files, and DontConfirmOverwrite lets a save replace an
// existing file without asking.
TQtFileDialogs::TQtFileDialogs(QWidget *Owner) : odOpen(new QFileDialog(Owner)), sdSave(new QFileDialog(Owner)) {
    odOpen->setObjectName(QStringLiteral("odOpen"));
    odOpen->setAcceptMode(QFileDialog::AcceptOpen);
    odOpen->setFileMode(QFileDialog::ExistingFiles);
    // The descriptions carry their patterns already; Qt's copy of them stays out of sight.
    odOpen->setOption(QFileDialog::HideNameFilterDetails);
    sdSave->setObjectName(QStringLiteral("sdSave"));
    sdSave->setAcceptMode(QFileDialog::AcceptSave);
    sdSave->setFileMode(QFileDialog::AnyFile);
    sdSave->setOption(QFileDialog::DontConfirmOverwrite);
}

std::optional<QStringList> TQtFileDialogs::ExecuteOpen(const QString &Title, const QString &FileName,
                                                       const QString &Filter) {
    odOpen->setWindowTitle(Title);
    const QStringList Filters = QtNameFilters(Filter);
    odOpen->setNameFilters(Filters);
    // The stored index is checked against the current list, because a filter with fewer entries
    // could make it point past the end; the dialog then keeps its default filter.
    if (FFilterIndex >= 0 && FFilterIndex < Filters.size())
        odOpen->selectNameFilter(Filters[FFilterIndex]);
    odOpen->selectFile(FileName);
    if (odOpen->exec() != QDialog::Accepted)
        return std::nullopt;
    // With the details hidden the dialog names the chosen filter by its description alone.
    const QString Selected = odOpen->selectedNameFilter();
    const QList<TFilterPair> Pairs = ParseDialogFilter(Filter);
    // indexOf first tries an exact match. Because details are hidden, the dialog may report only
    // the description, so the loop then compares descriptions. If neither matches, the index stays
    // -1 and the next call selects no filter.
    FFilterIndex = int(Filters.indexOf(Selected));
    for (qsizetype i = 0; FFilterIndex < 0 && i < Pairs.size(); ++i)
        if (Pairs[i].Description == Selected)
            FFilterIndex = int(i);
    return odOpen->selectedFiles();
}

std::optional<QString> TQtFileDialogs::ExecuteSave() {
    sdSave->selectFile(FSaveName);
    // On cancel, or when nothing is selected, the result is empty and the previous save name is
    // kept.
    if (sdSave->exec() != QDialog::Accepted || sdSave->selectedFiles().isEmpty())
        return std::nullopt;
    FSaveName = sdSave->selectedFiles().constFirst();
    return FSaveName;
}

void TQtMessageBoxes::Show(TMessageKind Kind, const QString &Title, const QString &Text) {
    const QMessageBox::Icon Icon = Kind == TMessageKind::Error         ? QMessageBox::Critical
                                   : Kind == TMessageKind::Information ? QMessageBox::Information
                                                                       : QMessageBox::NoIcon;
    // A carriage return next to a line feed makes one line break on screen.
    QString Shown = Text;
    // The two-character pairs are replaced before any lone carriage return. "a\r\nb\rc" then
    // becomes "a\nb\nc"; done the other way round, "\r\n" would give two line breaks.
    Shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox Box(Icon, Title, Shown, QMessageBox::Ok);
    Box.exec();
}

std::unique_ptr<platform::TShellOpener> SystemShellOpener() {
    return std::make_unique<platform::TDesktopShellOpener>();
}

} // namespace brevitor
