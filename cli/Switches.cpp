/*
 * Binds the switch fields to command-line flags, prints each pair of flag names together in the
 * help, and copies the parsed values onto an engine. AddTo must run before parsing and ApplyTo
 * after it, because the flags write straight into the fields.
 */
#include "Switches.h"

namespace brevitor::cli {

void Switches::AddTo(CLI::App &app) {
    struct Flag {
        const char *names;
        bool *value;
        const char *help;
    };
    const Flag flags[] = {
        {"--quotes,!--no-quotes", &quotes, "Remove needless double quotes around attribute values"},
        {"--shift-kill,!--no-shift-kill", &shiftKill, "Remove every \"&nbsp;\" next to a tag or blank"},
        {"--all-returns,!--no-all-returns", &allReturns, "Remove line breaks (and removable tags)"},
        {"--returns,!--no-returns", &returns, "Collapse doubled line ends (when --all-returns is off)"},
        {"--spaces,!--no-spaces", &spaces, "Collapse runs of blanks and blanks between tags"},
        {"--simple-tags,!--no-simple-tags", &simpleTags, "Replace strong, em and strike by b, i and s"},
        {"--blockquote-to-ul,!--no-blockquote-to-ul", &blockquoteToUl, "Replace blockquote tags by ul tags"},
        {"--center,!--no-center", &center, "Turn centred paragraphs into center blocks"},
        {"--webbots,!--no-webbots", &webbots, "Delete webbot comments in the line-break passes"},
        {"--img-kill,!--no-img-kill", &imgKill, "Delete \"<img src\" tags in the line-break passes"},
        {"--meta-kill,!--no-meta-kill", &metaKill, "Delete meta tags in the line-break passes"},
    };
    for (const Flag &flag : flags) {
        // The field's value before parsing is its default, so the help can show it. For example,
        // quotes starts true, so its help ends in " [on]".
        const bool fallback = *flag.value;
        // A '!' before a name makes that name store false into the same bool, so --no-quotes
        // clears quotes.
        app.add_flag(flag.names, *flag.value, std::string(flag.help) + (fallback ? " [on]" : " [off]"))
            ->group("Minimizing switches");
    }
}

std::string SwitchFormatter::make_option_name(const CLI::Option *opt, bool positional) const {
    // Only options with exactly two long names, as every switch has, get the joined form.
    // Positionals and single-name options such as --stdout keep the default rendering.
    if (positional || opt->get_lnames().size() != 2)
        return CLI::Formatter::make_option_name(opt, positional);
    return "--" + opt->get_lnames()[0] + ", --" + opt->get_lnames()[1];
}

void Switches::ApplyTo(THTMLCompressor &engine) const {
    engine.SetQuotes(quotes);
    engine.SetShiftKill(shiftKill);
    engine.SetAllReturns(allReturns);
    engine.SetReturns(returns);
    engine.SetSpaces(spaces);
    engine.SetSimpleTags(simpleTags);
    engine.SetBlockquoteToUl(blockquoteToUl);
    engine.SetCenter(center);
    engine.SetWebbots(webbots);
    engine.SetImgKill(imgKill);
    engine.SetMetaKill(metaKill);
}

} // namespace brevitor::cli
