#include "runs/FileOps.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brevitor {

namespace {

// Closes a descriptor on every way out of a scope.
class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int get() const { return FFd; }
    bool valid() const { return FFd >= 0; }
    // Closes now and reports whether the close went through (a late write error shows here).
    bool close() {
        const int Fd = FFd;
        FFd = -1;
        return ::close(Fd) == 0;
    }

private:
    int FFd;
};

bool WriteAll(int Fd, const char *Data, std::size_t Size) {
    while (Size > 0) {
        const ssize_t Written = ::write(Fd, Data, Size);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Data += Written;
        Size -= static_cast<std::size_t>(Written);
    }
    return true;
}

bool CopyContent(int In, int Out) {
    char Block[64 * 1024];
    for (;;) {
        const ssize_t Read = ::read(In, Block, sizeof Block);
        if (Read < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (Read == 0)
            return true;
        if (!WriteAll(Out, Block, static_cast<std::size_t>(Read)))
            return false;
    }
}

// Makes a finished rename durable; a folder that cannot be flushed does not undo the rename.
void FlushFolderOf(const std::string &FileName) {
    std::filesystem::path Folder = std::filesystem::path(FileName).parent_path();
    if (Folder.empty())
        Folder = ".";
    TFd Fd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Fd.valid())
        ::fsync(Fd.get());
}

} // namespace

bool TSystemFileOps::Copy(const std::string &From, const std::string &To) {
    TFd In(::open(From.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat Info {};
    if (!In.valid() || ::fstat(In.get(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return false;
    // Copying a file onto itself (another name of it) would truncate the only copy.
    struct stat Existing {};
    if (::stat(To.c_str(), &Existing) == 0 && Existing.st_dev == Info.st_dev && Existing.st_ino == Info.st_ino)
        return false;
    // Written with owner-only bits first, so a private document's copy is never readable by others.
    TFd Out(::open(To.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!Out.valid())
        return false;
    const bool Done = CopyContent(In.get(), Out.get()) && ::fchmod(Out.get(), Info.st_mode & 07777) == 0 &&
                      ::fsync(Out.get()) == 0 && Out.close();
    if (!Done)
        ::unlink(To.c_str());
    return Done;
}

bool TSystemFileOps::Flush(const std::string &FileName) {
    TFd Fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
    return Fd.valid() && ::fsync(Fd.get()) == 0;
}

bool TSystemFileOps::KeepAttributes(const std::string &From, const std::string &To) {
    struct stat Info {};
    if (::stat(From.c_str(), &Info) != 0)
        return false;
    struct stat Current {};
    if (::stat(To.c_str(), &Current) != 0)
        return false;
    // The owner is kept where the process may set it (root, or a group of its own); a refusal is
    // no failure. It goes first, as changing the owner may clear set-id bits.
    if (Current.st_uid != Info.st_uid || Current.st_gid != Info.st_gid)
        (void)::chown(To.c_str(), Info.st_uid, Info.st_gid);
    return ::chmod(To.c_str(), Info.st_mode & 07777) == 0;
}

bool TSystemFileOps::Rename(const std::string &From, const std::string &To) {
    if (::rename(From.c_str(), To.c_str()) != 0)
        return false;
    FlushFolderOf(To);
    return true;
}

bool TSystemFileOps::Delete(const std::string &FileName) {
    return ::unlink(FileName.c_str()) == 0;
}

TFileOps &SystemFileOps() {
    static TSystemFileOps Ops;
    return Ops;
}

std::string ResolveLinks(const std::string &Path) {
    namespace fs = std::filesystem;
    fs::path Current = Path;
    // The same bound as the system's own for nested links, so a loop of links ends.
    for (int Hop = 0; Hop < 40; ++Hop) {
        std::error_code Error;
        if (!fs::is_symlink(Current, Error))
            break;
        const fs::path Link = fs::read_symlink(Current, Error);
        if (Error)
            break;
        Current = Link.is_absolute() ? Link : Current.parent_path() / Link;
    }
    return Current.string();
}

} // namespace brevitor
