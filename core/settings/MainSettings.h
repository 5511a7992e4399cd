// The settings that outlast a start: the main window's outer top-left corner and the ticked
// state of its eight multi-line option boxes, kept under one key of the user's registry.
//
// The window copies its position and boxes into a TMainSettings before it calls
// RestoreSettings or SaveSettings, and copies the struct back after a restore: a restore
// changes only the fields it has read, so a failure part-way leaves the rest as they were.
#pragma once

#include "RegistryStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace brevitor {

inline constexpr const char *SettingsKey = "Software\\Haldrek\\Brevitor\\1.0us\\Main";

// The window's design state, which a first start keeps.
struct TMainSettings {
    std::int32_t Top = 108;
    std::int32_t Left = 182;
    bool AllRet = false; // cbAllRet
    bool Ret = true;     // cbret
    bool Space = true;   // cbspace
    bool Quo = true;     // cbquo
    bool Simple = true;  // cbsimple
    bool Block = false;  // cbBlock
    bool Center = true;  // cbcenter
    bool Webbot = true;  // cbwebbot

    bool operator==(const TMainSettings &) const = default;
};

struct TSettingsFlag {
    const char *Name;
    bool TMainSettings::*Field;
};

// The eight saved boxes in the order their values are read and written, after "Top" and "Left".
inline constexpr std::array<TSettingsFlag, 8> SettingsFlags{{
    {"AllRet", &TMainSettings::AllRet},
    {"Ret", &TMainSettings::Ret},
    {"Space", &TMainSettings::Space},
    {"Quo", &TMainSettings::Quo},
    {"Simple", &TMainSettings::Simple},
    {"Block", &TMainSettings::Block},
    {"Center", &TMainSettings::Center},
    {"Webbot", &TMainSettings::Webbot},
}};

// Receives the message of an error for the error box ("Failed to get data for 'Top'", or a
// message of the store about its file).
using TSettingsErrorReport = std::function<void(const std::string &Message)>;

enum class TSettingsRestore {
    FirstStart, // no settings key: nothing was read
    Restored,   // all ten values were read
    Failed,     // a read failed and was reported; the values before it were applied
};

// Reads the ten values in their order and stops at the first that fails. Never writes
// (except that the key is created when it vanished between the test and the open).
TSettingsRestore RestoreSettings(platform::TRegistryStore &Registry, TMainSettings &Settings,
                               const TSettingsErrorReport &OnError);
// Writes the ten values in their order, creating the key; stops at the first refused write.
// True when all ten were written.
bool SaveSettings(platform::TRegistryStore &Registry, const TMainSettings &Settings,
                  const TSettingsErrorReport &OnError);

// The same on the current user's store, opened for this one operation and freed at its end.
TSettingsRestore RestoreSettings(TMainSettings &Settings, const TSettingsErrorReport &OnError);
bool SaveSettings(const TMainSettings &Settings, const TSettingsErrorReport &OnError);

} // namespace brevitor
