// brevitor-cli FILE... and brevitor-cli --restore BACKUP...: documents minimized in place with
// backups, the log groups on standard output, and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The sample document and what the window's first-start options make of it.
const std::string Doc = "<p align=\"center\">Hi  there</p>\r\n\r\n<strong>x</strong>\r\r<meta a>";
const std::string Small = "<center>Hi there</center>\r\n\r\n<b>x</b>\r<meta a>";

// A file that cannot be opened yields "<missing>", so a deleted document never compares equal to
// an empty one.
std::string Slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Single quotes keep names with spaces or non-ASCII letters as one shell argument.
std::string Quoted(const fs::path &path) {
    return "'" + path.string() + "'";
}

// Builds the log group printed for a minimized file; the ratio uses integer division, so Doc (63
// bytes) to Small (46 bytes) gives 100 - 4600/63 = 100 - 73 = 27%.
std::string Success(const fs::path &path, const std::string &before, const std::string &after) {
    const std::size_t b = before.size(), a = after.size();
    return path.string() + "\nBefore: " + std::to_string(b) + " Byte  -->  After: " + std::to_string(a) +
           " Byte\nRatio: " + std::to_string(100 - a * 100 / b) + "%\n\n";
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class InPlaceMode : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the Xs with a unique suffix and creates the folder; ASSERT_NE ends
        // SetUp on failure, so the test body does not run.
        char name[] = "/tmp/brevitor-cli-inplace-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        // The output files sit beside the folder, not in it, so FilesInFolder counts only
        // documents and backups.
        out_ = dir_.string() + ".out";
        err_ = dir_.string() + ".err";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        fs::remove(out_);
        fs::remove(err_);
    }

    fs::path Write(const std::string &name, const std::string &bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs the program with shell-quoted arguments; its output files stand outside the folder.
    Result Run(const std::string &args) {
        // Standard input is not redirected and stays that of the test runner.
        const std::string command = std::string(BREVITOR_CLI) + " " + args + " >" + out_ + " 2>" + err_;
        const int raw = std::system(command.c_str());
        // A program that did not exit normally gets status -1; the fields follow Result's order.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out_), Slurp(err_)};
    }

    // Counts direct entries only; a folder such as a blocking .bak folder counts as one.
    std::size_t FilesInFolder() const { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()); }

    fs::path dir_;
    std::string out_, err_;
};

TEST_F(InPlaceMode, MinimizesEachFileInOrderAndPrintsItsGroup) {
    const fs::path first = Write("first page.html", Doc);
    // The second document's two trailing spaces shrink to one, so its result is Small plus a
    // space.
    const fs::path second = Write("zweite Übersicht.html", Doc + "  ");

    const Result r = Run(Quoted(first) + " " + Quoted(second));

    EXPECT_EQ(r.status, 0) << r.err;
    // Groups appear in the order the files were given.
    EXPECT_EQ(r.out, Success(first, Doc, Small) + Success(second, Doc + "  ", Small + " "));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Slurp(first), Small);
    EXPECT_EQ(Slurp(second), Small + " ");
    EXPECT_EQ(Slurp(first.string() + ".bak"), Doc);
    EXPECT_EQ(Slurp(second.string() + ".bak"), Doc + "  ");
    EXPECT_EQ(FilesInFolder(), 4u); // no temporary left
}

TEST_F(InPlaceMode, SwitchFlagsApply) {
    const fs::path file = Write("page.html", Doc);
    // --no-center keeps the paragraph tag and --no-quotes keeps its quotes, while the spaces and
    // strong passes still run.
    const Result r = Run("--no-quotes --no-center " + Quoted(file));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Slurp(file), "<p align=\"center\">Hi there</p>\r\n\r\n<b>x</b>\r<meta a>");
}

TEST_F(InPlaceMode, AFailedFileGivesItsGroupAndStatusOneButTheOthersGoOn) {
    const fs::path missing = dir_ / "missing.html";
    const fs::path guarded = Write("guarded.html", Doc);
    // A folder in the backup's place makes the backup fail, so that document must stay unchanged.
    fs::create_directory(guarded.string() + ".bak");
    const fs::path good = Write("good.html", Doc);

    const Result r = Run(Quoted(missing) + " " + Quoted(guarded) + " " + Quoted(good));

    // One failure is enough for status 1, yet the good file after it is still minimized.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error:\n" + missing.string() + " was not loaded!\n\n" + "Error:\n" + guarded.string() +
                         ".bak was not backup saved!\n\n" + Success(good, Doc, Small));
    EXPECT_EQ(Slurp(guarded), Doc);
    EXPECT_EQ(Slurp(good), Small);
}

TEST_F(InPlaceMode, RestorePutsBackupsBack) {
    const fs::path a = Write("a.html", Doc);
    const fs::path b = Write("b.html", Doc);
    // Minimizing first creates the two .bak files to restore from.
    ASSERT_EQ(Run(Quoted(a) + " " + Quoted(b)).status, 0);

    Result r = Run("--restore " + Quoted(a.string() + ".bak") + " " + Quoted(b.string() + ".bak"));

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, a.string() + "\nwas restored successfully.\n\n" + b.string() + "\nwas restored successfully.\n\n");
    EXPECT_EQ(Slurp(a), Doc);
    EXPECT_EQ(Slurp(b), Doc);
    // Restoring consumes each backup, leaving only the two documents.
    EXPECT_EQ(FilesInFolder(), 2u);

    // A second restore finds no backup; a name of four characters has no target.
    r = Run("--restore " + Quoted(a.string() + ".bak") + " abcd");
    EXPECT_EQ(r.status, 1);
    // The name abcd yields an empty path before its error line.
    EXPECT_EQ(r.out, a.string() + "\nwas not restored! [Error]\n\n" + "\nwas not restored! [Error]\n\n");
    EXPECT_EQ(Slurp(a), Doc);
}

TEST_F(InPlaceMode, BadUsageExitsWithTwoAndTouchesNothing) {
    const fs::path file = Write("page.html", Doc);
    const std::string cases[] = {
        "",                                   // no file at all
        "--restore",                          // no backup
        "--bogus " + Quoted(file),            // unknown flag
        "--restore --quotes " + Quoted(file), // switch flags mean nothing to a restore
        "--stdout --restore " + Quoted(file), // two modes
        Quoted(file) + " -",                  // standard input has no place to be minimized in
    };
    // Every usage error must leave the document as it was and create no backup.
    for (const std::string &args : cases) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err, "") << args;
        EXPECT_EQ(Slurp(file), Doc) << args;
        EXPECT_EQ(FilesInFolder(), 1u) << args;
    }
}

} // namespace
