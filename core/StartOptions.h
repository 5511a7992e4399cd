// What the program makes of its command line.
#pragma once

#include <string>
#include <vector>

namespace brevitor {

// Arguments after the program's own name, exactly as the system passed them (bytes, no decoding).
using TArguments = std::vector<std::string>;

TArguments ArgumentsFrom(int argc, char **argv);

// The three extra option boxes show only when the first argument is exactly "/beta", byte for
// byte, upper and lower case distinct; later arguments are never looked at.
bool IsBetaStart(const TArguments &Arguments);

} // namespace brevitor
