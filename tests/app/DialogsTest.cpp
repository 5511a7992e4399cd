// The real file dialogs, driven while they are open.
#include "DialogFilter.h"
#include "QtPrinters.h"
#include "Services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace brevitor {
namespace {

// Runs Inspect on the dialog named Name as soon as it is open, then closes it with Accept.
void WhenOpen(QWidget &Owner, const char *Name, std::function<void(QFileDialog &)> Inspect, bool Accept) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop that
    // ExecuteOpen or ExecuteSave starts, so the dialog is already open. Name, Inspect and Accept
    // are copied because WhenOpen has returned by then; Owner is captured by reference and is also
    // the timer's context object.
    QTimer::singleShot(0, &Owner, [&Owner, Name, Inspect, Accept] {
        auto *Dialog = Owner.findChild<QFileDialog *>(QLatin1String(Name));
        ASSERT_NE(Dialog, nullptr);
        ASSERT_TRUE(Dialog->isVisible());
        Inspect(*Dialog);
        // Calling the slot by name ends the modal loop: accept makes the Execute call return the
        // selection, and reject makes it return an empty optional.
        QMetaObject::invokeMethod(Dialog, Accept ? "accept" : "reject");
    });
}

TEST(FileDialogs, OpenDialogTakesTitleFilterAndSeveralExistingFilesAndKeepsTheFilterChosen) {
    QTemporaryDir Folder;
    // Both files must really exist, because the dialog runs in ExistingFiles mode.
    for (const char *Name : {"a.html", "b.php"}) {
        QFile File(Folder.filePath(QLatin1String(Name)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    QWidget Owner;
    TQtFileDialogs Dialogs(&Owner);

    WhenOpen(
        Owner, "odOpen",
        [&](QFileDialog &Dialog) {
            EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Open file"));
            EXPECT_EQ(Dialog.fileMode(), QFileDialog::ExistingFiles);
            EXPECT_EQ(Dialog.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(Dialog.nameFilters(), QtNameFilters(kHtmlFilter));
            Dialog.setDirectory(Folder.path());
            // The second filter is picked here so that the next opening can show that the choice
            // was remembered.
            Dialog.selectNameFilter(QtNameFilters(kHtmlFilter)[1]); // Php Dokuments
            // Quoted names separated by a space select several files at once.
            Dialog.selectFile(QStringLiteral("\"a.html\" \"b.php\""));
        },
        true);
    const std::optional<QStringList> Chosen = Dialogs.ExecuteOpen(kOpenDialogTitle, QString(), kHtmlFilter);
    ASSERT_TRUE(Chosen.has_value());
    EXPECT_EQ(Chosen->size(), 2);

    // The next use, with the other filter too, starts on the second pair chosen last time.
    WhenOpen(
        Owner, "odOpen",
        [&](QFileDialog &Dialog) {
            // The dialog names the chosen filter by its description, the patterns being hidden.
            EXPECT_EQ(Dialog.selectedNameFilter(), ParseDialogFilter(kHtmlFilter)[1].Description);
        },
        false);
    EXPECT_FALSE(Dialogs.ExecuteOpen(kOpenDialogTitle, QString(), kHtmlFilter).has_value()) << "cancelled";
    // A different filter string rebuilds the dialog's name filters from that string.
    WhenOpen(
        Owner, "odOpen", [&](QFileDialog &Dialog) { EXPECT_EQ(Dialog.nameFilters(), QtNameFilters(kBackupFilter)); },
        false);
    EXPECT_FALSE(Dialogs.ExecuteOpen(kOpenDialogTitle, QString(), kBackupFilter).has_value());
}

TEST(FileDialogs, SaveDialogReplacesWithoutAskingAndProposesTheLastName) {
    QTemporaryDir Folder;
    const QString Path = Folder.filePath(QStringLiteral("log.txt"));
    QWidget Owner;
    TQtFileDialogs Dialogs(&Owner);
    WhenOpen(
        Owner, "sdSave",
        [&](QFileDialog &Dialog) {
            EXPECT_EQ(Dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_TRUE(Dialog.testOption(QFileDialog::DontConfirmOverwrite));
            // The overwrite check is off, so accepting the path of a file that may already exist
            // raises no question.
            Dialog.selectFile(Path);
        },
        true);
    EXPECT_EQ(Dialogs.ExecuteSave(), std::optional<QString>(Path));
    WhenOpen(
        Owner, "sdSave", [&](QFileDialog &Dialog) { EXPECT_EQ(Dialog.selectedFiles().value(0), Path); }, false);
    EXPECT_FALSE(Dialogs.ExecuteSave().has_value());
}

} // namespace
} // namespace brevitor
