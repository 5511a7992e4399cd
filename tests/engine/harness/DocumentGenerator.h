// Seeded documents for the differential test: mixes of the texts the passes look for (tags,
// quotes of both kinds, '=' with blanks around, line ends, runs of blanks, "&nbsp;", protected
// regions closed and unclosed, comments, removable tags, centred paragraphs) with random bytes,
// in both letter cases. The same seed gives the same document with any compiler.
#pragma once

#include "Engines.h"

#include <cstdint>
#include <string>

namespace brevitor::testing {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next(); // splitmix64
    // Uniform in [0, n).
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    std::uint64_t state_;
};

// A document of roughly `size` bytes (never much more).
std::string GenerateDocument(Random &random, std::size_t size);

// A short document of a few dense pieces: the texts the passes test, pieces of them, and the
// bytes around them, so that edits that form or break an opening are likely.
std::string GenerateDensePieces(Random &random, unsigned pieces);

// A ReplaceAll call with a random Find (from the bytes the documents are made of, lower case)
// and a strictly shorter Replace, so that the pass always ends.
PassCall GenerateReplaceCall(Random &random);

// A ReplaceAll call whose Find is made of dense pieces (folded to lower case).
PassCall GenerateDenseReplaceCall(Random &random);

} // namespace brevitor::testing
