// Engine throughput: LoadFromBytes followed by Compress, in MB/s of input, with two switch
// profiles, on real HTML and on generated inputs built to hit the slow paths of each pass.
//
// Real HTML comes from BREVITOR_CORPUS: a list of files or folders separated by ':'; a folder
// stands for the regular files directly in it, or, when it holds none, for those in its big/
// subfolder (the layout that the corpus script writes). Without it those benchmarks are
// skipped with a message.
//
// Every generated input exists at 1 MB and at 10 MB (1 MB = 1,000,000 bytes): per input and
// profile, the 10 MB time should be about ten times the 1 MB time. They are timed in CPU time,
// which other processes on a shared machine disturb less; real HTML is timed in wall-clock time,
// like the peers it is compared with. The default run is short; for steadier figures add
// --benchmark_repetitions=3. Names start with gen/ and real/ (filter with --benchmark_filter=^real/).

#include "HTMLCompressor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using brevitor::THTMLCompressor;

enum class Profile { WindowDefaults, AllSwitches };

const char *ProfileName(Profile profile) {
    return profile == Profile::WindowDefaults ? "window_defaults" : "all_switches";
}

// The window's option boxes on first start, or every switch on.
void Configure(THTMLCompressor &comp, Profile profile) {
    const bool all = profile == Profile::AllSwitches;
    comp.SetQuotes(true);
    comp.SetReturns(true);
    comp.SetSpaces(true);
    comp.SetSimpleTags(true);
    comp.SetCenter(true);
    comp.SetWebbots(true);
    comp.SetAllReturns(all);
    comp.SetBlockquoteToUl(all);
    comp.SetImgKill(all);
    comp.SetMetaKill(all);
    comp.SetShiftKill(all);
}

