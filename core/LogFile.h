// The log: lines of text, saved on request as a plain file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brevitor {

// The lines of a log text. A line break ends a line; a break at the very end does not start an
// empty line of its own ("a\nb\n" and "a\nb" are both the two lines a and b; "\n" is one empty
// line; "" is no line). "\r\n", "\n" and "\r" all count as one break.
QStringList LogLines(const QString &Text);

// The bytes of the saved log: every line followed by CR LF, nothing before or after.
QByteArray LogFileBytes(const QStringList &Lines);

// Writes the log's lines to FileName, creating it or replacing its content. Raises EFCreateError
// when the file cannot be created and EWriteError when it cannot be written.
void SaveLogToFile(const QStringList &Lines, const QString &FileName);

} // namespace brevitor
