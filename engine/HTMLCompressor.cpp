#include "HTMLCompressor.h"

#include "Passes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevitor {
namespace {

using engine::Checkpoint;
using engine::WorkBuffer;

constexpr std::size_t kMaxDocument = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// Takes a block for a document. Large blocks are backed by huge pages where the system offers
// them on request: a 10 MB document then costs a handful of page faults instead of thousands.
std::uint8_t *AllocateBlock(std::size_t size) {
    auto *block = static_cast<std::uint8_t *>(std::malloc(size));
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kHuge = 2u << 20;
    if (block && size >= 2 * kHuge) {
        const auto start = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
        const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHuge - 1);
        if (end > start)
            ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
    }
#endif
    return block;
}

struct FreeDeleter {
    void operator()(std::uint8_t *p) const { std::free(p); }
};
using Block = std::unique_ptr<std::uint8_t, FreeDeleter>;

// Closes a descriptor when it goes out of scope; an error while closing is of no interest.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A file nobody may write counts as read-only, whoever runs the program.
bool ReadOnly(const struct stat &st) { return (st.st_mode & kAnyWrite) == 0; }

bool ReadFully(int fd, std::uint8_t *data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteFully(int fd, const std::uint8_t *data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The steps of Compress, in order: which switch enables each, which pass it runs, and with
// which arguments. The carriage-return steps also delete removable tags.
enum class Pass { Quotes, Replace, TagPair };
enum class When { Quotes, ShiftKill, AllReturns, ReturnsOnly, Spaces, SimpleTags, BlockquoteToUl, Center };

// Consecutive steps of one group run as one sweep. Within a group the protected regions are the
// same for every step and no step's edits can make or break another step's matches, so one sweep
// that applies every step's rule where it stands gives the same bytes as the steps one by one.
// The blank-run steps collapse runs of blanks, which the two-blank rule alone does in one sweep.
enum class Group { None, BlankRuns, BetweenTags, InlineTags };

struct Step {
    When when;
    Pass pass;
    std::string_view a, b; // Find / Replace, or OpenTag / NewOpenTag
    bool c;                // IgnorePreformatted
    bool d;                // SkipScripts
    std::string_view e, f; // CloseTag / NewCloseTag
    Group group = Group::None;
};

constexpr Step kSteps[] = {
    {When::Quotes, Pass::Quotes, {}, {}, false, false, {}, {}},
    {When::ShiftKill, Pass::Replace, "&nbsp;", "", true, true, {}, {}},
    {When::AllReturns, Pass::Replace, "\r\r", "\r", false, false, {}, {}},
    {When::AllReturns, Pass::Replace, "\n\n", "\n", false, false, {}, {}},
    {When::AllReturns, Pass::Replace, "\r\n", "", false, true, {}, {}},
    {When::AllReturns, Pass::Replace, "\r", "", false, true, {}, {}},
    {When::AllReturns, Pass::Replace, "\n", "", false, true, {}, {}},
    {When::ReturnsOnly, Pass::Replace, "\r\r", "\r", false, false, {}, {}},
    {When::ReturnsOnly, Pass::Replace, "\n\n", "\n", false, false, {}, {}},
    {When::Spaces, Pass::Replace, "    ", " ", false, true, {}, {}, Group::BlankRuns},
    {When::Spaces, Pass::Replace, "   ", " ", false, true, {}, {}, Group::BlankRuns},
    {When::Spaces, Pass::Replace, "  ", " ", false, true, {}, {}, Group::BlankRuns},
    {When::Spaces, Pass::Replace, "  ", " ", false, true, {}, {}, Group::BlankRuns},
    {When::Spaces, Pass::Replace, " >", ">", false, true, {}, {}},
    {When::Spaces, Pass::Replace, "> <t", "><t", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> </t", "></t", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> <l", "><l", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> </l", "></l", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> <ul", "><ul", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> </ul", "></ul", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> <blo", "><blo", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> </blo", "></blo", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> <p", "><p", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> </p", "></p", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> <h", "><h", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, "> </h", "></h", false, true, {}, {}, Group::BetweenTags},
    {When::Spaces, Pass::Replace, " <br>", "<br>", false, true, {}, {}},
    {When::Spaces, Pass::Replace, "<br> ", "<br>", false, true, {}, {}},
    {When::SimpleTags, Pass::Replace, "<strong>", "<b>", true, true, {}, {}, Group::InlineTags},
    {When::SimpleTags, Pass::Replace, "</strong>", "</b>", true, true, {}, {}, Group::InlineTags},
    {When::SimpleTags, Pass::Replace, "<em>", "<i>", true, true, {}, {}, Group::InlineTags},
    {When::SimpleTags, Pass::Replace, "</em>", "</i>", true, true, {}, {}, Group::InlineTags},
    {When::SimpleTags, Pass::Replace, "<strike>", "<s>", true, true, {}, {}, Group::InlineTags},
    {When::SimpleTags, Pass::Replace, "</strike>", "</s>", true, true, {}, {}, Group::InlineTags},
    {When::BlockquoteToUl, Pass::Replace, "<blockquote>", "<ul>", true, true, {}, {}, Group::InlineTags},
    {When::BlockquoteToUl, Pass::Replace, "</blockquote>", "</ul>", true, true, {}, {}, Group::InlineTags},
    {When::Center, Pass::TagPair, "<p align=center>", "<center>", false, false, "</p>", "</center>"},
    {When::Center, Pass::TagPair, "<p align=\"center\">", "<center>", false, false, "</p>", "</center>"},
};

} // namespace

THTMLCompressor::THTMLCompressor() = default;

THTMLCompressor::~THTMLCompressor() { ReleaseBuffer(); }

void THTMLCompressor::ReleaseBuffer() noexcept {
    std::free(FBuffer);
    FBuffer = nullptr;
    FBufferSize = 0;
}

std::string_view THTMLCompressor::Document() const {
    return FBuffer ? std::string_view(reinterpret_cast<const char *>(FBuffer), FBufferSize) : std::string_view();
}

bool THTMLCompressor::LoadFromFile(const std::string &FileName) noexcept { return Load(FileName, true); }

bool THTMLCompressor::LoadForReading(const std::string &FileName) noexcept { return Load(FileName, false); }

bool THTMLCompressor::Load(const std::string &FileName, bool Writable) noexcept {
    FCompressedSizeValue = 0;
    FCompressed = false;
    // Opened for reading and writing when the program later replaces the file; without blocking,
    // so that a pipe or device given by mistake fails instead of hanging.
    const int fd =
        ::open(FileName.c_str(), (Writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Unusable: whatever happens next, nothing of an earlier document may be taken for this one.
        ReleaseBuffer();
        FSizeValue = 0;
        return false;
    }
    FileCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (Writable && ReadOnly(st)) || st.st_size < 0 ||
        static_cast<std::uint64_t>(st.st_size) > kMaxDocument) {
        ReleaseBuffer();
        FSizeValue = 0;
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    ReleaseBuffer();
    FSizeValue = static_cast<std::int32_t>(size);
    if (size == 0)
        return true;
    auto *block = AllocateBlock(size);
    if (!block)
        return false;
    FBuffer = block;
    FBufferSize = size;
    if (!ReadFully(fd, block, size))
        return false;
    // A file that grew while it was read is not the document that was measured.
    std::uint8_t extra;
    const ssize_t more = ::read(fd, &extra, 1);
    return more == 0;
}

bool THTMLCompressor::LoadFromBytes(std::string_view Bytes) noexcept {
    FCompressedSizeValue = 0;
    FCompressed = false;
    ReleaseBuffer();
    FSizeValue = 0;
    if (Bytes.size() > kMaxDocument)
        return false;
    FSizeValue = static_cast<std::int32_t>(Bytes.size());
    if (Bytes.empty())
        return true;
    auto *block = AllocateBlock(Bytes.size());
    if (!block)
        return false;
    std::memcpy(block, Bytes.data(), Bytes.size());
    FBuffer = block;
    FBufferSize = Bytes.size();
    return true;
}

bool THTMLCompressor::SaveToFile(const std::string &FileName) const noexcept {
    if (!FBuffer)
        return false;
    // An existing file nobody may write is read-only: it is not replaced.
    struct stat st {};
    if (::stat(FileName.c_str(), &st) == 0 && ReadOnly(st))
        return false;
    const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    FileCloser closer{fd};
    if (FCompressedSizeValue <= 0 || static_cast<std::size_t>(FCompressedSizeValue) > FBufferSize)
        return false;
    return WriteFully(fd, FBuffer, static_cast<std::size_t>(FCompressedSizeValue));
}

bool THTMLCompressor::Enabled(int when) const {
    switch (static_cast<When>(when)) {
    case When::Quotes: return FQuotes;
    case When::ShiftKill: return FShiftKill;
    case When::AllReturns: return FAllReturns;
    case When::ReturnsOnly: return FReturns && !FAllReturns;
    case When::Spaces: return FSpaces;
    case When::SimpleTags: return FSimpleTags;
    case When::BlockquoteToUl: return FBlockquoteToUl;
    case When::Center: return FCenter;
    }
    return false;
}

void THTMLCompressor::DoProgress() {
    FPercent = static_cast<std::uint8_t>(FPercent + 3);
    if (FOnProgress)
        FOnProgress(this, FPercent);
}

void THTMLCompressor::Compress() {
    if (FBusy) {
        if (FOnBusy)
            FOnBusy(this);
        return;
    }
    FBusy = true;
    FPercent = 0;
    struct BusyReset {
        bool &busy;
        ~BusyReset() { busy = false; }
    } busyReset{FBusy};

    if (FSizeValue == 0 || FCompressed || !FBuffer)
        return;

    // The passes work on a private copy, so that a load in between cannot pull the document
    // from under them.
    const std::size_t size = FBufferSize;
    Block work(AllocateBlock(size));
    if (!work)
        throw std::bad_alloc();
    std::memcpy(work.get(), FBuffer, size);
    WorkBuffer buffer{work.get(), static_cast<std::int32_t>(size), static_cast<std::int32_t>(size)};
    Checkpoint checkpoint(&FProcessMessages);

    const std::size_t stepCount = std::size(kSteps);
    for (std::size_t i = 0; i < stepCount;) {
        // The enabled steps of this step's group (or the step alone).
        std::size_t groupEnd = i + 1;
        if (kSteps[i].group != Group::None)
            while (groupEnd < stepCount && kSteps[groupEnd].group == kSteps[i].group)
                ++groupEnd;
        engine::Rule rules[16];
        std::size_t ruleCount = 0;
        for (std::size_t k = i; k < groupEnd; ++k)
            if (Enabled(static_cast<int>(kSteps[k].when)))
                rules[ruleCount++] = engine::Rule{kSteps[k].a, kSteps[k].b};
        const Step &step = kSteps[i];
        i = groupEnd;
        if (ruleCount == 0)
            continue;
        bool complete = true;
        switch (step.pass) {
        case Pass::Quotes: complete = engine::RemoveQuotes(buffer, checkpoint); break;
        case Pass::Replace: {
            const engine::RemovableTags removable{FMetaKill, FImgKill, FWebbots};
            if (step.group == Group::BlankRuns) {
                rules[0] = engine::Rule{"  ", " "}; // collapses every run, as the four steps together do
                ruleCount = 1;
            }
            complete = engine::ReplaceAll(buffer, std::span<const engine::Rule>(rules, ruleCount), step.c, step.d,
                                          removable, checkpoint);
            if (step.group == Group::BlankRuns)
                ruleCount = 4;
            break;
        }
        case Pass::TagPair: engine::ReplaceTagPair(buffer, step.a, step.b, step.e, step.f, checkpoint); break;
        }
        if (complete)
            for (std::size_t k = 0; k < ruleCount; ++k)
                DoProgress();
    }

    // The output takes a block of exactly its own size; the work buffer shrinks into it.
    const auto length = static_cast<std::size_t>(buffer.length);
    ReleaseBuffer();
    if (length > 0) {
        auto *shrunk = static_cast<std::uint8_t *>(std::realloc(work.get(), length));
        if (shrunk) {
            work.release();
            FBuffer = shrunk;
        } else {
            FBuffer = work.release();
        }
        FBufferSize = length;
    }
    FCompressedSizeValue = static_cast<std::int32_t>(length);
    FCompressed = true;
}

} // namespace brevitor
