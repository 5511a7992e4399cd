#include "Reference.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brevitor::reference {
namespace {

// The work buffer: a block of fixed capacity and the current length below it. Every read is
// checked against the current length, so a slip in this file shows as an abort, not as a
// quiet read of stale bytes.
class Work {
public:
    explicit Work(std::string_view bytes) : bytes_(bytes), length_(static_cast<std::int32_t>(bytes.size())) {}

    std::int32_t Length() const { return length_; }
    std::string Document() const { return bytes_.substr(0, static_cast<std::size_t>(length_)); }

    unsigned char At(std::int32_t p) const {
        if (p < 0 || p >= length_)
            Fail("read outside the document");
        return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(p)]);
    }

    // The window test: `text` (lower case) stands at p when all its bytes lie below the
    // current length and equal it once 'A'-'Z' are folded to 'a'-'z'.
    bool Stands(std::int32_t p, std::string_view text) const {
        if (p < 0 || static_cast<std::int64_t>(p) + static_cast<std::int64_t>(text.size()) > length_)
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned char c = At(p + static_cast<std::int32_t>(i));
            if (c >= 'A' && c <= 'Z')
                c = static_cast<unsigned char>(c - 'A' + 'a');
            if (c != static_cast<unsigned char>(text[i]))
                return false;
        }
        return true;
    }

    // Removes n bytes at p: everything after them moves down.
    void Delete(std::int32_t p, std::int32_t n) {
        if (p < 0 || n < 0 || p + n > length_)
            Fail("delete outside the document");
        char *base = bytes_.data();
        std::memmove(base + p, base + p + n, static_cast<std::size_t>(length_ - (p + n)));
        length_ -= n;
    }

    // Puts `text` in the place of the n bytes at p, moving the rest of the document by the
    // difference: down after writing when the text is shorter, up before writing when longer.
    void Replace(std::int32_t p, std::int32_t n, std::string_view text) {
        const auto m = static_cast<std::int32_t>(text.size());
        if (p < 0 || n < 0 || p + n > length_)
            Fail("replace outside the document");
        char *base = bytes_.data();
        if (m <= n) {
            std::memcpy(base + p, text.data(), static_cast<std::size_t>(m));
            std::memmove(base + p + m, base + p + n, static_cast<std::size_t>(length_ - (p + n)));
        } else {
            if (length_ + (m - n) > static_cast<std::int32_t>(bytes_.size()))
                Fail("replacement beyond the capacity of the work buffer");
            std::memmove(base + p + m, base + p + n, static_cast<std::size_t>(length_ - (p + n)));
            std::memcpy(base + p, text.data(), static_cast<std::size_t>(m));
        }
        length_ += m - n;
    }

private:
    [[noreturn]] static void Fail(const char *what) {
        std::fprintf(stderr, "reference engine: %s\n", what);
        std::abort();
    }

    std::string bytes_; // its size is the capacity and never changes
    std::int32_t length_;
};

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whitespace inside a tag: space, tab, line feed, form feed, carriage return.
bool IsTagSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// ---------------------------------------------------------------------------------------------
// Quote removal.

struct QuotedValue {
    std::int32_t open;  // index of the opening quote
    std::int32_t close; // index of the closing quote
};

