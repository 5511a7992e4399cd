// The slow reference engine: the passes written out exactly as the in-place description reads,
// one turn per byte, every edit a real move of the rest of the document. It is slow (quadratic
// on many edits) and meant to be obviously right; the tests compare the fast engine with it.
//
// It shares no code with engine/: it is written from the description of the passes alone.
#pragma once

#include "Switches.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevitor::reference {

// Which whole tags the carriage-return passes of ReplaceAll delete.
struct TagKill {
    bool meta = false;
    bool img = false;
    bool webbots = false;
};

// Each pass edits the document in place and returns true when it ended normally (a progress
// step is then due), false when it ended early.
bool RemoveQuotes(std::string &document);
bool ReplaceAll(std::string &document, std::string_view find, std::string_view replace, bool ignorePreformatted,
                bool skipScripts, TagKill kill);
bool ReplaceTagPair(std::string &document, std::string_view openTag, std::string_view newOpenTag,
                    std::string_view closeTag, std::string_view newCloseTag);

struct CompressResult {
    std::string output;
    std::vector<std::uint8_t> progress; // every value OnProgress would carry, in order
};

// The whole pass driver: the enabled steps of the 36-step table over a copy of `input`.
CompressResult Compress(std::string_view input, const Switches &switches);

// One row of the step table, for tests that want to run the calls in use one at a time.
struct Step {
    enum class Pass { RemoveQuotes, ReplaceAll, ReplaceTagPair };
    enum class When { Quotes, ShiftKill, AllReturns, ReturnsOnly, Spaces, SimpleTags, BlockquoteToUl, Center };
    const char *name; // "1", "3R", ...
    When when;
    Pass pass;
    std::string_view a, b;   // Find / Replace, or OpenTag / NewOpenTag
    bool ignorePreformatted; // ReplaceAll only
    bool skipScripts;        // ReplaceAll only
    std::string_view c, d;   // CloseTag / NewCloseTag (ReplaceTagPair only)
};
const std::vector<Step> &Steps();
bool StepRuns(const Step &step, const Switches &switches);

} // namespace brevitor::reference
