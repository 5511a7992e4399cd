/*
 * Builds seeded, pseudo-random HTML-like documents and ReplaceAll calls for comparing the two
 * engines. Every choice comes from one Random. Its Next mixes an advancing 64-bit state with
 * shifts and multiplies, so a seed fixes the whole sequence. Below reduces that value modulo n,
 * and Chance compares Below(100) with a percentage. GenerateDocument appends table pieces, built
 * tags, letter runs, byte runs and raw bytes until the target size is reached, and recurses for
 * the inside of protected regions. The two replace-call generators pair a Find with a strictly
 * shorter Replace and random flags.
 */
#include "DocumentGenerator.h"

#include <array>
#include <string_view>

namespace brevitor::testing {

std::uint64_t Random::Next() {
    // The state moves by the same constant on every call, and the remaining lines only mix bits.
    // So the n-th value depends only on the seed and n, and unsigned 64-bit wrap-around keeps this
    // identical on every compiler.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// clang-format off
constexpr std::string_view kPieces[] = {
    "<a href=\"x.html\">", "</a>", "<p align=center>", "<p align=\"center\">", "<P ALIGN=CENTER>", "</p>", "</P>",
    "<p>", "<strong>", "</strong>", "<em>", "</em>", "<strike>", "</strike>", "<blockquote>", "</blockquote>",
    "<br>", " <br>", "<br> ", "<td>", "</td>", "<tr>", "</tr>", "<li>", "</li>", "<ul>", "</ul>", "<h1>", "</h2>",
    "</pre>", "</pre >", "</textarea>", "</TEXTAREA>", "</script>", "</script", "<!--", "-->", "<!--webbot bot=x -->", "<!--WEBBOT x>",
    "<meta name=\"a\" content=\"b c\">", "<meta x>", "<META>", "<img src=a.gif>", "<IMG SRC=\"a.gif\">",
    "<img alt=x>", "<img\r\nsrc=a>", "&nbsp;", "&NBSP;", "&nbsp; ", " &nbsp;", " = ", "=", "=\"", "\"", "'", "\r",
    "\n", "\r\n", "\r\r", "\n\n", "\r\n\r\n", "  ", "    ", "     ", "\t", "\f", "\v", ">", "<", "</", "> <",
    "<?php echo \"x\"; ?>", "value=\"a b\"", "alt=\"\"", "class=\"x\"", "title=\"a b\"", "<b>", "</b>", "<i id=\"b\">",
    "<div class=\"a\tb\">", "<input value=\"ab\"/>", "`", "<a title='<b c=\"d\">'>", "\"\"", "<x",
};

constexpr std::array<std::string_view, 14> kNames = {"a",  "p",  "b",  "td", "img", "meta", "br",
                                                     "input", "div", "ul", "li", "h1", "span", "strong"};
// Protected regions: opening, exact closing, closings that do not close.
struct Region {
    std::string_view open, close, nearMiss;
};
// In the last entry the opening only begins with the same letters as a pre tag, while its exact
// closing is the pre closing and its near miss is a paragraph closing.
constexpr Region kRegions[] = {
    {"<pre>", "</pre>", "</pre >"},
    {"<textarea name=\"t\">", "</textarea>", "</textarea >"},
    {"<script language=\"js\">", "</script>", "</script"},
    {"<script>", "</script>", "</ script>"},
    {"<prefix>", "</pre>", "</p>"},
};
// clang-format on
constexpr std::array<std::string_view, 10> kAttributes = {"href", "class", "value", "alt",  "title",
                                                          "src",  "align", "id",    "name", "x"};
// Values include the empty string, blanks, a tab, '>' and '<', both quote kinds, '=' and
// upper-half bytes, so a value can hold the bytes that end a tag or a quoted value.
constexpr std::array<std::string_view, 14> kValues = {"x",   "a b", "",   "center",    "a.php?x=1", "it's", "a\tb",
                                                      "x>y", "a<b", "q`", "\xE9t\xE9", "1",         "a=b",  "c\"d"};
// Three of the nine entries are empty, so about a third of the time one side of '=' gets no blank.
constexpr std::string_view kBlanks[] = {"", "", "", " ", "\t", "\r\n", "  ", "\f", "\n"};

void MaybeUpper(Random &random, std::string &text) {
    // Only one call in five changes anything. Then each ASCII lowercase letter turns upper case
    // with 60% chance, so "<meta>" may come out as "<mEtA>" or unchanged.
    if (!random.Chance(20))
        return;
    for (char &c : text)
        if (c >= 'a' && c <= 'z' && random.Chance(60))
            c = static_cast<char>(c - 'a' + 'A');
}

// A tag built from parts: name, attributes with every kind of quoting and blanks around '='.
std::string RandomTag(Random &random) {
    std::string tag = "<";
    // One tag in five is a closing tag, even when it has attributes.
    if (random.Chance(20))
        tag += '/';
    tag += kNames[random.Below(kNames.size())];
    // Zero to three attributes.
    const unsigned attributes = random.Below(4);
    for (unsigned i = 0; i < attributes; ++i) {
        // 15% of attributes get no space before them, so the name runs straight into the tag name
        // or the previous value.
        tag += random.Chance(85) ? " " : "";
        tag += kAttributes[random.Below(kAttributes.size())];
        if (random.Chance(10))
            continue; // attribute without a value
        // The blanks before and after '=' are drawn independently, so " =\t" and "=" are both
        // possible.
        tag += kBlanks[random.Below(std::size(kBlanks))];
        tag += '=';
        tag += kBlanks[random.Below(std::size(kBlanks))];
        const std::string_view value = kValues[random.Below(kValues.size())];
        // Six outcomes: bare value 1/6, single quotes 1/6, an opening double quote with no closing
        // 1/6, and the default double-quoted form 3/6.
        switch (random.Below(6)) {
        case 0:
            tag += value;
            break;
        case 1:
            tag += "'" + std::string(value) + "'";
            break;
        case 2:
            tag += "\"" + std::string(value); // never closed
            break;
        default:
            tag += "\"" + std::string(value) + "\"";
        }
    }
    // A tenth of tags get a '/' after the last attribute, and a tenth lose their '>', so the next
    // piece runs into the open tag.
    if (random.Chance(10))
        tag += '/';
    if (random.Chance(90))
        tag += '>';
    // Case is changed after the whole tag is built, so attribute names and bare values are
    // affected as well as the tag name.
    MaybeUpper(random, tag);
    return tag;
}

// clang-format off
constexpr std::string_view kDense[] = {
    "<", ">", "/", " ", "\r", "\n", "p", "re", "<pre", "</pre>", "<script", "</script>", "<textarea", "</textarea>",
    "a", "\"", "=", "'", "<meta", "<img src", "<!--webbot", "&nbsp;", "<p align=center>", "</p>",
    "<p align=\"center\">", "c", "t", "x", "<br>", "S", "P", "<b", "\t",
};
// clang-format on

} // namespace

std::string GenerateDensePieces(Random &random, unsigned pieces) {
    std::string document;
    for (unsigned i = 0; i < pieces; ++i)
        document += kDense[random.Below(std::size(kDense))];
    return document;
}

PassCall GenerateDenseReplaceCall(Random &random) {
    // Find is one to three dense pieces. It is never empty because every dense piece has at least
    // one byte.
    std::string find = GenerateDensePieces(random, 1 + random.Below(3));
    // Only ASCII A–Z are folded; other bytes stay as they are.
    for (char &c : find)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Replace is empty 30% of the time, otherwise a prefix of Find shorter than Find. For example,
    // Find "<pre" (4 bytes) gives a prefix of 0 to 3 bytes. Find is non-empty, so Below never
    // receives 0.
    std::string replace = random.Chance(30) ? std::string() : find.substr(0, random.Below(unsigned(find.size())));
    // The meta, img and webbot kill flags are each set independently with 50% chance.
    const TagKill kill{random.Chance(50), random.Chance(50), random.Chance(50)};
    // ignorePreformatted and skipScripts are each drawn at 50%.
    return PassCall::Replace(find, replace, random.Chance(50), random.Chance(50), kill);
}

std::string GenerateDocument(Random &random, std::size_t size) {
    std::string document;
    // The loop stops once size is reached, so the last item appended can carry the document past
    // size. A size of 0 returns an empty string at once.
    while (document.size() < size) {
        // Bands out of 100: 4 protected region, 41 table piece, 20 built tag, 20 letters, 5 long
        // run, 10 raw bytes.
        const unsigned kind = random.Below(100);
        if (kind < 4) {
            // A protected region, mostly closed, with a little of everything inside.
            const Region &region = kRegions[random.Below(std::size(kRegions))];
            std::string open(region.open);
            MaybeUpper(random, open);
            // The inside is a nested document of 0 to 39 bytes by target; a target of 0 adds
            // nothing.
            document += open + GenerateDocument(random, random.Below(40));
            // 15% of regions stay unclosed. Of the rest, 90% use the exact closing and 10% the
            // near miss.
            if (random.Chance(85)) {
                std::string close(random.Chance(90) ? region.close : region.nearMiss);
                MaybeUpper(random, close);
                document += close;
            }
        } else if (kind < 45) {
            std::string piece(kPieces[random.Below(std::size(kPieces))]);
            MaybeUpper(random, piece);
            document += piece;
        } else if (kind < 65) {
            document += RandomTag(random);
        } else if (kind < 85) {
            static constexpr std::string_view kLetters = "abcdeptxyz";
            // One to six letters drawn from ten.
            const unsigned length = 1 + random.Below(6);
            for (unsigned i = 0; i < length; ++i)
                document += kLetters[random.Below(kLetters.size())];
        } else if (kind < 90) {
            // A long run of one byte or pair: blanks and line ends collapse, and long stretches
            // without a match cross the block boundaries of a vectorised search.
            static constexpr std::string_view kRuns[] = {" ", "\r", "\n", "\r\n", "x", "&nbsp;", "\t", "> "};
            const std::string_view unit = kRuns[random.Below(std::size(kRuns))];
            // A run repeats its unit 1 to 90 times, so up to 540 bytes for "&nbsp;".
            for (unsigned length = 1 + random.Below(90); length > 0; --length)
                document += unit;
        } else {
            // Raw bytes, control bytes, NUL and the upper half included.
            const unsigned length = 1 + random.Below(3);
            for (unsigned i = 0; i < length; ++i)
                document += static_cast<char>(random.Below(256));
        }
    }
    return document;
}

PassCall GenerateReplaceCall(Random &random) {
    static constexpr std::string_view kFindBytes = "\r\n <>/pa\"=&;t";
    std::string find;
    // Find has one to five bytes drawn from the table.
    const unsigned length = 1 + random.Below(5);
    for (unsigned i = 0; i < length; ++i)
        find += kFindBytes[random.Below(kFindBytes.size())];
    if (random.Chance(30))
        find[0] = '\r'; // the passes with the tag branch
    std::string replace;
    if (random.Chance(60)) {
        // replaceLength lies in [0, find.size()), so Replace is strictly shorter. Find has at
        // least one byte, so Below never gets 0.
        const unsigned replaceLength = random.Below(static_cast<unsigned>(find.size()));
        for (unsigned i = 0; i < replaceLength; ++i)
            replace += kFindBytes[random.Below(kFindBytes.size())];
    }
    const TagKill kill{random.Chance(50), random.Chance(50), random.Chance(50)};
    return PassCall::Replace(find, replace, random.Chance(50), random.Chance(50), kill);
}

} // namespace brevitor::testing
