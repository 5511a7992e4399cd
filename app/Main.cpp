/*
 * Builds and runs the main window of an HTML minimizing tool, laid out in code at fixed design
 * coordinates: a Files page with two path lists and a log, an Options page of check boxes, an Info
 * page, and a status bar. The constructor creates controls, then actions, then menus, and wires
 * the compressor's progress and message hooks. RunProgram calls AfterConstruction, which sets
 * captions, shows the beta boxes and restores settings; the destructor saves them. Every command
 * runs through Guarded, so an exception becomes an error box. During a minimize run,
 * TRunInProgress holds off the list commands, and a close request waits in FCloseAsked until the
 * file in hand is done.
 */
#include "Main.h"

#include "DialogFilter.h"
#include "ErrorReport.h"
#include "FileLists.h"
#include "LogFile.h"
#include "MainSettings.h"
#include "Pictures.h"
#include "ShellChain.h"
#include "brevitor_maker.h"
#include "runs/FileProtocol.h"
#include "widgets/MultiCheckBox.h"
#include "widgets/StatusBar.h"
#include "widgets/VersionInfoResource.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevitor {

// The application, the main window and the log all take this font, so they share one face. The
// families are tried in order, and the style hint picks some sans serif if none of them is
// installed.
QFont DesignFont() {
    // A narrow sans serif of 11 pixels, close to the design's 8 point face, so every caption
    // fits where the design puts it.
    QFont Font;
    Font.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    Font.setStyleHint(QFont::SansSerif);
    // Pixels rather than points, so the height does not change with the screen's resolution and
    // the absolute geometry below stays valid.
    Font.setPixelSize(11);
    return Font;
}

namespace {

// The central widget's fixed size. The tab control takes rows 0 to 258 and the status bar starts
// at y 260 with height 19, ending exactly at 279.
constexpr int kClientWidth = 385;
constexpr int kClientHeight = 279;
// The row height given to each inserted item. Uniform item sizes make the list use it for every
// row.
constexpr int kItemHeight = 13;

// A list box seen through the operations the list rules use.
struct TListBoxList {
    // A borrowed list. The adapter is built on the stack for a single list operation and never
    // outlives the window's list.
    QListWidget &Box;
    int Count() const { return Box.count(); }
    // Precondition: 0 <= i < Count(). QListWidget::item returns null outside that range, and this
    // dereferences it.
    QString Item(int i) const { return Box.item(i)->text(); }
    // Insert(0, Text) puts the text at the top. The list owns the item once insertItem has taken
    // it.
    void Insert(int i, const QString &Text) {
        auto *Item = new QListWidgetItem(Text);
        Item->setSizeHint(QSize(0, kItemHeight));
        Box.insertItem(i, Item);
    }
    void Delete(int i) {
        // A list box leaves no item selected after deleting one; Qt would select the next one.
        if (Box.item(i)->isSelected()) {
            Box.setCurrentItem(nullptr);
            Box.clearSelection();
        }
        // takeItem hands ownership back, so the delete is what frees the item.
        delete Box.takeItem(i);
    }
    bool Selected(int i) const { return Box.item(i)->isSelected(); }
    // In single selection mode, making a row current also selects it.
    void Select(int i) { Box.setCurrentRow(i); }
};

// A sunken caption strip 18 pixels high. StackHeaderOver gives the rest of the page to the widget
// below it.
QLabel *ListHeader(QWidget *Parent, const char *Name) {
    auto *Header = new QLabel(Parent);
    Header->setObjectName(QLatin1String(Name));
    Header->setFixedHeight(18);
    Header->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Header->setIndent(3);
    return Header;
}

QListWidget *ListBox(QWidget *Parent, const char *Name) {
    auto *List = new QListWidget(Parent);
    List->setObjectName(QLatin1String(Name));
    // One row at most is selected, which is the case Delete clears by hand.
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setUniformItemSizes(true);
    // Items come in only by insertion at a position; the list never reorders them.
    List->setSortingEnabled(false);
    return List;
}

// The page starts without a parent; addTab reparents it into the tab widget.
QWidget *TabPage(const char *Name) {
    auto *Page = new QWidget;
    Page->setObjectName(QLatin1String(Name));
    return Page;
}

// Header on top, the list or log below it filling the rest.
void StackHeaderOver(QWidget *Parent, QWidget *Header, QWidget *Body) {
    auto *Stack = new QVBoxLayout(Parent);
    // No margins and no spacing, so header and body meet and fill the page edge to edge.
    Stack->setContentsMargins(0, 0, 0, 0);
    Stack->setSpacing(0);
    Stack->addWidget(Header);
    Stack->addWidget(Body);
}

} // namespace

