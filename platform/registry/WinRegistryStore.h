// TWinRegistryStore: the store over the Windows registry's ANSI functions. Every operation
// goes straight to the registry; nothing is cached and nothing is flushed explicitly.
#pragma once

#include "RegistryStore.h"

#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace brevitor::platform {

class TWinRegistryStore : public TRegistryStore {
public:
    TWinRegistryStore() = default;
    ~TWinRegistryStore() override { CloseKey(); }
    TWinRegistryStore(const TWinRegistryStore &) = delete;
    TWinRegistryStore &operator=(const TWinRegistryStore &) = delete;

    void SetRootKey(TRegRoot Root) override;
    bool KeyExists(std::string_view Path) override;
    bool OpenKey(std::string_view Path, bool CanCreate) override;
    TRegQuery QueryValue(std::string_view Name, void *Buffer, std::uint32_t BufferSize) override;
    bool SetValue(std::string_view Name, std::uint32_t Type, const void *Data, std::uint32_t Size) override;
    void CloseKey() override;

private:
    static std::string SubKey(std::string_view Path);

    HKEY FRoot = HKEY_CURRENT_USER;
    HKEY FCurrentKey = nullptr;
};

} // namespace brevitor::platform