// Times LoadFromBytes + Compress over `doc`. The load is part of the work a run does per
// document (one copy of the input), so it stays inside the timed loop.
void RunCompress(benchmark::State &state, const std::string &doc, Profile profile) {
    THTMLCompressor comp;
    Configure(comp, profile);
    std::int64_t outSize = 0;
    for (auto _ : state) {
        if (!comp.LoadFromBytes(doc)) {
            state.SkipWithError("LoadFromBytes failed");
            return;
        }
        comp.Compress();
        outSize = comp.FCompressedSize();
        benchmark::DoNotOptimize(comp.Document().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
    state.counters["in_MB"] = static_cast<double>(doc.size()) / 1e6;
    state.counters["out_pct"] = doc.empty() ? 100.0 : 100.0 * static_cast<double>(outSize) / doc.size();
}

// ---------------------------------------------------------------------------------------------
// Generated inputs

// `head`, then `unit` repeated while the whole stays within `size` bytes, then `tail`;
// whole units only, so that the shape of the input is the same at every size.
std::string Repeat(std::size_t size, std::string_view unit, std::string_view head = {}, std::string_view tail = {}) {
    std::string doc;
    doc.reserve(size);
    doc.append(head);
    const std::size_t room = size > head.size() + tail.size() ? size - head.size() - tail.size() : 0;
    for (std::size_t n = room / unit.size(); n > 0; --n)
        doc.append(unit);
    doc.append(tail);
    return doc;
}

// Runs of blanks of every length from 1 to 40 between words (the blank passes collapse them).
std::string MixedBlankRuns(std::size_t size) {
    std::string doc;
    doc.reserve(size);
    for (std::size_t run = 1; doc.size() + run + 1 <= size; run = run % 40 + 1) {
        doc.append(run, ' ');
        doc.push_back('w');
    }
    return doc;
}

struct Input {
    const char *name;
    const char *what; // printed by --list_inputs
    std::function<std::string(std::size_t)> make;
};

const std::vector<Input> &Inputs() {
    static const std::vector<Input> inputs = {
        // Line-break and blank passes.
        {"blanks_one_run", "'a', one run of blanks filling the document, 'b'",
         [](std::size_t n) { return "a" + std::string(n - 2, ' ') + "b"; }},
        {"blanks_mixed_runs", "runs of 1 to 40 blanks between one-letter words", MixedBlankRuns},
        {"crlf_run", "\"\\r\\n\" repeated, nothing else", [](std::size_t n) { return Repeat(n, "\r\n"); }},
        {"crlf_between_words", "\"w\\r\\n\\r\\n\" repeated (line breaks the neighbour rule keeps)",
         [](std::size_t n) { return Repeat(n, "w\r\n\r\n"); }},
        {"cr_run", "\"\\r\" repeated, nothing else", [](std::size_t n) { return Repeat(n, "\r"); }},
        {"gt_blank_tags", "\"> <td> </td> <p> <br> \" repeated (the \"> <x\" passes)",
         [](std::size_t n) { return Repeat(n, "> <td> </td> <p> <br> "); }},
        // Replacement and tag passes.
        {"nbsp_blank", "\"&nbsp; \" repeated", [](std::size_t n) { return Repeat(n, "&nbsp; "); }},
        {"simple_tags", "\"<strong>x</strong><em>y</em><strike>z</strike><blockquote>q</blockquote>\" repeated",
         [](std::size_t n) { return Repeat(n, "<strong>x</strong><em>y</em><strike>z</strike><blockquote>q</blockquote>"); }},
        {"p_center_pairs", "\"<p align=center></p>\" repeated", [](std::size_t n) { return Repeat(n, "<p align=center></p>"); }},
        {"p_center_unclosed", "\"<p align=\\\"center\\\">x\" repeated, no \"</p>\" anywhere",
         [](std::size_t n) { return Repeat(n, "<p align=\"center\">x"); }},
        {"removable_tags", "\"<meta a=b>\\r\\n<img src=x.gif>\\r\\n<!--webbot bot=x -->\\r\\n\" repeated",
         [](std::size_t n) { return Repeat(n, "<meta a=b>\r\n<img src=x.gif>\r\n<!--webbot bot=x -->\r\n"); }},
        {"cr_lt_no_gt", "\"<a\\r\\r\" repeated, no '>' anywhere (tag branch of the \"\\r\" passes)",
         [](std::size_t n) { return Repeat(n, "<a\r\r"); }},
        {"pre_unclosed", "\"x  <pre>\" repeated, no \"</pre>\" anywhere (every protected pass ends early)",
         [](std::size_t n) { return Repeat(n, "x  <pre>"); }},
        // Quote pass.
        {"huge_tag_quotes", "one tag \"<a\" + ' k=\"v\" k=\"a b\"' repeated + \">\"",
         [](std::size_t n) { return Repeat(n, " k=\"v\" k=\"a b\"", "<a", ">"); }},
        {"quoted_lt", "\"<a t=\\\"<b<i<u\\\" h=\\\"<<<\\\" c=\\\"x\\\">t\" repeated ('<' inside quoted values)",
         [](std::size_t n) { return Repeat(n, "<a t=\"<b<i<u\" h=\"<<<\" c=\"x\">t"); }},
        {"quoted_lt_one_value", "\"<a t=\\\"\" + \"<b\" repeated + \"\\\">\": one value full of '<'",
         [](std::size_t n) { return Repeat(n, "<b", "<a t=\"", "\">"); }},
        {"quotes_unbalanced", "\"<a href=\\\"x>\" repeated (each value closes in the next tag)",
         [](std::size_t n) { return Repeat(n, "<a href=\"x>"); }},
        {"quote_open_no_gt", "\"<a x=\\\"\" repeated, no '>' anywhere (every tag runs to the end)",
         [](std::size_t n) { return Repeat(n, "<a x=\""); }},
        {"lt_no_gt", "\"<a b=1 \" repeated, no '>' anywhere",
         [](std::size_t n) { return Repeat(n, "<a b=1 "); }},
        {"single_quote_tags", "\"<a x=\\\"1\\\" '\" repeated, then one '>' (every tag ends at the last byte)",
         [](std::size_t n) { return Repeat(n, "<a x=\"1\" '", "", ">"); }},
        {"script_unclosed", "\"<script>x=\\\"a\\\";<p class=\\\"b\\\">\" repeated, no \"</script\" anywhere",
         [](std::size_t n) { return Repeat(n, "<script>x=\"a\";<p class=\"b\">"); }},
    };
    return inputs;
}

constexpr std::size_t kMB = 1000 * 1000;

void RegisterGenerated() {
    for (const Input &input : Inputs()) {
        for (std::size_t mb : {std::size_t{1}, std::size_t{10}}) {
            for (Profile profile : {Profile::WindowDefaults, Profile::AllSwitches}) {
                const std::string name =
                    std::string("gen/") + ProfileName(profile) + "/" + input.name + "/" + std::to_string(mb) + "MB";
                const Input *in = &input;
                benchmark::RegisterBenchmark(name.c_str(),
                                             [in, mb, profile](benchmark::State &state) {
                                                 // Built once per benchmark run, outside the timing.
                                                 const std::string doc = in->make(mb * kMB);
                                                 RunCompress(state, doc, profile);
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.05);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Real HTML

std::vector<std::filesystem::path> CorpusFiles(const std::string &list) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    auto regularFilesIn = [](const fs::path &dir) {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file())
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const fs::path item = list.substr(start, end - start);
        start = end + 1;
        std::error_code ec;
        if (item.empty())
            continue;
        if (fs::is_regular_file(item, ec)) {
            files.push_back(item);
        } else if (fs::is_directory(item, ec)) {
            auto found = regularFilesIn(item);
            if (found.empty())
                found = regularFilesIn(item / "big");
            files.insert(files.end(), found.begin(), found.end());
        } else {
            std::fprintf(stderr, "BREVITOR_CORPUS: %s is neither a file nor a folder, left out\n", item.c_str());
        }
    }
    return files;
}

std::string ReadWhole(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RegisterReal() {
    const char *corpus = std::getenv("BREVITOR_CORPUS");
    const std::vector<std::filesystem::path> files = corpus ? CorpusFiles(corpus) : std::vector<std::filesystem::path>{};
    if (files.empty()) {
        const std::string message =
            corpus ? std::string("no files found in BREVITOR_CORPUS=") + corpus
                 : "BREVITOR_CORPUS is not set: real-HTML benchmarks skipped (build a corpus with "
                   "make-corpus.sh OUTDIR and set BREVITOR_CORPUS=OUTDIR/big)";
        std::fprintf(stderr, "%s\n", message.c_str());
        benchmark::RegisterBenchmark("real/skipped", [message](benchmark::State &state) {
            for (auto _ : state) {
            }
            state.SkipWithError(message.c_str());
        });
        return;
    }
    for (const auto &file : files) {
        for (Profile profile : {Profile::WindowDefaults, Profile::AllSwitches}) {
            const std::string name = std::string("real/") + ProfileName(profile) + "/" + file.filename().string();
            benchmark::RegisterBenchmark(name.c_str(),
                                         [file, profile](benchmark::State &state) {
                                             const std::string doc = ReadWhole(file);
                                             if (doc.empty()) {
                                                 state.SkipWithError(("cannot read " + file.string()).c_str());
                                                 return;
                                             }
                                             RunCompress(state, doc, profile);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.2);
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    // --list_inputs: describe the generated inputs and stop.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--list_inputs") {
            for (const Input &input : Inputs())
                std::printf("%-22s %s\n", input.name, input.what);
            return 0;
        }
    }
    RegisterReal();
    RegisterGenerated();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
