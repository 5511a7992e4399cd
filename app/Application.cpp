#include "Application.h"

#include "ErrorReport.h"
#include "Main.h"
#include "StartOptions.h"

#include <QStyleFactory>

namespace brevitor {

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *Receiver, QEvent *Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception &Error) {
        if (OnException)
            OnException(ExceptionMessage(Error));
    } catch (...) {
        if (OnException)
            OnException(QStringLiteral("Unknown error"));
    }
    return false;
}

int RunProgram(int argc, char **argv) {
    // The first argument is read as the system passed it, before Qt looks at the command line.
    const TArguments Arguments = ArgumentsFrom(argc, argv);
    TApplication Application(argc, argv);
    Application.setApplicationName(QStringLiteral("Brevitor"));
    Application.setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    // There is no help file for a platform help system: Help opens the page "help.htm".
    // One style everywhere keeps the fixed design's metrics the same on every desktop.
    Application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    Application.setFont(DesignFont());

    TfrmMain frmMain({}, Arguments);
    Application.OnException = [&frmMain](const QString &Message) { frmMain.ReportError(Message); };
    frmMain.AfterConstruction();
    frmMain.show();
    const int Result = Application.exec();
    Application.OnException = nullptr;
    return Result;
}

} // namespace brevitor
