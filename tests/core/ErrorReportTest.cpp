/*
 * Tests how an error message is finished for a message box, the texts carried by the file-creation
 * and write errors, and which argument lists count as a beta start, with the program name dropped
 * first.
 */
#include "ErrorReport.h"
#include "QtPrinters.h"
#include "StartOptions.h"

#include <gtest/gtest.h>

namespace brevitor {
namespace {

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterSortingAfterIt) {
    const struct {
        const char *Message, *Shown;
    } Cases[] = {
        {"Stream write error", "Stream write error."},
        {"Cannot create file /tmp/x/log.txt", "Cannot create file /tmp/x/log.txt."},
        {"Failed to get data for 'Left'", "Failed to get data for 'Left'"}, // quote mark sorts before "."
        {"Done.", "Done."},
        {"What?", "What?."}, // "?" sorts after "."
        {"Wow!", "Wow!"},    // "!" sorts before "."
        {"(a)", "(a)"},      // ")" sorts before "."
        {"a-", "a-"},        // "-" sorts before "."
        {"C:/", "C:/."},     // "/" is the first character after "."
        {"Code 5", "Code 5."},
        {"", ""},
    };
    // An empty message stays empty, as there is no last character to compare.
    for (const auto &Case : Cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(Case.Message)), QString::fromUtf8(Case.Shown)) << Case.Message;
}

TEST(ErrorBoxText, FileErrorsCarryTheirTexts) {
    EXPECT_EQ(EFCreateError(QStringLiteral("/no/such/log.txt")).Message(),
              QStringLiteral("Cannot create file /no/such/log.txt"));
    EXPECT_EQ(EWriteError().Message(), QStringLiteral("Stream write error"));
    // ExceptionMessage gives the same text as Message, non-ASCII letters included.
    EXPECT_EQ(ExceptionMessage(EFCreateError(QStringLiteral("/tmp/\u00e4.txt"))),
              QStringLiteral("Cannot create file /tmp/\u00e4.txt"));
}

// Only a first argument equal to "/beta" byte for byte counts: case, padding, a prefix and a later
// position all fail, and the string built with length 6 carries a trailing zero byte that makes it
// differ.
TEST(IsBetaStart, OnlyTheExactFirstArgument) {
    const struct {
        TArguments Arguments;
        bool Beta;
    } Cases[] = {
        {{"/beta"}, true},
        {{"/beta", "more"}, true},
        {{}, false},
        {{"/Beta"}, false},
        {{"/BETA"}, false},
        {{"-beta"}, false},
        {{"/beta "}, false},
        {{" /beta"}, false},
        {{"/bet"}, false},
        {{"/betaa"}, false},
        {{"", "/beta"}, false},
        {{"x", "/beta"}, false},
        {{std::string("/beta\0", 6)}, false},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(IsBetaStart(Case.Arguments), Case.Beta) << (Case.Arguments.empty() ? "" : Case.Arguments[0]);
}

TEST(IsBetaStart, ArgumentsSkipTheProgramName) {
    char Program[] = "brevitor", Beta[] = "/beta";
    char *Argv[] = {Program, Beta, nullptr};
    // ArgumentsFrom skips argv[0], so a count of one gives no arguments.
    EXPECT_EQ(ArgumentsFrom(2, Argv), TArguments{"/beta"});
    EXPECT_TRUE(ArgumentsFrom(1, Argv).empty());
}

} // namespace
} // namespace brevitor
