// Minimizing one document on real files in a temporary folder: the bytes left in the document,
// its backup and its temporary, and the log group, for success and every failure path.
#include "FailingFileOps.h"
#include "TempFolder.h"

#include "HTMLCompressor.h"
#include "runs/FileProtocol.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brevitor;
using Lines = std::vector<std::string>;

namespace {

// Has CRLF line ends, runs of blanks inside a tag and between words, and a blank line, so the
// engine has something to shrink. SetUp asserts that it does.
const std::string Page = "<html>\r\n<body>\r\n<p   align=\"center\">Hello    world</p>\r\n\r\n"
                         "<strong>big</strong>   <em>news</em>\r\n</body>\r\n</html>\r\n";

// What the engine makes of a text with its default switches, worked out in memory.
std::string Minimized(const std::string &Text) {
    // A fresh compressor per call gives the expected output independent of the fixture's
    // compressor, which is reused across runs.
    THTMLCompressor Comp;
    EXPECT_TRUE(Comp.LoadFromBytes(Text));
    Comp.Compress();
    return std::string(Comp.Document());
}

// Expected log group on success: the path, the size line, the ratio line and an empty separator
// line. Sizes are narrowed to the 32-bit arguments SizeLine and RatioLine take.
Lines SuccessGroup(const std::string &Path, const std::string &Before, const std::string &After) {
    const auto B = static_cast<std::int32_t>(Before.size()), A = static_cast<std::int32_t>(After.size());
    return {Path, SizeLine(B, A), RatioLine(B, A), ""};
}

// Each test gets its own temporary folder and compressor. A test that runs twice reuses the same
// compressor.
class MinimizeTest : public ::testing::Test {
protected:
    // Every test comparing against Minimized(Page) depends on the page actually shrinking.
    void SetUp() override { ASSERT_LT(Minimized(Page).size(), Page.size()) << "the sample page must shrink"; }

    TTempFolder Folder;
    THTMLCompressor Comp;
};

} // namespace

// Ratio is 100 minus After*100/Before with truncating division, so partial savings round up. For 3
// -> 2, 200/3 = 66, which gives 34. For 1 -> 0 it gives 100.
TEST(LogLines, SizeAndRatio) {
    struct Case {
        std::int32_t Before, After;
        std::int64_t Ratio;
    };
    const Case Cases[] = {
        {2000, 1500, 25},
        {3, 2, 34},
        {7, 1, 86},
        {500, 500, 0},
        {1, 0, 100},
        // After * 100 overflows 32 bits here; in 64 bits it is 99 (truncated), so the saving is 1.
        {INT32_MAX, INT32_MAX - 1, 1},
        {INT32_MAX, 30000000, 99},
    };
    // Each case is checked both as a number and as the formatted log line.
    for (const Case &C : Cases) {
        EXPECT_EQ(RatioPercent(C.Before, C.After), C.Ratio) << C.Before << " -> " << C.After;
        EXPECT_EQ(RatioLine(C.Before, C.After), "Ratio: " + std::to_string(C.Ratio) + "%");
    }
    // Two blanks sit on each side of the arrow, and the unit is always Byte.
    EXPECT_EQ(SizeLine(2000, 1500), "Before: 2000 Byte  -->  After: 1500 Byte");
    EXPECT_EQ(RatioLine(2000, 1500), "Ratio: 25%");
}

// On success the document holds the engine's output, .bak holds the untouched input byte for byte,
// and no .tmp remains.
TEST_F(MinimizeTest, ReplacesTheDocumentAndKeepsTheUntouchedOneAsBackup) {
    const std::string P = Folder.Path("index.html");
    TTempFolder::Write(P, Page);

    const TMinimizeResult Result = MinimizeDocument(Comp, P);

    EXPECT_EQ(Result.Outcome, TMinimizeOutcome::Replaced);
    EXPECT_EQ(Result.Lines, SuccessGroup(P, Page, Minimized(Page)));
    EXPECT_EQ(TTempFolder::Read(P), Minimized(Page));
    EXPECT_EQ(TTempFolder::Read(P + ".bak"), Page);
    EXPECT_FALSE(TTempFolder::Exists(P + ".tmp"));
}