// Bytes that keep a value's quotes: without the quotes they would end or break the value.
bool NeedsQuotes(unsigned char c) {
    return IsTagSpace(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '`';
}

bool RemoveQuotesIn(Work &w) {
    std::int32_t pos = 0;
    for (;;) {
        if (pos >= w.Length())
            return true;
        // A turn starts here.
        if (w.Stands(pos, "<script")) {
            // The script block is passed over unchanged up to the '/' of its closing text.
            std::int32_t q = pos + 7;
            while (q < w.Length() && !w.Stands(q, "</script"))
                ++q;
            if (q >= w.Length())
                return false; // no closing text: the pass ends early
            pos = q + 1;
        }
        if (w.At(pos) != '<') {
            ++pos;
            continue;
        }
        // A '<' opens a tag only before a letter, or before '/' and a letter.
        bool opens = false;
        if (pos + 1 < w.Length()) {
            const unsigned char next = w.At(pos + 1);
            if (IsAsciiLetter(next))
                opens = true;
            else if (next == '/' && pos + 2 < w.Length() && IsAsciiLetter(w.At(pos + 2)))
                opens = true;
        }
        if (!opens) {
            ++pos;
            continue;
        }

        // Find the tag's end: the first '>' outside a double-quoted value. A value opens at a
        // '"' whose nearest non-whitespace byte before it is '='; it closes at the next '"'.
        std::vector<QuotedValue> values;
        unsigned char lastSolid = '<';
        bool inValue = false;
        std::int32_t valueOpen = -1;
        std::int32_t end = -1;
        for (std::int32_t i = pos + 1; i < w.Length(); ++i) {
            const unsigned char c = w.At(i);
            if (inValue) {
                if (c == '"') {
                    values.push_back({valueOpen, i});
                    inValue = false;
                    lastSolid = c;
                }
                continue;
            }
            if (c == '>') {
                end = i;
                break;
            }
            if (c == '"' && lastSolid == '=') {
                inValue = true;
                valueOpen = i;
                continue;
            }
            if (!IsTagSpace(c))
                lastSolid = c;
        }
        if (end < 0) { // no end before the end of the document: the tag is left whole
            ++pos;
            continue;
        }
        bool singleQuote = false;
        for (std::int32_t i = pos + 1; i < end; ++i)
            singleQuote = singleQuote || w.At(i) == '\'';
        if (singleQuote) {
            ++pos;
            continue;
        }

        // Decide on the unedited tag which values lose their quotes, then delete back to front
        // so that the indices of the earlier values stay right.
        std::vector<bool> bare(values.size(), false);
        for (std::size_t k = 0; k < values.size(); ++k) {
            const QuotedValue v = values[k];
            bool ok = v.close > v.open + 1;
            for (std::int32_t i = v.open + 1; ok && i < v.close; ++i)
                ok = !NeedsQuotes(w.At(i));
            const unsigned char after = w.At(v.close + 1); // exists: the tag's '>' is still to come
            ok = ok && (IsTagSpace(after) || v.close + 1 == end);
            bare[k] = ok;
        }
        for (std::size_t k = values.size(); k-- > 0;) {
            if (!bare[k])
                continue;
            w.Delete(values[k].close, 1);
            w.Delete(values[k].open, 1);
            end -= 2;
        }
        pos = end + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Find and replace.

// Moves pos over a protected region: from the opening at pos to the first place where
// closeTag stands; pos then holds the '/' of the closing text.
bool SkipPast(Work &w, std::int32_t &pos, std::string_view closeTag) {
    for (std::int32_t q = pos; q < w.Length(); ++q) {
        if (w.Stands(q, closeTag)) {
            pos = q + 1;
            return true;
        }
    }
    pos = w.Length();
    return false;
}

// Deletes the tag whose '<' is at pos, through its first '>'. Without a '>' nothing is
// deleted and pos goes to the end of the document.
void KillTag(Work &w, std::int32_t &pos) {
    std::int32_t gt = pos;
    while (gt < w.Length() && w.At(gt) != '>')
        ++gt;
    if (gt >= w.Length()) {
        pos = w.Length();
        return;
    }
    w.Delete(pos, gt - pos + 1);
}

bool ReplaceAllIn(Work &w, std::string_view find, std::string_view replace, bool ignorePreformatted, bool skipScripts,
                  TagKill kill) {
    if (w.Length() == 0)
        return true;
    std::int32_t pos = 0;
    for (;;) {
        // A turn starts here.
        bool skipped = false;
        if (!ignorePreformatted) {
            if (w.Stands(pos, "<textarea")) {
                if (!SkipPast(w, pos, "</textarea>"))
                    return false;
                skipped = true;
            }
            if (w.Stands(pos, "<pre")) {
                if (!SkipPast(w, pos, "</pre>"))
                    return false;
                skipped = true;
            }
        }
        if (skipScripts && w.Stands(pos, "<script")) {
            if (!SkipPast(w, pos, "</script>"))
                return false;
            skipped = true;
        }

        bool edited = false;
        if (!skipped && w.Stands(pos, find)) {
            const auto findLength = static_cast<std::int32_t>(find.size());
            if (!replace.empty()) {
                w.Replace(pos, findLength, replace);
                edited = true;
            } else {
                // The neighbour rule. A missing neighbour allows nothing: a match at the start has
                // no byte before it, one at the end no byte after it.
                bool allowed = false;
                if (pos > 0) {
                    const unsigned char before = w.At(pos - 1);
                    allowed = before == '>' || before == ' ';
                }
                if (!allowed && pos + findLength < w.Length()) {
                    const unsigned char after = w.At(pos + findLength);
                    allowed = after == '<' || after == ' ' || after == '\r' || after == '\n';
                }
                if (allowed) {
                    w.Delete(pos, findLength);
                    edited = true;
                }
            }
        }

        if (!edited) {
            if (!skipped && find[0] == '\r' && w.At(pos) == '<') {
                // The tag branch: delete a removable tag, then jump to the next '>'.
                if (kill.meta && w.Stands(pos, "<meta"))
                    KillTag(w, pos);
                if (kill.img && w.Stands(pos, "<img src"))
                    KillTag(w, pos);
                if (kill.webbots && w.Stands(pos, "<!--webbot"))
                    KillTag(w, pos);
                while (pos < w.Length() && w.At(pos) != '>')
                    ++pos;
            }
            ++pos;
        }
        if (pos >= w.Length())
            return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Centred paragraphs.

bool ReplaceTagPairIn(Work &w, std::string_view openTag, std::string_view newOpenTag, std::string_view closeTag,
                      std::string_view newCloseTag) {
    bool lookingForClose = false;
    std::int32_t pos = 0;
    if (w.Length() == 0)
        return true;
    for (;;) {
        // A turn starts here.
        if (!lookingForClose) {
            if (w.Stands(pos, openTag)) {
                w.Replace(pos, static_cast<std::int32_t>(openTag.size()), newOpenTag);
                lookingForClose = true;
            }
        } else if (w.Stands(pos, closeTag)) {
            w.Replace(pos, static_cast<std::int32_t>(closeTag.size()), newCloseTag);
            lookingForClose = false;
        }
        ++pos;
        if (pos >= w.Length())
            return true;
    }
}

template <typename Pass> bool RunOnString(std::string &document, Pass pass) {
    Work w(document);
    const bool normal = pass(w);
    document = w.Document();
    return normal;
}

} // namespace

bool RemoveQuotes(std::string &document) {
    return RunOnString(document, [](Work &w) { return RemoveQuotesIn(w); });
}

bool ReplaceAll(std::string &document, std::string_view find, std::string_view replace, bool ignorePreformatted,
                bool skipScripts, TagKill kill) {
    return RunOnString(document,
                       [&](Work &w) { return ReplaceAllIn(w, find, replace, ignorePreformatted, skipScripts, kill); });
}

bool ReplaceTagPair(std::string &document, std::string_view openTag, std::string_view newOpenTag,
                    std::string_view closeTag, std::string_view newCloseTag) {
    return RunOnString(document,
                       [&](Work &w) { return ReplaceTagPairIn(w, openTag, newOpenTag, closeTag, newCloseTag); });
}

const std::vector<Step> &Steps() {
    using P = Step::Pass;
    using W = Step::When;
    static const std::vector<Step> steps = {
        {"1", W::Quotes, P::RemoveQuotes, {}, {}, false, false, {}, {}},
        {"2", W::ShiftKill, P::ReplaceAll, "&nbsp;", "", true, true, {}, {}},
        {"3", W::AllReturns, P::ReplaceAll, "\r\r", "\r", false, false, {}, {}},
        {"4", W::AllReturns, P::ReplaceAll, "\n\n", "\n", false, false, {}, {}},
        {"5", W::AllReturns, P::ReplaceAll, "\r\n", "", false, true, {}, {}},
        {"6", W::AllReturns, P::ReplaceAll, "\r", "", false, true, {}, {}},
        {"7", W::AllReturns, P::ReplaceAll, "\n", "", false, true, {}, {}},
        {"3R", W::ReturnsOnly, P::ReplaceAll, "\r\r", "\r", false, false, {}, {}},
        {"4R", W::ReturnsOnly, P::ReplaceAll, "\n\n", "\n", false, false, {}, {}},
        {"8", W::Spaces, P::ReplaceAll, "    ", " ", false, true, {}, {}},
        {"9", W::Spaces, P::ReplaceAll, "   ", " ", false, true, {}, {}},
        {"10", W::Spaces, P::ReplaceAll, "  ", " ", false, true, {}, {}},
        {"11", W::Spaces, P::ReplaceAll, "  ", " ", false, true, {}, {}},
        {"12", W::Spaces, P::ReplaceAll, " >", ">", false, true, {}, {}},
        {"13", W::Spaces, P::ReplaceAll, "> <t", "><t", false, true, {}, {}},
        {"14", W::Spaces, P::ReplaceAll, "> </t", "></t", false, true, {}, {}},
        {"15", W::Spaces, P::ReplaceAll, "> <l", "><l", false, true, {}, {}},
        {"16", W::Spaces, P::ReplaceAll, "> </l", "></l", false, true, {}, {}},
        {"17", W::Spaces, P::ReplaceAll, "> <ul", "><ul", false, true, {}, {}},
        {"18", W::Spaces, P::ReplaceAll, "> </ul", "></ul", false, true, {}, {}},
        {"19", W::Spaces, P::ReplaceAll, "> <blo", "><blo", false, true, {}, {}},
        {"20", W::Spaces, P::ReplaceAll, "> </blo", "></blo", false, true, {}, {}},
        {"21", W::Spaces, P::ReplaceAll, "> <p", "><p", false, true, {}, {}},
        {"22", W::Spaces, P::ReplaceAll, "> </p", "></p", false, true, {}, {}},
        {"23", W::Spaces, P::ReplaceAll, "> <h", "><h", false, true, {}, {}},
        {"24", W::Spaces, P::ReplaceAll, "> </h", "></h", false, true, {}, {}},
        {"25", W::Spaces, P::ReplaceAll, " <br>", "<br>", false, true, {}, {}},
        {"26", W::Spaces, P::ReplaceAll, "<br> ", "<br>", false, true, {}, {}},
        {"27", W::SimpleTags, P::ReplaceAll, "<strong>", "<b>", true, true, {}, {}},
        {"28", W::SimpleTags, P::ReplaceAll, "</strong>", "</b>", true, true, {}, {}},
        {"29", W::SimpleTags, P::ReplaceAll, "<em>", "<i>", true, true, {}, {}},
        {"30", W::SimpleTags, P::ReplaceAll, "</em>", "</i>", true, true, {}, {}},
        {"31", W::SimpleTags, P::ReplaceAll, "<strike>", "<s>", true, true, {}, {}},
        {"32", W::SimpleTags, P::ReplaceAll, "</strike>", "</s>", true, true, {}, {}},
        {"33", W::BlockquoteToUl, P::ReplaceAll, "<blockquote>", "<ul>", true, true, {}, {}},
        {"34", W::BlockquoteToUl, P::ReplaceAll, "</blockquote>", "</ul>", true, true, {}, {}},
        {"35", W::Center, P::ReplaceTagPair, "<p align=center>", "<center>", false, false, "</p>", "</center>"},
        {"36", W::Center, P::ReplaceTagPair, "<p align=\"center\">", "<center>", false, false, "</p>", "</center>"},
    };
    return steps;
}

bool StepRuns(const Step &step, const Switches &s) {
    switch (step.when) {
    case Step::When::Quotes:
        return s.Quotes;
    case Step::When::ShiftKill:
        return s.ShiftKill;
    case Step::When::AllReturns:
        return s.AllReturns;
    case Step::When::ReturnsOnly:
        return s.Returns && !s.AllReturns;
    case Step::When::Spaces:
        return s.Spaces;
    case Step::When::SimpleTags:
        return s.SimpleTags;
    case Step::When::BlockquoteToUl:
        return s.BlockquoteToUl;
    case Step::When::Center:
        return s.Center;
    }
    return false;
}

CompressResult Compress(std::string_view input, const Switches &switches) {
    CompressResult result;
    if (input.empty()) // nothing loaded: no pass runs and nothing is reported
        return result;
    Work w(input); // capacity: the loaded size, for the whole run
    std::uint8_t percent = 0;
    const TagKill kill{switches.MetaKill, switches.ImgKill, switches.Webbots};
    for (const Step &step : Steps()) {
        if (!StepRuns(step, switches))
            continue;
        bool normal = true;
        switch (step.pass) {
        case Step::Pass::RemoveQuotes:
            normal = RemoveQuotesIn(w);
            break;
        case Step::Pass::ReplaceAll:
            normal = ReplaceAllIn(w, step.a, step.b, step.ignorePreformatted, step.skipScripts, kill);
            break;
        case Step::Pass::ReplaceTagPair:
            normal = ReplaceTagPairIn(w, step.a, step.b, step.c, step.d);
            break;
        }
        if (normal) {
            percent = static_cast<std::uint8_t>((percent + 3) % 256);
            result.progress.push_back(percent);
        }
    }
    result.output = w.Document();
    return result;
}

} // namespace brevitor::reference
