// TFileRegistryStore: the per-user registry kept in one text file in the registry-export
// format, by default $XDG_CONFIG_HOME/brevitor/registry.reg (~/.config when unset).
//
// Every read takes the file as it is on disk at that moment; every write is one transaction:
// under an exclusive lock on a lock file beside it, the file is read again, the one change is
// made, and the whole file is written to a temporary, flushed to disk and renamed over the old
// one. So a crash leaves either the old or the new file, and two programs saving at once keep
// each other's keys and values. Keys and values the program does not know stay as they are.
//
// A file that cannot be read as the format is never overwritten: it is renamed to
// registry-broken-<date>-<time>.reg in the same folder, the user is told where it went
// through the error report, and the store starts empty.
#pragma once

#include "RegFile.h"
#include "RegistryStore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brevitor::platform {

class TFileRegistryStore : public TRegistryStore {
public:
    TFileRegistryStore(std::string FileName, TStoreErrorReport OnError);

    // $XDG_CONFIG_HOME/brevitor/registry.reg, or ~/.config/brevitor/registry.reg when the
    // variable is unset, empty or not an absolute path.
    static std::string DefaultFileName();
    const std::string &FileName() const { return FFileName; }

    void SetRootKey(TRegRoot Root) override;
    bool KeyExists(std::string_view Path) override;
    bool OpenKey(std::string_view Path, bool CanCreate) override;
    TRegQuery QueryValue(std::string_view Name, void *Buffer, std::uint32_t BufferSize) override;
    bool SetValue(std::string_view Name, std::uint32_t Type, const void *Data, std::uint32_t Size) override;
    void CloseKey() override;

private:
    enum class TLoad { Ok, Broken, Failed };
    // Reads and parses the file; a missing file is an empty hive.
    TLoad ReadFile(TRegHive &Hive, TRegParseError &Error);
    // The hive as it stands now, for reading. False when the file cannot be used.
    bool Load(TRegHive &Hive);
    // One write transaction: lock, read, change, replace the file, unlock.
    bool Change(const std::function<void(TRegHive &)> &Edit);
    // Under the lock: renames a broken file out of the way and tells the user.
    bool SetAside(const TRegParseError &Error);
    bool WriteFile(const TRegHive &Hive);
    // Messages wait until the operation has let go of the lock: the user may take a while to
    // read the box, and another program's save must not wait for that.
    void Report(const std::string &Message) { FPendingReports.push_back(Message); }
    void DeliverReports();
    // Full path of a key in the file (the hive's name first); nullopt when not usable.
    std::optional<std::string> FullPath(std::string_view Path) const;

    std::string FFileName;
    std::string FFolder;
    TStoreErrorReport FOnError;
    TRegRoot FRoot = TRegRoot::CurrentUser;
    std::optional<std::string> FCurrentKey;
    // A file that cannot be read or set aside is reported once per store object, not at every
    // operation that finds it so.
    bool FReported = false;
    std::vector<std::string> FPendingReports;
};

} // namespace brevitor::platform