// Turns any exception from Step into an error box through ReportError, so nothing escapes. It
// wraps FormCreate, FormDestroy (called from the destructor, where a throw must not leave) and
// every action handler.
template <class F> void TfrmMain::Guarded(F &&Step) {
    try {
        Step();
    } catch (const std::exception &Error) {
        ReportError(ExceptionMessage(Error));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
}

TfrmMain::TfrmMain(TWindowServices Services, TArguments Arguments, QWidget *Parent)
    : QMainWindow(Parent), FServices(std::move(Services)), FArguments(std::move(Arguments)) {
    setObjectName(QStringLiteral("frmMain"));
    // A service that is left empty gets the Qt implementation, so a caller may pass its own
    // dialogs, message boxes or shell opener and keep the defaults for the rest.
    if (!FServices.Dialogs)
        FServices.Dialogs = std::make_unique<TQtFileDialogs>(this);
    if (!FServices.Messages)
        FServices.Messages = std::make_unique<TQtMessageBoxes>();
    if (!FServices.Shell)
        FServices.Shell = SystemShellOpener();

    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(WindowIcon());
    setFont(DesignFont());
    // Fixed single border: system menu and minimize, no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The icons are loaded before CreateActions because CreateAction indexes ImageList1 with at(),
    // which throws for any index at or above kImageListCount. The actions use indices up to 11.
    for (int i = 0; i < kImageListCount; ++i)
        ImageList1.push_back(ImageListIcon(i));
    // The order matters: actions take icons from ImageList1, and menus copy their actions' state
    // when each entry is built.
    CreateControls();
    CreateActions();
    CreateMenus();

    // The window's engine differs from a new one only in AllReturns, which starts off.
    Comp.SetAllReturns(false);
    // The progress callback moves the gauge in status panel 2 through CompProgress.
    Comp.SetOnProgress([this](THTMLCompressor *Sender, std::uint8_t Percents) { CompProgress(Sender, Percents); });
    // The engine's message hook is throttled by LetMessagesRun to one round per 20 ms.
    Comp.SetProcessMessages([this] { LetMessagesRun(); });

    // The client area has the design's size and the menu bar stands above it; the window
    // keeps exactly the size of the two and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Computes the fixed window size from the client area and the menu bar. It runs again in
    // AfterConstruction, once the captions have given the menu bar its height.
    layout()->activate();
    // The design's start position. RestoreSettings later moves the window to the saved corner.
    move(182, 108);
}

TfrmMain::~TfrmMain() {
    // FormDestroy saves the settings. Under Guarded, a failed save shows an error box instead of
    // throwing out of the destructor.
    Guarded([this] { FormDestroy(); });
}

void TfrmMain::AfterConstruction() {
    // Must run after construction and before show(), as RunProgram does. FormCreate needs the
    // finished controls, actions and menus.
    Guarded([this] { FormCreate(); });
    // The captions have given the menu bar its height.
    layout()->activate();
}

void TfrmMain::CreateControls() {
    auto *Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(Client);

    pcPage = new QTabWidget(Client);
    pcPage->setObjectName(QStringLiteral("pcPage"));
    // 259 rows high, which leaves row 259 free above the status bar at y 260.
    pcPage->setGeometry(0, 0, 385, 259);
    pcPage->setUsesScrollButtons(false);

    // Files: the two lists on their sub-tabs above the log.
    tsFile = TabPage("tsFile");
    pcPage->addTab(tsFile, QString());
    gbfile = new QGroupBox(tsFile);
    gbfile->setObjectName(QStringLiteral("gbfile"));
    // A 221-high group box. It holds pcPage2 at y 12 to 111 and the log panel at y 120 to 216.
    gbfile->setGeometry(8, 4, 361, 221);

    pcPage2 = new QTabWidget(gbfile);
    pcPage2->setObjectName(QStringLiteral("pcPage2"));
    pcPage2->setGeometry(8, 12, 345, 100);
    tsHtml = TabPage("tsHtml");
    panHtml = ListHeader(tsHtml, "panHtml");
    lbFiles = ListBox(tsHtml, "lbFiles");
    StackHeaderOver(tsHtml, panHtml, lbFiles);
    pcPage2->addTab(tsHtml, QString());
    tsBack = TabPage("tsBack");
    panBack = ListHeader(tsBack, "panBack");
    lbBack = ListBox(tsBack, "lbBack");
    StackHeaderOver(tsBack, panBack, lbBack);
    pcPage2->addTab(tsBack, QString());
    pcPage2->setCurrentWidget(tsHtml);

    Panel1 = new QFrame(gbfile);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 120, 345, 97);
    Panel1->setFrameStyle(QFrame::NoFrame);
    panLog = ListHeader(Panel1, "panLog");
    meLog = new QPlainTextEdit(Panel1);
    meLog->setObjectName(QStringLiteral("meLog"));
    meLog->setReadOnly(true);
    meLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meLog->setFont(DesignFont());
    StackHeaderOver(Panel1, panLog, meLog);

    imgGreen = new QLabel(gbfile);
    imgGreen->setObjectName(QStringLiteral("imgGreen"));
    // Both glyph labels stay hidden and only hold pictures. The status glyph panel copies green
    // when idle and red while a run or restore is busy.
    imgGreen->setGeometry(296, 208, 16, 16);
    imgGreen->setPixmap(QPixmap::fromImage(GreenGlyph()));
    imgGreen->hide();
    imgRed = new QLabel(gbfile);
    imgRed->setObjectName(QStringLiteral("imgRed"));
    imgRed->setGeometry(313, 208, 16, 16);
    imgRed->setPixmap(QPixmap::fromImage(RedGlyph()));
    imgRed->hide();

    // Options: the eleven boxes; the last three show only for "/beta".
    tsOpt = TabPage("tsOpt");
    pcPage->addTab(tsOpt, QString());
    GroupBox1 = new QGroupBox(QStringLiteral("HTML-Optionen"), tsOpt);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 361, 221);
    // Ticked is the design default. RestoreSettings overrides it with the saved value for all
    // eight of these boxes.
    auto MultiBox = [this](const char *Name, QRect Place, bool Ticked) {
        auto *Box = new TMultiCheckBox(GroupBox1);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(Place);
        Box->setChecked(Ticked);
        return Box;
    };
    // Plain boxes start hidden; FormCreate shows them only for a beta start.
    auto PlainBox = [this](const char *Name, QRect Place) {
        auto *Box = new QCheckBox(GroupBox1);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(Place);
        Box->hide();
        return Box;
    };
    cbAllRet = MultiBox("cbAllRet", {16, 24, 185, 17}, false);
    cbret = MultiBox("cbret", {16, 48, 169, 17}, true);
    cbspace = MultiBox("cbspace", {16, 72, 201, 17}, true);
    cbquo = MultiBox("cbquo", {16, 96, 273, 17}, true);
    cbsimple = MultiBox("cbsimple", {16, 120, 305, 17}, true);
    cbBlock = MultiBox("cbBlock", {16, 144, 249, 17}, false);
    cbcenter = MultiBox("cbcenter", {16, 168, 249, 17}, true);
    cbwebbot = MultiBox("cbwebbot", {16, 192, 265, 17}, true);
    cbImgKill = PlainBox("cbImgKill", {216, 24, 129, 17});
    cbMeta = PlainBox("cbMeta", {216, 48, 137, 17});
    cbShift = PlainBox("cbShift", {216, 72, 121, 17});
    const QWidget *Order[] = {cbAllRet, cbret,    cbspace,   cbquo,  cbsimple, cbBlock,
                              cbcenter, cbwebbot, cbImgKill, cbMeta, cbShift};
    // Links the boxes pairwise, so 11 boxes take 10 setTabOrder calls. The const_cast undoes the
    // const of the array's element type only.
    for (std::size_t i = 0; i + 1 < std::size(Order); ++i)
        setTabOrder(const_cast<QWidget *>(Order[i]), const_cast<QWidget *>(Order[i + 1]));

    // Info: the About page with the logo and the Version info page.
    tbInfo = TabPage("tbInfo");
    pcPage->addTab(tbInfo, QString());
    pcPage3 = new QTabWidget(tbInfo);
    pcPage3->setObjectName(QStringLiteral("pcPage3"));
    pcPage3->setGeometry(8, 0, 361, 185);
    tbAbout = TabPage("tbAbout");
    pcPage3->addTab(tbAbout, QString());
    Panel2 = new QFrame(tbAbout);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel2->setLineWidth(1);
    auto *AboutFill = new QVBoxLayout(tbAbout);
    AboutFill->setContentsMargins(0, 0, 0, 0);
    AboutFill->addWidget(Panel2);
    imgLogo = new QLabel(Panel2);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The picture is stretched to the label's 387x272 geometry. The negative offset crops its
    // edges inside Panel2.
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(QPixmap::fromImage(LogoPicture()));
    imgLogo->setGeometry(-15, -33, 387, 272);
    labCopy = new QLabel(Panel2);
    labCopy->setObjectName(QStringLiteral("labCopy"));
    labCopy->setAlignment(Qt::AlignCenter);
    labCopy->setAutoFillBackground(true);
    QPalette CopyColours = labCopy->palette();
    CopyColours.setColor(QPalette::Window, Qt::black);
    CopyColours.setColor(QPalette::WindowText, Qt::white);
    labCopy->setPalette(CopyColours);
    QFont CopyFont(QStringLiteral("Arial"));
    CopyFont.setStyleHint(QFont::SansSerif);
    CopyFont.setPixelSize(9);
    labCopy->setFont(CopyFont);
    auto *AboutStack = new QVBoxLayout(Panel2);
    AboutStack->setContentsMargins(1, 1, 1, 1);
    AboutStack->setSpacing(0);
    // The stretch pushes labCopy to a 12-pixel strip at the bottom of the panel.
    AboutStack->addStretch();
    labCopy->setFixedHeight(12);
    AboutStack->addWidget(labCopy);
    imgLogo->lower();

    tbVersion = TabPage("tbVersion");
    pcPage3->addTab(tbVersion, QString());
    lwVersion = new QTreeWidget(tbVersion);
    lwVersion->setObjectName(QStringLiteral("lwVersion"));
    auto *VersionFill = new QVBoxLayout(tbVersion);
    VersionFill->setContentsMargins(0, 0, 0, 0);
    VersionFill->addWidget(lwVersion);
    pcPage3->setCurrentWidget(tbAbout);
    dfsVersionInfo = new TdfsVersionInfoResource(this);
    dfsVersionInfo->setObjectName(QStringLiteral("dfsVersionInfo"));
    dfsVersionInfo->SetVersionListView(lwVersion);

    // The window opens on the Info page.
    pcPage->setCurrentWidget(tbInfo);

    stbStatus = new TdfsStatusBar(Client);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setGeometry(0, 260, 385, 19);
    // Panel indices are fixed here and used everywhere through Panels(n): 0 is the busy glyph, 1
    // the path shown with an ellipsis, 2 the gauge.
    stbStatus->AddPanel(TdfsStatusPanelType::sptGlyph, 4).SetBevel(false);
    stbStatus->AddPanel(TdfsStatusPanelType::sptEllipsisPath, 230);
    // The gauge starts disabled. The run hooks in MinimizeRun turn it on and off.
    stbStatus->AddPanel(TdfsStatusPanelType::sptGauge, 50).SetEnabled(false);

    // The pop-up menu opens over the Files page, its group box, both lists and the log.
    for (QWidget *Over : std::initializer_list<QWidget *>{tsFile, gbfile, lbFiles, lbBack, meLog}) {
        // Each widget's lambda captures that widget, so ShowPopup maps the position from the
        // widget that asked.
        Over->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Over, &QWidget::customContextMenuRequested, this,
                [this, Over](const QPoint &Position) { ShowPopup(Over, Position); });
    }
}

