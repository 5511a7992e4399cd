// The three pass kinds of the engine, usable one at a time (the tests run single passes).
//
// Every pass rewrites a work buffer in place with a read cursor and a write cursor: bytes only
// ever move down, so each pass is one forward sweep, linear in the document size, and the
// result is byte for byte what editing the document in place, one edit at a time, gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace brevitor::engine {

// The private copy of the document that Compress hands to the passes.
struct WorkBuffer {
    std::uint8_t *data = nullptr;
    std::int32_t length = 0;   // the document is data[0, length)
    std::int32_t capacity = 0; // the size loaded; no pass goes beyond it
};

// Lets pending window messages run now and then while a pass scans: after every
// kInterval bytes of work, not once per byte.
class Checkpoint {
public:
    static constexpr std::ptrdiff_t kInterval = 256 * 1024;

    explicit Checkpoint(const std::function<void()> *hook = nullptr) : hook_(hook) {}
    // Counts `bytes` of scanning work; runs the hook when the interval is used up.
    void Work(std::size_t bytes) {
        budget_ -= static_cast<std::ptrdiff_t>(bytes);
        if (budget_ <= 0)
            Fire();
    }
    void Fire() {
        budget_ = kInterval;
        if (hook_ && *hook_)
            (*hook_)();
    }

private:
    const std::function<void()> *hook_;
    std::ptrdiff_t budget_ = kInterval;
};

// Which whole tags the carriage-return passes delete.
struct RemovableTags {
    bool meta = false;    // "<meta"
    bool img = false;     // "<img src"
    bool webbots = false; // "<!--webbot"
};

// Removes needless double quotes around attribute values inside tags. False when the pass
// ended early (a script block without "</script"): no progress step is then due.
bool RemoveQuotes(WorkBuffer &buffer, Checkpoint &checkpoint);

// Replaces every occurrence of Find (lower case; ASCII letters match either case) by Replace
// (no longer than Find), passing over protected regions; passes whose Find begins with "\r"
// also delete removable tags and jump over the inside of other tags. False when a protected
// region has no closing text (the pass then ends there, without a progress step).
bool ReplaceAll(WorkBuffer &buffer, std::string_view find, std::string_view replace, bool ignorePreformatted,
                bool skipScripts, RemovableTags removable, Checkpoint &checkpoint);

// One Find -> Replace pair.
struct Rule {
    std::string_view find;
    std::string_view replace;
};

// Several find-and-replace passes in one sweep, for consecutive passes with the same protection
// whose edits cannot make or break each other's matches: at each position the first rule whose
// Find stands there applies. All rules' Finds begin with "\r", or none does.
bool ReplaceAll(WorkBuffer &buffer, std::span<const Rule> rules, bool ignorePreformatted, bool skipScripts,
                RemovableTags removable, Checkpoint &checkpoint);

// Turns each OpenTag into NewOpenTag and the first CloseTag after it into NewCloseTag.
// Always ends normally. Requires the opening's saving to cover the closing's growth.
void ReplaceTagPair(WorkBuffer &buffer, std::string_view openTag, std::string_view newOpenTag,
                    std::string_view closeTag, std::string_view newCloseTag, Checkpoint &checkpoint);

} // namespace brevitor::engine
