// The eleven engine switches as command-line flags: each named after its property in kebab case,
// with a --no- form, defaulting to the window's option boxes at first start.
#pragma once

#include "HTMLCompressor.h"

#include <CLI/CLI.hpp>

namespace brevitor::cli {

struct Switches {
    bool quotes = true;
    bool shiftKill = false;
    bool allReturns = false;
    bool returns = true;
    bool spaces = true;
    bool simpleTags = true;
    bool blockquoteToUl = false;
    bool center = true;
    bool webbots = true;
    bool imgKill = false;
    bool metaKill = false;

    // Adds the flags to the parser, in the order the window shows its option boxes.
    void AddTo(CLI::App &app);
    void ApplyTo(THTMLCompressor &engine) const;
};

// Shows a switch as "--quotes, --no-quotes" in the help text.
class SwitchFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option *opt, bool positional) const override;
};

} // namespace brevitor::cli
