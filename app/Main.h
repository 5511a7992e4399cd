// TfrmMain: the program's one window. It owns the engine, lays out the pages, lists, log, option
// boxes and status bar, binds every command to the main menu and the pop-up menu, and runs the
// list and log commands.
#pragma once

#include "HTMLCompressor.h"
#include "Services.h"
#include "StartOptions.h"

#include <QElapsedTimer>
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

namespace brevitor {

// The window's font: a sans serif of 11 pixels.
QFont DesignFont();

class TMultiCheckBox;
class TdfsStatusBar;
class TdfsVersionInfoResource;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window in its design state; FormCreate runs in AfterConstruction. Services not
    // given are the real ones.
    TfrmMain(TWindowServices Services, TArguments Arguments, QWidget *Parent = nullptr);
    ~TfrmMain() override;

    // Runs the creation handler, as the form library does right after constructing a form. An
    // error in it is reported and ends it; the window is usable all the same.
    void AfterConstruction();

    // The minimizing engine, owned for the window's whole life.
    THTMLCompressor Comp;

    // Controls, named as in the design.
    QTabWidget *pcPage;
    QWidget *tsFile;
    QGroupBox *gbfile;
    QTabWidget *pcPage2;
    QWidget *tsHtml;
    QLabel *panHtml;
    QListWidget *lbFiles;
    QWidget *tsBack;
    QLabel *panBack;
    QListWidget *lbBack;
    QFrame *Panel1;
    QLabel *panLog;
    QPlainTextEdit *meLog;
    QLabel *imgGreen;
    QLabel *imgRed;
    QWidget *tsOpt;
    QGroupBox *GroupBox1;
    TMultiCheckBox *cbAllRet;
    TMultiCheckBox *cbret;
    TMultiCheckBox *cbspace;
    TMultiCheckBox *cbquo;
    TMultiCheckBox *cbsimple;
    TMultiCheckBox *cbBlock;
    TMultiCheckBox *cbcenter;
    TMultiCheckBox *cbwebbot;
    QCheckBox *cbImgKill;
    QCheckBox *cbMeta;
    QCheckBox *cbShift;
    QWidget *tbInfo;
    QTabWidget *pcPage3;
    QWidget *tbAbout;
    QFrame *Panel2;
    QLabel *imgLogo;
    QLabel *labCopy;
    QWidget *tbVersion;
    QTreeWidget *lwVersion;
    TdfsStatusBar *stbStatus;

    // Components without a window of their own.
    QObject *acList;
    QAction *actOpen;
    QAction *actBack;
    QAction *actExit;
    QAction *actShrink;
    QAction *actRestore;
    QAction *actDel;
    QAction *actDelAll;
    QAction *actSaveLog;
    QAction *actDelLog;
    QAction *actHelp;
    QAction *actMail;
    QAction *actHomepage;
    QAction *actAbout;
    QAction *actVerinfo;
    QMenuBar *mnuMain;
    QMenu *mnuFile;
    QMenu *mnuAction;
    QMenu *mnuInfo;
    QMenu *mnuPopup;
    std::vector<QIcon> ImageList1;
    TdfsVersionInfoResource *dfsVersionInfo;

    // Handlers of the window's life.
    void FormCreate();
    void SetCaptions();
    void FormClose();
    void FormDestroy();

    // Command handlers.
    void actOpenExecute();
    void actBackExecute();
    void actExitExecute();
    void actShrinkExecute();
    void actRestoreExecute();
    void actDelExecute();
    void actDelAllExecute();
    void actSaveLogExecute();
    void actDelLogExecute();
    void actHelpExecute();
    void actMailExecute();
    void actHomepageExecute();
    void actAboutExecute();
    void actVerinfoExecute();

    // The engine's progress event.
    void CompProgress(THTMLCompressor *Sender, std::uint8_t Percents);

    // True while a minimize run works; the commands that would disturb it are disabled meanwhile.
    bool Running() const { return FRunning; }

    // The log: appends whole lines at its end; its lines as a saved log holds them.
    void AppendLog(const QStringList &Lines);
    QStringList LogLines() const;

    // The general error report: shows Message in the error box titled with the application
    // title, a full stop added by the box's rule. The program goes on.
    void ReportError(const QString &Message);

protected:
    // The saved window position and option boxes: read as the last step of FormCreate and
    // written by FormDestroy.
    virtual void RestoreSettings();
    virtual void SaveSettings();

    void closeEvent(QCloseEvent *Event) override;

private:
    void CreateControls();
    void CreateActions();
    void CreateMenus();
    void AddMenuEntry(QMenu *Menu, const char *Name, QAction *Action);
    QAction *CreateAction(const char *Name, const char *Category, int ImageIndex, void (TfrmMain::*Handler)());
    void ShowPopup(QWidget *Over, const QPoint &Position);
    // Runs Step; an error that escapes it goes to the general error report.
    template <class F> void Guarded(F &&Step);
    void AddChosenPaths(QWidget *SubTab, const QString &Filter, QListWidget *List);
    void FollowChosenFolder(const QString &Path);
    void OpenThroughShell(const QString &Target, const QString &FailureMessage);

    class TRunInProgress;
    // The minimize run proper; actShrinkExecute closes the window after it when that was chosen.
    void MinimizeRun();
    // The commands held off while a minimize run lets messages run: those that change the lists
    // or start a run.
    std::vector<QAction *> RunCommands() const;
    // The engine's hook at its scan checkpoints.
    void LetMessagesRun();

    TWindowServices FServices;
    TArguments FArguments;
    bool FRunning = false;
    bool FCloseAsked = false; // closing was chosen during a run
    QElapsedTimer FMessagesTimer;
};

} // namespace brevitor