// Even when nothing shrinks, a backup is made and the group reports 0%.
TEST_F(MinimizeTest, AnUnchangedDocumentSavesNothing) {
    const std::string P = Folder.Path("plain.txt");
    TTempFolder::Write(P, "abc");
    ASSERT_EQ(Minimized("abc"), "abc");

    const TMinimizeResult Result = MinimizeDocument(Comp, P);

    EXPECT_EQ(Result.Lines, (Lines{P, "Before: 3 Byte  -->  After: 3 Byte", "Ratio: 0%", ""}));
    EXPECT_EQ(TTempFolder::Read(P), "abc");
    EXPECT_EQ(TTempFolder::Read(P + ".bak"), "abc");
}

// The backup is overwritten on every run, so after two runs it holds the once-minimized text, not
// the original page.
TEST_F(MinimizeTest, SecondRunReplacesTheBackupWithTheFirstResult) {
    const std::string P = Folder.Path("twice.html");
    TTempFolder::Write(P, Page);

    ASSERT_EQ(MinimizeDocument(Comp, P).Outcome, TMinimizeOutcome::Replaced);
    const TMinimizeResult Second = MinimizeDocument(Comp, P);

    const std::string Once = Minimized(Page);
    EXPECT_EQ(Second.Lines, SuccessGroup(P, Once, Minimized(Once)));
    EXPECT_EQ(TTempFolder::Read(P + ".bak"), Once);
    EXPECT_EQ(TTempFolder::Read(P), Minimized(Once));
}

// The leftover temporary is longer than the new output, so any tail of it surviving into the
// document would make the comparison fail.
TEST_F(MinimizeTest, LeftoverTemporaryIsReplacedAndRemoved) {
    const std::string P = Folder.Path("left.html");
    TTempFolder::Write(P, Page);
    TTempFolder::Write(P + ".tmp", "a partial temporary from an earlier failure, longer than the page will be");

    EXPECT_EQ(MinimizeDocument(Comp, P).Outcome, TMinimizeOutcome::Replaced);
    EXPECT_EQ(TTempFolder::Read(P), Minimized(Page));
    EXPECT_FALSE(TTempFolder::Exists(P + ".tmp"));
}

// The cases in which the document must stay exactly as it was and nothing be written beside it.
TEST_F(MinimizeTest, NothingIsWrittenWhenTheDocumentCannotBeLoadedOrSaved) {
    // Missing, ReadOnly and TempIsFolder prepare the folder before the run. TempSaveFails picks
    // which of the two early failures is expected.
    struct Case {
        const char *Name;
        std::string Content; // empty with Missing: no file at all
        bool Missing, ReadOnly, TempIsFolder;
        bool TempSaveFails; // otherwise the load fails
    };
    // The missing and read-only cases fail at loading. A folder in place of .tmp, an empty file
    // and a page reduced to nothing fail when the temporary is saved.
    const Case Cases[] = {
        {"missing", "", true, false, false, false},
        // No write bit for anyone: the engine refuses such a file, also for root.
        {"read-only", Page, false, true, false, false},
        {"temp is a folder", Page, false, false, true, true},
        {"empty file", "", false, false, false, true},
        // A page holding nothing but a Front Page webbot tag comes out empty.
        {"reduced to nothing", "<!--webbot x-->", false, false, false, true},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string P = Folder.Path(std::string(C.Name) + ".html");
        if (!C.Missing)
            TTempFolder::Write(P, C.Content);
        if (C.ReadOnly) {
            ASSERT_EQ(::chmod(P.c_str(), 0444), 0);
        }
        if (C.TempIsFolder) {
            std::filesystem::create_directory(P + ".tmp");
        }
        // An older backup must survive each early failure untouched, so no backup is written
        // before the temporary is saved.
        TTempFolder::Write(P + ".bak", "older backup");

        const TMinimizeResult Result = MinimizeDocument(Comp, P);

        if (C.TempSaveFails) {
            EXPECT_EQ(Result.Outcome, TMinimizeOutcome::NotTempSaved);
            EXPECT_EQ(Result.Lines, (Lines{P + ".tmp was not temp saved!", ""}));
        } else {
            EXPECT_EQ(Result.Outcome, TMinimizeOutcome::NotLoaded);
            EXPECT_EQ(Result.Lines, (Lines{"Error:", P + " was not loaded!", ""}));
        }
        // Read gives <missing> for an absent file, so the missing case also proves no document was
        // created.
        EXPECT_EQ(TTempFolder::Read(P), C.Missing ? "<missing>" : C.Content);
        EXPECT_EQ(TTempFolder::Read(P + ".bak"), "older backup");
        // The .tmp exists afterwards only where the test itself made it a folder.
        EXPECT_EQ(TTempFolder::Exists(P + ".tmp"), C.TempIsFolder);
    }
}

