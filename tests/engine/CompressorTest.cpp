// THTMLCompressor as a component: defaults, the busy guard, the states a document goes through
// between load, compress and save, file failures, progress and the message hook.
#include "Engines.h"
#include "HTMLCompressor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brevitor::testing {
namespace {

namespace fs = std::filesystem;

// The page has CR LF line ends, quoted href and align values, a strong tag and a run of three
// blanks, so the constructor's switches find work in it. LoadCompressSave asserts that its
// reference output is shorter than the page.
const std::string kPage = "<html>\r\n<head><title>T</title></head>\r\n<body>\r\n"
                          "<p align=\"center\">Some <strong>bold</strong>   text</p>\r\n"
                          "<a href=\"x.html\">link</a> <br> <em>x</em>\r\n</body></html>\r\n";

// Expected progress of a run with `count` passes, at 3 per pass: Steps(3) is {3, 6, 9} and
// Steps(36) ends at 108. The uint8_t cast holds up to count 85 (3 * 85 = 255).
std::vector<std::uint8_t> Steps(int count) {
    std::vector<std::uint8_t> values;
    for (int i = 1; i <= count; ++i)
        values.push_back(static_cast<std::uint8_t>(3 * i));
    return values;
}

// Each test works in a folder of its own, removed afterwards.
class CompressorFiles : public ::testing::Test {
protected:
    // The folder name joins the temp directory, the process id and the test name, so processes
    // running tests at the same time get separate folders. remove_all first clears whatever an
    // earlier process with the same id left behind.
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("brevitor-engine-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Owner permissions are added back to the folder before it is removed. The error_code
    // overloads keep a failing cleanup from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    std::string Path(const std::string &name) const { return (dir_ / name).string(); }

    // Binary mode keeps CR LF bytes as given, and an existing file is truncated. The stream is
    // destroyed when Write returns, so the file is flushed and closed before the caller uses the
    // path.
    std::string Write(const std::string &name, const std::string &bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
        return Path(name);
    }

    // A file that cannot be opened yields nullopt, so a comparison with "" tells an empty file
    // apart from a missing one.
    static std::optional<std::string> Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Loads `bytes` through a file, as the window does.
    void Load(THTMLCompressor &comp, const std::string &bytes) const {
        // A fatal assertion inside a helper returns only from the helper, so the calling test goes
        // on after a failed load. Every call overwrites the same input.html.
        ASSERT_TRUE(comp.LoadFromFile(Write("input.html", bytes)));
    }

    fs::path dir_;
};

// Seven switches start on and four off. No handlers are assigned, sizes and Percent are 0, and the
// document is empty.
TEST(Compressor, ConstructorDefaults) {
    THTMLCompressor comp;
    EXPECT_TRUE(comp.Quotes());
    EXPECT_TRUE(comp.AllReturns());
    EXPECT_TRUE(comp.Returns());
    EXPECT_TRUE(comp.Spaces());
    EXPECT_TRUE(comp.SimpleTags());
    EXPECT_TRUE(comp.Center());
    EXPECT_TRUE(comp.Webbots());
    EXPECT_FALSE(comp.ShiftKill());
    EXPECT_FALSE(comp.BlockquoteToUl());
    EXPECT_FALSE(comp.ImgKill());
    EXPECT_FALSE(comp.MetaKill());
    EXPECT_FALSE(comp.Busy());
    EXPECT_EQ(comp.FSize(), 0);
    EXPECT_EQ(comp.FCompressedSize(), 0);
    EXPECT_EQ(comp.Percent(), 0);
    EXPECT_FALSE(comp.OnProgress());
    EXPECT_FALSE(comp.OnBusy());
    EXPECT_TRUE(comp.Document().empty());
}

// Busy is raised only by Compress itself; setting it from outside has no effect.
TEST(Compressor, BusyCannotBeSetFromOutside) {
    THTMLCompressor comp;
    comp.SetBusy(true);
    EXPECT_FALSE(comp.Busy());
}

// With nothing loaded, Compress reports no progress, does not stay busy and leaves the compressed
// size at 0.
TEST(Compressor, NeverLoadedCompressDoesNothing) {
    THTMLCompressor comp;
    int reports = 0;
    comp.SetOnProgress([&](THTMLCompressor *, std::uint8_t) { ++reports; });
    comp.Compress();
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(comp.Busy());
    EXPECT_EQ(comp.FCompressedSize(), 0);
}

// Compress called while a Compress runs (here from the progress handler, as a window command
// would be) fires OnBusy with the component as sender and changes nothing; the running call
// goes on to the end.
TEST(Compressor, NestedCompressFiresOnBusyAndChangesNothing) {
    // Runs once with an OnBusy handler and once without. In both cases the nested call must be
    // refused, silently when no handler is assigned.
    for (const bool busyHandler : {true, false}) {
        SCOPED_TRACE(busyHandler ? "OnBusy assigned" : "OnBusy unassigned");
        THTMLCompressor comp;
        ASSERT_TRUE(comp.LoadFromBytes(kPage));
        std::vector<std::uint8_t> progress;
        std::vector<THTMLCompressor *> busySenders;
        bool nestedChecked = false;
        if (busyHandler)
            comp.SetOnBusy([&](THTMLCompressor *sender) { busySenders.push_back(sender); });
        comp.SetOnProgress([&](THTMLCompressor *sender, std::uint8_t percent) {
            EXPECT_EQ(sender, &comp);
            progress.push_back(percent);
            // The nested call is made at the fifth report (percent 15), in the middle of the run.
            if (progress.size() != 5)
                return;
            EXPECT_TRUE(comp.Busy());
            // Snapshot taken before the nested call, to show afterwards that the call did nothing.
            const std::string before(comp.Document());
            comp.Compress();
            EXPECT_TRUE(comp.Busy());
            EXPECT_EQ(comp.Percent(), percent);
            EXPECT_EQ(comp.Document(), before);
            EXPECT_EQ(comp.FSize(), static_cast<std::int32_t>(kPage.size()));
            // The compressed size is still 0 in the middle of the run, because the run installs
            // its output only when it ends.
            EXPECT_EQ(comp.FCompressedSize(), 0);
            nestedChecked = true;
        });
        comp.Compress();
        EXPECT_TRUE(nestedChecked);
        EXPECT_EQ(busySenders, busyHandler ? std::vector<THTMLCompressor *>{&comp} : std::vector<THTMLCompressor *>{});
        // The outer run still reports all 33 steps of the constructor's switches, from 3 up to 99.
        EXPECT_EQ(EscapeProgress(progress), EscapeProgress(Steps(33)));
        EXPECT_FALSE(comp.Busy());
        // The final document equals the reference engine's output, so the refused call left no
        // trace in the result.
        EXPECT_EQ(comp.Document(), ReferenceEngine::Compress(kPage, Switches::ConstructorDefaults()).output);
    }
}

// A switch changed while a run works (from a handler) is obeyed by every step not yet reached.
TEST(Compressor, SwitchChangedDuringRunIsObeyedByLaterSteps) {
    THTMLCompressor comp;
    int reports = 0;
    comp.SetOnProgress([&](THTMLCompressor *sender, std::uint8_t) {
        // Both changes act from here on. MetaKill works in the line-break passes, so <meta a> goes
        // together with the CR LF before it. <strong> stays because the simple-tag passes are
        // skipped.
        if (++reports == 1) { // after the quote pass
            sender->SetSimpleTags(false);
            sender->SetMetaKill(true);
        }
    });
    ASSERT_TRUE(comp.LoadFromBytes("<strong>x</strong>\r\n<meta a>"));
    comp.Compress();
    EXPECT_EQ(comp.Document(), "<strong>x</strong>");
    // 27 reports: 1 quote pass, 5 line-break passes, 19 space passes and 2 center passes. The 6
    // simple-tag passes that bring the constructor's run to 33 are skipped.
    EXPECT_EQ(reports, 1 + 5 + 19 + 2);
}

// A load while a run works: the run still installs its own output when it ends; the load's
// size stays, since Compress never changes FSize.
TEST(Compressor, LoadDuringRunDoesNotDisturbIt) {
    THTMLCompressor comp;
    const std::string second = "<p>other</p>";
    comp.SetOnProgress([&](THTMLCompressor *sender, std::uint8_t percent) {
        // Percent 3 is the first report, so the load happens while nearly every pass is still to
        // run.
        if (percent == 3) {
            EXPECT_TRUE(sender->LoadFromBytes(second));
        }
    });
    ASSERT_TRUE(comp.LoadFromBytes(kPage));
    comp.Compress();
    const std::string expected = ReferenceEngine::Compress(kPage, Switches::ConstructorDefaults()).output;
    EXPECT_EQ(comp.Document(), expected);
    EXPECT_EQ(comp.FCompressedSize(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(comp.FSize(), static_cast<std::int32_t>(second.size()));
    comp.Compress(); // the output is produced: nothing more to do
    EXPECT_EQ(comp.Document(), expected);
}

// Progress: 3 per pass, up to 108 with every switch on, 90 with the window's first-start
// switches and 99 with the constructor's.
TEST(Compressor, ProgressPerSwitchSet) {
    // One switch set with the number of passes it runs. Each pass adds 3, so 36 passes end at 108.
    struct Row {
        const char *name;
        Switches switches;
        int passes;
    };
    const Row rows[] = {
        {"all on", Switches::AllOn(), 36},
        {"window defaults", Switches::WindowDefaults(), 30},
        {"constructor defaults", Switches::ConstructorDefaults(), 33},
        {"all off", Switches::AllOff(), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        THTMLCompressor comp;
        ApplySwitches(comp, row.switches);
        std::vector<std::uint8_t> progress;
        comp.SetOnProgress([&](THTMLCompressor *, std::uint8_t percent) { progress.push_back(percent); });
        ASSERT_TRUE(comp.LoadFromBytes(kPage));
        comp.Compress();
        EXPECT_EQ(EscapeProgress(progress), EscapeProgress(Steps(row.passes)));
        // Percent keeps the last value reported, 3 * passes. With all switches off nothing is
        // reported and it stays 0.
        EXPECT_EQ(comp.Percent(), 3 * row.passes);
    }
    // A component whose switches are never set also ends at 99, so ConstructorDefaults() matches
    // the constructor at least in pass count.
    THTMLCompressor untouched;
    std::vector<std::uint8_t> progress;
    untouched.SetOnProgress([&](THTMLCompressor *, std::uint8_t percent) { progress.push_back(percent); });
    ASSERT_TRUE(untouched.LoadFromBytes(kPage));
    untouched.Compress();
    EXPECT_EQ(progress.back(), 99) << "the constructor's own switches";
}

// With every switch off no pass runs. The output is the loaded bytes unchanged, so both sizes
// agree.
TEST(Compressor, AllSwitchesOffCopiesTheDocument) {
    THTMLCompressor comp;
    ApplySwitches(comp, Switches::AllOff());
    ASSERT_TRUE(comp.LoadFromBytes(kPage));
    comp.Compress();
    EXPECT_EQ(comp.Document(), kPage);
    EXPECT_EQ(comp.FCompressedSize(), comp.FSize());
}

// Follows one document through its states. Loaded: size set, compressed size 0, document is the
// input. Compressed: document replaced by the output, size kept. Saved: the file holds the output.
TEST_F(CompressorFiles, LoadCompressSave) {
    THTMLCompressor comp;
    Load(comp, kPage);
    EXPECT_EQ(comp.FSize(), static_cast<std::int32_t>(kPage.size()));
    EXPECT_EQ(comp.FCompressedSize(), 0);
    EXPECT_EQ(comp.Document(), kPage);

    comp.Compress();
    const std::string expected = ReferenceEngine::Compress(kPage, Switches::ConstructorDefaults()).output;
    ASSERT_LT(expected.size(), kPage.size());
    EXPECT_EQ(comp.Document(), expected);
    EXPECT_EQ(comp.FSize(), static_cast<std::int32_t>(kPage.size()));
    EXPECT_EQ(comp.FCompressedSize(), static_cast<std::int32_t>(expected.size()));

    EXPECT_TRUE(comp.SaveToFile(Path("out.html")));
    EXPECT_EQ(Read(Path("out.html")), expected);
    EXPECT_EQ(comp.Document(), expected) << "saving changes nothing";
}

// A second Compress on output already produced runs no pass and reports nothing, yet Percent drops
// from 99 to 0. The document, the compressed size and the saved file stay those of the first run.
TEST_F(CompressorFiles, CompressTwiceChangesNothingTheSecondTime) {
    THTMLCompressor comp;
    std::vector<std::uint8_t> progress;
    comp.SetOnProgress([&](THTMLCompressor *, std::uint8_t percent) { progress.push_back(percent); });
    Load(comp, kPage);
    comp.Compress();
    const std::string first(comp.Document());
    const auto firstSize = comp.FCompressedSize();
    progress.clear();
    comp.Compress();
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(comp.Percent(), 0);
    EXPECT_EQ(comp.Document(), first);
    EXPECT_EQ(comp.FCompressedSize(), firstSize);
    EXPECT_TRUE(comp.SaveToFile(Path("out.html")));
    EXPECT_EQ(Read(Path("out.html")), first);
}

// A new load after a run resets the compressed size, so the next Compress runs again. The space
// passes turn each double blank of "<b>  x  </b>" into one.
TEST_F(CompressorFiles, LoadAfterCompressStartsAfresh) {
    THTMLCompressor comp;
    Load(comp, kPage);
    comp.Compress();
    const std::string second = "<b>  x  </b>";
    Load(comp, second);
    EXPECT_EQ(comp.FCompressedSize(), 0);
    EXPECT_EQ(comp.FSize(), static_cast<std::int32_t>(second.size()));
    comp.Compress();
    EXPECT_EQ(comp.Document(), "<b> x </b>");
}

// Saving a document that was loaded but not compressed fails, and the file of that name is still
// emptied: its old content is gone.
TEST_F(CompressorFiles, SaveAfterLoadWithoutCompressLeavesAnEmptyFile) {
    THTMLCompressor comp;
    Load(comp, kPage);
    Write("out.html", "old content");
    EXPECT_FALSE(comp.SaveToFile(Path("out.html")));
    EXPECT_EQ(Read(Path("out.html")), "");
}

// With nothing ever loaded, the save fails without opening the file: none is created, and an
// existing one keeps its content.
TEST_F(CompressorFiles, SaveWithoutDocumentTouchesNoFile) {
    THTMLCompressor never;
    EXPECT_FALSE(never.SaveToFile(Path("never.html")));
    EXPECT_FALSE(fs::exists(Path("never.html")));

    Write("kept.html", "old content");
    EXPECT_FALSE(never.SaveToFile(Path("kept.html")));
    EXPECT_EQ(Read(Path("kept.html")), "old content");
}

// Only Returns and MetaKill are on. The 2 line-break passes remove the meta tag and leave an empty
// output. FSize is 13, the length of <meta name=a>.
TEST_F(CompressorFiles, ReducedToNothing) {
    THTMLCompressor comp;
    Switches s;
    s.Returns = s.MetaKill = true;
    ApplySwitches(comp, s);
    int reports = 0;
    comp.SetOnProgress([&](THTMLCompressor *, std::uint8_t) { ++reports; });
    Load(comp, "<meta name=a>");
    comp.Compress();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(comp.FCompressedSize(), 0);
    EXPECT_EQ(comp.FSize(), 13);
    EXPECT_TRUE(comp.Document().empty());
    // An empty output cannot be saved, and no file is created.
    EXPECT_FALSE(comp.SaveToFile(Path("out.html")));
    EXPECT_FALSE(fs::exists(Path("out.html")));
    comp.Compress(); // the output is already produced: nothing to do
    // The repeat is recognised even though the compressed size is 0, so whether the output is
    // already produced is not judged by size.
    EXPECT_EQ(reports, 2);
}

// An empty file loads with size 0. Compress then runs no pass, Percent stays 0, and the save fails
// without creating a file.
TEST_F(CompressorFiles, EmptyFile) {
    THTMLCompressor comp;
    int reports = 0;
    comp.SetOnProgress([&](THTMLCompressor *, std::uint8_t) { ++reports; });
    Load(comp, "");
    EXPECT_EQ(comp.FSize(), 0);
    comp.Compress();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(comp.Percent(), 0);
    EXPECT_FALSE(comp.Busy());
    EXPECT_FALSE(comp.SaveToFile(Path("out.html")));
    EXPECT_FALSE(fs::exists(Path("out.html")));
}

// Each row starts from a compressed document, so the reset of the compressed size on a failed load
// can be seen.
TEST_F(CompressorFiles, LoadFailures) {
    const std::string readOnly = Write("read-only.html", kPage);
    // Replaces the file's permissions with read for owner, group and others only.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(Path("folder"));
    struct Row {
        const char *name;
        std::string path;
    };
    const Row rows[] = {
        {"missing file", Path("missing.html")},
        {"missing folder", Path("missing/a.html")},
        {"no write permission for anyone (also for root)", readOnly},
        {"a folder", Path("folder")},
        {"empty name", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        THTMLCompressor comp;
        Load(comp, kPage);
        comp.Compress();
        // Makes sure there is something to reset before the failing load.
        ASSERT_GT(comp.FCompressedSize(), 0);
        EXPECT_FALSE(comp.LoadFromFile(row.path));
        EXPECT_EQ(comp.FCompressedSize(), 0) << "reset even when the load fails";
    }
}

// A document of 2 GiB or more is beyond the signed 32-bit sizes: the load fails cleanly.
// The file is sparse, so it takes no room on disk.
TEST_F(CompressorFiles, LoadFailsFromTwoGibibytesOn) {
    // An empty file extended to 2^31 = 2147483648 bytes, one more than the largest signed 32-bit
    // value, 2147483647.
    const std::string path = Write("huge.html", "");
    fs::resize_file(path, std::uintmax_t{1} << 31);
    THTMLCompressor comp;
    EXPECT_FALSE(comp.LoadFromFile(path));
    EXPECT_EQ(comp.FCompressedSize(), 0);
}

// All bad paths are tried on one compressed component. Afterwards the read-only file still holds
// "old", and no save has created the missing folder.
TEST_F(CompressorFiles, SaveFailures) {
    fs::create_directories(Path("folder"));
    const std::string readOnly = Write("read-only.html", "old");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct Row {
        const char *name;
        std::string path;
    };
    const Row rows[] = {
        {"missing folder", Path("missing/out.html")},
        {"a folder of that name", Path("folder")},
        {"a read-only file of that name (also for root)", readOnly},
        {"empty name", ""},
    };
    THTMLCompressor comp;
    Load(comp, kPage);
    comp.Compress();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(comp.SaveToFile(row.path));
    }
    EXPECT_EQ(Read(readOnly), "old");
    EXPECT_FALSE(fs::exists(Path("missing")));
}

// A large document: the owner's message hook runs now and then during Compress (so a window
// stays responsive), never once per byte, and a Compress called from it is refused as busy.
TEST(Compressor, MessageHookRunsDuringLargeDocument) {
    // Whole copies of kPage are appended until the document reaches 2 MiB (2097152 bytes), so its
    // length is an exact multiple of the page.
    std::string document;
    while (document.size() < 2 * 1024 * 1024)
        document += kPage;
    THTMLCompressor comp;
    ApplySwitches(comp, Switches::WindowDefaults());
    std::size_t hookCalls = 0;
    int busy = 0;
    comp.SetOnBusy([&](THTMLCompressor *) { ++busy; });
    comp.SetProcessMessages([&] {
        // Only the first hook call tries a nested Compress. The run is busy at that point, so
        // OnBusy fires exactly once.
        if (hookCalls++ == 0)
            comp.Compress();
    });
    ASSERT_TRUE(comp.LoadFromBytes(document));
    comp.Compress();
    // At least 8 calls, and fewer than one per 100 bytes, which is about 20971 for 2 MiB.
    EXPECT_GE(hookCalls, 8u);
    EXPECT_LT(hookCalls, document.size() / 100);
    EXPECT_EQ(busy, 1);
    EXPECT_FALSE(comp.Busy());
    // The page's passes do not reach across copies, so the output is the page's output repeated.
    const std::string one = ReferenceEngine::Compress(kPage, Switches::WindowDefaults()).output;
    // Three copies compressed together give the single output three times. This is what allows the
    // expected output to be built by repetition.
    ASSERT_EQ(ReferenceEngine::Compress(kPage + kPage + kPage, Switches::WindowDefaults()).output, one + one + one);
    std::string expected;
    for (std::size_t copies = document.size() / kPage.size(); copies > 0; --copies)
        expected += one;
    // EXPECT_TRUE on == keeps a failure from printing two strings of several megabytes each, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(comp.Document() == expected);
}

} // namespace
} // namespace brevitor::testing