// Actions are parented to the plain QObject acList rather than to a widget. Category and
// ImageIndex are kept as dynamic properties, and an ImageIndex of -1 means no icon. The handler is
// wrapped in Guarded.
QAction *TfrmMain::CreateAction(const char *Name, const char *Category, int ImageIndex, void (TfrmMain::*Handler)()) {
    auto *Action = new QAction(acList);
    Action->setObjectName(QLatin1String(Name));
    Action->setProperty("Category", QLatin1String(Category));
    Action->setProperty("ImageIndex", ImageIndex);
    if (ImageIndex >= 0)
        Action->setIcon(ImageList1.at(std::size_t(ImageIndex)));
    connect(Action, &QAction::triggered, this, [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
    return Action;
}

void TfrmMain::CreateActions() {
    acList = new QObject(this);
    acList->setObjectName(QStringLiteral("acList"));
    actOpen = CreateAction("actOpen", "File", 5, &TfrmMain::actOpenExecute);
    actBack = CreateAction("actBack", "File", 0, &TfrmMain::actBackExecute);
    actExit = CreateAction("actExit", "File", 3, &TfrmMain::actExitExecute);
    actShrink = CreateAction("actShrink", "Action", 1, &TfrmMain::actShrinkExecute);
    actRestore = CreateAction("actRestore", "Action", 4, &TfrmMain::actRestoreExecute);
    actDel = CreateAction("actDel", "Action", 8, &TfrmMain::actDelExecute);
    actDelAll = CreateAction("actDelAll", "Action", 2, &TfrmMain::actDelAllExecute);
    actSaveLog = CreateAction("actSaveLog", "Action", 6, &TfrmMain::actSaveLogExecute);
    actDelLog = CreateAction("actDelLog", "Action", 7, &TfrmMain::actDelLogExecute);
    actHelp = CreateAction("actHelp", "Help", 10, &TfrmMain::actHelpExecute);
    actMail = CreateAction("actMail", "Help", 9, &TfrmMain::actMailExecute);
    actHomepage = CreateAction("actHomepage", "Help", -1, &TfrmMain::actHomepageExecute);
    actAbout = CreateAction("actAbout", "Help", 11, &TfrmMain::actAboutExecute);
    actVerinfo = CreateAction("actVerinfo", "Help", -1, &TfrmMain::actVerinfoExecute);
    // AddMenuEntry copies this shortcut to the File menu's exit entry.
    actExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
}

// Follow runs once now and again on every change of Action. That is how captions set later in
// SetCaptions, and enabled states switched by TRunInProgress, reach every entry. Triggering the
// entry triggers the action, and with it the Guarded handler.
void TfrmMain::AddMenuEntry(QMenu *Menu, const char *Name, QAction *Action) {
    // An entry of its own that shows its action's caption, picture and shortcut and runs it.
    auto *Entry = new QAction(Menu);
    Entry->setObjectName(QLatin1String(Name));
    auto Follow = [Entry, Action] {
        Entry->setText(Action->text());
        Entry->setIcon(Action->icon());
        Entry->setShortcut(Action->shortcut());
        Entry->setEnabled(Action->isEnabled());
        Entry->setVisible(Action->isVisible());
    };
    Follow();
    connect(Action, &QAction::changed, Entry, Follow);
    connect(Entry, &QAction::triggered, Action, [Action] { Action->trigger(); });
    Menu->addAction(Entry);
}

void TfrmMain::CreateMenus() {
    mnuMain = menuBar();
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    // A menu bar inside the window, so it counts in the fixed size that the constructor's layout
    // computes.
    mnuMain->setNativeMenuBar(false);
    mnuFile = mnuMain->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    AddMenuEntry(mnuFile, "mnuOpen", actOpen);
    AddMenuEntry(mnuFile, "Autobackupffnen1", actBack);
    mnuFile->addSeparator();
    AddMenuEntry(mnuFile, "mnuSaveLog", actSaveLog);
    mnuFile->addSeparator();
    AddMenuEntry(mnuFile, "mnuExit", actExit);

    mnuAction = mnuMain->addMenu(QString());
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    AddMenuEntry(mnuAction, "mnuShrink", actShrink);
    mnuAction->addSeparator();
    AddMenuEntry(mnuAction, "mnuRestore", actRestore);
    mnuAction->addSeparator();
    AddMenuEntry(mnuAction, "mnuDel", actDel);
    AddMenuEntry(mnuAction, "mnuDelAll", actDelAll);
    mnuAction->addSeparator();
    AddMenuEntry(mnuAction, "Loglschen1", actDelLog);

    mnuInfo = mnuMain->addMenu(QString());
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    AddMenuEntry(mnuInfo, "mnuHelp", actHelp);
    mnuInfo->addSeparator();
    AddMenuEntry(mnuInfo, "mnuMail", actMail);
    AddMenuEntry(mnuInfo, "mnuHomepage", actHomepage);
    mnuInfo->addSeparator();
    AddMenuEntry(mnuInfo, "mnuAbout", actAbout);
    AddMenuEntry(mnuInfo, "mnuVerinfo", actVerinfo);

    // The pop-up reuses the same actions as the menu bar, each through an entry of its own.
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    AddMenuEntry(mnuPopup, "popOpen", actOpen);
    AddMenuEntry(mnuPopup, "popBack", actBack);
    mnuPopup->addSeparator();
    AddMenuEntry(mnuPopup, "popShrink", actShrink);
    mnuPopup->addSeparator();
    AddMenuEntry(mnuPopup, "popRestore", actRestore);
    mnuPopup->addSeparator();
    AddMenuEntry(mnuPopup, "popDel", actDel);
    mnuPopup->addSeparator();
    AddMenuEntry(mnuPopup, "popDelLog", actDelLog);
    AddMenuEntry(mnuPopup, "popSaveLog", actSaveLog);
    // The pop-up shows no shortcut texts.
    for (QAction *Entry : mnuPopup->actions())
        Entry->setShortcutVisibleInContextMenu(false);
}

void TfrmMain::ShowPopup(QWidget *Over, const QPoint &Position) {
    // customContextMenuRequested gives a position local to Over; popup needs screen coordinates.
    mnuPopup->popup(Over->mapToGlobal(Position));
}

// ---- Start and end ----

void TfrmMain::FormCreate() {
    // Captions come first so the menus have their texts, and the settings come last so saved ticks
    // override the design defaults.
    SetCaptions();
    stbStatus->Panels(0).SetGlyph(imgGreen->pixmap().toImage());
    // Only the three plain boxes depend on the start arguments; they stay hidden without the beta
    // start.
    const bool Beta = IsBetaStart(FArguments);
    cbMeta->setVisible(Beta);
    cbImgKill->setVisible(Beta);
    cbShift->setVisible(Beta);
    RestoreSettings();
}

// Action texts reach the menu and pop-up entries through each entry's changed connection.
void TfrmMain::SetCaptions() {
    actOpen->setText(QStringLiteral("&Open"));
    actBack->setText(QStringLiteral("Open &Backup"));
    actExit->setText(QStringLiteral("&Exit"));
    actShrink->setText(QStringLiteral("&Minimize"));
    actRestore->setText(QStringLiteral("&Restore Backup"));
    actDel->setText(QStringLiteral("&Delete"));
    actDelAll->setText(QStringLiteral("Delete &all"));
    actSaveLog->setText(QStringLiteral("&Save log as..."));
    actDelLog->setText(QStringLiteral("Free &Log"));
    actHelp->setText(QStringLiteral("&Help"));
    actMail->setText(QStringLiteral("&Mail to Haldrek"));
    actHomepage->setText(QStringLiteral("Home&page"));
    actAbout->setText(QStringLiteral("&Info about ..."));
    actVerinfo->setText(QStringLiteral("&Versioninfo"));

    mnuFile->setTitle(QStringLiteral("&File"));
    mnuAction->setTitle(QStringLiteral("&Action"));
    mnuInfo->setTitle(QStringLiteral("&?"));

    pcPage->setTabText(pcPage->indexOf(tsFile), QStringLiteral("Files"));
    pcPage->setTabText(pcPage->indexOf(tsOpt), QStringLiteral("Options"));
    pcPage->setTabText(pcPage->indexOf(tbInfo), QStringLiteral("Info about ..."));
    pcPage2->setTabText(pcPage2->indexOf(tsHtml), QStringLiteral("HTML"));
    pcPage2->setTabText(pcPage2->indexOf(tsBack), QStringLiteral("Backup"));
    pcPage3->setTabText(pcPage3->indexOf(tbVersion), QStringLiteral("Versioninfo"));
    pcPage3->setTabText(pcPage3->indexOf(tbAbout), QStringLiteral("Brevitor 1.0"));
    // The list headers read what the Files tab reads.
    panHtml->setText(pcPage->tabText(pcPage->indexOf(tsFile)));
    panBack->setText(pcPage->tabText(pcPage->indexOf(tsFile)));
    panLog->setText(QStringLiteral("Log"));
    labCopy->setText(QStringLiteral("Copyright \u00A9 2000 Haldrek. All rights reserved."));

    cbAllRet->setText(QStringLiteral("Remove all returns"));
    cbret->setText(QStringLiteral("Remove all unnessary returns"));
    cbspace->setText(QStringLiteral("Remove all unnessary spaces"));
    cbquo->setText(QStringLiteral("Remove all unnessary Quotes"));
    cbsimple->setText(QStringLiteral("Change to simple tags (z.B.: <strong> zu <b>)"));
    cbBlock->setText(QStringLiteral("<blockqute> to <ul>"));
    cbcenter->setText(QStringLiteral("<p align=...> to <center>"));
    cbwebbot->setText(QStringLiteral("Remove Front Page <!--Webbot ...> tags"));
    cbImgKill->setText(QStringLiteral("Remove all graphics"));
    cbMeta->setText(QStringLiteral("Remove all meta tags"));
    cbShift->setText(QStringLiteral("Remove all &&nbsp;"));
}

namespace {

// The eight multi-line boxes whose ticks outlast a start; the three plain ones are never saved.
const struct {
    // A flag in the settings record, paired with the window box that shows it. The one table
    // drives both SettingsOf and RestoreSettings, so saving and restoring always use the same
    // eight pairs.
    bool TMainSettings::*Field;
    TMultiCheckBox *TfrmMain::*Box;
} SavedBoxes[] = {
    {&TMainSettings::AllRet, &TfrmMain::cbAllRet}, {&TMainSettings::Ret, &TfrmMain::cbret},
    {&TMainSettings::Space, &TfrmMain::cbspace},   {&TMainSettings::Quo, &TfrmMain::cbquo},
    {&TMainSettings::Simple, &TfrmMain::cbsimple}, {&TMainSettings::Block, &TfrmMain::cbBlock},
    {&TMainSettings::Center, &TfrmMain::cbcenter}, {&TMainSettings::Webbot, &TfrmMain::cbwebbot},
};

// The window's outer top-left corner and the eight boxes as they stand.
TMainSettings SettingsOf(const TfrmMain &Window) {
    TMainSettings Settings;
    Settings.Top = Window.pos().y();
    Settings.Left = Window.pos().x();
    for (const auto &Saved : SavedBoxes)
        Settings.*Saved.Field = (Window.*Saved.Box)->isChecked();
    return Settings;
}

} // namespace

// The settings start as the window stands, so any field the restore does not read keeps the
// window's current value. Errors are collected and shown only after position and ticks are
// applied.
void TfrmMain::RestoreSettings() {
    // The restore changes only what it has read, so a failure part-way leaves the rest of the
    // window as designed. Its messages are shown once what was read is in place.
    TMainSettings Settings = SettingsOf(*this);
    QStringList Errors;
    // The qualified name calls the free function, not this member.
    brevitor::RestoreSettings(
        Settings, [&Errors](const std::string &Message) { Errors.append(QString::fromStdString(Message)); });
    move(Settings.Left, Settings.Top);
    for (const auto &Saved : SavedBoxes)
        (this->*Saved.Box)->setChecked(Settings.*Saved.Field);
    for (const QString &Message : Errors)
        ReportError(Message);
}

// Runs from the destructor through FormDestroy. Each error is shown as it comes.
void TfrmMain::SaveSettings() {
    brevitor::SaveSettings(SettingsOf(*this),
                           [this](const std::string &Message) { ReportError(QString::fromStdString(Message)); });
}

void TfrmMain::closeEvent(QCloseEvent *Event) {
    // FRunning is set only while a TRunInProgress exists. actShrinkExecute checks FCloseAsked
    // after the run and calls close() again.
    if (FRunning) {
        // No document may be left half-replaced: the run finishes the file in hand, then ends
        // and closes the window.
        FCloseAsked = true;
        Event->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    Event->accept();
}

void TfrmMain::FormClose() {
    // Leaves the message loop, so exec() in RunProgram returns.
    QCoreApplication::quit();
}

void TfrmMain::FormDestroy() {
    SaveSettings();
}

// Goes through closeEvent, so an exit chosen during a run is held off too. actExit stays enabled
// because RunCommands does not list it.
void TfrmMain::actExitExecute() {
    close();
}

// ---- The runs ----

namespace {

// List items are shown text; the file system takes the bytes the system's file names are made of.
std::string FileNameBytes(const QString &Path) {
    // encodeName gives the local 8-bit form of the path; decodeName in ShownLines converts the
    // engine's lines back for display.
    return QFile::encodeName(Path).toStdString();
}

QStringList ShownLines(const std::vector<std::string> &Lines) {
    QStringList Shown;
    for (const std::string &Line : Lines)
        Shown.append(QFile::decodeName(QByteArray::fromStdString(Line)));
    return Shown;
}

} // namespace

// Holds off the commands that would disturb a run while it lets messages run: the ones that
// change the lists, or start another run. Their former states come back at the end.
class TfrmMain::TRunInProgress {
public:
    // Records each command's enabled state in RunCommands order, then disables it. The destructor
    // restores by the same index, so both calls must return the same six actions in the same
    // order. Tying this to a scope in MinimizeRun restores them even if the run throws.
    explicit TRunInProgress(TfrmMain &Form) : FForm(Form) {
        FForm.FRunning = true;
        for (QAction *Action : FForm.RunCommands()) {
            FStates.push_back(Action->isEnabled());
            Action->setEnabled(false);
        }
    }
    ~TRunInProgress() {
        const std::vector<QAction *> Actions = FForm.RunCommands();
        for (std::size_t i = 0; i < Actions.size(); ++i)
            Actions[i]->setEnabled(FStates[i]);
        FForm.FRunning = false;
    }
    TRunInProgress(const TRunInProgress &) = delete;
    TRunInProgress &operator=(const TRunInProgress &) = delete;

private:
    TfrmMain &FForm;
    std::vector<bool> FStates;
};

// Exit, the log commands, Help and Info stay usable during a run.
std::vector<QAction *> TfrmMain::RunCommands() const {
    return {actOpen, actBack, actShrink, actRestore, actDel, actDelAll};
}

// MinimizeRun invalidates the timer, so the first checkpoint of a run processes messages at once.
// After that, with checkpoints 5 ms apart, only about every fourth one gets through.
void TfrmMain::LetMessagesRun() {
    // The engine calls this at every scan checkpoint; a few dozen rounds a second keep the
    // window painting and its menus working without slowing the passes.
    if (FMessagesTimer.isValid() && FMessagesTimer.elapsed() < 20)
        return;
    QCoreApplication::processEvents();
    FMessagesTimer.start();
}

void TfrmMain::actShrinkExecute() {
    // When MinimizeRun returns, its TRunInProgress is gone and FRunning is false, so the close
    // below reaches FormClose. FCloseAsked is cleared first so later closes start fresh.
    MinimizeRun();
    if (FCloseAsked) {
        FCloseAsked = false;
        close();
    }
}

void TfrmMain::MinimizeRun() {
    TRunInProgress Running(*this);
    FMessagesTimer.invalidate();
    // The options are copied from the boxes at the start of each run, so a tick changed during the
    // run counts only for the next one.
    Comp.SetAllReturns(cbAllRet->isChecked());
    Comp.SetReturns(cbret->isChecked());
    Comp.SetSpaces(cbspace->isChecked());
    Comp.SetQuotes(cbquo->isChecked());
    Comp.SetSimpleTags(cbsimple->isChecked());
    Comp.SetBlockquoteToUl(cbBlock->isChecked());
    Comp.SetCenter(cbcenter->isChecked());
    Comp.SetWebbots(cbwebbot->isChecked());
    Comp.SetImgKill(cbImgKill->isChecked());
    Comp.SetMetaKill(cbMeta->isChecked());
    Comp.SetShiftKill(cbShift->isChecked());

    // The first hook enables the path and gauge panels. The second disables them and processes
    // pending events so the change is painted.
    const TCompressHooks Hooks{[this] {
                                   stbStatus->Panels(1).SetEnabled(true);
                                   stbStatus->Panels(2).SetEnabled(true);
                               },
                               [this] {
                                   stbStatus->Panels(1).SetEnabled(false);
                                   stbStatus->Panels(2).SetEnabled(false);
                                   QCoreApplication::processEvents();
                               }};
    // The count is read once. Open, Delete and Delete all are disabled during the run, so the list
    // keeps its length.
    const int Count = lbFiles->count();
    // A close chosen during the run is honoured once the file in hand is done.
    for (int i = 0; i < Count && !FCloseAsked; ++i) {
        const QString Path = lbFiles->item(i)->text();
        // A failure on one file shows a notice and the loop goes on with the next file.
        try {
            stbStatus->Panels(1).SetText(Path);
            stbStatus->Panels(0).SetGlyph(imgRed->pixmap().toImage());
            AppendLog(ShownLines(MinimizeDocument(Comp, FileNameBytes(Path), Hooks).Lines));
        } catch (...) {
            FServices.Messages->Show(TMessageKind::Information, QStringLiteral("Information"),
                                     QStringLiteral("Error while minimizing!"));
        }
    }
    stbStatus->Panels(0).SetGlyph(imgGreen->pixmap().toImage());
    // The list is emptied after the loop, whether the loop ended at the last file or on a close
    // request.
    lbFiles->clear();
}

void TfrmMain::CompProgress(THTMLCompressor *, std::uint8_t Percents) {
    stbStatus->Panels(2).SetGaugePosition(Percents);
}

// The loop has no handler of its own. An exception ends it and reaches the action's Guarded
// wrapper, and lbBack is not cleared in that case.
void TfrmMain::actRestoreExecute() {
    // Lets no messages run, so no command can come between its items.
    stbStatus->Panels(1).SetText(QStringLiteral("Restoring backups"));
    stbStatus->Panels(0).SetGlyph(imgRed->pixmap().toImage());
    const int Count = lbBack->count();
    for (int i = 0; i < Count; ++i)
        AppendLog(ShownLines(RestoreBackup(FileNameBytes(lbBack->item(i)->text())).Lines));
    stbStatus->Panels(1).SetText(QString());
    stbStatus->Panels(0).SetGlyph(imgGreen->pixmap().toImage());
    lbBack->clear();
}

// ---- Lists and log ----

void TfrmMain::FollowChosenFolder(const QString &Path) {
    // After a choice in a dialog the current folder is the one the file was chosen in, as on
    // the system the design comes from; the Help command relies on it for "help.htm".
    const QString Folder = QFileInfo(Path).absolutePath();
    // An empty folder is skipped, so the current folder stays as it was.
    if (!Folder.isEmpty())
        QDir::setCurrent(Folder);
}

// Shows the list's tab first, so the paths appear where the user looks. nullopt means the dialog
// was cancelled and nothing changes. The last chosen path decides the new current folder.
void TfrmMain::AddChosenPaths(QWidget *SubTab, const QString &Filter, QListWidget *List) {
    pcPage->setCurrentWidget(tsFile);
    pcPage2->setCurrentWidget(SubTab);
    const std::optional<QStringList> Chosen = FServices.Dialogs->ExecuteOpen(kOpenDialogTitle, QString(), Filter);
    if (!Chosen)
        return;
    if (!Chosen->isEmpty())
        FollowChosenFolder(Chosen->constLast());
    TListBoxList Box{*List};
    AddPathsToTop(Box, *Chosen);
}

void TfrmMain::actOpenExecute() {
    AddChosenPaths(tsHtml, kHtmlFilter, lbFiles);
}

void TfrmMain::actBackExecute() {
    AddChosenPaths(tsBack, kBackupFilter, lbBack);
}

void TfrmMain::actDelExecute() {
    // Only the list on the visible sub-tab is touched. The count check skips DeleteSelected on an
    // empty list.
    if (pcPage2->currentWidget() == tsHtml && lbFiles->count() > 0) {
        TListBoxList Box{*lbFiles};
        DeleteSelected(Box);
    }
    if (pcPage2->currentWidget() == tsBack && lbBack->count() > 0) {
        TListBoxList Box{*lbBack};
        DeleteSelected(Box);
    }
}

void TfrmMain::actDelAllExecute() {
    // As in actDelExecute, only the list on the visible sub-tab is cleared.
    if (pcPage2->currentWidget() == tsHtml)
        lbFiles->clear();
    if (pcPage2->currentWidget() == tsBack)
        lbBack->clear();
}

void TfrmMain::actDelLogExecute() {
    meLog->clear();
}

void TfrmMain::actSaveLogExecute() {
    // nullopt means the dialog was cancelled, and neither the folder nor any file is touched.
    const std::optional<QString> Chosen = FServices.Dialogs->ExecuteSave();
    if (!Chosen)
        return;
    FollowChosenFolder(*Chosen);
    SaveLogToFile(LogLines(), *Chosen);
}

void TfrmMain::AppendLog(const QStringList &Lines) {
    // A cursor of its own at the document end, so new lines go last wherever the user's caret was.
    QTextCursor End(meLog->document());
    End.movePosition(QTextCursor::End);
    for (const QString &Line : Lines)
        End.insertText(Line + QLatin1Char('\n'));
    // The caret follows the new lines, and the log scrolls only as far as needed to show them.
    meLog->setTextCursor(End);
    meLog->ensureCursorVisible();
}

QStringList TfrmMain::LogLines() const {
    // Passes the whole log text to the free function of the same name.
    return brevitor::LogLines(meLog->toPlainText());
}

// ---- Help and info ----

void TfrmMain::OpenThroughShell(const QString &Target, const QString &FailureMessage) {
    // A message appears only when the shell chain reports Failed.
    if (ShellOpenChain(*FServices.Shell, Target) == TShellOpenResult::Failed)
        FServices.Messages->Show(TMessageKind::Plain, QString::fromLatin1(kApplicationTitle), FailureMessage);
}

void TfrmMain::actHelpExecute() {
    // kHelpTarget is found through the current folder that FollowChosenFolder last set.
    OpenThroughShell(kHelpTarget, MailFailureMessage(QStringLiteral(BREVITOR_MAIL_ADDRESS)));
}

void TfrmMain::actMailExecute() {
    OpenThroughShell(MailTarget(QStringLiteral(BREVITOR_MAIL_ADDRESS)),
                     MailFailureMessage(QStringLiteral(BREVITOR_MAIL_ADDRESS)));
}

void TfrmMain::actHomepageExecute() {
    OpenThroughShell(QStringLiteral(BREVITOR_HOMEPAGE_URL),
                     HomepageFailureMessage(QStringLiteral(BREVITOR_HOMEPAGE_URL)));
}

void TfrmMain::actAboutExecute() {
    // Both the outer tab and the inner About sub-tab are switched, so the page shows from any
    // starting tab.
    pcPage->setCurrentWidget(tbInfo);
    pcPage3->setCurrentWidget(tbAbout);
}

void TfrmMain::actVerinfoExecute() {
    pcPage->setCurrentWidget(tbInfo);
    pcPage3->setCurrentWidget(tbVersion);
}

// The single error box: Guarded, TApplication::OnException and the settings errors all end here,
// formatted by ErrorBoxText.
void TfrmMain::ReportError(const QString &Message) {
    FServices.Messages->Show(TMessageKind::Error, QString::fromLatin1(kApplicationTitle), ErrorBoxText(Message));
}

} // namespace brevitor
