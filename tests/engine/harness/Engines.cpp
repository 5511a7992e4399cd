/*
 * Runs single pass calls and whole compressions through both the reference functions and the fast
 * engine, and turns disagreements into readable reports. ReferenceEngine and FastEngine expose the
 * same Run and Compress signatures. ComparePass and CompareCompress call both on one input and
 * compare documents, end flags and progress sequences. Escape renders bytes for reports, and
 * FirstDifference points at the first byte where outputs diverge. Shrink cuts a failing input down
 * while a caller's predicate still fails, and CallsInUse derives the deduplicated pass calls from
 * the reference step table.
 */
#include "Engines.h"

#include "HTMLCompressor.h"
#include "Passes.h"

#include <cstdio>
#include <vector>

namespace brevitor::testing {

PassCall PassCall::Replace(std::string find, std::string replace, bool ignorePreformatted, bool skipScripts,
                           TagKill kill) {
    // c and d stay empty for a ReplaceAll call.
    PassCall call;
    call.kind = Kind::ReplaceAll;
    call.a = std::move(find);
    call.b = std::move(replace);
    call.ignorePreformatted = ignorePreformatted;
    call.skipScripts = skipScripts;
    call.kill = kill;
    return call;
}

PassCall PassCall::TagPair(std::string openTag, std::string newOpenTag, std::string closeTag, std::string newCloseTag) {
    // The ReplaceAll flags and kill keep their defaults, so equality checks on them never separate
    // two tag-pair calls.
    PassCall call;
    call.kind = Kind::ReplaceTagPair;
    call.a = std::move(openTag);
    call.b = std::move(newOpenTag);
    call.c = std::move(closeTag);
    call.d = std::move(newCloseTag);
    return call;
}

// For example, Find "\r\n" to "" with only meta and webbots set reads ReplaceAll("\r\n" -> "",
// IgnorePreformatted=..., SkipScripts=..., kill: meta webbots). With no kill flags set it ends in
// "kill:)".
std::string PassCall::Describe() const {
    switch (kind) {
    case Kind::RemoveQuotes:
        return "RemoveQuotes";
    case Kind::ReplaceAll: {
        std::string text = "ReplaceAll(\"" + Escape(a) + "\" -> \"" + Escape(b) +
                           "\", IgnorePreformatted=" + (ignorePreformatted ? "true" : "false") +
                           ", SkipScripts=" + (skipScripts ? "true" : "false") + ", kill:";
        text += kill.meta ? " meta" : "";
        text += kill.img ? " img" : "";
        text += kill.webbots ? " webbots" : "";
        return text + ")";
    }
    case Kind::ReplaceTagPair:
        return "ReplaceTagPair(\"" + Escape(a) + "\" -> \"" + Escape(b) + "\", \"" + Escape(c) + "\" -> \"" +
               Escape(d) + "\")";
    }
    return "?";
}

PassResult ReferenceEngine::Run(const PassCall &call, std::string_view input) {
    // The reference passes work on result.document, which starts as a copy of input. Each return
    // value becomes the end flag.
    PassResult result{std::string(input), true};
    switch (call.kind) {
    case PassCall::Kind::RemoveQuotes:
        result.normal = reference::RemoveQuotes(result.document);
        break;
    case PassCall::Kind::ReplaceAll:
        result.normal = reference::ReplaceAll(result.document, call.a, call.b, call.ignorePreformatted,
                                              call.skipScripts, call.kill);
        break;
    case PassCall::Kind::ReplaceTagPair:
        result.normal = reference::ReplaceTagPair(result.document, call.a, call.b, call.c, call.d);
        break;
    }
    return result;
}

CompressResult ReferenceEngine::Compress(std::string_view input, const Switches &switches) {
    return reference::Compress(input, switches);
}

PassResult FastEngine::Run(const PassCall &call, std::string_view input) {
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    bytes.push_back(0); // keeps data() valid for an empty document; not part of the buffer
    engine::WorkBuffer buffer;
    buffer.data = bytes.data();
    // The buffer holds its length as a 32-bit signed count taken from the input size.
    buffer.length = static_cast<std::int32_t>(input.size());
    // Capacity equals the input length, so the pass is given no room beyond the input.
    buffer.capacity = buffer.length;
    engine::Checkpoint checkpoint;
    bool normal = true;
    switch (call.kind) {
    case PassCall::Kind::RemoveQuotes:
        normal = engine::RemoveQuotes(buffer, checkpoint);
        break;
    case PassCall::Kind::ReplaceAll:
        normal =
            engine::ReplaceAll(buffer, call.a, call.b, call.ignorePreformatted, call.skipScripts,
                               engine::RemovableTags{call.kill.meta, call.kill.img, call.kill.webbots}, checkpoint);
        break;
    case PassCall::Kind::ReplaceTagPair:
        // The return value is not used here, so normal stays true for this kind.
        engine::ReplaceTagPair(buffer, call.a, call.b, call.c, call.d, checkpoint);
        break;
    }
    // The result is read back from the vector's storage, up to the length the pass leaves in
    // buffer.length.
    return {std::string(reinterpret_cast<const char *>(bytes.data()), static_cast<std::size_t>(buffer.length)), normal};
}

void ApplySwitches(THTMLCompressor &comp, const Switches &s) {
    comp.SetSimpleTags(s.SimpleTags);
    comp.SetCenter(s.Center);
    comp.SetQuotes(s.Quotes);
    comp.SetSpaces(s.Spaces);
    comp.SetReturns(s.Returns);
    comp.SetAllReturns(s.AllReturns);
    comp.SetWebbots(s.Webbots);
    comp.SetImgKill(s.ImgKill);
    comp.SetMetaKill(s.MetaKill);
    comp.SetShiftKill(s.ShiftKill);
    comp.SetBlockquoteToUl(s.BlockquoteToUl);
}

CompressResult FastEngine::Compress(std::string_view input, const Switches &s) {
    THTMLCompressor comp;
    ApplySwitches(comp, s);
    CompressResult result;
    // Every percentage the compressor reports is recorded in order, so CompareCompress can compare
    // the progress sequence as well as the output.
    comp.SetOnProgress([&result](THTMLCompressor *, std::uint8_t percent) { result.progress.push_back(percent); });
    // On a failed load the output is a fixed marker text, and Compress is not run.
    if (!comp.LoadFromBytes(input)) {
        result.output = "<LoadFromBytes failed>";
        return result;
    }
    comp.Compress();
    result.output = std::string(comp.Document());
    return result;
}

// Multi-character escapes keep reports on one line. For example, "a\r\n" becomes a\r\n in visible
// backslash form, byte 0x01 becomes \x01, and 0x7F or any upper-half byte is shown in upper-case
// hex.
std::string Escape(std::string_view bytes) {
    std::string text;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\t':
            text += "\\t";
            break;
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char hex[8];
                // Eight bytes hold the four characters of \xNN plus the terminator.
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                text += hex;
            } else {
                text += ch;
            }
        }
    }
    return text;
}

