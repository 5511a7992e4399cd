// The eleven engine switches as one value, so that a test can name a combination, loop over
// all 2048 of them and print the one that failed.
#pragma once

#include <cstdint>
#include <string>

namespace brevitor::reference {

struct Switches {
    bool SimpleTags = false;
    bool Center = false;
    bool Quotes = false;
    bool Spaces = false;
    bool Returns = false;
    bool AllReturns = false;
    bool Webbots = false;
    bool ImgKill = false;
    bool MetaKill = false;
    bool ShiftKill = false;
    bool BlockquoteToUl = false;

    static constexpr unsigned kCount = 11;
    static constexpr unsigned kCombinations = 1u << kCount;

    // Bit i of the mask is the i-th switch in the order of the fields above.
    static Switches FromMask(unsigned mask);
    unsigned Mask() const;

    static Switches AllOn() { return FromMask(kCombinations - 1); }
    static Switches AllOff() { return {}; }
    // What the constructor sets.
    static Switches ConstructorDefaults();
    // The window's first-start option boxes: as the constructor, but AllReturns off.
    static Switches WindowDefaults();

    // "Quotes Spaces ..." (or "none"), for failure reports.
    std::string Describe() const;
};

inline Switches Switches::FromMask(unsigned mask) {
    Switches s;
    bool *fields[kCount] = {&s.SimpleTags, &s.Center,  &s.Quotes,   &s.Spaces,    &s.Returns,       &s.AllReturns,
                            &s.Webbots,    &s.ImgKill, &s.MetaKill, &s.ShiftKill, &s.BlockquoteToUl};
    for (unsigned i = 0; i < kCount; ++i)
        *fields[i] = (mask >> i) & 1u;
    return s;
}

inline unsigned Switches::Mask() const {
    const bool fields[kCount] = {SimpleTags, Center,  Quotes,   Spaces,    Returns,       AllReturns,
                                 Webbots,    ImgKill, MetaKill, ShiftKill, BlockquoteToUl};
    unsigned mask = 0;
    for (unsigned i = 0; i < kCount; ++i)
        mask |= unsigned(fields[i]) << i;
    return mask;
}

inline Switches Switches::ConstructorDefaults() {
    Switches s;
    s.Quotes = s.AllReturns = s.Returns = s.Spaces = s.SimpleTags = s.Center = s.Webbots = true;
    return s;
}

inline Switches Switches::WindowDefaults() {
    Switches s = ConstructorDefaults();
    s.AllReturns = false;
    return s;
}

inline std::string Switches::Describe() const {
    static const char *const names[kCount] = {"SimpleTags", "Center",     "Quotes",        "Spaces",
                                              "Returns",    "AllReturns", "Webbots",       "ImgKill",
                                              "MetaKill",   "ShiftKill",  "BlockquoteToUl"};
    std::string text;
    const unsigned mask = Mask();
    for (unsigned i = 0; i < kCount; ++i) {
        if (mask >> i & 1u) {
            if (!text.empty())
                text += ' ';
            text += names[i];
        }
    }
    return text.empty() ? "none" : text;
}

} // namespace brevitor::reference
