// Putting one backup back, on real files in a temporary folder.
#include "FailingFileOps.h"
#include "TempFolder.h"

#include "runs/FileProtocol.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace brevitor;
using Lines = std::vector<std::string>;

namespace {

// Expected group for a successful restore: target path, message, empty separator line.
Lines Restored(const std::string &Target) {
    return {Target, "was restored successfully.", ""};
}
// Expected group for a failed restore, ending in the [Error] marker and an empty line.
Lines NotRestored(const std::string &Target) {
    return {Target, "was not restored! [Error]", ""};
}

// No file but the ones named is left in the folder (no temporary of the restore).
Lines FilesIn(const std::string &Folder) {
    Lines Names;
    for (const auto &Entry : std::filesystem::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    // directory_iterator yields entries in no fixed order, so the names are sorted before
    // comparing.
    std::sort(Names.begin(), Names.end());
    return Names;
}

class RestoreTest : public ::testing::Test {
protected:
    TTempFolder Folder;
};

} // namespace

// The target is the listed name minus its last four characters, whatever they are; four or fewer
// give an empty target. Characters count as code points, so '.äö文' is four characters although it
// takes more bytes.
TEST(RestoreTargetName, DropsTheLastFourCharacters) {
    const std::pair<std::string, std::string> Cases[] = {
        {"/web/index.html.bak", "/web/index.html"},
        {"/web/archive.html.old", "/web/archive.html"},
        {"a.bak", "a"},
        {"abcd", ""},
        {"abc", ""},
        {"", ""},
        // Letters beyond ASCII count as one character each, however many bytes they take.
        {"/web/Übersicht.html.äö文", "/web/Übersicht.html"},
        {"文書.bak", "文書"},
    };
    for (const auto &[Listed, Target] : Cases)
        EXPECT_EQ(RestoreTarget(Listed), Target) << Listed;
}

// The restore copies the backup over the document, keeps the document's 0640 mode and deletes the
// backup. FilesIn shows nothing else is left.
TEST_F(RestoreTest, CopiesTheBackupOverTheDocumentAndDeletesIt) {
    const std::string P = Folder.Path("index.html");
    TTempFolder::Write(P, "minimized");
    TTempFolder::Write(P + ".bak", "the original");
    ASSERT_EQ(::chmod(P.c_str(), 0640), 0);

    const TRestoreResult Result = RestoreBackup(P + ".bak");

    EXPECT_EQ(Result.Outcome, TRestoreOutcome::Restored);
    EXPECT_EQ(Result.Lines, Restored(P));
    EXPECT_EQ(TTempFolder::Read(P), "the original");
    EXPECT_EQ(TTempFolder::Mode(P), 0640u);
    EXPECT_EQ(FilesIn(Folder.Path("")), Lines{"index.html"});

    // Listed once more: the backup is gone, so the second restore fails and changes nothing.
    EXPECT_EQ(RestoreBackup(P + ".bak").Lines, NotRestored(P));
    EXPECT_EQ(TTempFolder::Read(P), "the original");
}

// The document need not exist and the suffix need not be .bak: archive.html.old becomes
// archive.html.
TEST_F(RestoreTest, CreatesAMissingDocumentWhateverTheLastFourCharactersAre) {
    const std::string Old = Folder.Path("archive.html.old");
    TTempFolder::Write(Old, "kept text");

    EXPECT_EQ(RestoreBackup(Old).Lines, Restored(Folder.Path("archive.html")));
    EXPECT_EQ(TTempFolder::Read(Folder.Path("archive.html")), "kept text");
    EXPECT_FALSE(TTempFolder::Exists(Old));
}

// A name of four characters or fewer yields an empty target. The restore fails before any file
// operation, as the empty Calls record shows.
TEST(RestoreShortName, HasNoTargetAndTouchesNoFile) {
    for (const char *Listed : {"abcd", ".bak", "x"}) {
        TFailingFileOps Ops;
        EXPECT_EQ(RestoreBackup(Listed, Ops).Lines, NotRestored("")) << Listed;
        EXPECT_TRUE(Ops.Calls.empty()) << Listed;
    }
}

TEST_F(RestoreTest, BackupNamedLikeTheRestoreTemporaryIsNotLost) {
    // "a.restore.tmp" restores to "a.restore", whose temporary is "a.restore.restore.tmp".
    const std::string Q = Folder.Path("a.restore.tmp");
    TTempFolder::Write(Q, "text");
    // The backup is restored in full even though its name ends like a restore temporary.
    EXPECT_EQ(RestoreBackup(Q).Outcome, TRestoreOutcome::Restored);
    EXPECT_EQ(TTempFolder::Read(Folder.Path("a.restore")), "text");
}

// A folder in the target's place makes the restore fail. The backup stays, and no temporary is
// left beside the two entries.
TEST_F(RestoreTest, TargetThatIsAFolderFailsAndLeavesNoTemporary) {
    const std::string P = Folder.Path("page.html");
    std::filesystem::create_directories(P + "/inside");
    TTempFolder::Write(P + ".bak", "text");

    EXPECT_EQ(RestoreBackup(P + ".bak").Lines, NotRestored(P));
    EXPECT_EQ(TTempFolder::Read(P + ".bak"), "text");
    EXPECT_EQ(FilesIn(Folder.Path("")), (Lines{"page.html", "page.html.bak"}));
}

// Fails each file operation in turn: the document is either the old one or the restored one,
// never half-written, and the backup is deleted only after the document was replaced.
TEST_F(RestoreTest, EveryFailedStepKeepsDocumentAndBackup) {
    // Probe records the operations of one clean restore in order, and the loop fails each one in
    // turn.
    const std::string P = Folder.Path("doc.html");
    TFailingFileOps Probe;
    TTempFolder::Write(P, "current");
    TTempFolder::Write(P + ".bak", "backup");
    ASSERT_EQ(RestoreBackup(P + ".bak", Probe).Outcome, TRestoreOutcome::Restored);
    // Delete comes after Rename, so the backup still exists after any failure that leaves the
    // document unchanged.
    ASSERT_EQ(Probe.Calls, (Lines{"Copy", "KeepAttributes", "Rename", "Delete"}));

    for (int FailAt = 0; FailAt < static_cast<int>(Probe.Calls.size()); ++FailAt) {
        SCOPED_TRACE(Probe.Calls[FailAt]);
        // Both files are reset each round, since a round whose Delete fails leaves the document
        // holding the backup text.
        TTempFolder::Write(P, "current");
        TTempFolder::Write(P + ".bak", "backup");
        TFailingFileOps Ops(FailAt);

        const TRestoreResult Result = RestoreBackup(P + ".bak", Ops);

        // A failed Delete still counts as restored, because the document was already replaced; the
        // backup simply remains.
        const bool DeleteOfBackupFailed = Probe.Calls[FailAt] == "Delete";
        EXPECT_EQ(Result.Lines, DeleteOfBackupFailed ? Restored(P) : NotRestored(P));
        EXPECT_EQ(TTempFolder::Read(P), DeleteOfBackupFailed ? "backup" : "current");
        EXPECT_EQ(TTempFolder::Read(P + ".bak"), "backup");
        // Only the two files remain after each failure, so a temporary made by a successful Copy
        // is removed when a later step fails.
        EXPECT_EQ(FilesIn(Folder.Path("")), (Lines{"doc.html", "doc.html.bak"}));
    }
}

// Restoring through an absolute link writes into the linked file and keeps the link, instead of
// replacing it with a regular file.
TEST_F(RestoreTest, SymbolicLinkStaysALink) {
    const std::string Real = Folder.Path("real.html");
    const std::string Link = Folder.Path("link.html");
    TTempFolder::Write(Real, "minimized");
    std::filesystem::create_symlink(Real, Link);
    TTempFolder::Write(Link + ".bak", "the original");

    EXPECT_EQ(RestoreBackup(Link + ".bak").Lines, Restored(Link));
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
    EXPECT_EQ(TTempFolder::Read(Real), "the original");
}