// A folder named .bak blocks the backup. The document stays as it was, while the temporary, saved
// before the backup attempt, stays behind with the minimized text.
TEST_F(MinimizeTest, BackupThatCannotBeWrittenLeavesTheDocumentAlone) {
    const std::string P = Folder.Path("guarded.html");
    TTempFolder::Write(P, Page);
    std::filesystem::create_directory(P + ".bak");

    const TMinimizeResult Result = MinimizeDocument(Comp, P);

    EXPECT_EQ(Result.Outcome, TMinimizeOutcome::NotBackupSaved);
    EXPECT_EQ(Result.Lines, (Lines{"Error:", P + ".bak was not backup saved!", ""}));
    EXPECT_EQ(TTempFolder::Read(P), Page);
    EXPECT_EQ(TTempFolder::Read(P + ".tmp"), Minimized(Page)); // the temporary stays
}

// Fails each file operation of the replacement in turn: the document must never be lost or
// half-written, and the minimized text is kept in the temporary.
TEST_F(MinimizeTest, EveryFailedStepLeavesTheDocumentWhole) {
    // A first run without failures records the file operations in order. The loop then makes each
    // one fail in turn by its index.
    TFailingFileOps Probe;
    {
        const std::string P = Folder.Path("probe.html");
        TTempFolder::Write(P, Page);
        ASSERT_EQ(MinimizeDocument(Comp, P, {}, Probe).Outcome, TMinimizeOutcome::Replaced);
    }
    // The replacement makes exactly these four calls through the ops object. The loop below
    // depends on both their count and their names.
    ASSERT_EQ(Probe.Calls, (Lines{"KeepAttributes", "Copy", "Flush", "Rename"}));

    // FailAt is the zero-based index of the call that TFailingFileOps refuses.
    for (int FailAt = 0; FailAt < static_cast<int>(Probe.Calls.size()); ++FailAt) {
        const std::string &Failing = Probe.Calls[FailAt];
        SCOPED_TRACE(Failing);
        const std::string P = Folder.Path("fail" + std::to_string(FailAt) + ".html");
        TTempFolder::Write(P, Page);
        TFailingFileOps Ops(FailAt);

        const TMinimizeResult Result = MinimizeDocument(Comp, P, {}, Ops);

        // Only a failed Copy is reported as a backup failure. A failure at any other step,
        // including KeepAttributes before the copy, reports the document as not replaced.
        if (Failing == "Copy") {
            EXPECT_EQ(Result.Outcome, TMinimizeOutcome::NotBackupSaved);
            EXPECT_EQ(Result.Lines, (Lines{"Error:", P + ".bak was not backup saved!", ""}));
        } else {
            EXPECT_EQ(Result.Outcome, TMinimizeOutcome::NotReplaced);
            EXPECT_EQ(Result.Lines, (Lines{"Error:", P + " was not replaced!", ""}));
        }
        // The backup is written only on the way to a replacement, and only in full.
        const bool BackupWritten = Failing == "Flush" || Failing == "Rename";
        // When Copy or KeepAttributes fails, no .bak exists. The failing fake skips the real
        // operation, so after a failed Flush the backup written by the Copy before it is complete.
        EXPECT_EQ(TTempFolder::Read(P + ".bak"), BackupWritten ? Page : "<missing>");
        // Whatever step fails, the document keeps the original page and the temporary keeps the
        // minimized text.
        EXPECT_EQ(TTempFolder::Read(P), Page);
        EXPECT_EQ(TTempFolder::Read(P + ".tmp"), Minimized(Page));
    }
}

// The temporary left by a failure must carry the document's 0600 mode, not a default mode.
TEST_F(MinimizeTest, TemporaryLeftByAFailureIsAsPrivateAsTheDocument) {
    const std::string P = Folder.Path("secret.html");
    TTempFolder::Write(P, Page);
    ASSERT_EQ(::chmod(P.c_str(), 0600), 0);
    std::filesystem::create_directory(P + ".bak");

    ASSERT_EQ(MinimizeDocument(Comp, P).Outcome, TMinimizeOutcome::NotBackupSaved);
    EXPECT_EQ(TTempFolder::Mode(P + ".tmp"), 0600u);
}

