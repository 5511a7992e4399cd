/*
 * Keeps the per-user settings in a single registry-export file and answers the TRegistryStore
 * calls from it, rereading the file for every key or value operation. Reads go through Load, which
 * parses without a lock and takes the lock only when parsing fails, to read again and move a
 * still-broken file aside. Writes go through Change, which holds an exclusive flock on the file
 * name plus ".lock" while it rereads, applies one edit and has WriteFile replace the file through
 * a temporary and a rename. Queued messages wait in FPendingReports until each public method calls
 * DeliverReports, after the lock descriptor has been closed.
 */
#include "FileRegistryStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevitor::platform {

namespace {

// First level of every key path in the file; FullPath puts it in front of each path the caller
// gives.
constexpr const char *HiveName = "HKEY_CURRENT_USER";

std::string ErrnoText(int Error) {
    return std::strerror(Error);
}

// Closes a descriptor when it goes out of scope; closing a lock file's descriptor releases
// the lock.
class TFd {
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int Get() const { return FFd; }
    int Release() {
        int Fd = FFd;
        FFd = -1;
        return Fd;
    }

private:
    int FFd;
};

// Creates every prefix ending before a slash, then the whole path: for "/a/b" it tries "/a" and
// then "/a/b". Starting at 1 skips the empty prefix before a leading slash. EEXIST also comes back
// for a plain file of that name, so the closing stat checks that a folder is really there.
bool MakeFolders(const std::string &Folder) {
    for (std::size_t Pos = 1; Pos <= Folder.size(); ++Pos) {
        if (Pos < Folder.size() && Folder[Pos] != '/')
            continue;
        std::string Part = Folder.substr(0, Pos);
        if (::mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat St;
    return ::stat(Folder.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

// write may take only part of the text, so it loops; EINTR is retried, and a return of 0 counts as
// failure so the loop cannot spin.
bool WriteAll(int Fd, const std::string &Text) {
    std::size_t Done = 0;
    while (Done < Text.size()) {
        ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return false;
        Done += static_cast<std::size_t>(N);
    }
    return true;
}

} // namespace

TFileRegistryStore::TFileRegistryStore(std::string FileName, TStoreErrorReport OnError)
    : FFileName(std::move(FileName)), FOnError(std::move(OnError)) {
    // The folder is everything before the last slash: "x.reg" gives ".", "/x.reg" gives "/", and
    // "/home/u/x.reg" gives "/home/u".
    std::size_t Slash = FFileName.rfind('/');
    FFolder = Slash == std::string::npos ? "." : Slash == 0 ? "/" : FFileName.substr(0, Slash);
}

// XDG_CONFIG_HOME counts only when it starts with a slash; otherwise HOME is used, then the home
// folder from the password database, then /tmp. With HOME=/home/u the result is
// /home/u/.config/brevitor/registry.reg.
std::string TFileRegistryStore::DefaultFileName() {
    std::string Base;
    const char *Config = std::getenv("XDG_CONFIG_HOME");
    if (Config && Config[0] == '/') {
        Base = Config;
    } else {
        const char *Home = std::getenv("HOME");
        if (!Home || !*Home) {
            const passwd *Pw = ::getpwuid(::getuid());
            Home = Pw ? Pw->pw_dir : "/tmp";
        }
        Base = std::string(Home) + "/.config";
    }
    return Base + "/brevitor/registry.reg";
}

void TFileRegistryStore::DeliverReports() {
    auto Reports = std::move(FPendingReports);
    FPendingReports.clear();
    if (FOnError)
        for (const auto &Message : Reports)
            FOnError(Message);
}

std::optional<std::string> TFileRegistryStore::FullPath(std::string_view Path) const {
    // The file stands in for the current user's hive only.
    if (FRoot != TRegRoot::CurrentUser)
        return std::nullopt;
    // One leading backslash is accepted, and an empty path names the hive itself: "\Software\X"
    // becomes "HKEY_CURRENT_USER\Software\X", while a trailing or doubled backslash fails the
    // check below.
    if (!Path.empty() && Path.front() == '\\')
        Path.remove_prefix(1);
    std::string Full = HiveName;
    if (!Path.empty())
        Full += "\\" + std::string(Path);
    if (!IsValidRegKeyPath(Full))
        return std::nullopt;
    return Full;
}

TFileRegistryStore::TLoad TFileRegistryStore::ReadFile(TRegHive &Hive, TRegParseError &Error) {
    // The hive is emptied first, so a missing file leaves it empty and no keys from an earlier
    // call remain.
    Hive = TRegHive();
    TFd Fd(::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (Fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) // no file yet: an empty store
            return TLoad::Ok;
        int Err = errno;
        if (!FReported)
            Report("The settings file \"" + FFileName + "\" could not be read: " + ErrnoText(Err) + ".");
        FReported = true;
        return TLoad::Failed;
    }
    std::string Text;
    char Buf[65536];
    while (true) {
        ssize_t N = ::read(Fd.Get(), Buf, sizeof Buf);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0) {
            int Err = errno;
            if (!FReported)
                Report("The settings file \"" + FFileName + "\" could not be read: " + ErrnoText(Err) + ".");
            FReported = true;
            return TLoad::Failed;
        }
        if (N == 0)
            break;
        Text.append(Buf, static_cast<std::size_t>(N));
    }
    return ParseRegFile(Text, Hive, Error) ? TLoad::Ok : TLoad::Broken;
}

bool TFileRegistryStore::SetAside(const TRegParseError &Error) {
    std::string Why = "line " + std::to_string(Error.Line) + ": " + Error.Message;
    // The file's own name is split at its last dot, a dot at position 0 excepted: "registry.reg"
    // gives the stem "registry" and the extension ".reg".
    std::string Stem = FFileName.substr(FFolder.size() + 1);
    std::string Ext;
    if (std::size_t Dot = Stem.rfind('.'); Dot != std::string::npos && Dot > 0) {
        Ext = Stem.substr(Dot);
        Stem.resize(Dot);
    }
    std::time_t Now = std::time(nullptr);
    std::tm Local{};
    ::localtime_r(&Now, &Local);
    char Stamp[32];
    std::strftime(Stamp, sizeof Stamp, "%Y%m%d-%H%M%S", &Local);
    // Never replace an earlier broken file: a second one the same second gets a number.
    std::string Aside;
    struct stat St;
    // Tries <stem>-broken-<stamp><ext>, then the same name with -2, -3 and so on, stopping at the
    // first name that lstat reports as absent.
    for (int N = 1;; ++N) {
        Aside = FFolder + "/" + Stem + "-broken-" + Stamp + (N > 1 ? "-" + std::to_string(N) : "") + Ext;
        if (::lstat(Aside.c_str(), &St) != 0 && errno == ENOENT)
            break;
    }
    if (::rename(FFileName.c_str(), Aside.c_str()) != 0) {
        int Err = errno;
        if (!FReported)
            Report("The settings file \"" + FFileName + "\" could not be read (" + Why +
                   ") and could not be moved aside: " + ErrnoText(Err) +
                   ". It was left as it is; settings are neither restored nor saved.");
        FReported = true;
        return false;
    }
    Report("The settings file \"" + FFileName + "\" could not be read (" + Why + "). It was kept as \"" + Aside +
           "\" and the settings start afresh.");
    return true;
}

// The first read runs without the lock, so a good or missing file costs no locking.
bool TFileRegistryStore::Load(TRegHive &Hive) {
    TRegParseError Error;
    switch (ReadFile(Hive, Error)) {
    case TLoad::Ok:
        return true;
    case TLoad::Failed:
        return false;
    case TLoad::Broken:
        break;
    }
    // Set the broken file aside under the lock, after reading it once more: another program
    // may have set it aside or replaced it in the meantime.
    TFd Lock(::open((FFileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (Lock.Get() < 0 || ::flock(Lock.Get(), LOCK_EX) != 0) {
        Report("The settings file \"" + FFileName +
               "\" could not be read and could not be locked: " + ErrnoText(errno) + ".");
        return false;
    }
    switch (ReadFile(Hive, Error)) {
    case TLoad::Ok:
        return true;
    case TLoad::Failed:
        return false;
    case TLoad::Broken:
        // After a successful SetAside the caller gets an empty hive and true.
        Hive = TRegHive();
        return SetAside(Error);
    }
    return false;
}

bool TFileRegistryStore::WriteFile(const TRegHive &Hive) {
    std::string Temp = FFileName + ".tmp-" + std::to_string(::getpid());
    mode_t Mode = 0600;
    struct stat St;
    // The new file takes the permission bits of the file it replaces, or 0600 on a first write.
    if (::stat(FFileName.c_str(), &St) == 0)
        Mode = St.st_mode & 07777;
    TFd Fd(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, Mode));
    if (Fd.Get() < 0)
        return false;
    // open applies the umask and leaves the mode of an existing temporary unchanged, hence the
    // fchmod; fsync puts the data on disk before the rename can expose it.
    bool Ok = ::fchmod(Fd.Get(), Mode) == 0 && WriteAll(Fd.Get(), FormatRegFile(Hive)) && ::fsync(Fd.Get()) == 0;
    // close can report a delayed write error, so its result is checked; Release keeps the
    // destructor from closing a second time.
    Ok = ::close(Fd.Release()) == 0 && Ok;
    if (!Ok || ::rename(Temp.c_str(), FFileName.c_str()) != 0) {
        ::unlink(Temp.c_str());
        return false;
    }
    // The rename itself is made durable by flushing the folder.
    TFd Dir(::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failed folder flush is ignored, because the rename has already taken place.
    if (Dir.Get() >= 0)
        ::fsync(Dir.Get());
    return true;
}

bool TFileRegistryStore::Change(const std::function<void(TRegHive &)> &Edit) {
    if (!MakeFolders(FFolder))
        return false;
    TFd Lock(::open((FFileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (Lock.Get() < 0)
        return false;
    // flock is retried when a signal interrupts it; the lock lasts until Lock is destroyed after
    // WriteFile.
    while (::flock(Lock.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    TRegHive Hive;
    TRegParseError Error;
    switch (ReadFile(Hive, Error)) {
    case TLoad::Ok:
        break;
    case TLoad::Failed:
        return false;
    case TLoad::Broken:
        // The broken file is moved aside and the edit is applied to an empty hive, so the new file
        // holds only this change.
        if (!SetAside(Error))
            return false;
        Hive = TRegHive();
        break;
    }
    Edit(Hive);
    return WriteFile(Hive);
}

void TFileRegistryStore::SetRootKey(TRegRoot Root) {
    CloseKey();
    FRoot = Root;
}

bool TFileRegistryStore::KeyExists(std::string_view Path) {
    auto Full = FullPath(Path);
    TRegHive Hive;
    bool Exists = Full && Load(Hive) && Hive.HasKey(*Full);
    DeliverReports();
    return Exists;
}

bool TFileRegistryStore::OpenKey(std::string_view Path, bool CanCreate) {
    CloseKey();
    auto Full = FullPath(Path);
    if (!Full)
        return false;
    TRegHive Hive;
    if (!Load(Hive)) {
        DeliverReports();
        return false;
    }
    // Creation goes through Change, which rereads under the lock, so keys that another program
    // added in the meantime are kept.
    bool Open = Hive.HasKey(*Full) || (CanCreate && Change([&](TRegHive &H) { H.AddKey(*Full); }));
    DeliverReports();
    if (Open)
        FCurrentKey = *Full;
    return Open;
}

TRegQuery TFileRegistryStore::QueryValue(std::string_view Name, void *Buffer, std::uint32_t BufferSize) {
    TRegQuery Result;
    TRegHive Hive;
    // The file is read again for each query; with no open key or an unusable file, the result
    // keeps its default Failed status.
    bool Loaded = FCurrentKey && Load(Hive);
    DeliverReports();
    if (!Loaded)
        return Result;
    const TRegFileKey *Key = Hive.FindKey(*FCurrentKey);
    const TRegFileValue *Value = Key ? TRegHive::FindValue(*Key, Name) : nullptr;
    if (!Value) {
        Result.Status = TRegQueryStatus::NotFound;
        return Result;
    }
    Result.Type = Value->Type;
    Result.Size = static_cast<std::uint32_t>(Value->Data.size());
    if (Buffer == nullptr) {
        Result.Status = TRegQueryStatus::Ok;
    } else if (Value->Data.size() > BufferSize) {
        Result.Status = TRegQueryStatus::MoreData;
    } else {
        std::memcpy(Buffer, Value->Data.data(), Value->Data.size());
        Result.Status = TRegQueryStatus::Ok;
    }
    return Result;
}

bool TFileRegistryStore::SetValue(std::string_view Name, std::uint32_t Type, const void *Data, std::uint32_t Size) {
    // Size 0 with a null pointer writes empty data; a name with a line break or a zero byte is
    // refused before the file is touched.
    if (!FCurrentKey || !IsValidRegValueName(Name) || (Size > 0 && Data == nullptr))
        return false;
    std::string Bytes = Size ? std::string(static_cast<const char *>(Data), Size) : std::string();
    bool Written = Change([&](TRegHive &Hive) { Hive.SetValue(*FCurrentKey, Name, Type, Bytes); });
    DeliverReports();
    return Written;
}

void TFileRegistryStore::CloseKey() {
    FCurrentKey.reset();
}

std::unique_ptr<TRegistryStore> CreateUserRegistryStore(TStoreErrorReport OnError) {
    return std::make_unique<TFileRegistryStore>(TFileRegistryStore::DefaultFileName(), std::move(OnError));
}

} // namespace brevitor::platform
