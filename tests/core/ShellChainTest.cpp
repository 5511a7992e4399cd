/*
 * Checks the chain that opens a help page. The target goes to the shell first, then to two named
 * browsers, and the chain stops at the first call that reports success. It also pins the mail and
 * homepage failure texts and the help target name.
 */
#include "ShellChain.h"
#include "FakeShellOpener.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace brevitor {
namespace {

using testing::TFakeShellOpener;

TEST(ShellOpenChain, TriesTheTargetThenTwoBrowsersAndStopsAtTheFirstSuccess) {
    const struct {
        QList<bool> Answers;
        TShellOpenResult Result;
        int Calls;
    } Cases[] = {
        {{true}, TShellOpenResult::Opened, 1},
        {{false, true}, TShellOpenResult::OpenedByNetscape, 2},
        {{false, false, true}, TShellOpenResult::OpenedByExplorer, 3},
        {{false, false, false}, TShellOpenResult::Failed, 3},
    };
    // Answers are the successive replies of the fake opener. With {false, true}, the plain open
    // fails and the first browser succeeds, so two calls are expected.
    for (const auto &Case : Cases) {
        TFakeShellOpener Shell;
        Shell.Answers = Case.Answers;
        EXPECT_EQ(ShellOpenChain(Shell, QStringLiteral("help.htm")), Case.Result);
        const QStringList All = {"open help.htm", "start netscape.exe help.htm", "start iexplore.exe help.htm"};
        // Calls must equal exactly the first Case.Calls commands, so a chain that kept going after
        // a success, or skipped a browser, would fail here.
        EXPECT_EQ(Shell.Calls, All.mid(0, Case.Calls));
    }
}

// The separator is \n followed by \r, the reverse of the usual CR LF order, and these expectations
// hold that order.
TEST(ShellOpenChain, FailureMessagesPutLineFeedBeforeCarriageReturn) {
    EXPECT_EQ(MailTarget(QStringLiteral("me@example.org")), QStringLiteral("mailto:me@example.org"));
    EXPECT_EQ(MailFailureMessage(QStringLiteral("me@example.org")),
              QStringLiteral("Please mail to:\n\rme@example.org"));
    EXPECT_EQ(HomepageFailureMessage(QStringLiteral("http://example.org/")),
              QStringLiteral("Please visit our Website:\n\rhttp://example.org/"));
    EXPECT_EQ(kHelpTarget, QStringLiteral("help.htm"));
}

} // namespace
} // namespace brevitor
