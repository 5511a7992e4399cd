// The command line's in-place modes: minimize documents in place with backups, or put backups
// back, through the same file protocol as the window, printing the same log groups to standard
// output (each line ended by a line feed).
#pragma once

#include "Switches.h"

#include <string>
#include <vector>

namespace brevitor::cli {

// Both return the exit status: 0 when every file succeeded, 1 when any failed.
int MinimizeInPlace(const std::vector<std::string> &files, const Switches &switches);
int RestoreBackups(const std::vector<std::string> &backups);

} // namespace brevitor::cli
