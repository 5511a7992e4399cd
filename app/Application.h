// The program's start: the application object, the main window and the message loop.
#pragma once

#include <QApplication>
#include <functional>

namespace brevitor {

// The application object. An error that escapes any event handler ends that handler and goes to
// the error report; the message loop goes on with the next message.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *Receiver, QEvent *Event) override;

    // Where escaped errors are shown; the main window installs its general error report.
    std::function<void(const QString &Message)> OnException;
};

// Runs the program: application object, title, main window, message loop. Returns the exit code.
int RunProgram(int argc, char **argv);

} // namespace brevitor
