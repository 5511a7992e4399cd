/*
 * Drives the two in-place command-line modes. Each file goes through MinimizeDocument or
 * RestoreBackup, its log lines are printed to standard output as one group, and the per-file
 * outcomes combine into a single exit status.
 */
#include "Runs.h"

#include "HTMLCompressor.h"
#include "runs/FileProtocol.h"

#include <cstdio>
#include <exception>

namespace brevitor::cli {

namespace {

// Flushing after every group puts each file's log on standard output before the next file starts
// or an error line goes to standard error.
void PrintGroup(const std::vector<std::string> &lines) {
    for (const std::string &line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

} // namespace

int MinimizeInPlace(const std::vector<std::string> &files, const Switches &switches) {
    // One engine, configured once, serves every file in the run.
    THTMLCompressor engine;
    switches.ApplyTo(engine);
    bool allReplaced = true;
    for (const std::string &file : files) {
        try {
            const TMinimizeResult result = MinimizeDocument(engine, file);
            PrintGroup(result.Lines);
            allReplaced = allReplaced && result.Outcome == TMinimizeOutcome::Replaced;
        } catch (const std::exception &) {
            // The window's "Error while minimizing!" box; the run goes on with the next file.
            std::fprintf(stderr, "brevitor-cli: %s: Error while minimizing!\n", file.c_str());
            allReplaced = false;
        }
    }
    return allReplaced ? 0 : 1;
}

int RestoreBackups(const std::vector<std::string> &backups) {
    bool allRestored = true;
    for (const std::string &backup : backups) {
        const TRestoreResult result = RestoreBackup(backup);
        PrintGroup(result.Lines);
        allRestored = allRestored && result.Outcome == TRestoreOutcome::Restored;
    }
    return allRestored ? 0 : 1;
}

} // namespace brevitor::cli
