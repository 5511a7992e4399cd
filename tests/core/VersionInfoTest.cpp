/*
 * Checks how a version record becomes caption and value rows for display. The captions come in a
 * fixed order of eleven that differs from the record's field order, and entries with empty values
 * are dropped. The program's own record is checked as well.
 */
#include "VersionInfo.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace brevitor {
namespace {

// Strips rows down to their captions so the order can be compared in one expectation.
QStringList Captions(const QList<TVersionRow> &Rows) {
    QStringList Result;
    for (const TVersionRow &Row : Rows)
        Result.append(Row.Caption);
    return Result;
}

TEST(VersionRows, AllElevenInTheirOrderWhenNoneIsEmpty) {
    const TVersionInfo Full{"Company",  "Description", "1.2.3.4", "Internal", "Copyright", "Trademarks",
                            "orig.exe", "Product",     "1.2",     "Comment",  "Debug"};
    const QList<TVersionRow> Rows = VersionRows(Full);
    EXPECT_EQ(Captions(Rows), QStringList({"Product Name", "Product Version", "Company Name", "Legal Copyright",
                                           "Legal Trademarks", "File Description", "File Version", "Internal Name",
                                           "Original Filename", "Build Flags", "Comments"}));
    EXPECT_EQ(Rows[0].Value, QStringLiteral("Product"));
    EXPECT_EQ(Rows[6].Value, QStringLiteral("1.2.3.4"));
    EXPECT_EQ(Rows[9].Value, QStringLiteral("Debug"));
    EXPECT_EQ(Rows[10].Value, QStringLiteral("Comment"));
}

TEST(VersionRows, EmptyEntriesAreLeftOut) {
    TVersionInfo Sparse;
    Sparse.ProductName = QStringLiteral("P");
    Sparse.Comments = QStringLiteral("C");
    EXPECT_EQ(VersionRows(Sparse), QList<TVersionRow>({{"Product Name", "P"}, {"Comments", "C"}}));
    EXPECT_TRUE(VersionRows(TVersionInfo{}).isEmpty());
}

// Ten rows means every caption but Build Flags has a non-empty value in the program's own record.
TEST(VersionRows, TheProgramsOwnRecordHasItsVersionsAndNoBuildFlags) {
    const QList<TVersionRow> Rows = VersionRows(OwnVersionInfo());
    EXPECT_FALSE(Captions(Rows).contains(QStringLiteral("Build Flags")));
    EXPECT_EQ(Rows.size(), 10);
    EXPECT_TRUE(Rows.contains(TVersionRow{"File Version", "1.0.0.0"}));
    EXPECT_TRUE(Rows.contains(TVersionRow{"Product Version", "1.0"}));
    EXPECT_TRUE(Rows.contains(TVersionRow{"Product Name", "Brevitor"}));
}

} // namespace
} // namespace brevitor
