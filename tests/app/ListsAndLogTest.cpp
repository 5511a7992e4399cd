/*
 * Drives the main window's file lists and log through a window fixture whose dialog and message
 * stubs hand out prepared answers and record each call. Each test fills OpenAnswers or
 * SaveAnswers, fires a command by object name with Trigger, and then checks list contents,
 * selection, current tabs, written files and the recorded messages. Once its answers are used up,
 * a dialog stub acts as cancelled, as the later calls in several tests rely on. TKeepCurrentFolder
 * puts the working folder back, because opening files and saving the log both move it.
 */
#include "DialogFilter.h"
#include "QtPrinters.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace brevitor::testing {
namespace {

using TWindow = TWindowUnderTest<>;

QStringList Items(const QListWidget *List) {
    // Row texts are taken top to bottom, so comparisons check the order as well as the contents.
    QStringList Result;
    for (int i = 0; i < List->count(); ++i)
        Result.append(List->item(i)->text());
    return Result;
}

QByteArray ReadAll(const QString &Path) {
    QFile File(Path);
    // A failed open is recorded as a failure that names the path, and the empty read makes the
    // caller's comparison fail too.
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Path.toStdString();
    return File.readAll();
}

// Keeps the test program's working folder as it was.
struct TKeepCurrentFolder {
    // The folder is captured when the object is built, before the test moves it, and the
    // destructor restores it even when an ASSERT ends the test early.
    QString Saved = QDir::currentPath();
    ~TKeepCurrentFolder() { QDir::setCurrent(Saved); }
};

TEST(ListsAndLog, OpenAddsOnTopInReverseAndSelectsTheLastInserted) {
    TKeepCurrentFolder Keep;
    QTemporaryDir Folder;
    TWindow W;
    auto &F = *W.Window;
    F.pcPage->setCurrentWidget(F.tsOpt);
    F.pcPage2->setCurrentWidget(F.tsBack);
    // These files need not exist: the stub returns the paths without touching the disk.
    const QStringList Chosen = {Folder.filePath("a.html"), Folder.filePath("b.html"), Folder.filePath("c.html")};
    W.Dialogs->OpenAnswers = {Chosen};
    W.Trigger("actOpen");

    ASSERT_EQ(W.Dialogs->OpenCalls.size(), 1u);
    EXPECT_EQ(W.Dialogs->OpenCalls[0].Title, QStringLiteral("Open file"));
    EXPECT_EQ(W.Dialogs->OpenCalls[0].FileName, QString());
    EXPECT_EQ(W.Dialogs->OpenCalls[0].Filter, kHtmlFilter);
    EXPECT_EQ(F.pcPage->currentWidget(), F.tsFile);
    EXPECT_EQ(F.pcPage2->currentWidget(), F.tsHtml);
    // Each chosen path is inserted on top in turn, so a, b, c end up listed as c, b, a, with row 0
    // the last one inserted.
    EXPECT_EQ(Items(F.lbFiles), QStringList({Chosen[2], Chosen[1], Chosen[0]}));
    EXPECT_EQ(F.lbFiles->currentRow(), 0);
    EXPECT_EQ(F.lbFiles->selectedItems().size(), 1);
    EXPECT_TRUE(F.lbFiles->item(0)->isSelected());
    // An HTML open never puts anything into the backup list.
    EXPECT_TRUE(F.lbBack->count() == 0);
    // The working folder follows the choice, so Help then looks for help.htm there.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(Folder.path()).canonicalPath());
}

TEST(ListsAndLog, AListedPathInAnotherCaseIsNotAddedAndTheSelectionStays) {
    TWindow W;
    auto &F = *W.Window;
    W.Dialogs->OpenAnswers = {QStringList{"/web/one.html", "/web/index.html"}};
    W.Trigger("actOpen");
    // Both paths go on top in turn, so the list reads index.html, one.html, and row 1 is one.html.
    F.lbFiles->setCurrentRow(1); // one.html
    W.Dialogs->OpenAnswers = {QStringList{"/WEB/Index.HTML"}};
    // The comparison ignores case, so /WEB/Index.HTML matches /web/index.html: nothing is inserted
    // and row 1 stays current.
    W.Trigger("actOpen");
    EXPECT_EQ(Items(F.lbFiles), QStringList({"/web/index.html", "/web/one.html"}));
    EXPECT_EQ(F.lbFiles->currentRow(), 1);

    // A new path goes on top and takes the selection; the old selection does not stay too.
    W.Dialogs->OpenAnswers = {QStringList{"/web/new.html"}};
    W.Trigger("actOpen");
    EXPECT_EQ(Items(F.lbFiles), QStringList({"/web/new.html", "/web/index.html", "/web/one.html"}));
    EXPECT_EQ(F.lbFiles->selectedItems().size(), 1);
    EXPECT_TRUE(F.lbFiles->item(0)->isSelected());
}

TEST(ListsAndLog, BackupsGoToTheirOwnListAndCancelChangesOnlyTheTab) {
    TWindow W;
    auto &F = *W.Window;
    // Answers are used in order: the first by actOpen, the second by actBack.
    W.Dialogs->OpenAnswers = {QStringList{"/web/index.html"}, QStringList{"/web/index.html.bak"}};
    W.Trigger("actOpen");
    W.Trigger("actBack");
    // Backups use their own filter but the same dialog title.
    EXPECT_EQ(W.Dialogs->OpenCalls[1].Filter, QStringLiteral("Backup Files (*.bak)|*.bak"));
    EXPECT_EQ(W.Dialogs->OpenCalls[1].Title, QStringLiteral("Open file"));
    EXPECT_EQ(F.pcPage2->currentWidget(), F.tsBack);
    EXPECT_EQ(Items(F.lbFiles), QStringList({"/web/index.html"}));
    EXPECT_EQ(Items(F.lbBack), QStringList({"/web/index.html.bak"}));

    // Cancelled: the tabs have switched, the lists are as they were.
    F.pcPage->setCurrentWidget(F.tbInfo);
    // No answers are left, so the dialog counts as cancelled; the tab switch to Files and HTML
    // still happened, because it comes before the dialog.
    W.Trigger("actOpen");
    EXPECT_EQ(F.pcPage->currentWidget(), F.tsFile);
    EXPECT_EQ(F.pcPage2->currentWidget(), F.tsHtml);
    EXPECT_EQ(Items(F.lbFiles), QStringList({"/web/index.html"}));
    // The cancelled dialog is still recorded, as the third call.
    EXPECT_EQ(W.Dialogs->OpenCalls.size(), 3u);
}

TEST(ListsAndLog, DeleteAndDeleteAllActOnTheSubTabShown) {
    TWindow W;
    auto &F = *W.Window;
    W.Dialogs->OpenAnswers = {QStringList{"/a", "/b", "/c"}, QStringList{"/a.bak", "/b.bak"}};
    W.Trigger("actOpen");
    W.Trigger("actBack");

    // Backup sub-tab shown, even with another main tab in front: only lbBack changes.
    F.pcPage->setCurrentWidget(F.tsOpt);
    // /b.bak went in last and sits on top, so row 1 is /a.bak.
    F.lbBack->setCurrentRow(1);
    W.Trigger("actDel");
    EXPECT_EQ(Items(F.lbBack), QStringList({"/b.bak"}));
    EXPECT_EQ(Items(F.lbFiles), QStringList({"/c", "/b", "/a"}));
    W.Trigger("actDelAll");
    EXPECT_EQ(F.lbBack->count(), 0);
    EXPECT_EQ(F.lbFiles->count(), 3);
    // Both commands on an empty list leave it empty and raise no message.
    W.Trigger("actDel"); // empty list: nothing happens
    W.Trigger("actDelAll");

    F.pcPage2->setCurrentWidget(F.tsHtml);
    F.lbFiles->clearSelection();
    // Both the selection and the current item are cleared, so Delete has no row to act on.
    F.lbFiles->setCurrentItem(nullptr);
    W.Trigger("actDel");
    EXPECT_EQ(F.lbFiles->count(), 3) << "nothing selected, nothing removed";
    F.lbFiles->setCurrentRow(1);
    // Row 1 of c, b, a is /b, so c and a remain.
    W.Trigger("actDel");
    EXPECT_EQ(Items(F.lbFiles), QStringList({"/c", "/a"}));
    EXPECT_TRUE(F.lbFiles->selectedItems().isEmpty()) << "no other item takes the selection";
    W.Trigger("actDelAll");
    EXPECT_EQ(F.lbFiles->count(), 0);
}

TEST(ListsAndLog, FreeLogEmptiesTheLog) {
    TWindow W;
    // One AppendLog call adds a group of lines, and the trailing empty string is kept as a blank
    // line.
    W.Window->AppendLog({"/w/a.html", "Ratio: 25%", ""});
    EXPECT_EQ(W.Window->LogLines(), QStringList({"/w/a.html", "Ratio: 25%", ""}));
    W.Trigger("actDelLog");
    EXPECT_TRUE(W.Window->meLog->toPlainText().isEmpty());
    EXPECT_TRUE(W.Window->LogLines().isEmpty());
    W.Trigger("actDelLog");
    EXPECT_TRUE(W.Window->LogLines().isEmpty());
}

TEST(ListsAndLog, SaveLogWritesEveryLineWithCarriageReturnLineFeed) {
    TKeepCurrentFolder Keep;
    QTemporaryDir Folder;
    const QString Path = Folder.filePath("saved.log");
    TWindow W;
    // A group whose first line is empty, as a restore of a very short name writes.
    W.Window->AppendLog({"", "was not restored! [Error]", ""});
    W.Window->AppendLog({"/w/index.html", "Before: 2000 Byte  -->  After: 1500 Byte", "Ratio: 25%", ""});
    W.Dialogs->SaveAnswers = {Path};
    W.Trigger("actSaveLog");
    // Every line ends with CR LF, the last one too, and a blank line gives a bare CR LF; 3 + 4
    // lines give 7 line ends.
    EXPECT_EQ(ReadAll(Path), QByteArray("\r\nwas not restored! [Error]\r\n\r\n/w/index.html\r\n"
                                        "Before: 2000 Byte  -->  After: 1500 Byte\r\nRatio: 25%\r\n\r\n"));
    // Saving also moves the working folder to the folder of the saved file.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(Folder.path()).canonicalPath());

    // Saved again with an empty log onto the same file: replaced without a question, empty.
    W.Trigger("actDelLog");
    W.Dialogs->SaveAnswers = {Path};
    W.Trigger("actSaveLog");
    // An empty log writes zero bytes over the earlier content, with no confirmation message.
    EXPECT_EQ(ReadAll(Path), QByteArray());
    EXPECT_TRUE(W.Messages->Shown.empty());

    // Cancelled: nothing written.
    W.Window->AppendLog({"x"});
    // SaveAnswers is empty, so this save is cancelled and the file keeps its empty content.
    W.Trigger("actSaveLog");
    EXPECT_EQ(ReadAll(Path), QByteArray());
    // The cancelled dialog counts too, which makes three save calls.
    EXPECT_EQ(W.Dialogs->SaveCalls, 3);
}

TEST(ListsAndLog, SaveLogFailuresGoToTheErrorBoxAndLeaveTheLog) {
    TKeepCurrentFolder Keep;
    QTemporaryDir Folder;
    TWindow W;
    W.Window->AppendLog({"one", "two"});
    const QString Missing = Folder.filePath("gone/saved.log");
    // The first answer lies in a folder that does not exist, so creating the file fails; /dev/full
    // opens but fails every write, which exercises the write error.
    W.Dialogs->SaveAnswers = {Missing, QStringLiteral("/dev/full")};
    W.Trigger("actSaveLog");
    ASSERT_EQ(W.Messages->Shown.size(), 1u);
    EXPECT_EQ(W.Messages->Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(W.Messages->Shown[0].Title, QStringLiteral("Brevitor 1.0"));
    // The create error names the path and ends with a full stop.
    EXPECT_EQ(W.Messages->Shown[0].Text, QStringLiteral("Cannot create file ") + Missing + QLatin1Char('.'));

    W.Trigger("actSaveLog");
    ASSERT_EQ(W.Messages->Shown.size(), 2u);
    // The write error has its own text, without the path.
    EXPECT_EQ(W.Messages->Shown[1].Text, QStringLiteral("Stream write error."));
    // Neither failure empties the log.
    EXPECT_EQ(W.Window->LogLines(), QStringList({"one", "two"}));
    // The window goes on: the next command works.
    W.Dialogs->OpenAnswers = {QStringList{"/x.html"}};
    W.Trigger("actOpen");
    EXPECT_EQ(W.Window->lbFiles->count(), 1);
}

} // namespace
} // namespace brevitor::testing
