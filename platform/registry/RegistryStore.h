// TRegistryStore: the per-user registry as the program sees it, one open key at a time.
//
// The operations are those of a registry-access object on Windows: choose the root, test
// whether a key exists, open (and create) a key, read a value into the caller's buffer with
// its type and size, write a value, close the key. Values carry the registry's own types and
// their data as the ANSI functions report it: a string "123" is 4 bytes with its closing zero.
//
// On Windows the store is the real registry; elsewhere it is one text file in the
// registry-export format (see FileRegistryStore.h). Use CreateUserRegistryStore().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brevitor::platform {

// Value types, numbered as the registry numbers them.
enum TRegType : std::uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegDwordBigEndian = 5,
    RegLink = 6,
    RegMultiSz = 7,
    RegQword = 11,
};

enum class TRegRoot { CurrentUser, LocalMachine };

// Outcome of reading a value, as the registry's query function reports it.
enum class TRegQueryStatus {
    Ok,       // the data is in the buffer
    NotFound, // no such value, or no key is open
    MoreData, // the value exists but its data is longer than the buffer (type and size are set)
    Failed,   // anything else
};

struct TRegQuery {
    TRegQueryStatus Status = TRegQueryStatus::Failed;
    std::uint32_t Type = RegNone;
    std::uint32_t Size = 0; // size of the value's data in bytes, also when it did not fit
};

// Receives a message for the user about the store itself (a settings file that could not be
// read and was set aside, for example). The window shows it in an error box.
using TStoreErrorReport = std::function<void(const std::string &Message)>;

class TRegistryStore {
public:
    virtual ~TRegistryStore() = default;

    // Chooses the hive that key paths are taken relative to; closes an open key.
    virtual void SetRootKey(TRegRoot Root) = 0;
    // True when Path can be opened with full access; the key opened for the test is closed again.
    virtual bool KeyExists(std::string_view Path) = 0;
    // Opens Path (levels separated by backslashes, relative to the root) with full access,
    // creating it and the levels above it when CanCreate is set. Closes a key opened before.
    virtual bool OpenKey(std::string_view Path, bool CanCreate) = 0;
    // Reads a value of the open key into Buffer (BufferSize bytes; Buffer may be null to ask
    // for type and size only).
    virtual TRegQuery QueryValue(std::string_view Name, void *Buffer, std::uint32_t BufferSize) = 0;
    // Writes a value of the open key, replacing a value of the same name whatever its type.
    virtual bool SetValue(std::string_view Name, std::uint32_t Type, const void *Data, std::uint32_t Size) = 0;
    // Closes the open key without an explicit flush.
    virtual void CloseKey() = 0;

    // A 32-bit integer as REG_DWORD (little-endian, as the registry stores it).
    bool WriteInteger(std::string_view Name, std::int32_t Value);
    // A boolean as the REG_DWORD 1 or 0.
    bool WriteBool(std::string_view Name, bool Value) { return WriteInteger(Name, Value ? 1 : 0); }
};

// The current user's store: the registry on Windows, the settings file elsewhere. Reports about
// the store itself go to OnError (may be empty).
std::unique_ptr<TRegistryStore> CreateUserRegistryStore(TStoreErrorReport OnError);

} // namespace brevitor::platform
