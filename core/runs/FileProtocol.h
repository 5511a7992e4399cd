// The file protocol of the two runs, for one file at a time: minimize one document in place with
// a backup beside it, or put one backup back. Each returns the lines of its log group (the last
// one empty), so the window only walks its list and appends them, and the command line prints them.
//
// A document is never missing and never half-written: the minimized text is written to a
// temporary beside the document, flushed, and renamed over it in one atomic step, and only after
// the backup has been written; the replaced document keeps its permission bits and owner. A
// document that is a symbolic link stays a link: the file it points to is minimized.
#pragma once

#include "runs/FileOps.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brevitor {

class THTMLCompressor;

enum class TMinimizeOutcome {
    Replaced,       // success group: the path, the size line, the ratio line
    NotLoaded,      // "Error:", "<path> was not loaded!"
    NotTempSaved,   // "<temporary> was not temp saved!"
    NotBackupSaved, // "Error:", "<backup> was not backup saved!"
    NotReplaced,    // "Error:", "<path> was not replaced!"
};

struct TMinimizeResult {
    TMinimizeOutcome Outcome;
    std::vector<std::string> Lines;
};

enum class TRestoreOutcome {
    Restored,    // the target name, "was restored successfully."
    NotRestored, // the target name, "was not restored! [Error]"
};

struct TRestoreResult {
    TRestoreOutcome Outcome;
    std::vector<std::string> Lines;
};

// What the window does around Compress: light its panels before, dim them after and let pending
// messages run. Either may be empty.
struct TCompressHooks {
    std::function<void()> BeforeCompress;
    std::function<void()> AfterCompress;
};

// The names formed from a listed document path.
inline std::string TempName(const std::string &Path) {
    return Path + ".tmp";
}
inline std::string BackupName(const std::string &Path) {
    return Path + ".bak";
}
// A listed backup's document: the path without its last four characters (UTF-8 sequences count as
// one character each); empty for a name of four characters or fewer.
std::string RestoreTarget(const std::string &BackupPath);

// The saving in whole percent, 100 - After * 100 div Before, in 64-bit arithmetic; 0 for Before 0.
std::int64_t RatioPercent(std::int32_t Before, std::int32_t After);
std::string SizeLine(std::int32_t Before, std::int32_t After);
std::string RatioLine(std::int32_t Before, std::int32_t After);

// Minimizes one document with the switches the engine holds: LoadFromFile, Compress, SaveToFile
// to the temporary, backup copy, then the atomic replacement. An error raised by the engine
// passes through to the caller (the window's guarded item).
TMinimizeResult MinimizeDocument(THTMLCompressor &Comp, const std::string &Path, const TCompressHooks &Hooks = {},
                                 TFileOps &Ops = SystemFileOps());

// Puts one backup back: copied to a temporary beside the target, renamed over it, and deleted
// only after that went through.
TRestoreResult RestoreBackup(const std::string &BackupPath, TFileOps &Ops = SystemFileOps());

} // namespace brevitor
