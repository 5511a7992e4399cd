// The fast engine against the slow reference on seeded generated documents: output bytes and
// progress values of whole Compress runs under many switch combinations, and every pass call
// in use (plus random ReplaceAll calls) one by one.
//
// BREVITOR_DIFFERENTIAL_SCALE (a factor, default 1) scales the number of documents; the
// sanitizer build sets it lower. BREVITOR_DIFFERENTIAL_SEED changes the base seed.
#include "DocumentGenerator.h"
#include "Engines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brevitor::testing {
namespace {

double Scale() {
    const char *text = std::getenv("BREVITOR_DIFFERENTIAL_SCALE");
    const double scale = text ? std::atof(text) : 1.0;
    return scale > 0 ? scale : 1.0;
}

unsigned Count(unsigned full) {
    const auto count = static_cast<unsigned>(full * Scale());
    return count > 0 ? count : 1;
}

std::uint64_t BaseSeed() {
    const char *text = std::getenv("BREVITOR_DIFFERENTIAL_SEED");
    return text ? std::strtoull(text, nullptr, 0) : 20261215;
}

// Collects mismatches; reports the first few, shrunk to a small input, and stops the test.
class Mismatches {
public:
    bool Full() const { return count_ >= 3; }

    void Compress(std::uint64_t seed, const std::string &input, const Switches &switches) {
        if (!CompareCompress(input, switches))
            return;
        const std::string small = Shrink(
            input, [&](const std::string &candidate) { return CompareCompress(candidate, switches).has_value(); });
        ADD_FAILURE() << "seed " << seed << ": " << *CompareCompress(small, switches)
                      << "  (shrunk from the generated input \"" << Escape(input) << "\")";
        ++count_;
    }

    void Pass(std::uint64_t seed, const std::string &input, const PassCall &call) {
        if (!ComparePass(input, call))
            return;
        const std::string small =
            Shrink(input, [&](const std::string &candidate) { return ComparePass(candidate, call).has_value(); });
        ADD_FAILURE() << "seed " << seed << ": " << *ComparePass(small, call) << "  (shrunk from the generated input \""
                      << Escape(input) << "\")";
        ++count_;
    }

private:
    int count_ = 0;
};

TEST(Differential, EverySwitchCombinationOnSomeDocuments) {
    Mismatches mismatches;
    const unsigned documents = Count(8);
    for (unsigned i = 0; i < documents && !mismatches.Full(); ++i) {
        const std::uint64_t seed = BaseSeed() + i;
        Random random(seed);
        const std::string input = GenerateDocument(random, 40 + random.Below(200));
        for (unsigned mask = 0; mask < Switches::kCombinations && !mismatches.Full(); ++mask)
            mismatches.Compress(seed, input, Switches::FromMask(mask));
    }
}

TEST(Differential, RandomSwitchesOnManyDocuments) {
    Mismatches mismatches;
    const unsigned documents = Count(2000);
    for (unsigned i = 0; i < documents && !mismatches.Full(); ++i) {
        const std::uint64_t seed = BaseSeed() + 1'000'000 + i;
        Random random(seed);
        const std::string input = GenerateDocument(random, random.Below(400));
        mismatches.Compress(seed, input, Switches::AllOn());
        mismatches.Compress(seed, input, Switches::WindowDefaults());
        mismatches.Compress(seed, input, Switches::ConstructorDefaults());
        for (int k = 0; k < 5; ++k)
            mismatches.Compress(seed, input, Switches::FromMask(random.Below(Switches::kCombinations)));
    }
}

TEST(Differential, SinglePassesOnManyDocuments) {
    Mismatches mismatches;
    const unsigned documents = Count(1500);
    for (unsigned i = 0; i < documents && !mismatches.Full(); ++i) {
        const std::uint64_t seed = BaseSeed() + 2'000'000 + i;
        Random random(seed);
        const std::string input = GenerateDocument(random, random.Below(300));
        const TagKill kill{random.Chance(50), random.Chance(50), random.Chance(50)};
        for (const PassCall &call : CallsInUse(kill))
            mismatches.Pass(seed, input, call);
        for (int k = 0; k < 4; ++k)
            mismatches.Pass(seed, input, GenerateReplaceCall(random));
    }
}

// Short documents packed with the texts the passes look for: edits that form an opening, runs
// that collapse into a match, matches at both ends of the document.
TEST(Differential, DensePiecesOnManyDocuments) {
    Mismatches mismatches;
    const unsigned documents = Count(4000);
    for (unsigned i = 0; i < documents && !mismatches.Full(); ++i) {
        const std::uint64_t seed = BaseSeed() + 4'000'000 + i;
        Random random(seed);
        const std::string input = GenerateDensePieces(random, random.Below(12));
        mismatches.Compress(seed, input, Switches::FromMask(random.Below(Switches::kCombinations)));
        const std::vector<PassCall> calls = CallsInUse({random.Chance(50), random.Chance(50), random.Chance(50)});
        mismatches.Pass(seed, input, calls[random.Below(unsigned(calls.size()))]);
        mismatches.Pass(seed, input, GenerateDenseReplaceCall(random));
        mismatches.Pass(seed, input, GenerateDenseReplaceCall(random));
    }
}

// Larger documents: long runs of edits, regions that span many checkpoints of a fast pass.
TEST(Differential, LargerDocuments) {
    Mismatches mismatches;
    const unsigned documents = Count(6);
    for (unsigned i = 0; i < documents && !mismatches.Full(); ++i) {
        const std::uint64_t seed = BaseSeed() + 3'000'000 + i;
        Random random(seed);
        const std::string input = GenerateDocument(random, 20'000);
        mismatches.Compress(seed, input, Switches::AllOn());
        mismatches.Compress(seed, input, Switches::WindowDefaults());
    }
}

} // namespace
} // namespace brevitor::testing
