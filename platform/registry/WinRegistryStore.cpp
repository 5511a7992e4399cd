/*
 * Wraps the ANSI Win32 registry calls as a key/value store. SetRootKey picks the hive, and OpenKey
 * opens or creates one key under it and keeps it as the current key. QueryValue and SetValue then
 * act on that key until CloseKey or the next OpenKey releases it. KeyExists opens and closes a key
 * of its own and leaves the current key untouched. SubKey makes "\A\B" and "A\B" name the same
 * key.
 */
#include "WinRegistryStore.h"

namespace brevitor::platform {

// Only one leading backslash is dropped, so "\\A" becomes "\A" and stays a different path.
std::string TWinRegistryStore::SubKey(std::string_view Path) {
    // Paths are taken relative to the root; a leading backslash says the same.
    if (!Path.empty() && Path.front() == '\\')
        Path.remove_prefix(1);
    return std::string(Path);
}

void TWinRegistryStore::SetRootKey(TRegRoot Root) {
    // The open key belongs to the old hive, so it is released before the root changes; any value
    // other than LocalMachine selects HKEY_CURRENT_USER.
    CloseKey();
    FRoot = Root == TRegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool TWinRegistryStore::KeyExists(std::string_view Path) {
    HKEY Key = nullptr;
    if (RegOpenKeyExA(FRoot, SubKey(Path).c_str(), 0, KEY_ALL_ACCESS, &Key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(Key);
    return true;
}

bool TWinRegistryStore::OpenKey(std::string_view Path, bool CanCreate) {
    // Closing first means that after a failed open no key is current, so QueryValue reports
    // NotFound and SetValue returns false.
    CloseKey();
    std::string Sub = SubKey(Path);
    HKEY Key = nullptr;
    LONG Result;
    if (CanCreate) {
        DWORD Disposition = 0;
        // RegCreateKeyExA opens the key if it is present and creates it otherwise; Disposition is
        // filled in but never read.
        Result = RegCreateKeyExA(FRoot, Sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &Key,
                                 &Disposition);
    } else {
        Result = RegOpenKeyExA(FRoot, Sub.c_str(), 0, KEY_ALL_ACCESS, &Key);
    }
    if (Result != ERROR_SUCCESS)
        return false;
    FCurrentKey = Key;
    return true;
}

TRegQuery TWinRegistryStore::QueryValue(std::string_view Name, void *Buffer, std::uint32_t BufferSize) {
    TRegQuery Query;
    if (!FCurrentKey) {
        Query.Status = TRegQueryStatus::NotFound;
        return Query;
    }
    std::string ValueName(Name);
    DWORD Type = REG_NONE;
    DWORD Size = BufferSize;
    LONG Result = RegQueryValueExA(FCurrentKey, ValueName.c_str(), nullptr, &Type, static_cast<BYTE *>(Buffer), &Size);
    // Type and Size are kept whatever the result, so on MoreData Size holds the byte count needed:
    // a 10-byte value queried with BufferSize 4 gives MoreData and Size 10.
    Query.Type = Type;
    Query.Size = Size;
    switch (Result) {
    case ERROR_SUCCESS:
        Query.Status = TRegQueryStatus::Ok;
        break;
    case ERROR_MORE_DATA:
        Query.Status = TRegQueryStatus::MoreData;
        break;
    case ERROR_FILE_NOT_FOUND:
        Query.Status = TRegQueryStatus::NotFound;
        break;
    // Every other error code, such as access denied, is folded into Failed.
    default:
        Query.Status = TRegQueryStatus::Failed;
        break;
    }
    return Query;
}

bool TWinRegistryStore::SetValue(std::string_view Name, std::uint32_t Type, const void *Data, std::uint32_t Size) {
    if (!FCurrentKey)
        return false;
    std::string ValueName(Name);
    return RegSetValueExA(FCurrentKey, ValueName.c_str(), 0, Type, static_cast<const BYTE *>(Data), Size) ==
           ERROR_SUCCESS;
}

void TWinRegistryStore::CloseKey() {
    // A second call finds FCurrentKey null and does nothing; the destructor depends on that.
    if (FCurrentKey) {
        RegCloseKey(FCurrentKey);
        FCurrentKey = nullptr;
    }
}

std::unique_ptr<TRegistryStore> CreateUserRegistryStore(TStoreErrorReport) {
    // Each call gives a new store that starts on HKEY_CURRENT_USER with no key open.
    return std::make_unique<TWinRegistryStore>();
}

} // namespace brevitor::platform
