/*
 * Turns argc and argv into a byte-string list without the program's own name, then tests it for
 * the beta switch.
 */
#include "StartOptions.h"

namespace brevitor {

TArguments ArgumentsFrom(int argc, char **argv) {
    TArguments Result;
    for (int i = 1; i < argc; ++i)
        Result.emplace_back(argv[i]);
    return Result;
}

bool IsBetaStart(const TArguments &Arguments) {
    return !Arguments.empty() && Arguments.front() == "/beta";
}

} // namespace brevitor
