/*
 * Checks how dialog filter strings split into description and pattern pairs, and how each pair
 * becomes a Qt name filter with its patterns, separated by spaces, in final parentheses.
 */
#include "DialogFilter.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace brevitor {
namespace {

TEST(DialogFilter, TheHtmlFilterHasFivePairs) {
    EXPECT_EQ(ParseDialogFilter(kHtmlFilter),
              QList<TFilterPair>({
                  {"Web Dokuments (*.htm; *.html; *.shtm; *.shtml)", {"*.htm", "*.html", "*.shtm", "*.shtml"}},
                  {"Php Dokuments (*.php; *.php3)", {"*.php", "*.php3"}},
                  {"Asp Dokuments (*.asp)", {"*.asp"}},
                  {"Xml Dokuments (*.xml)", {"*.xml"}},
                  {"All Files (*.*)", {"*.*"}},
              }));
    EXPECT_EQ(ParseDialogFilter(kBackupFilter), QList<TFilterPair>({{"Backup Files (*.bak)", {"*.bak"}}}));
}

TEST(DialogFilter, QtFiltersCarryThePatternsInTheLastParentheses) {
    // A description that already ends in parentheses still gets the pattern list appended, since
    // Qt reads the last pair.
    EXPECT_EQ(QtNameFilters(kBackupFilter), QStringList({"Backup Files (*.bak) (*.bak)"}));
    EXPECT_EQ(QtNameFilters(kHtmlFilter).first(),
              QStringLiteral("Web Dokuments (*.htm; *.html; *.shtm; *.shtml) (*.htm *.html *.shtm *.shtml)"));
    // A text with no pattern part gives no filter.
    EXPECT_TRUE(QtNameFilters(QStringLiteral("Lonely description")).isEmpty());
}

} // namespace
} // namespace brevitor
