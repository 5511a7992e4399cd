/*
 * Tests how log text is split into lines, how lines become file bytes with a CR LF after each, and
 * that saving replaces a file whole or raises the create or write error.
 */
#include "LogFile.h"
#include "ErrorReport.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brevitor {
namespace {

QByteArray ReadAll(const QString &Path) {
    QFile File(Path);
    // EXPECT rather than ASSERT, so a failed open still returns, with empty bytes, and the test
    // goes on.
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Path.toStdString();
    return File.readAll();
}

// A CR, a LF or a CR LF each end one line, so "a\rb\n\r\n" gives a, b and an empty line.
TEST(LogLines, ABreakEndsALineAndATrailingBreakAddsNone) {
    const struct {
        const char *Text;
        QStringList Lines;
    } Cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n\nx\n", {"", "", "x"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\n\r\n", {"a", "b", ""}},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(LogLines(QString::fromLatin1(Case.Text)), Case.Lines) << Case.Text;
}

TEST(LogFileBytes, EveryLineEndsWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(LogFileBytes({}), QByteArray());
    EXPECT_EQ(LogFileBytes({""}), QByteArray("\r\n"));
    EXPECT_EQ(LogFileBytes({"/w/index.html", "Before: 2000 Byte  -->  After: 1500 Byte", "Ratio: 25%", ""}),
              QByteArray("/w/index.html\r\nBefore: 2000 Byte  -->  After: 1500 Byte\r\nRatio: 25%\r\n\r\n"));
}

TEST(SaveLogToFile, WritesExactlyTheLinesAndReplacesAnOldFile) {
    QTemporaryDir Folder;
    const QString Path = Folder.filePath(QStringLiteral("log.txt"));
    QFile Old(Path);
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    // The old file is longer than any new content, so a tail left behind would show.
    Old.write(QByteArray(5000, 'x'));
    Old.close();

    SaveLogToFile({"Error:", "/w/a.html was not loaded!", ""}, Path);
    EXPECT_EQ(ReadAll(Path), QByteArray("Error:\r\n/w/a.html was not loaded!\r\n\r\n"));

    SaveLogToFile({}, Path);
    EXPECT_EQ(ReadAll(Path), QByteArray()) << "an empty log gives an empty file";
}

TEST(SaveLogToFile, AFileThatCannotBeCreatedOrWrittenRaisesTheFileErrors) {
    QTemporaryDir Folder;
    const QString Missing = Folder.filePath(QStringLiteral("no-such-folder/log.txt"));
    try {
        // The parent folder does not exist, so creating the file fails and nothing is left.
        SaveLogToFile({"a"}, Missing);
        FAIL() << "no error raised";
    } catch (const EFCreateError &Error) {
        EXPECT_EQ(Error.Message(), QStringLiteral("Cannot create file ") + Missing);
    }
    EXPECT_FALSE(QFile::exists(Missing));
    // A folder of that name cannot be opened as a file either.
    EXPECT_THROW(SaveLogToFile({"a"}, Folder.path()), EFCreateError);

    // /dev/full opens for writing but refuses every write, giving the write error; where it is
    // absent the check is skipped.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        try {
            SaveLogToFile({"a line that the full device refuses"}, QStringLiteral("/dev/full"));
            FAIL() << "no error raised";
        } catch (const EWriteError &Error) {
            EXPECT_EQ(Error.Message(), QStringLiteral("Stream write error"));
        }
    }
}

} // namespace
} // namespace brevitor
