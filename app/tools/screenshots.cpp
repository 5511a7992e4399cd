// Draws the main window with each of its three tabs in front and saves the pictures as PNG files
// in the folder given as the first argument (for the README and for checking the layout).
#include "DialogFilter.h"
#include "Main.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication Application(argc, argv);
    Application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Application.setFont(brevitor::DesignFont());
    const QDir Folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // The pictures show the window as designed, whatever the user's saved settings say; the
    // settings it restores and saves live in a folder that goes away with the program.
    const QTemporaryDir Settings;
    qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit());

    // The lists are filled through the Open commands, with a dialog that answers by itself.
    class TScriptedDialogs final : public brevitor::TFileDialogs {
    public:
        std::optional<QStringList> ExecuteOpen(const QString &, const QString &, const QString &Filter) override {
            if (Filter == brevitor::kBackupFilter)
                return QStringList{QStringLiteral("/home/user/web/index.html.bak")};
            return QStringList{QStringLiteral("/home/user/web/about.html"), QStringLiteral("/home/user/web/index.html")};
        }
        std::optional<QString> ExecuteSave() override { return std::nullopt; }
    };
    brevitor::TWindowServices Services;
    Services.Dialogs = std::make_unique<TScriptedDialogs>();
    brevitor::TfrmMain Window(std::move(Services), {"/beta"});
    Window.AfterConstruction();
    Window.actBack->trigger();
    Window.actOpen->trigger();
    Window.AppendLog({QStringLiteral("/home/user/web/products/catalogue.html"),
                      QStringLiteral("Before: 2000 Byte  -->  After: 1500 Byte"), QStringLiteral("Ratio: 25%"),
                      QString()});
    Window.stbStatus->Panels(1).SetText(
        QStringLiteral("/home/user/web/products/archive/2000/catalogue/spring/index-of-everything.html"));
    Window.stbStatus->Panels(2).SetGaugePosition(108);
    Window.stbStatus->Panels(2).SetEnabled(true);
    Window.show();

    const struct {
        QWidget *Page;
        const char *File;
    } Shots[] = {
        {Window.tsFile, "window-files.png"}, {Window.tsOpt, "window-options.png"}, {Window.tbInfo, "window-info.png"}};
    for (const auto &Shot : Shots) {
        Window.pcPage->setCurrentWidget(Shot.Page);
        Application.processEvents();
        const QString Path = Folder.filePath(QLatin1String(Shot.File));
        if (!Window.grab().save(Path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
            return 1;
        }
    }
    // The three menus and the pop-up menu, each drawn on its own.
    for (QMenu *Menu : {Window.mnuFile, Window.mnuAction, Window.mnuInfo, Window.mnuPopup}) {
        Menu->popup(Window.mapToGlobal(QPoint(10, 20)));
        Application.processEvents();
        Menu->grab().save(Folder.filePath(QStringLiteral("menu-") + Menu->objectName() + QStringLiteral(".png")));
        Menu->hide();
    }
    Window.pcPage3->setCurrentWidget(Window.tbVersion);
    Application.processEvents();
    Window.grab().save(Folder.filePath(QStringLiteral("window-versioninfo.png")));
    return 0;
}
