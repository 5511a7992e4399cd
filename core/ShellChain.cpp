/*
 * Walks the shell open chain against a TShellOpener and reports which step succeeded; it also
 * builds the mail target and the fallback texts shown when every step fails.
 */
#include "ShellChain.h"

namespace brevitor {

TShellOpenResult ShellOpenChain(platform::TShellOpener &Shell, const QString &Target) {
    if (Shell.OpenDocument(Target))
        return TShellOpenResult::Opened;
    if (Shell.StartProgram(QStringLiteral("netscape.exe"), Target))
        return TShellOpenResult::OpenedByNetscape;
    if (Shell.StartProgram(QStringLiteral("iexplore.exe"), Target))
        return TShellOpenResult::OpenedByExplorer;
    return TShellOpenResult::Failed;
}

QString MailTarget(const QString &MailAddress) {
    // An address a@b gives the target mailto:a@b.
    return QStringLiteral("mailto:") + MailAddress;
}

QString MailFailureMessage(const QString &MailAddress) {
    return QStringLiteral("Please mail to:\n\r") + MailAddress;
}

QString HomepageFailureMessage(const QString &HomepageUrl) {
    return QStringLiteral("Please visit our Website:\n\r") + HomepageUrl;
}

} // namespace brevitor
