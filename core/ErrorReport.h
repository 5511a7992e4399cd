// The window's general error report: errors that escape a handler are shown in one error box.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace brevitor {

// Title of the window, of the application and of every plain message box.
inline constexpr const char *kApplicationTitle = "Brevitor 1.0";

// Base of the errors the workbench raises for the general error report. The message is UTF-8.
class EWorkbenchError : public std::runtime_error {
public:
    explicit EWorkbenchError(const QString &Message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// A file that cannot be created or opened for writing: "Cannot create file <name>".
class EFCreateError : public EWorkbenchError {
public:
    explicit EFCreateError(const QString &FileName);
};

// A write to an opened file that did not go through: "Stream write error".
class EWriteError : public EWorkbenchError {
public:
    EWriteError();
};

// The text the error box shows for an error message: a full stop is added only when the last
// character sorts after "." (so a message ending in a quote mark or a full stop gets none).
QString ErrorBoxText(const QString &Message);

// The message of any exception object caught by a handler guard.
QString ExceptionMessage(const std::exception &Error);

} // namespace brevitor
