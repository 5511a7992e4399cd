/*
 * Stores a signed 32-bit integer through the implementation's SetValue as a four-byte
 * little-endian RegDword; -2, for example, becomes the bytes fe ff ff ff.
 */
#include "RegistryStore.h"

namespace brevitor::platform {

bool TRegistryStore::WriteInteger(std::string_view Name, std::int32_t Value) {
    auto Bits = static_cast<std::uint32_t>(Value);
    const unsigned char Data[4] = {static_cast<unsigned char>(Bits), static_cast<unsigned char>(Bits >> 8),
                                   static_cast<unsigned char>(Bits >> 16), static_cast<unsigned char>(Bits >> 24)};
    return SetValue(Name, RegDword, Data, sizeof Data);
}

} // namespace brevitor::platform
