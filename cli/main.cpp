// brevitor-cli: the engine on the command line.
//
//   brevitor-cli --stdout [SWITCH FLAGS] FILE    writes the minimized bytes of FILE (or of
//                                                standard input for "-") to standard output.
//   brevitor-cli [SWITCH FLAGS] FILE...          minimizes each FILE in place, keeping a backup
//                                                beside it, and prints the log groups.
//   brevitor-cli --restore BACKUP...             puts each backup back in place of its document.
#include "HTMLCompressor.h"
#include "Runs.h"
#include "Switches.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These are the exit statuses named in the help footer; success is 0.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// Reads a whole file, or standard input for "-". On failure, `error` says why.
bool ReadAll(const std::string &path, std::string &bytes, std::string &error) {
    // For "-", standard input is read but never closed, since this function did not open it. Every
    // early return below closes only a file it opened itself.
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // A directory can be opened read-only, so it is rejected here with EISDIR. A regular file's
    // size lets the buffer be reserved once instead of growing block by block. If fstat fails,
    // reading goes ahead without either check.
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = std::strerror(EISDIR);
            if (!standardInput)
                ::close(fd);
            return false;
        }
        if (S_ISREG(st.st_mode) && st.st_size > 0)
            bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    // Reads in 64 KiB blocks until end of file. A read interrupted by a signal is retried; any
    // other error fails the whole read.
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            if (!standardInput)
                ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    if (!standardInput)
        ::close(fd);
    return true;
}

// Loops because write may accept only part of the buffer. A call interrupted by a signal is
// retried, and a zero result or any other error returns false.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Why a file cannot be read, for the message.
std::string ReadFailure(const std::string &path) {
    // LoadForReading returns only a bool, so the path is examined again to find a reason. Stat
    // errors, directories, non-regular files and sizes above 0x7fffffff (2 GiB or more) each get
    // their own message.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (st.st_size > 0x7fffffff)
        return "documents of 2 GiB or more are not supported";
    // Opening the file again separates a permission or open error from a failure during reading,
    // which gets the generic message.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return "read error";
}

// Standard input is read into a buffer and loaded from there, while a named file is loaded by the
// engine itself. Either way, the whole minimized Document goes to standard output and nothing on
// disk changes.
int Filter(const std::string &path, const brevitor::cli::Switches &switches) {
    const std::string shown = path == "-" ? "standard input" : path;
    brevitor::THTMLCompressor engine;
    switches.ApplyTo(engine);
    if (path == "-") {
        std::string bytes;
        std::string error;
        if (!ReadAll(path, bytes, error)) {
            std::fprintf(stderr, "brevitor-cli: cannot read %s: %s\n", shown.c_str(), error.c_str());
            return kFailed;
        }
        // A failed LoadFromBytes is reported as the size limit.
        if (!engine.LoadFromBytes(bytes)) {
            std::fprintf(stderr, "brevitor-cli: cannot minimize %s: documents of 2 GiB or more are not supported\n",
                         shown.c_str());
            return kFailed;
        }
    } else if (!engine.LoadForReading(path)) {
        // The file is read straight into the engine: no second copy of a large document.
        std::fprintf(stderr, "brevitor-cli: cannot read %s: %s\n", shown.c_str(), ReadFailure(path).c_str());
        return kFailed;
    }
    engine.Compress();
    if (!WriteAll(STDOUT_FILENO, engine.Document())) {
        std::fprintf(stderr, "brevitor-cli: cannot write to standard output: %s\n", std::strerror(errno));
        return kFailed;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    std::signal(SIGPIPE, SIG_IGN); // a closed pipe is reported as a write error instead

    CLI::App app{"Brevitor makes HTML documents smaller.", "brevitor-cli"};
    app.set_version_flag("--version", std::string("brevitor-cli ") + BREVITOR_PRODUCT_VERSION + " (file version " +
                                          BREVITOR_FILE_VERSION + ")");
    app.formatter(std::make_shared<brevitor::cli::SwitchFormatter>());
    app.footer("Without --stdout or --restore, each FILE is minimized in place: the untouched file is kept beside it\n"
               "with \".bak\" appended, and a group of log lines per file is printed. --restore copies each BACKUP\n"
               "back over the file named without its last four characters and deletes it.\n"
               "Exit status: 0 when every file succeeded, 1 when any failed, 2 for bad usage.");
    bool toStdout = false;
    bool restore = false;
    std::vector<std::string> files;
    brevitor::cli::Switches switches;
    CLI::Option *stdoutFlag =
        app.add_flag("--stdout", toStdout, "Write the minimized document to standard output; no file is touched");
    // Giving --restore with --stdout is a parse error, which ends with status 2 below.
    app.add_flag("--restore", restore, "Restore the given backups instead of minimizing")->excludes(stdoutFlag);
    // required() demands at least one FILE in every mode, so a bare run is a usage error.
    app.add_option("FILE", files,
                   "The documents to minimize (with --stdout exactly one; \"-\" reads standard input), "
                   "or the backups to restore")
        ->required();
    switches.AddTo(app);

    // Help and version requests return app.exit's own status. Every other parse error prints its
    // message and is forced to status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return kBadUsage;
    }
    const auto badUsage = [](const char *why) {
        std::fprintf(stderr, "brevitor-cli: %s\nRun with --help for more information.\n", why);
        return kBadUsage;
    };
    if (restore) {
        // Switch flags are found by their group name, which must match the string in
        // Switches::AddTo. Any switch given, in either its on or --no- form, rejects the restore.
        for (const CLI::Option *option : app.get_options())
            if (option->get_group() == "Minimizing switches" && option->count() > 0)
                return badUsage("--restore takes no switch flags");
        return brevitor::cli::RestoreBackups(files);
    }
    if (toStdout) {
        // For example, --stdout a.html b.html is refused rather than filtering only the first
        // file.
        if (files.size() != 1)
            return badUsage("--stdout takes exactly one FILE");
        return Filter(files.front(), switches);
    }
    // "-" is checked before any file is touched, so a rejected list changes nothing on disk.
    for (const std::string &file : files)
        if (file == "-")
            return badUsage("standard input cannot be minimized in place; give --stdout");
    return brevitor::cli::MinimizeInPlace(files, switches);
}