// For example, {10, 50, 100} gives "[10 50 100]", and an empty vector gives "[]".
std::string EscapeProgress(const std::vector<std::uint8_t> &progress) {
    std::string text = "[";
    for (std::size_t i = 0; i < progress.size(); ++i)
        text += (i ? " " : "") + std::to_string(progress[i]);
    return text + "]";
}

namespace {

// Where two outputs first differ, with a little context on each side.
std::string FirstDifference(std::string_view expected, std::string_view actual) {
    // i ends as the length of the common prefix. When one output is a prefix of the other, i
    // equals the shorter length.
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    // Up to 12 bytes before the difference and up to 16 from it. For example, i = 20 gives from =
    // 8 and a window of bytes 8 to 35. substr clamps the window at the end of each string.
    const std::size_t from = i > 12 ? i - 12 : 0;
    return "first difference at byte " + std::to_string(i) + ": reference \"..." +
           Escape(expected.substr(from, i - from + 16)) + "\", fast \"..." +
           Escape(actual.substr(from, i - from + 16)) + "\"";
}

} // namespace

std::optional<std::string> CompareCompress(std::string_view input, const Switches &switches) {
    const CompressResult expected = ReferenceEngine::Compress(input, switches);
    const CompressResult actual = FastEngine::Compress(input, switches);
    // Both the output and the full progress sequence must match for the engines to agree.
    if (expected.output == actual.output && expected.progress == actual.progress)
        return std::nullopt;
    std::string report = "Compress with switches {" + switches.Describe() + "} (mask " +
                         std::to_string(switches.Mask()) + ")\n  input:     \"" + Escape(input) + "\"\n";
    if (expected.output != actual.output)
        report += "  reference: \"" + Escape(expected.output) + "\"\n  fast:      \"" + Escape(actual.output) +
                  "\"\n  " + FirstDifference(expected.output, actual.output) + "\n";
    if (expected.progress != actual.progress)
        report += "  progress: reference " + EscapeProgress(expected.progress) + ", fast " +
                  EscapeProgress(actual.progress) + "\n";
    return report;
}

