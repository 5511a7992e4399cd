/*
 * Tests the Linux shell opener. IsAddress must tell scheme addresses from file names, including
 * names that contain a colon. OpenDocument must refuse a name that names no file and an empty
 * name. StartProgram must find a program through PATH and hand it its parameter as a single
 * argument.
 */
#include "linux/DesktopShellOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace brevitor::platform {
namespace {

TEST(DesktopShellOpener, AddressesAreToldFromFileNames) {
    // The drive path and "/tmp/a:b.htm" both contain a colon and must still count as file names,
    // so a colon alone does not make an address.
    const struct {
        const char *Target;
        bool Address;
    } Cases[] = {{"mailto:me@example.org", true},
                 {"http://example.org/", true},
                 {"https://x.y", true},
                 {"help.htm", false},
                 {"C:\\web\\help.htm", false},
                 {"/tmp/a:b.htm", false},
                 {"", false}};
    for (const auto &Case : Cases)
        EXPECT_EQ(IsAddress(QString::fromLatin1(Case.Target)), Case.Address) << Case.Target;
}

TEST(DesktopShellOpener, AMissingFileCannotBeOpened) {
    QTemporaryDir Folder;
    const QString Before = QDir::currentPath();
    // Working inside an empty temporary folder keeps the relative "help.htm" from resolving to any
    // real file. The old folder is restored afterwards.
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    TDesktopShellOpener Shell;
    EXPECT_FALSE(Shell.OpenDocument(QStringLiteral("help.htm")));
    EXPECT_FALSE(Shell.OpenDocument(QString()));
    QDir::setCurrent(Before);
}

TEST(DesktopShellOpener, StartsAProgramFoundOnThePathWithItsParameter) {
    QTemporaryDir Folder;
    const QString Program = Folder.filePath(QStringLiteral("netscape.exe"));
    const QString Output = Folder.filePath(QStringLiteral("argument"));
    QFile Script(Program);
    ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
    // The script writes its first argument to a temporary name and then renames it, so the polling
    // below never reads a half-written file. The space in "help file.htm" shows whether the
    // parameter arrives as one argument.
    Script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/argument.tmp\" && mv \"$(dirname "
                 "\"$0\")/argument.tmp\" \"$(dirname \"$0\")/argument\"\n");
    Script.close();
    Script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray OldPath = qgetenv("PATH");
    // Puts the temporary folder first on PATH so the script is found by name. A name not on the
    // path must fail, and PATH is restored before waiting.
    qputenv("PATH", Folder.path().toLocal8Bit() + ':' + OldPath);
    TDesktopShellOpener Shell;
    EXPECT_TRUE(Shell.StartProgram(QStringLiteral("netscape.exe"), QStringLiteral("help file.htm")));
    EXPECT_FALSE(Shell.StartProgram(QStringLiteral("iexplore.exe"), QStringLiteral("help.htm")));
    qputenv("PATH", OldPath);

    // The program runs on its own; wait for what it wrote.
    for (int i = 0; i < 200 && !QFile::exists(Output); ++i)
        QThread::msleep(10);
    // The wait above allows up to 200 × 10 ms, about two seconds, for the program to finish.
    QFile Written(Output);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    EXPECT_EQ(Written.readAll(), QByteArray("help file.htm"));
}

} // namespace
} // namespace brevitor::platform
