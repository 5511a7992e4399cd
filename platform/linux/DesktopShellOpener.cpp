#include "DesktopShellOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace brevitor::platform {

bool IsAddress(const QString &Target) {
    // Two letters at least before the colon, so that a drive letter ("C:") stays a file name.
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return Scheme.match(Target).hasMatch();
}

bool TDesktopShellOpener::OpenDocument(const QString &Target) {
    if (Target.isEmpty())
        return false;
    if (IsAddress(Target))
        return QDesktopServices::openUrl(QUrl(Target));
    // Like the shell, a file that is not there cannot be opened; a relative name is looked for in
    // the current working folder.
    const QFileInfo File(QDir::current(), Target);
    if (!File.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(File.absoluteFilePath()));
}

bool TDesktopShellOpener::StartProgram(const QString &Program, const QString &Parameters) {
    const QString Found = QStandardPaths::findExecutable(Program);
    if (Found.isEmpty())
        return false;
    return QProcess::startDetached(Found, {Parameters});
}

} // namespace brevitor::platform