std::optional<std::string> ComparePass(std::string_view input, const PassCall &call) {
    const PassResult expected = ReferenceEngine::Run(call, input);
    const PassResult actual = FastEngine::Run(call, input);
    // The defaulted equality compares both the document and the normal-end flag.
    if (expected == actual)
        return std::nullopt;
    std::string report = call.Describe() + "\n  input:     \"" + Escape(input) + "\"\n";
    if (expected.document != actual.document)
        report += "  reference: \"" + Escape(expected.document) + "\"\n  fast:      \"" + Escape(actual.document) +
                  "\"\n  " + FirstDifference(expected.document, actual.document) + "\n";
    if (expected.normal != actual.normal)
        report += std::string("  ended normally: reference ") + (expected.normal ? "yes" : "no") + ", fast " +
                  (actual.normal ? "yes" : "no") + "\n";
    return report;
}

std::string Shrink(std::string input, const std::function<bool(const std::string &)> &fails) {
    // Chunk sizes halve from half the input down to 1, for example 5, 2, 1 for ten bytes. Inputs
    // of 0 or 1 byte come back unchanged because the first chunk is 0.
    for (std::size_t chunk = input.size() / 2; chunk >= 1; chunk /= 2) {
        bool progress = true;
        // Each chunk size is retried until a full sweep removes nothing. A removal keeps at where
        // it is, so the bytes that slid into that position are tried next.
        while (progress) {
            progress = false;
            // After shrinking, a chunk may exceed the remaining size, and then this loop simply
            // does not run.
            for (std::size_t at = 0; at + chunk <= input.size();) {
                std::string smaller = input.substr(0, at) + input.substr(at + chunk);
                if (fails(smaller)) {
                    input = std::move(smaller);
                    progress = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    return input;
}

std::vector<PassCall> CallsInUse(TagKill kill) {
    std::vector<PassCall> calls;
    // One call per step of the reference table, in table order, with the given kill flags applied
    // to every ReplaceAll.
    for (const reference::Step &step : reference::Steps()) {
        PassCall call;
        switch (step.pass) {
        case reference::Step::Pass::RemoveQuotes:
            call = PassCall::Quotes();
            break;
        case reference::Step::Pass::ReplaceAll:
            call = PassCall::Replace(std::string(step.a), std::string(step.b), step.ignorePreformatted,
                                     step.skipScripts, kill);
            break;
        case reference::Step::Pass::ReplaceTagPair:
            call =
                PassCall::TagPair(std::string(step.a), std::string(step.b), std::string(step.c), std::string(step.d));
            break;
        }
        // kill is not compared because every call built here carries the same kill. Only the first
        // of equal calls is kept, in order of first appearance.
        bool seen = false;
        for (const PassCall &other : calls)
            seen = seen || (other.kind == call.kind && other.a == call.a && other.b == call.b &&
                            other.ignorePreformatted == call.ignorePreformatted &&
                            other.skipScripts == call.skipScripts && other.c == call.c && other.d == call.d);
        if (!seen)
            calls.push_back(call);
    }
    return calls;
}

} // namespace brevitor::testing
