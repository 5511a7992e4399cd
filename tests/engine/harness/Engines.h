// The two engines behind one face, so that a table of cases or a generated document can be run
// through both and the results compared: the fast engine of engine/ and the slow reference.
#pragma once

#include "HTMLCompressor.h"
#include "Reference.h"
#include "Switches.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brevitor::testing {

using reference::CompressResult;
using reference::Switches;
using reference::TagKill;

// One call of one pass, with its arguments.
struct PassCall {
    enum class Kind { RemoveQuotes, ReplaceAll, ReplaceTagPair };
    Kind kind = Kind::RemoveQuotes;
    std::string a, b; // Find / Replace, or OpenTag / NewOpenTag
    bool ignorePreformatted = false;
    bool skipScripts = false;
    TagKill kill;
    std::string c, d; // CloseTag / NewCloseTag

    static PassCall Quotes() { return {}; }
    static PassCall Replace(std::string find, std::string replace, bool ignorePreformatted, bool skipScripts,
                            TagKill kill = {});
    static PassCall TagPair(std::string openTag, std::string newOpenTag, std::string closeTag, std::string newCloseTag);
    // The two calls of the centre step.
    static PassCall CenterBare() { return TagPair("<p align=center>", "<center>", "</p>", "</center>"); }
    static PassCall CenterQuoted() { return TagPair("<p align=\"center\">", "<center>", "</p>", "</center>"); }

    std::string Describe() const;
};

struct PassResult {
    std::string document;
    bool normal = true; // ended normally: a progress step is due
    bool operator==(const PassResult &) const = default;
};

struct ReferenceEngine {
    static constexpr const char *kName = "reference";
    static PassResult Run(const PassCall &call, std::string_view input);
    static CompressResult Compress(std::string_view input, const Switches &switches);
};

// Sets the eleven switches of a compressor from a switch set.
void ApplySwitches(brevitor::THTMLCompressor &comp, const Switches &switches);

struct FastEngine {
    static constexpr const char *kName = "fast";
    static PassResult Run(const PassCall &call, std::string_view input);
    // Through THTMLCompressor: LoadFromBytes, Compress, the document held, every OnProgress value.
    static CompressResult Compress(std::string_view input, const Switches &switches);
};

// C-style escapes for everything outside printable ASCII, so that reports show every byte.
std::string Escape(std::string_view bytes);
std::string EscapeProgress(const std::vector<std::uint8_t> &progress);

// Runs both engines; nothing when they agree, else a short readable report.
std::optional<std::string> CompareCompress(std::string_view input, const Switches &switches);
std::optional<std::string> ComparePass(std::string_view input, const PassCall &call);

// Greedy shrinking of a failing input: drops chunks, then single bytes, while `fails` holds.
std::string Shrink(std::string input, const std::function<bool(const std::string &)> &fails);

// The pass calls worth comparing one by one: every distinct call of the step table (with the
// given tag-kill switches) and both centre calls.
std::vector<PassCall> CallsInUse(TagKill kill);

} // namespace brevitor::testing
