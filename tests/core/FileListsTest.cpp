/*
 * Tests the path list behind the file choice: new paths go on top unless already listed under a
 * case-insensitive comparison, the selected item can be deleted, and a whole path can be found
 * regardless of case.
 */
#include "FileLists.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace brevitor {
namespace {

// A selection of -1 means nothing is selected.
TPathList List(QStringList Items, int Selected = -1) {
    return TPathList{std::move(Items), Selected};
}

TEST(AddPathsToTop, OneChoiceEndsUpReversedWithTheLastInsertedSelected) {
    TPathList Files;
    // Each path is put on top in turn, so a, b, c ends as c, b, a with the last one inserted
    // selected.
    AddPathsToTop(Files, {"/w/a.html", "/w/b.html", "/w/c.html"});
    EXPECT_EQ(Files.Items, QStringList({"/w/c.html", "/w/b.html", "/w/a.html"}));
    EXPECT_EQ(Files.SelectedIndex, 0);

    AddPathsToTop(Files, {"/w/d.html"});
    EXPECT_EQ(Files.Items, QStringList({"/w/d.html", "/w/c.html", "/w/b.html", "/w/a.html"}));
    EXPECT_EQ(Files.SelectedIndex, 0);
}

TEST(AddPathsToTop, APathListedInAnotherLetterCaseIsPassedOver) {
    TPathList Files = List({"/x/one.html", "c:\\web\\index.html"}, 1);
    AddPathsToTop(Files, {"C:\\Web\\Index.html"});
    EXPECT_EQ(Files.Items, QStringList({"/x/one.html", "c:\\web\\index.html"}));
    EXPECT_EQ(Files.SelectedIndex, 1) << "the selection stays where it was";

    // Mixed with new paths: the listed one moves nothing, the new ones go on top.
    AddPathsToTop(Files, {"/x/new1.html", "/X/ONE.HTML", "/x/new2.html"});
    EXPECT_EQ(Files.Items, QStringList({"/x/new2.html", "/x/new1.html", "/x/one.html", "c:\\web\\index.html"}));
    EXPECT_EQ(Files.SelectedIndex, 0);

    // A path chosen twice in one go is added once.
    TPathList Twice;
    AddPathsToTop(Twice, {"/a.htm", "/A.HTM"});
    EXPECT_EQ(Twice.Items, QStringList({"/a.htm"}));
}

TEST(AddPathsToTop, CaseFoldingCoversLettersBeyondAscii) {
    TPathList Files = List({QStringLiteral("/d/\u00c4rger.html")});
    // Ä and ä fold to the same letter, so nothing is added.
    AddPathsToTop(Files, {QStringLiteral("/D/\u00e4RGER.HTML")});
    EXPECT_EQ(Files.Count(), 1);
}

TEST(DeleteSelected, RemovesTheSelectedItemOnly) {
    TPathList Files = List({"a", "b", "c"}, 1);
    // Deleting clears the selection to -1; with no selection or an empty list nothing changes.
    DeleteSelected(Files);
    EXPECT_EQ(Files.Items, QStringList({"a", "c"}));
    EXPECT_EQ(Files.SelectedIndex, -1);

    TPathList Unselected = List({"a", "b"});
    DeleteSelected(Unselected);
    EXPECT_EQ(Unselected.Items, QStringList({"a", "b"}));

    TPathList Last = List({"a", "b", "c"}, 2);
    DeleteSelected(Last);
    EXPECT_EQ(Last.Items, QStringList({"a", "b"}));

    TPathList Empty;
    DeleteSelected(Empty);
    EXPECT_EQ(Empty.Count(), 0);
}

TEST(IndexOfText, WholeTextFromTheTop) {
    const TPathList Files = List({"/a/x.html", "/a/x.htm", "/A/X.HTM"});
    // The first match from the top wins, so index 1 rather than 2; a prefix or an empty text finds
    // nothing.
    EXPECT_EQ(IndexOfText(Files, "/a/X.Htm"), 1);
    EXPECT_EQ(IndexOfText(Files, "/a/x"), -1);
    EXPECT_EQ(IndexOfText(Files, ""), -1);
}

} // namespace
} // namespace brevitor