// The hooks bracket Compress: the first sees a compressed size of 0, the second the size of the
// minimized page.
TEST_F(MinimizeTest, HooksRunAroundCompress) {
    const std::string P = Folder.Path("hooks.html");
    TTempFolder::Write(P, Page);
    Lines Seen;
    const TCompressHooks Hooks{[&] { Seen.push_back("before " + std::to_string(Comp.FCompressedSize())); },
                               [&] { Seen.push_back("after " + std::to_string(Comp.FCompressedSize())); }};

    MinimizeDocument(Comp, P, Hooks);

    EXPECT_EQ(Seen, (Lines{"before 0", "after " + std::to_string(Minimized(Page).size())}));
}

// Mode 0620 must carry over to both the replaced document and the backup. Owner and group are
// checked only as root, since only root can chown to arbitrary ids.
TEST_F(MinimizeTest, PermissionBitsAndOwnerAreKept) {
    const std::string P = Folder.Path("private.html");
    TTempFolder::Write(P, Page);
    ASSERT_EQ(::chmod(P.c_str(), 0620), 0);
    const bool CanChown = ::geteuid() == 0;
    if (CanChown) {
        ASSERT_EQ(::chown(P.c_str(), 4321, 4322), 0);
    }

    ASSERT_EQ(MinimizeDocument(Comp, P).Outcome, TMinimizeOutcome::Replaced);

    EXPECT_EQ(TTempFolder::Mode(P), 0620u);
    EXPECT_EQ(TTempFolder::Mode(P + ".bak"), 0620u);
    if (CanChown) {
        struct stat Info {};
        ASSERT_EQ(::stat(P.c_str(), &Info), 0);
        EXPECT_EQ(Info.st_uid, 4321u);
        EXPECT_EQ(Info.st_gid, 4322u);
    }
}

// The link is relative. The run must write through it into the real file and leave the link in
// place. The backup is a regular file beside the link, and no temporary remains next to either
// path.
TEST_F(MinimizeTest, SymbolicLinkStaysALinkToTheMinimizedFile) {
    std::filesystem::create_directory(Folder.Path("real"));
    const std::string Real = Folder.Path("real/page.html");
    const std::string Link = Folder.Path("link.html");
    TTempFolder::Write(Real, Page);
    std::filesystem::create_symlink("real/page.html", Link);

    const TMinimizeResult Result = MinimizeDocument(Comp, Link);

    EXPECT_EQ(Result.Lines, SuccessGroup(Link, Page, Minimized(Page)));
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
    EXPECT_EQ(TTempFolder::Read(Real), Minimized(Page));
    EXPECT_EQ(TTempFolder::Read(Link + ".bak"), Page);
    EXPECT_FALSE(std::filesystem::is_symlink(Link + ".bak"));
    EXPECT_FALSE(TTempFolder::Exists(Real + ".tmp"));
    EXPECT_FALSE(TTempFolder::Exists(Link + ".tmp"));
}

// Covers blanks, non-ASCII letters, a line feed, and a 571-byte relative path of six 60-character
// folders and a 200-character file name. Each name is minimized and then restored from its backup.
TEST_F(MinimizeTest, NamesOfAnyLengthAndLetters) {
    std::string Deep;
    for (int Level = 0; Level < 6; ++Level)
        Deep += std::string(60, static_cast<char>('a' + Level)) + "/";
    std::filesystem::create_directories(Folder.Path(Deep));
    const std::string Names[] = {"with blanks  in it.html", "Übergrößenträger ñ 文書.html", "line\nbreak.html",
                                 Deep + std::string(200, 'x') + ".html"};
    for (const std::string &Name : Names) {
        const std::string P = Folder.Path(Name);
        SCOPED_TRACE(P);
        TTempFolder::Write(P, Page);

        EXPECT_EQ(MinimizeDocument(Comp, P).Lines, SuccessGroup(P, Page, Minimized(Page)));
        EXPECT_EQ(TTempFolder::Read(P), Minimized(Page));
        EXPECT_EQ(TTempFolder::Read(P + ".bak"), Page);

        // Restoring the .bak puts the original page back, which closes the round trip for each
        // name.
        EXPECT_EQ(RestoreBackup(P + ".bak").Outcome, TRestoreOutcome::Restored);
        EXPECT_EQ(TTempFolder::Read(P), Page);
    }
    EXPECT_GT(Names[3].size(), 500u);
}
