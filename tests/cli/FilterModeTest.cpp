// brevitor-cli --stdout: minimized bytes on standard output, nothing else, no file touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Exit code of the program, or -1 when it did not end through exit (for example, killed by a
// signal), plus everything it wrote to each stream.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the file in binary so carriage returns and zero bytes come back unchanged; a file that
// cannot be opened yields an empty string.
std::string Slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FilterMode : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs of different processes and different tests
        // apart; the folder is emptied first in case an earlier run with the same id left it
        // behind.
        dir_ = fs::temp_directory_path() / ("brevitor-cli-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string &name, const std::string &bytes) {
        const fs::path path = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the program reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs the program with the shell-quoted arguments, optionally feeding `input` to it.
    Result Run(const std::string &args, const std::string *input = nullptr) {
        // The capture files live inside the test folder and are removed after reading, so tests
        // that count the folder's entries see only their own files.
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr", in = dir_ / "stdin";
        // The arguments go through the shell unchanged, so callers wrap paths in single quotes
        // themselves.
        std::string command = std::string(BREVITOR_CLI) + " " + args + " >" + out.string() + " 2>" + err.string();
        // Without input the program inherits the test runner's standard input.
        if (input) {
            std::ofstream(in, std::ios::binary) << *input;
            command += " <" + in.string();
        }
        Result r;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status; only a normal exit gives a code, anything else counts
        // as -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        fs::remove(out);
        fs::remove(err);
        fs::remove(in);
        return r;
    }

    fs::path dir_;
};

TEST_F(FilterMode, WritesTheMinimizedBytesWithTheWindowsDefaults) {
    const std::string doc = "<p align=\"center\">Hi  there</p>\r\n\r\n<strong>x</strong>\r\r<meta a>";
    const fs::path file = Write("page.html", doc);
    const Result r = Run("--stdout '" + file.string() + "'");
    EXPECT_EQ(r.status, 0);
    // Quotes, Spaces, SimpleTags, Center and Returns on; AllReturns and MetaKill off.
    EXPECT_EQ(r.out, "<center>Hi there</center>\r\n\r\n<b>x</b>\r<meta a>");
    EXPECT_EQ(r.err, "");
    // Nothing is written beside the document, and the document is unchanged.
    EXPECT_EQ(Slurp(file), doc);
    // Exactly one entry remains, the document, since Run deletes its capture files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FilterMode, FlagsSwitchPassesOnAndOff) {
    const fs::path file = Write("page.html", "<b class=\"x\">a  b</b>\r\n<meta a>\r\n&nbsp; <blockquote>");
    struct Case {
        const char *flags;
        const char *expected;
    };
    // Each case runs on the same unchanged file; --all-returns with --meta-kill drops both line
    // breaks and the meta tag, --shift-kill drops the &nbsp; entity, and in the last case the
    // later flag wins.
    const Case cases[] = {
        {"--no-quotes", "<b class=\"x\">a b</b>\r\n<meta a>\r\n&nbsp; <blockquote>"},
        {"--no-spaces", "<b class=x>a  b</b>\r\n<meta a>\r\n&nbsp; <blockquote>"},
        {"--all-returns --meta-kill", "<b class=x>a b</b>&nbsp; <blockquote>"},
        {"--shift-kill --blockquote-to-ul", "<b class=x>a b</b>\r\n<meta a>\r\n <ul>"},
        {"--no-quotes --quotes", "<b class=x>a b</b>\r\n<meta a>\r\n&nbsp; <blockquote>"},
    };
    for (const Case &c : cases) {
        const Result r = Run(std::string(c.flags) + " --stdout '" + file.string() + "'");
        EXPECT_EQ(r.status, 0) << c.flags;
        EXPECT_EQ(r.out, c.expected) << c.flags;
    }
}

TEST_F(FilterMode, ReadsStandardInputForADash) {
    const std::string input = "<a href=\"x.html\">  x</a>";
    // A dash names standard input; the quotes around the link target go and the two spaces before
    // x become one.
    const Result r = Run("--stdout -", &input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<a href=x.html> x</a>");
}

TEST_F(FilterMode, KeepsBytesThatAreNotText) {
    // The length is given because the literal holds zero bytes that would otherwise end it; 14
    // bytes go in and 12 come out once the two quote marks are dropped.
    std::string input("\x00\xff\x80<i id=\"\xe9\">\x00", 14);
    const Result r = Run("--stdout -", &input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("\x00\xff\x80<i id=\xe9>\x00", 12));
}

TEST_F(FilterMode, AReadOnlyDocumentCanBeFiltered) {
    const fs::path file = Write("locked.html", "<i id=\"a\">");
    // Only read permission is left, so the program must not need to open the document for writing.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Result r = Run("--stdout '" + file.string() + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<i id=a>");
}

TEST_F(FilterMode, ReportsFilesThatCannotBeRead) {
    const fs::path missing = dir_ / "missing.html";
    Result r = Run("--stdout '" + missing.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(missing.string()), std::string::npos) << r.err;

    // A folder given as the document also fails with status 1 and is named in the message.
    r = Run("--stdout '" + dir_.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(dir_.string()), std::string::npos) << r.err;
}

TEST_F(FilterMode, BadUsageExitsWithTwo) {
    const fs::path file = Write("page.html", "x");
    // No document, an unknown flag, and two documents are all usage errors.
    for (const std::string &args : std::vector<std::string>{"--stdout", "--stdout --bogus '" + file.string() + "'",
                                   "--stdout '" + file.string() + "' '" + file.string() + "'"}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err, "") << args;
    }
}

TEST_F(FilterMode, HelpAndVersion) {
    Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char *flag : {"--quotes", "--no-quotes", "--shift-kill", "--all-returns", "--returns", "--spaces",
                             "--simple-tags", "--blockquote-to-ul", "--center", "--webbots", "--img-kill",
                             "--meta-kill", "--stdout"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
    r = Run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("1.0"), std::string::npos);
}

} // namespace
