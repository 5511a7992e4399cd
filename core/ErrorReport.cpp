/*
 * Error classes keep their text as UTF-8 inside std::runtime_error, and Message and
 * ExceptionMessage decode it back to a QString.
 */
#include "ErrorReport.h"

namespace brevitor {

EWorkbenchError::EWorkbenchError(const QString &Message) : std::runtime_error(Message.toStdString()) {}

EFCreateError::EFCreateError(const QString &FileName)
    : EWorkbenchError(QStringLiteral("Cannot create file %1").arg(FileName)) {}

EWriteError::EWriteError() : EWorkbenchError(QStringLiteral("Stream write error")) {}

QString ErrorBoxText(const QString &Message) {
    // Comparison is by character code: "done!" ends below "." and stays as it is, while "done"
    // becomes "done.".
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}

QString ExceptionMessage(const std::exception &Error) {
    return QString::fromUtf8(Error.what());
}

} // namespace brevitor
