// Opening the help page, a mail message or the homepage through the shell, with two browsers
// tried by name when the desktop has no program for the target.
#pragma once

#include "ShellOpener.h"

#include <QString>

namespace brevitor {

// The step of the chain that opened the target.
enum class TShellOpenResult { Opened, OpenedByNetscape, OpenedByExplorer, Failed };

// Tries, in order: the target itself with its associated program; "netscape.exe" with the target
// as its parameter; "iexplore.exe" the same. Stops at the first success.
TShellOpenResult ShellOpenChain(platform::TShellOpener &Shell, const QString &Target);

// The three targets and the failure messages shown when the whole chain fails.
inline const QString kHelpTarget = QStringLiteral("help.htm");
QString MailTarget(const QString &MailAddress);
// "Please mail to:", a line feed and a carriage return (in this order), then the mail address.
QString MailFailureMessage(const QString &MailAddress);
// "Please visit our Website:", a line feed and a carriage return, then the homepage address.
QString HomepageFailureMessage(const QString &HomepageUrl);

} // namespace brevitor
