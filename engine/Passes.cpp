#include "Passes.h"

#include "Scan.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>
#include <string>

namespace brevitor::engine {
namespace {

using scan::Stands;
using Byte = std::uint8_t;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kChunk = 1 << 20; // long searches let messages run between blocks of this size

// The document during a pass, as one buffer with two cursors. Bytes below `w` are the part of
// the document before the scan position, already final for this pass; the document from the
// scan position on is data[r, n). Edits only ever drop bytes (r - w grows), or put a shorter
// text in place of a longer one on the read side, so nothing ever has to move up.
struct Cursor {
    Byte *d;
    std::size_t n; // end of the document's unread bytes
    std::size_t r = 0;
    std::size_t w = 0;

    explicit Cursor(WorkBuffer &b) : d(b.data), n(static_cast<std::size_t>(b.length)) {}

    const Byte *at() const { return d + r; }
    const Byte *end() const { return d + n; }
    // Moves the scan position on by `count` bytes, keeping them.
    void Keep(std::size_t count) {
        if (w != r)
            std::memmove(d + w, d + r, count);
        w += count;
        r += count;
    }
    // Drops `count` bytes at the scan position.
    void Drop(std::size_t count) { r += count; }
    // Puts `text` in place of the `length` bytes at the scan position; the position stays on it.
    void Put(std::size_t length, std::string_view text) {
        if (text.size() <= length) {
            r += length - text.size();
        } else {
            const std::size_t growth = text.size() - length;
            if (r - w < growth)
                throw std::logic_error("replacement needs more room than the work buffer has");
            r -= growth;
        }
        std::memcpy(d + r, text.data(), text.size());
    }
    void Finish(WorkBuffer &b) {
        Keep(n - r);
        b.length = static_cast<std::int32_t>(w);
    }
};

// Runs `find(from, limit)` over [from, end) in blocks, letting messages run between blocks.
// `find` returns limit when the block holds nothing.
template <class Find>
const Byte *Search(const Byte *from, const Byte *end, Checkpoint &checkpoint, Find find) {
    for (;;) {
        const Byte *limit = static_cast<std::size_t>(end - from) > kChunk ? from + kChunk : end;
        const Byte *hit = find(from, limit);
        checkpoint.Work(static_cast<std::size_t>(hit - from) + 1);
        if (hit != limit || limit == end)
            return hit;
        from = limit;
    }
}

const Byte *SearchText(const Byte *from, const Byte *end, std::string_view text, Checkpoint &checkpoint) {
    return Search(from, end, checkpoint,
                  [&](const Byte *p, const Byte *limit) { return scan::FindText(p, limit, end, text); });
}

const Byte *SearchByte(const Byte *from, const Byte *end, Byte c, Checkpoint &checkpoint) {
    return Search(from, end, checkpoint,
                  [&](const Byte *p, const Byte *limit) { return scan::FindEither(p, limit, c, c); });
}

// ---------------------------------------------------------------------------------------------
// Quote removal
//
// A tag is walked from its '<' in one of two states: outside or inside a double-quoted value.
// A '"' outside a value opens one when the nearest non-blank byte before it is '='; any '"'
// inside a value closes it; the first '>' outside a value ends the tag. Which byte is the
// nearest non-blank one depends on the text alone, so two walks standing on the same byte in
// the same state go on identically from there.
//
// Tags that cannot be rewritten (no end, or a single quote) leave the scan just past their '<',
// so the bytes inside are scanned again and every '<' among them starts a walk of its own. To
// keep the pass linear, TagEnds remembers the walks already made: a new walk that stands on a
// byte where a remembered walk is outside a value is that walk from there on; otherwise it is
// walked only until it falls in step with the remembered one.

// The nearest non-blank byte in [from, to), or `before` when there is none. Walks keep the byte
// before their position themselves, so that they never look below it: the bytes there may
// already have been overwritten by the output.
Byte LastNonBlank(const Byte *d, std::size_t from, std::size_t to, Byte before) {
    while (to > from)
        if (!scan::IsBlank(d[--to]))
            return d[to];
    return before;
}

struct QuoteWalk {
    std::size_t pos = 0; // next byte to examine
    bool inValue = false;
    Byte last = '<'; // the nearest non-blank byte before pos

