/*
 * Splits a log text into lines and writes them back as local 8-bit bytes with CR LF endings;
 * SaveLogToFile writes what LogFileBytes builds.
 */
#include "LogFile.h"

#include "ErrorReport.h"

#include <QFile>

namespace brevitor {

QStringList LogLines(const QString &Text) {
    QStringList Lines;
    QString Line;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            Lines.append(Line);
            Line.clear();
            // A CR directly followed by LF is consumed as one break, so "a\r\nb" yields a and b
            // rather than a, an empty line and b.
            if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            Line.append(c);
        }
    }
    if (!Line.isEmpty())
        Lines.append(Line);
    return Lines;
}

QByteArray LogFileBytes(const QStringList &Lines) {
    QByteArray Bytes;
    for (const QString &Line : Lines) {
        Bytes.append(Line.toLocal8Bit());
        Bytes.append("\r\n", 2);
    }
    return Bytes;
}

void SaveLogToFile(const QStringList &Lines, const QString &FileName) {
    QFile File(FileName);
    if (FileName.isEmpty() || !File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(FileName);
    const QByteArray Bytes = LogFileBytes(Lines);
    // A short write or a failed flush counts as a write error; the error state is checked again
    // after close, as buffered data can still fail at that point.
    if (File.write(Bytes) != Bytes.size() || !File.flush())
        throw EWriteError();
    File.close();
    if (File.error() != QFileDevice::NoError)
        throw EWriteError();
}

} // namespace brevitor
