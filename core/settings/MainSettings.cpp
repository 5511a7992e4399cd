#include "MainSettings.h"

namespace brevitor {

using namespace platform;

namespace {

// The three messages put the value's name where the format has %s.
std::string Message(std::string_view Format, std::string_view Name) {
    std::string Out(Format);
    if (std::size_t At = Out.find("%s"); At != std::string::npos)
        Out.replace(At, 2, Name);
    return Out;
}

// A value is fetched into a 4-byte buffer with its type: data that is missing or does not fit
// fail first, then anything but a REG_DWORD.
bool ReadInteger(TRegistryStore &Registry, const char *Name, std::int32_t &Value, const TSettingsErrorReport &OnError) {
    unsigned char Buffer[4] = {0, 0, 0, 0};
    TRegQuery Query = Registry.QueryValue(Name, Buffer, sizeof Buffer);
    if (Query.Status != TRegQueryStatus::Ok) {
        if (OnError)
            OnError(Message("Failed to get data for '%s'", Name));
        return false;
    }
    if (Query.Type != RegDword) {
        if (OnError)
            OnError(Message("Invalid data type for '%s'", Name));
        return false;
    }
    Value = static_cast<std::int32_t>(std::uint32_t(Buffer[0]) | std::uint32_t(Buffer[1]) << 8 |
                                      std::uint32_t(Buffer[2]) << 16 | std::uint32_t(Buffer[3]) << 24);
    return true;
}

bool Write(bool Written, const char *Name, const TSettingsErrorReport &OnError) {
    if (!Written && OnError)
        OnError(Message("Failed to set data for '%s'", Name));
    return Written;
}

} // namespace

TSettingsRestore RestoreSettings(TRegistryStore &Registry, TMainSettings &Settings, const TSettingsErrorReport &OnError) {
    Registry.SetRootKey(TRegRoot::CurrentUser);
    if (!Registry.KeyExists(SettingsKey))
        return TSettingsRestore::FirstStart;
    // A failed open is not examined: the first read then fails and says so.
    Registry.OpenKey(SettingsKey, true);
    TSettingsRestore Result = TSettingsRestore::Failed;
    std::int32_t Number = 0;
    if (ReadInteger(Registry, "Top", Number, OnError)) {
        Settings.Top = Number;
        if (ReadInteger(Registry, "Left", Number, OnError)) {
            Settings.Left = Number;
            Result = TSettingsRestore::Restored;
            for (const auto &Flag : SettingsFlags) {
                if (!ReadInteger(Registry, Flag.Name, Number, OnError)) {
                    Result = TSettingsRestore::Failed;
                    break;
                }
                Settings.*Flag.Field = Number != 0;
            }
        }
    }
    Registry.CloseKey();
    return Result;
}

bool SaveSettings(TRegistryStore &Registry, const TMainSettings &Settings, const TSettingsErrorReport &OnError) {
    Registry.SetRootKey(TRegRoot::CurrentUser);
    // A failed open is not examined: the first write then fails and says so.
    Registry.OpenKey(SettingsKey, true);
    bool Ok = Write(Registry.WriteInteger("Top", Settings.Top), "Top", OnError) &&
              Write(Registry.WriteInteger("Left", Settings.Left), "Left", OnError);
    for (std::size_t I = 0; Ok && I < SettingsFlags.size(); ++I)
        Ok = Write(Registry.WriteBool(SettingsFlags[I].Name, Settings.*SettingsFlags[I].Field), SettingsFlags[I].Name,
                   OnError);
    Registry.CloseKey();
    return Ok;
}

TSettingsRestore RestoreSettings(TMainSettings &Settings, const TSettingsErrorReport &OnError) {
    auto Registry = CreateUserRegistryStore(OnError);
    return RestoreSettings(*Registry, Settings, OnError);
}

bool SaveSettings(const TMainSettings &Settings, const TSettingsErrorReport &OnError) {
    auto Registry = CreateUserRegistryStore(OnError);
    return SaveSettings(*Registry, Settings, OnError);
}

} // namespace brevitor