    // Examines the byte at pos. True when it is the '>' that ends the tag.
    bool Step(const Byte *d) {
        const Byte c = d[pos++];
        if (inValue) {
            if (c == '"')
                inValue = false;
        } else if (c == '>') {
            last = c;
            return true;
        } else if (c == '"' && last == '=') {
            inValue = true;
        }
        if (!scan::IsBlank(c))
            last = c;
        return false;
    }

    // Takes in the quote at q, jumping over the bytes before it.
    void Quote(const Byte *d, std::size_t q) {
        inValue = inValue ? false : LastNonBlank(d, pos, q, last) == '=';
        last = '"';
        pos = q + 1;
    }

    // Walks on to the byte before `to`, jumping from quote to quote; the tag must not end
    // before it.
    void AdvanceTo(const Byte *d, std::size_t to) {
        while (pos < to) {
            const void *hit = std::memchr(d + pos, '"', to - pos);
            if (!hit) {
                last = LastNonBlank(d, pos, to, last);
                pos = to;
                return;
            }
            Quote(d, static_cast<std::size_t>(static_cast<const Byte *>(hit) - d));
        }
    }

    // Walks on to the '>' that ends the tag; its position, or kNone when there is none below n.
    std::size_t FindEnd(const Byte *d, std::size_t n) {
        while (pos < n) {
            const Byte *hit = inValue ? scan::FindEither(d + pos, d + n, '"', '"')
                                      : scan::FindEither(d + pos, d + n, '"', '>');
            const auto q = static_cast<std::size_t>(hit - d);
            if (q == n)
                break;
            if (*hit == '>') {
                pos = q + 1;
                last = '>';
                return q;
            }
            Quote(d, q);
        }
        pos = n;
        return kNone;
    }
};

class TagEnds {
public:
    TagEnds(const Byte *d, std::size_t n, Checkpoint &checkpoint) : d_(d), n_(n), checkpoint_(checkpoint) {}

    // The position of the '>' that ends the tag whose '<' stands at j, or kNone when the tag has
    // no end. Calls come with rising j, each at a position the scan has not passed.
    std::size_t End(std::size_t j) {
        if (j < sameUntil_)
            return sameEnd_;
        Track *inside = nullptr;
        for (Track &t : tracks_) {
            if (!t.live)
                continue;
            if (t.end != kNone && t.end < j) {
                t.live = false;
                continue;
            }
            checkpoint_.Work(j - t.walk.pos);
            t.walk.AdvanceTo(d_, j);
            if (!t.walk.inValue)
                return t.end; // the new walk is this one from here on
            inside = &t;
        }
        Track &slot = inside == &tracks_[0] ? tracks_[1] : tracks_[0];
        QuoteWalk fresh{j + 1, false, '<'};
        if (!inside) {
            const std::size_t end = fresh.FindEnd(d_, n_);
            checkpoint_.Work(fresh.pos - j);
            slot = Track{true, end, QuoteWalk{j + 1, false, '<'}};
            return end;
        }
        // While the remembered walk stands inside a value the new one stands outside; once both
        // are in the same state again they go on as one.
        QuoteWalk other = inside->walk;
        other.Step(d_); // the '<' at j, inside the other walk's value
        bool otherGoing = true;
        std::size_t end = kNone;
        while (fresh.pos < n_) {
            if (otherGoing && other.Step(d_))
                otherGoing = false; // the other tag ends here; the new walk is inside a value
            if (fresh.Step(d_)) {
                end = fresh.pos - 1;
                break;
            }
            if (otherGoing && other.inValue == fresh.inValue) {
                checkpoint_.Work(fresh.pos - j);
                sameUntil_ = fresh.pos;
                sameEnd_ = inside->end;
                return inside->end;
            }
            if (!otherGoing) {
                end = fresh.FindEnd(d_, n_);
                break;
            }
        }
        checkpoint_.Work(fresh.pos - j);
        slot = Track{true, end, QuoteWalk{j + 1, false, '<'}};
        return end;
    }

