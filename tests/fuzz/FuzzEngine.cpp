// Fuzz target: the fast engine against the slow reference. The first two bytes choose the
// switches (11 bits) and one pass call of the step table to compare on its own (5 bits); the
// rest is the document. Any difference in output bytes, progress values or the way a pass
// ended is printed and aborts, so libFuzzer keeps the input.
#include "Engines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace brevitor::testing;

namespace {

[[noreturn]] void Report(const std::string &what) {
    std::fprintf(stderr, "fast engine and reference differ:\n%s", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    const unsigned mask = (data[0] | unsigned(data[1]) << 8) & (Switches::kCombinations - 1);
    const unsigned choice = data[1] >> 3;
    const Switches switches = Switches::FromMask(mask);
    const std::string document(reinterpret_cast<const char *>(data + 2), size - 2);

    if (auto mismatch = CompareCompress(document, switches))
        Report(*mismatch);

    const std::vector<PassCall> calls = CallsInUse(TagKill{switches.MetaKill, switches.ImgKill, switches.Webbots});
    if (auto mismatch = ComparePass(document, calls[choice % calls.size()]))
        Report(*mismatch);
    if (auto mismatch = ComparePass(document, PassCall::Quotes()))
        Report(*mismatch);
    return 0;
}
