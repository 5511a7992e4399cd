// THTMLCompressor: holds one document in memory and rewrites it by a fixed sequence of
// byte-level passes chosen by eleven switches, reporting progress after every pass.
//
// Plain C++ with no dependency beyond the standard library, so that the window, the command
// line, the tests and the benchmarks all drive the same engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brevitor {

class THTMLCompressor;

// Progress event: sender first, then the new value of the percent counter (which runs past 100).
using THCProgress = std::function<void(THTMLCompressor *Sender, std::uint8_t Percents)>;
// Plain notification: the sender alone.
using TNotifyEvent = std::function<void(THTMLCompressor *Sender)>;
// Lets pending window messages run. The engine calls it at scan checkpoints (roughly every
// few hundred kilobytes of scanning), never once per byte.
using TProcessMessages = std::function<void()>;

class THTMLCompressor {
public:
    THTMLCompressor();
    virtual ~THTMLCompressor();
    THTMLCompressor(const THTMLCompressor &) = delete;
    THTMLCompressor &operator=(const THTMLCompressor &) = delete;

    // Reads the whole file into the document buffer. The file must exist and be writable
    // (a file nobody may write counts as read-only and fails, also for root). Never throws.
    bool LoadFromFile(const std::string &FileName) noexcept;
    // Reads a file that need not be writable (the command line's filter mode); otherwise the same.
    bool LoadForReading(const std::string &FileName) noexcept;
    // Same contract for a document already in memory (the command line's standard input).
    bool LoadFromBytes(std::string_view Bytes) noexcept;
    // Runs every enabled pass over the loaded document and installs the result.
    virtual void Compress();
    // Writes the compressed document; false (and no file touched) when no document is held.
    bool SaveToFile(const std::string &FileName) const noexcept;
    // One progress step: the counter grows by 3 (modulo 256) and OnProgress fires.
    void DoProgress();

    bool Busy() const { return FBusy; }
    void SetBusy(bool) {} // Busy can only be read from outside.

    bool SimpleTags() const { return FSimpleTags; }
    void SetSimpleTags(bool Value) { FSimpleTags = Value; }
    bool Center() const { return FCenter; }
    void SetCenter(bool Value) { FCenter = Value; }
    bool Quotes() const { return FQuotes; }
    void SetQuotes(bool Value) { FQuotes = Value; }
    bool Spaces() const { return FSpaces; }
    void SetSpaces(bool Value) { FSpaces = Value; }
    bool Returns() const { return FReturns; }
    void SetReturns(bool Value) { FReturns = Value; }
    bool AllReturns() const { return FAllReturns; }
    void SetAllReturns(bool Value) { FAllReturns = Value; }
    bool Webbots() const { return FWebbots; }
    void SetWebbots(bool Value) { FWebbots = Value; }
    bool ImgKill() const { return FImgKill; }
    void SetImgKill(bool Value) { FImgKill = Value; }
    bool MetaKill() const { return FMetaKill; }
    void SetMetaKill(bool Value) { FMetaKill = Value; }
    bool BlockquoteToUl() const { return FBlockquoteToUl; }
    void SetBlockquoteToUl(bool Value) { FBlockquoteToUl = Value; }
    bool ShiftKill() const { return FShiftKill; }
    void SetShiftKill(bool Value) { FShiftKill = Value; }

    const THCProgress &OnProgress() const { return FOnProgress; }
    void SetOnProgress(THCProgress Handler) { FOnProgress = std::move(Handler); }
    const TNotifyEvent &OnBusy() const { return FOnBusy; }
    void SetOnBusy(TNotifyEvent Handler) { FOnBusy = std::move(Handler); }

    // The owner's hook that lets pending window messages run; by default it does nothing.
    const TProcessMessages &ProcessMessages() const { return FProcessMessages; }
    void SetProcessMessages(TProcessMessages Hook) { FProcessMessages = std::move(Hook); }

    // Bytes read by the last successful load (the input size, also after Compress).
    std::int32_t FSize() const { return FSizeValue; }
    // Bytes of the output of Compress; 0 after every load.
    std::int32_t FCompressedSize() const { return FCompressedSizeValue; }
    std::uint8_t Percent() const { return FPercent; }
    // The document held: the input after a load, the output after Compress.
    std::string_view Document() const;

private:
    void ReleaseBuffer() noexcept;
    bool Load(const std::string &FileName, bool Writable) noexcept;
    bool Enabled(int when) const; // whether a step's condition holds now

    bool FBusy = false;
    std::uint8_t *FBuffer = nullptr;
    std::size_t FBufferSize = 0; // bytes in FBuffer (FSize after a load, FCompressedSize after Compress)
    std::int32_t FSizeValue = 0;
    std::int32_t FCompressedSizeValue = 0;
    bool FSimpleTags = true;
    bool FCenter = true;
    bool FQuotes = true;
    bool FSpaces = true;
    bool FReturns = true;
    bool FAllReturns = true;
    bool FWebbots = true;
    bool FImgKill = false;
    bool FMetaKill = false;
    bool FShiftKill = false;
    bool FBlockquoteToUl = false;
    bool FCompressed = false;
    THCProgress FOnProgress;
    TNotifyEvent FOnBusy;
    TProcessMessages FProcessMessages;
    std::uint8_t FPercent = 0;
};

} // namespace brevitor
