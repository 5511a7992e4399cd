// The registry-export text format ("REGEDIT4"), read into and written from a set of keys.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Haldrek\Brevitor\1.0us\Main]
//   "Top"=dword:0000006c
//   "Name"="text"
//   "Data"=hex:01,02,03
//   "Path"=hex(2):25,54,45,4d,50,25,00
//
// Key paths here include the hive's name as their first level. Names of keys and values are
// compared without regard to the case of ASCII letters, as the registry does, and keep the
// spelling they were first given. Value data are kept as raw bytes, exactly as the registry's
// ANSI functions hand them out (strings with their closing zero).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brevitor::platform {

struct TRegFileValue {
    std::string Name; // empty for the key's default value, written as @
    std::uint32_t Type = 0;
    std::string Data;
};

struct TRegFileKey {
    std::string Path;
    std::vector<TRegFileValue> Values; // in the order they were first written
};

class TRegHive {
public:
    bool HasKey(std::string_view Path) const { return FKeys.count(Fold(Path)) != 0; }
    const TRegFileKey *FindKey(std::string_view Path) const;
    // Adds the key and every missing level above it; returns the key.
    TRegFileKey &AddKey(std::string_view Path);
    // Replaces the value of that name (keeping its spelling and place) or appends a new one.
    void SetValue(std::string_view Path, std::string_view Name, std::uint32_t Type, std::string Data);
    static const TRegFileValue *FindValue(const TRegFileKey &Key, std::string_view Name);

    // Every key, parents before their subkeys, subkeys in alphabetical order.
    std::vector<const TRegFileKey *> Keys() const;
    bool Empty() const { return FKeys.empty(); }

private:
    // ASCII letters folded to lower case; the level separator folded below every other
    // character, so that the map's order is the order of the tree.
    static std::string Fold(std::string_view Path);
    std::map<std::string, TRegFileKey> FKeys;
};

struct TRegParseError {
    int Line = 0; // 1-based line of the file where reading stopped
    std::string Message;
};

// Reads a whole file. False, with Error filled in, when the text is not in the format.
bool ParseRegFile(std::string_view Text, TRegHive &Hive, TRegParseError &Error);
// Writes every key that holds values or has no subkeys (the levels above are implied).
std::string FormatRegFile(const TRegHive &Hive);

// True when Path is a usable key path: levels separated by single backslashes, none empty,
// no line breaks or zero bytes (the file could not hold them).
bool IsValidRegKeyPath(std::string_view Path);
// True when Name can be written as a value name (no line breaks or zero bytes).
bool IsValidRegValueName(std::string_view Name);

} // namespace brevitor::platform