    // The bytes below `to` are about to be overwritten by the output: every remembered walk that
    // goes on past them takes them in now, while they are still the document's.
    void SettleTo(std::size_t to) {
        for (Track &t : tracks_) {
            if (!t.live || t.walk.pos >= to)
                continue;
            if (t.end != kNone && t.end < to) {
                t.live = false;
                continue;
            }
            checkpoint_.Work(to - t.walk.pos);
            t.walk.AdvanceTo(d_, to);
        }
    }

private:
    struct Track {
        bool live = false;
        std::size_t end = kNone; // kNone: the walk runs to the end of the document
        QuoteWalk walk;          // its state at some position at or before the next query
    };

    const Byte *d_;
    std::size_t n_;
    Checkpoint &checkpoint_;
    Track tracks_[2];
    std::size_t sameUntil_ = 0; // a query below this answers sameEnd_
    std::size_t sameEnd_ = kNone;
};

// Bytes that keep a value's quotes: blanks, quotes, '=', '<', '>' and '`'.
struct UnquotableBytes {
    bool table[256] = {};
    constexpr UnquotableBytes() {
        for (Byte c : {' ', '\t', '\n', '\f', '\r', '"', '\'', '=', '<', '>', '`'})
            table[c] = true;
    }
};
constexpr UnquotableBytes kUnquotable;

bool CanUnquote(const Byte *value, std::size_t length) {
    if (length == 0)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (kUnquotable.table[value[i]])
            return false;
    return true;
}

// Keeps the tag [c.r, end] and drops the quotes of every value that does not need them.
void RewriteTag(Cursor &c, std::size_t end) {
    QuoteWalk walk{c.r + 1, false, '<'};
    while (walk.pos < end) {
        const void *hit = std::memchr(c.d + walk.pos, '"', end - walk.pos);
        if (!hit)
            break;
        const auto open = static_cast<std::size_t>(static_cast<const Byte *>(hit) - c.d);
        walk.Quote(c.d, open);
        if (!walk.inValue)
            continue; // an ordinary byte
        // The tag ends outside any value, so the closing quote stands before its end.
        const auto close = static_cast<std::size_t>(
            static_cast<const Byte *>(std::memchr(c.d + walk.pos, '"', end - walk.pos)) - c.d);
        walk.Quote(c.d, close);
        const std::size_t after = close + 1;
        if ((after == end || scan::IsBlank(c.d[after])) && CanUnquote(c.d + open + 1, close - open - 1)) {
            c.Keep(open - c.r);
            c.Drop(1);
            c.Keep(close - c.r);
            c.Drop(1);
        }
    }
    c.Keep(end + 1 - c.r);
}

} // namespace

bool RemoveQuotes(WorkBuffer &buffer, Checkpoint &checkpoint) {
    Cursor c(buffer);
    TagEnds tagEnds(c.d, c.n, checkpoint);
    std::size_t singleQuote = 0; // the next single quote at or after the last position asked for
    bool singleQuoteKnown = false;
    bool complete = true;
    // Moves the scan on, keeping the bytes; remembered walks first take in what gets overwritten.
    auto keep = [&](std::size_t count) {
        if (c.w != c.r)
            tagEnds.SettleTo(c.r + count);
        c.Keep(count);
    };

    while (c.r < c.n) {
        const Byte *lt = SearchByte(c.at(), c.end(), '<', checkpoint);
        keep(static_cast<std::size_t>(lt - c.at()));
        if (c.r == c.n)
            break;
        if (Stands(c.at(), c.end(), "<script")) {
            // The script block is passed over; the scan goes on at the '/' of "</script".
            const Byte *close = SearchText(c.at() + 7, c.end(), "</script", checkpoint);
            if (close == c.end()) {
                complete = false;
                break;
            }
            keep(static_cast<std::size_t>(close - c.at()) + 2);
            continue;
        }
        const std::size_t j = c.r;
        const bool opensTag = j + 1 < c.n && (scan::IsAsciiLetter(c.d[j + 1]) ||
                                              (c.d[j + 1] == '/' && j + 2 < c.n && scan::IsAsciiLetter(c.d[j + 2])));
        if (!opensTag) {
            keep(1);
            continue;
        }
        const std::size_t end = tagEnds.End(j);
        if (end == kNone) {
            keep(1);
            continue;
        }
        if (!singleQuoteKnown || (singleQuote != kNone && singleQuote <= j)) {
            const void *hit = std::memchr(c.d + j + 1, '\'', c.n - j - 1);
            singleQuote = hit ? static_cast<std::size_t>(static_cast<const Byte *>(hit) - c.d) : kNone;
            singleQuoteKnown = true;
        }
        if (singleQuote != kNone && singleQuote < end) {
            keep(1);
            continue;
        }
        tagEnds.SettleTo(end + 1);
        RewriteTag(c, end);
    }
    c.Finish(buffer);
    return complete;
}

// ---------------------------------------------------------------------------------------------
// Find and replace

namespace {

// Passes over a protected region whose opening stands at the scan position: the scan goes on at
// the '/' of the closing text. False when there is no closing text; the position then stays.
bool SkipPast(Cursor &c, std::string_view closeTag, Checkpoint &checkpoint) {
    const Byte *close = SearchText(c.at(), c.end(), closeTag, checkpoint);
    if (close == c.end())
        return false;
    c.Keep(static_cast<std::size_t>(close - c.at()) + 1);
    return true;
}

// Deletes the tag whose '<' stands at the scan position, through its first '>'. Without a '>'
// nothing is deleted and the scan position moves to the end of the document.
void KillTag(Cursor &c, Checkpoint &checkpoint) {
    const Byte *gt = SearchByte(c.at(), c.end(), '>', checkpoint);
    if (gt == c.end())
        c.Keep(c.n - c.r);
    else
        c.Drop(static_cast<std::size_t>(gt - c.at()) + 1);
}

} // namespace

bool ReplaceAll(WorkBuffer &buffer, std::string_view find, std::string_view replace, bool ignorePreformatted,
                bool skipScripts, RemovableTags removable, Checkpoint &checkpoint) {
    const Rule rule{find, replace};
    return ReplaceAll(buffer, std::span<const Rule>(&rule, 1), ignorePreformatted, skipScripts, removable,
                      checkpoint);
}

bool ReplaceAll(WorkBuffer &buffer, std::span<const Rule> rules, bool ignorePreformatted, bool skipScripts,
                RemovableTags removable, Checkpoint &checkpoint) {
    assert(!rules.empty());
    assert(std::all_of(rules.begin(), rules.end(), [](const Rule &rule) {
        return !rule.find.empty() && rule.replace.size() <= rule.find.size();
    }));
    if (buffer.length == 0)
        return true;
    Cursor c(buffer);
    const bool tagBranch = rules[0].find[0] == '\r';

    // A turn does more than move on only where Find may stand, where a protected region or a
    // removable tag may open, or (in the tag branch) at a '<'. The search finds the first three
    // by their first two bytes; every '<' in between is dealt with below without a turn each.
    scan::PrefixSearch events;
    for (const Rule &rule : rules) {
        events.Add(rule.find);
        if (scan::IsAsciiLetter(static_cast<Byte>(rule.find[0]))) {
            std::string upper(rule.find);
            upper[0] = static_cast<char>(upper[0] & ~0x20);
            events.Add(upper);
        }
    }
    if (!ignorePreformatted) {
        events.Add("<textarea");
        events.Add("<pre");
    }
    if (skipScripts)
        events.Add("<script");
    if (tagBranch) {
        if (removable.meta)
            events.Add("<meta");
        if (removable.img)
            events.Add("<img src");
        if (removable.webbots)
            events.Add("<!--webbot");
    }

    bool complete = true;
    bool again = false; // after an edit the same position gets the next turn, without a search
    while (c.r < c.n) {
        if (again) {
            again = false;
            checkpoint.Work(1);
            goto turn;
        }
        {
        const Byte *event = Search(c.at(), c.end(), checkpoint, [&](const Byte *p, const Byte *limit) {
            return events.Next(p, limit, c.end());
        });
        if (tagBranch) {
            // Each '<' on the way starts a tag whose inside the scan jumps over, up to its first
            // '>'. The event lies inside such a tag when a '<' stands after the last '>' before it.
            const Byte *from = c.at();
            const void *lastGt = memrchr(from, '>', static_cast<std::size_t>(event - from));
            const Byte *after = lastGt ? static_cast<const Byte *>(lastGt) + 1 : from;
            if (std::memchr(after, '<', static_cast<std::size_t>(event - after))) {
                const Byte *gt = SearchByte(event, c.end(), '>', checkpoint);
                c.Keep(static_cast<std::size_t>(gt - c.at()));
                if (c.r < c.n)
                    c.Keep(1);
                continue;
            }
        }
        c.Keep(static_cast<std::size_t>(event - c.at()));
        if (c.r == c.n)
            break;
        }

    turn:
        // One turn at the scan position.
        if (*c.at() == '<') {
            bool skipped = false;
            if (!ignorePreformatted) {
                if (Stands(c.at(), c.end(), "<textarea")) {
                    if (!SkipPast(c, "</textarea>", checkpoint)) {
                        complete = false;
                        break;
                    }
                    skipped = true;
                }
                if (Stands(c.at(), c.end(), "<pre")) {
                    if (!SkipPast(c, "</pre>", checkpoint)) {
                        complete = false;
                        break;
                    }
                    skipped = true;
                }
            }
            if (skipScripts && Stands(c.at(), c.end(), "<script")) {
                if (!SkipPast(c, "</script>", checkpoint)) {
                    complete = false;
                    break;
                }
                skipped = true;
            }
            if (skipped) {
                c.Keep(1);
                continue;
            }
        }

        const Rule *match = nullptr;
        for (const Rule &rule : rules)
            if (Stands(c.at(), c.end(), rule.find)) {
                match = &rule;
                break;
            }
        if (match) {
            const std::size_t length = match->find.size();
            if (!match->replace.empty()) {
                c.Put(length, match->replace);
                again = true; // the same position is tested again
                continue;
            }
            // A deletion needs a '>' or a blank before it, or a '<', blank or line break after it.
            bool allowed = c.w > 0 && (c.d[c.w - 1] == '>' || c.d[c.w - 1] == ' ');
            if (!allowed && c.r + length < c.n) {
                const Byte after = c.d[c.r + length];
                allowed = after == '<' || after == ' ' || after == '\r' || after == '\n';
            }
            if (allowed) {
                c.Drop(length);
                again = true;
                continue;
            }
        }

        if (tagBranch && *c.at() == '<') {
            if (removable.meta && Stands(c.at(), c.end(), "<meta"))
                KillTag(c, checkpoint);
            if (removable.img && Stands(c.at(), c.end(), "<img src"))
                KillTag(c, checkpoint);
            if (removable.webbots && Stands(c.at(), c.end(), "<!--webbot"))
                KillTag(c, checkpoint);
            const Byte *gt = SearchByte(c.at(), c.end(), '>', checkpoint);
            c.Keep(static_cast<std::size_t>(gt - c.at()));
        }
        if (c.r < c.n)
            c.Keep(1);
    }
    c.Finish(buffer);
    return complete;
}

// ---------------------------------------------------------------------------------------------
// Paragraph centring

void ReplaceTagPair(WorkBuffer &buffer, std::string_view openTag, std::string_view newOpenTag,
                    std::string_view closeTag, std::string_view newCloseTag, Checkpoint &checkpoint) {
    if (newOpenTag.size() > openTag.size() ||
        openTag.size() - newOpenTag.size() + closeTag.size() < newCloseTag.size())
        throw std::invalid_argument("the closing tag would grow by more than the opening tag saves");
    Cursor c(buffer);
    bool lookingForOpen = true;
    scan::PrefixSearch openSearch, closeSearch;
    openSearch.Add(openTag);
    closeSearch.Add(closeTag);
    while (c.r < c.n) {
        const std::string_view tag = lookingForOpen ? openTag : closeTag;
        const scan::PrefixSearch &search = lookingForOpen ? openSearch : closeSearch;
        const Byte *next = Search(c.at(), c.end(), checkpoint, [&](const Byte *p, const Byte *limit) {
            return search.Next(p, limit, c.end());
        });
        c.Keep(static_cast<std::size_t>(next - c.at()));
        if (c.r == c.n)
            break;
        if (Stands(c.at(), c.end(), tag)) {
            c.Put(tag.size(), lookingForOpen ? newOpenTag : newCloseTag);
            lookingForOpen = !lookingForOpen;
        }
        c.Keep(1);
    }
    c.Finish(buffer);
}

} // namespace brevitor::engine
