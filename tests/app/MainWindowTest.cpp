/*
 * Checks the main window as it is built and as its commands run. The first tests compare the
 * command list (captions, pictures, categories), the menus and popup whose entries mirror those
 * commands, tab and box captions, the option boxes' geometry and tab order, and the starting page,
 * status bar and fixed size. Later tests drive commands through the fixture's shell and message
 * stubs and check that only an exact "/beta" first argument shows three extra boxes. They also
 * check that errors thrown while the window is built, or from any event handler, reach the error
 * box without ending the program, and that each of three ways of closing ends a running message
 * loop.
 */
#include "Application.h"
#include "ErrorReport.h"
#include "QtPrinters.h"
#include "WindowFixture.h"
#include "brevitor_maker.h"
#include "widgets/MultiCheckBox.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace brevitor::testing {
namespace {

using TWindow = TWindowUnderTest<>;

// The entries of a menu by object name, a separator as "-".
QStringList Entries(const QMenu *Menu) {
    // A separator has no useful object name, so it is written as "-" and a whole menu layout
    // compares as one list.
    QStringList Names;
    for (const QAction *Entry : Menu->actions())
        Names.append(Entry->isSeparator() ? QStringLiteral("-") : Entry->objectName());
    return Names;
}

TEST(MainWindow, CommandsCarryTheirCaptionsPicturesAndCategories) {
    TWindow W;
    // Picture is the expected ImageIndex property; -1 means the command has no picture, so its
    // icon must be null.
    const struct {
        const char *Name, *Caption, *Category;
        int Picture;
    } Commands[] = {
        {"actOpen", "&Open", "File", 5},
        {"actBack", "Open &Backup", "File", 0},
        {"actExit", "&Exit", "File", 3},
        {"actShrink", "&Minimize", "Action", 1},
        {"actRestore", "&Restore Backup", "Action", 4},
        {"actDel", "&Delete", "Action", 8},
        {"actDelAll", "Delete &all", "Action", 2},
        {"actSaveLog", "&Save log as...", "Action", 6},
        {"actDelLog", "Free &Log", "Action", 7},
        {"actHelp", "&Help", "Help", 10},
        {"actMail", "&Mail to Haldrek", "Help", 9},
        {"actHomepage", "Home&page", "Help", -1},
        {"actAbout", "&Info about ...", "Help", 11},
        {"actVerinfo", "&Versioninfo", "Help", -1},
    };
    const QObject *List = W.Find<QObject>("acList");
    ASSERT_NE(List, nullptr);
    // Only direct children are counted, so the list must hold exactly these fourteen commands and
    // no others.
    EXPECT_EQ(List->findChildren<QAction *>(Qt::FindDirectChildrenOnly).size(), qsizetype(std::size(Commands)));
    for (const auto &Command : Commands) {
        const QAction *Action = List->findChild<QAction *>(QLatin1String(Command.Name));
        ASSERT_NE(Action, nullptr) << Command.Name;
        EXPECT_EQ(Action->text(), QString::fromLatin1(Command.Caption));
        EXPECT_EQ(Action->property("Category").toString(), QString::fromLatin1(Command.Category));
        EXPECT_EQ(Action->property("ImageIndex").toInt(), Command.Picture);
        // The icon must be present exactly when the index is 0 or more: actOpen with 5 has one,
        // and actHomepage with -1 has none.
        EXPECT_EQ(Action->icon().isNull(), Command.Picture < 0) << Command.Name;
    }
    // The image list holds 13 pictures, so indices 0 to 11 used above all fall inside it.
    EXPECT_EQ(W.Window->ImageList1.size(), 13u);
    EXPECT_EQ(W.Window->actExit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

TEST(MainWindow, MenusAndPopupListTheirEntriesInOrder) {
    TWindow W;
    // Finding the bar by name must give the installed menu bar, not a second bar with that name.
    EXPECT_EQ(W.Find<QMenuBar>("mnuMain"), W.Window->menuBar());
    QStringList Titles;
    for (const QAction *Menu : W.Window->menuBar()->actions())
        Titles.append(Menu->text());
    EXPECT_EQ(Titles, QStringList({"&File", "&Action", "&?"}));

    // Each menu is compared entry by entry, separators included, so both the order and the
    // grouping are checked.
    EXPECT_EQ(Entries(W.Find<QMenu>("mnuFile")),
              QStringList({"mnuOpen", "Autobackupffnen1", "-", "mnuSaveLog", "-", "mnuExit"}));
    EXPECT_EQ(Entries(W.Find<QMenu>("mnuAction")),
              QStringList({"mnuShrink", "-", "mnuRestore", "-", "mnuDel", "mnuDelAll", "-", "Loglschen1"}));
    EXPECT_EQ(Entries(W.Find<QMenu>("mnuInfo")),
              QStringList({"mnuHelp", "-", "mnuMail", "mnuHomepage", "-", "mnuAbout", "mnuVerinfo"}));
    EXPECT_EQ(Entries(W.Find<QMenu>("mnuPopup")),
              QStringList({"popOpen", "popBack", "-", "popShrink", "-", "popRestore", "-", "popDel", "-", "popDelLog",
                           "popSaveLog"}));

    // Every entry shows its command's caption and picture; Homepage and Versioninfo have none.
    const struct {
        // Each menu or popup entry is paired with the command whose caption and picture it must
        // show.
        const char *Entry, *Command;
    } Links[] = {{"mnuOpen", "actOpen"},   {"Autobackupffnen1", "actBack"}, {"mnuSaveLog", "actSaveLog"},
                 {"mnuExit", "actExit"},   {"mnuShrink", "actShrink"},      {"mnuRestore", "actRestore"},
                 {"mnuDel", "actDel"},     {"mnuDelAll", "actDelAll"},      {"Loglschen1", "actDelLog"},
                 {"mnuHelp", "actHelp"},   {"mnuMail", "actMail"},          {"mnuHomepage", "actHomepage"},
                 {"mnuAbout", "actAbout"}, {"mnuVerinfo", "actVerinfo"},    {"popOpen", "actOpen"},
                 {"popBack", "actBack"},   {"popShrink", "actShrink"},      {"popRestore", "actRestore"},
                 {"popDel", "actDel"},     {"popDelLog", "actDelLog"},      {"popSaveLog", "actSaveLog"}};
    for (const auto &Link : Links) {
        const QAction *Entry = W.Find<QAction>(Link.Entry);
        const QAction *Command = W.Find<QAction>(Link.Command);
        ASSERT_TRUE(Entry && Command);
        EXPECT_EQ(Entry->text(), Command->text()) << Link.Entry;
        // Only mnuHomepage and mnuVerinfo go without a picture, matching the two commands whose
        // ImageIndex is -1.
        const bool NoPicture = QByteArray(Link.Entry) == "mnuHomepage" || QByteArray(Link.Entry) == "mnuVerinfo";
        EXPECT_EQ(Entry->icon().isNull(), NoPicture) << Link.Entry;
    }
    // Exit shows Alt+F4 beside it.
    EXPECT_EQ(W.Find<QAction>("mnuExit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

TEST(MainWindow, EntriesRunTheirCommands) {
    TWindow W;
    W.Window->pcPage->setCurrentWidget(W.Window->tsOpt);
    // Triggering the menu entry runs its command: from Options, Versioninfo brings Info and its
    // Version sub-page to the front.
    W.Find<QAction>("mnuVerinfo")->trigger();
    EXPECT_EQ(W.Window->pcPage->currentWidget(), W.Window->tbInfo);
    EXPECT_EQ(W.Window->pcPage3->currentWidget(), W.Window->tbVersion);
    // The popup entry reaches the same command as actOpen; with no answers prepared, the dialog is
    // recorded and then cancelled, yet the Files page still comes to the front.
    W.Find<QAction>("popOpen")->trigger();
    EXPECT_EQ(W.Dialogs->OpenCalls.size(), 1u);
    EXPECT_EQ(W.Window->pcPage->currentWidget(), W.Window->tsFile);
}

TEST(MainWindow, PagesBoxesAndHeadersTakeTheirCaptions) {
    TWindow W;
    const auto &F = *W.Window;
    EXPECT_EQ(F.windowTitle(), QStringLiteral("Brevitor 1.0"));
    EXPECT_EQ(F.objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(F.pcPage->tabText(0), QStringLiteral("Files"));
    EXPECT_EQ(F.pcPage->tabText(1), QStringLiteral("Options"));
    EXPECT_EQ(F.pcPage->tabText(2), QStringLiteral("Info about ..."));
    // The pages are checked by index as well as by caption, so their order is Files, Options,
    // Info.
    EXPECT_EQ(F.pcPage->widget(0), W.Find("tsFile"));
    EXPECT_EQ(F.pcPage->widget(1), W.Find("tsOpt"));
    EXPECT_EQ(F.pcPage->widget(2), W.Find("tbInfo"));
    EXPECT_EQ(F.pcPage2->tabText(0), QStringLiteral("HTML"));
    EXPECT_EQ(F.pcPage2->tabText(1), QStringLiteral("Backup"));
    EXPECT_EQ(F.pcPage3->tabText(0), QStringLiteral("Brevitor 1.0"));
    EXPECT_EQ(F.pcPage3->tabText(1), QStringLiteral("Versioninfo"));
    EXPECT_EQ(W.Find<QLabel>("panHtml")->text(), QStringLiteral("Files"));
    EXPECT_EQ(W.Find<QLabel>("panBack")->text(), QStringLiteral("Files"));
    EXPECT_EQ(W.Find<QLabel>("panLog")->text(), QStringLiteral("Log"));
    EXPECT_EQ(W.Find<QGroupBox>("GroupBox1")->title(), QStringLiteral("HTML-Optionen"));
    EXPECT_EQ(W.Find<QGroupBox>("gbfile")->title(), QString());
    EXPECT_TRUE(W.Find<QLabel>("labCopy")->text().contains(QStringLiteral("2000")));
}

TEST(MainWindow, OptionBoxesStartAsDesignedInTabOrder) {
    TWindow W;
    const struct {
        const char *Name, *Caption;
        bool Ticked, MultiLine;
        // Ticked is the starting state, MultiLine says whether the box is a TMultiCheckBox, and
        // Place is its geometry inside GroupBox1: eight boxes at x 16 stepping 24 down, three at x
        // 216.
        QRect Place;
    } Boxes[] = {
        {"cbAllRet", "Remove all returns", false, true, {16, 24, 185, 17}},
        {"cbret", "Remove all unnessary returns", true, true, {16, 48, 169, 17}},
        {"cbspace", "Remove all unnessary spaces", true, true, {16, 72, 201, 17}},
        {"cbquo", "Remove all unnessary Quotes", true, true, {16, 96, 273, 17}},
        {"cbsimple", "Change to simple tags (z.B.: <strong> zu <b>)", true, true, {16, 120, 305, 17}},
        {"cbBlock", "<blockqute> to <ul>", false, true, {16, 144, 249, 17}},
        {"cbcenter", "<p align=...> to <center>", true, true, {16, 168, 249, 17}},
        {"cbwebbot", "Remove Front Page <!--Webbot ...> tags", true, true, {16, 192, 265, 17}},
        {"cbImgKill", "Remove all graphics", false, false, {216, 24, 129, 17}},
        {"cbMeta", "Remove all meta tags", false, false, {216, 48, 137, 17}},
        {"cbShift", "Remove all &&nbsp;", false, false, {216, 72, 121, 17}},
    };
    QWidget *Previous = nullptr;
    for (const auto &Box : Boxes) {
        auto *Button = W.Find<QAbstractButton>(Box.Name);
        ASSERT_NE(Button, nullptr);
        // The doubled ampersand in "&&nbsp;" shows one literal ampersand instead of marking a
        // shortcut letter.
        EXPECT_EQ(Button->text(), QString::fromLatin1(Box.Caption));
        EXPECT_EQ(Button->isChecked(), Box.Ticked) << Box.Name;
        EXPECT_EQ(qobject_cast<TMultiCheckBox *>(Button) != nullptr, Box.MultiLine) << Box.Name;
        EXPECT_EQ(Button->parentWidget(), W.Find("GroupBox1"));
        EXPECT_EQ(Button->geometry(), Box.Place) << Box.Name;
        if (Previous) {
            // Each box must follow the one before it in the focus chain, so tab order matches the
            // array order.
            EXPECT_EQ(Previous->nextInFocusChain(), Button) << Box.Name;
        }
        Previous = Button;
    }
}

TEST(MainWindow, StartsOnTheAboutPageWithGreenLightAndDesignGeometry) {
    TWindow W;
    auto &F = *W.Window;
    EXPECT_EQ(F.pcPage->currentWidget(), F.tbInfo);
    EXPECT_EQ(F.pcPage3->currentWidget(), F.tbAbout);
    EXPECT_EQ(F.pcPage2->currentWidget(), F.tsHtml);
    EXPECT_EQ(F.lbFiles->count(), 0);
    EXPECT_EQ(F.lbBack->count(), 0);
    EXPECT_TRUE(F.meLog->toPlainText().isEmpty());
    EXPECT_TRUE(F.meLog->isReadOnly());
    // Comp starts in line with the boxes: AllReturns is false like cbAllRet, and Quotes is true
    // like cbquo.
    EXPECT_EQ(F.Comp.AllReturns(), false);
    EXPECT_EQ(F.Comp.Quotes(), true);

    // Status bar: green glyph, path panel enabled, gauge panel disabled.
    TdfsStatusBar &Bar = *F.stbStatus;
    ASSERT_EQ(Bar.PanelCount(), 3);
    EXPECT_EQ(Bar.Panels(0).PanelType(), TdfsStatusPanelType::sptGlyph);
    EXPECT_EQ(Bar.Panels(1).PanelType(), TdfsStatusPanelType::sptEllipsisPath);
    EXPECT_EQ(Bar.Panels(2).PanelType(), TdfsStatusPanelType::sptGauge);
    const QImage Glyph = Bar.Panels(0).Glyph();
    ASSERT_FALSE(Glyph.isNull());
    // One pixel at 8, 8 is compared with the green picture, which is enough to tell the green
    // glyph from the red one.
    EXPECT_EQ(Glyph.pixelColor(8, 8), F.imgGreen->pixmap().toImage().pixelColor(8, 8));
    EXPECT_TRUE(Bar.Panels(1).Enabled());
    EXPECT_FALSE(Bar.Panels(2).Enabled());
    EXPECT_EQ(Bar.Panels(1).Width(), 230);
    EXPECT_EQ(Bar.Panels(2).Width(), 50);
    // Both pictures stay hidden on the window; only the status bar shows the glyph.
    EXPECT_TRUE(F.imgGreen->isHidden());
    EXPECT_TRUE(F.imgRed->isHidden());

    // Fixed size with a client area of 385 x 279 below the menu bar, at 182, 108.
    EXPECT_EQ(F.minimumSize(), F.maximumSize());
    // The menu bar height depends on font and style, so the window height is checked as the
    // 279-pixel client area plus that height.
    EXPECT_EQ(F.size(), QSize(385, 279 + F.menuBar()->height()));
    // This keeps a zero-height menu bar from passing the size check above.
    EXPECT_GT(F.menuBar()->height(), 12);
    EXPECT_EQ(F.centralWidget()->size(), QSize(385, 279));
    EXPECT_EQ(F.pos(), QPoint(182, 108));
    EXPECT_FALSE(F.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(F.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The pages cover rows 0 to 258 and the status bar starts at 260, so row 259 lies between them
    // and 260 + 19 reaches the bottom at 279.
    EXPECT_EQ(F.pcPage->geometry(), QRect(0, 0, 385, 259));
    EXPECT_EQ(F.stbStatus->geometry(), QRect(0, 260, 385, 19));
}

TEST(MainWindow, OnlyAnExactFirstArgumentShowsTheThreeExtraBoxes) {
    const struct {
        TArguments Arguments;
        bool Shown;
    } Cases[] = {
        {{"/beta"}, true},  {{}, false},         {{"/BETA"}, false},      {{"/Beta"}, false},
        {{"-beta"}, false}, {{"/beta "}, false}, {{"x", "/beta"}, false}, {{"/beta", "x"}, true},
    };
    for (const auto &Case : Cases) {
        TWindow W(Case.Arguments);
        for (const char *Name : {"cbImgKill", "cbMeta", "cbShift"}) {
            auto *Box = W.Find<QCheckBox>(Name);
            ASSERT_NE(Box, nullptr);
            // The window is never shown here, so isHidden is what tells a shown box from a hidden
            // one; isVisible would be false for all of them.
            EXPECT_EQ(!Box->isHidden(), Case.Shown) << Name << " with " << Case.Arguments.size() << " arguments";
            // Shown or hidden, the three boxes always start unticked.
            EXPECT_FALSE(Box->isChecked());
        }
    }
    // Shown boxes can be ticked.
    TWindow Beta({"/beta"});
    // The click below must land on a real widget, so the window is shown and the Options page
    // brought to the front.
    Beta.Window->show();
    Beta.Window->pcPage->setCurrentWidget(Beta.Window->tsOpt);
    QTest::mouseClick(Beta.Window->cbShift, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(Beta.Window->cbShift->isChecked());
}

TEST(MainWindow, HelpMailAndHomepageGoThroughTheShellChain) {
    {
        // With no answers prepared, every shell call fails: Help tries open, then netscape, then
        // iexplore, and only after the three failures does it show one plain message.
        TWindow W; // nothing can be opened: both browsers tried, then the message
        W.Trigger("actHelp");
        EXPECT_EQ(W.Shell->Calls,
                  QStringList({"open help.htm", "start netscape.exe help.htm", "start iexplore.exe help.htm"}));
        ASSERT_EQ(W.Messages->Shown.size(), 1u);
        EXPECT_EQ(W.Messages->Shown[0].Kind, TMessageKind::Plain);
        EXPECT_EQ(W.Messages->Shown[0].Title, QStringLiteral("Brevitor 1.0"));
        EXPECT_EQ(W.Messages->Shown[0].Text, QStringLiteral("Please mail to:\n\r" BREVITOR_MAIL_ADDRESS));
    }
    {
        TWindow W;
        // The first attempt fails and the second succeeds, so the chain stops at netscape and no
        // message follows.
        W.Shell->Answers = {false, true};
        W.Trigger("actMail");
        EXPECT_EQ(W.Shell->Calls, QStringList({"open mailto:" BREVITOR_MAIL_ADDRESS,
                                               "start netscape.exe mailto:" BREVITOR_MAIL_ADDRESS}));
        EXPECT_TRUE(W.Messages->Shown.empty());
    }
    {
        TWindow W;
        // The first attempt succeeds, so nothing else is tried.
        W.Shell->Answers = {true};
        W.Trigger("actHomepage");
        EXPECT_EQ(W.Shell->Calls, QStringList({"open " BREVITOR_HOMEPAGE_URL}));
        EXPECT_TRUE(W.Messages->Shown.empty());
        W.Shell->Answers = {true, false, false, false, false, false};
        W.Trigger("actHomepage");
        ASSERT_EQ(W.Messages->Shown.size(), 1u);
        EXPECT_EQ(W.Messages->Shown[0].Text, QStringLiteral("Please visit our Website:\n\r" BREVITOR_HOMEPAGE_URL));
    }
    EXPECT_TRUE(QStringLiteral(BREVITOR_HOMEPAGE_URL).startsWith(QStringLiteral("http")));
}

TEST(MainWindow, AboutAndVerinfoBringTheirPagesToTheFront) {
    TWindow W;
    auto &F = *W.Window;
    F.pcPage->setCurrentWidget(F.tsFile);
    F.pcPage2->setCurrentWidget(F.tsBack);
    W.Trigger("actVerinfo");
    EXPECT_EQ(F.pcPage->currentWidget(), F.tbInfo);
    EXPECT_EQ(F.pcPage3->currentWidget(), F.tbVersion);
    F.pcPage->setCurrentWidget(F.tsOpt);
    W.Trigger("actAbout");
    EXPECT_EQ(F.pcPage->currentWidget(), F.tbInfo);
    EXPECT_EQ(F.pcPage3->currentWidget(), F.tbAbout);
    // Only pcPage and pcPage3 move; the HTML/Backup sub-tab keeps its state.
    EXPECT_EQ(F.pcPage2->currentWidget(), F.tsBack) << "nothing else changes";
}

TEST(MainWindow, VersionPageListsTheProgramsOwnInformation) {
    TWindow W;
    const QTreeWidget *List = W.Find<QTreeWidget>("lwVersion");
    ASSERT_NE(List, nullptr);
    ASSERT_EQ(List->columnCount(), 2);
    EXPECT_EQ(List->headerItem()->text(0), QStringLiteral("Resource"));
    EXPECT_EQ(List->headerItem()->text(1), QStringLiteral("Value"));
    // The header cannot be clicked, and the items cannot be edited.
    EXPECT_FALSE(List->header()->sectionsClickable());
    EXPECT_EQ(List->editTriggers(), QAbstractItemView::NoEditTriggers);
    QStringList Captions;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        Captions.append(List->topLevelItem(i)->text(0));
    EXPECT_EQ(Captions,
              QStringList({"Product Name", "Product Version", "Company Name", "Legal Copyright", "Legal Trademarks",
                           "File Description", "File Version", "Internal Name", "Original Filename", "Comments"}));
    // Row 1 is Product Version and row 6 is File Version, both filled from the program's own
    // information.
    EXPECT_EQ(List->topLevelItem(1)->text(1), QStringLiteral("1.0"));
    EXPECT_EQ(List->topLevelItem(6)->text(1), QStringLiteral("1.0.0.0"));
}

TEST(MainWindow, PopupOpensOverTheFilesPageListsAndLog) {
    TWindow W;
    W.Window->show();
    W.Window->pcPage->setCurrentWidget(W.Window->tsFile);
    for (const char *Name : {"tsFile", "gbfile", "lbFiles", "meLog"}) {
        QWidget *Over = W.Find(Name);
        ASSERT_NE(Over, nullptr);
        // Each of these widgets has CustomContextMenu set, so the window's own handler opens
        // mnuPopup; emitting the signal calls that handler without a real right click.
        EXPECT_EQ(Over->contextMenuPolicy(), Qt::CustomContextMenu) << Name;
        emit Over->customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(W.Window->mnuPopup->isVisible()) << Name;
        // The popup is hidden after each widget so that the next check sees a fresh opening.
        W.Window->mnuPopup->hide();
    }
    EXPECT_EQ(W.Window->lbBack->contextMenuPolicy(), Qt::CustomContextMenu);
}

// A window whose settings restore fails, as a damaged settings store makes it.
class TfrmFailingRestore : public TfrmMain {
public:
    using TfrmMain::TfrmMain;

protected:
    // This throws from the settings step during construction; the fixture passes "/beta", so the
    // shown cbMeta later proves that the steps before it had run.
    void RestoreSettings() override { throw EWorkbenchError(QStringLiteral("Failed to get data for 'Left'")); }
};

TEST(MainWindow, AnErrorWhileCreatingIsReportedAndTheWindowStillOpens) {
    TWindowUnderTest<TfrmFailingRestore> W({"/beta"});
    ASSERT_EQ(W.Messages->Shown.size(), 1u);
    EXPECT_EQ(W.Messages->Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(W.Messages->Shown[0].Title, QStringLiteral("Brevitor 1.0"));
    // The exception's text is shown as it is, with no full stop added, unlike the file errors.
    EXPECT_EQ(W.Messages->Shown[0].Text, QStringLiteral("Failed to get data for 'Left'")) << "no full stop";
    // The steps before the failing one were done.
    EXPECT_EQ(W.Window->actOpen->text(), QStringLiteral("&Open"));
    EXPECT_FALSE(W.Window->cbMeta->isHidden());
    W.Window->show();
    EXPECT_TRUE(W.Window->isVisible());
    W.Trigger("actVerinfo");
    EXPECT_EQ(W.Window->pcPage3->currentWidget(), W.Window->tbVersion) << "the program goes on";
}

// An object whose event handler fails, as any handler of the window may.
class TFailingReceiver : public QObject {
public:
    bool event(QEvent *Event) override {
        // Only QEvent::User throws; every other event goes on to QObject::event as usual.
        if (Event->type() == QEvent::User)
            throw EWriteError();
        return QObject::event(Event);
    }
};

TEST(MainWindow, AnErrorEscapingAnyEventHandlerGoesToTheErrorBoxAndTheLoopGoesOn) {
    auto *Application = dynamic_cast<TApplication *>(QCoreApplication::instance());
    ASSERT_NE(Application, nullptr);
    TWindow W;
    // The application's hook sends any escaped exception's message to this window's error box; it
    // is cleared again before W is destroyed.
    Application->OnException = [&W](const QString &Message) { W.Window->ReportError(Message); };
    TFailingReceiver Receiver;
    QCoreApplication::postEvent(&Receiver, new QEvent(QEvent::User));
    bool LaterEventRan = false;
    // The timer fires after the failing event, so its flag proves the loop kept running after the
    // exception.
    QTimer::singleShot(0, [&] { LaterEventRan = true; });
    // Waiting spins the event loop, which delivers both the failing event and the timer.
    QTest::qWait(50);
    Application->OnException = nullptr;
    ASSERT_EQ(W.Messages->Shown.size(), 1u);
    EXPECT_EQ(W.Messages->Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(W.Messages->Shown[0].Title, QStringLiteral("Brevitor 1.0"));
    // EWriteError carries this text, the same one the log save failure shows.
    EXPECT_EQ(W.Messages->Shown[0].Text, QStringLiteral("Stream write error."));
    EXPECT_TRUE(LaterEventRan);
}

TEST(MainWindow, ExitCloseBoxAndAltF4EndTheMessageLoop) {
    const std::function<void(TfrmMain &)> Closers[] = {
        [](TfrmMain &F) { F.actExit->trigger(); },
        [](TfrmMain &F) { F.close(); },
        [](TfrmMain &F) { QTest::keyClick(&F, Qt::Key_F4, Qt::AltModifier); },
    };
    int Index = 0;
    for (const auto &Close : Closers) {
        TWindow W;
        W.Window->show();
        W.Window->activateWindow();
        // Alt+F4 only reaches an active window, so each closer waits for activation first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(W.Window.get()));
        bool TimedOut = false;
        // The closer is queued so that it runs only once exec below has started the loop it should
        // end.
        QTimer::singleShot(0, W.Window.get(), [&] { Close(*W.Window); });
        QTimer Guard;
        Guard.setSingleShot(true);
        // If the loop does not end within five seconds, the guard quits it and marks a timeout, so
        // the test fails instead of hanging.
        QObject::connect(&Guard, &QTimer::timeout, [&] {
            TimedOut = true;
            QCoreApplication::quit();
        });
        Guard.start(5000);
        // This returns only when something quits the loop: closing the window, or the guard.
        QApplication::exec();
        EXPECT_FALSE(TimedOut) << "closer " << Index;
        EXPECT_FALSE(W.Window->isVisible()) << "closer " << Index;
        ++Index;
    }
}

} // namespace
} // namespace brevitor::testing
