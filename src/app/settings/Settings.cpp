/*
 * Fills the two settings values that need more than an assignment: a random client id and a
 * renamed microphone profile. Both change only the object in memory; saving is left to the caller.
 */
#include "app/settings/Settings.h"

#include <array>
#include <cstdint>
#include <random>
#include <utility>

namespace vocarix {

void Settings::CreateAndSetClientId() {
    std::random_device randomDevice;
    std::array<std::uint8_t, 16> bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t random = randomDevice();
        for (std::size_t j = 0; j < 4; ++j) {
            // Each 32-bit draw fills four bytes, lowest first.
            bytes[i + j] = static_cast<std::uint8_t>(random >> (8 * j));
        }
    }
    // Forces the high four bits to 4 and keeps the random low ones: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(Digits[bytes[i] >> 4]);
        text.push_back(Digits[bytes[i] & 0x0F]);
    }
    ClientId = std::move(text);
}

void Settings::SetMicProfileName(std::string deviceName) {
    // Without a current profile, a default one takes the name.
    auto renamed =
        MicProfile ? std::make_shared<vocarix::MicProfile>(*MicProfile) : std::make_shared<vocarix::MicProfile>();
    renamed->Name = std::move(deviceName);
    MicProfile = std::move(renamed);
}

}  // namespace vocarix
