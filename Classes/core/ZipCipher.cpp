/*
 * Masks a stream of bytes with three running keys. The constructor feeds the password to absorb();
 * after that, mask() derives a mask from the keys for one byte, and absorb() stirs the plain byte
 * into them. Both directions have to absorb the same plain bytes in the same order, or the keys
 * drift apart.
 */
#include "Classes/core/ZipCipher.h"

#include <zlib.h>

#include <random>

namespace dorvane {
namespace {

constexpr std::size_t kSaltSize = 10;
constexpr std::size_t kHeaderSize = kSaltSize + 2;

std::uint32_t crcStep(std::uint32_t crc, std::uint32_t byte) {
    static const auto* const table = get_crc_table();
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

std::string header(std::uint32_t crc) {
    // Not the game's generator: saving must not change which fish come.
    static std::mt19937 salt(std::random_device{}());
    std::string bytes;
    while (bytes.size() < kSaltSize) bytes += static_cast<char>(salt());
    // The check bytes are the upper half of the CRC, low byte first: 0xAABBCCDD gives 0xBB and
    // 0xAA.
    return bytes + static_cast<char>(crc >> 16) + static_cast<char>(crc >> 24);
}

}  // namespace

std::string ZipCipher::encipher(std::string_view data, std::string_view password, std::uint32_t crc) {
    ZipCipher cipher(password);
    std::string stored = header(crc).append(data);
    for (char& byte : stored) {
        // Kept because mask() overwrites it; decipher() has the plain byte only after masking.
        const char plain = byte;
        byte = cipher.mask(byte);
        cipher.absorb(plain);
    }
    return stored;
}

std::optional<std::string> ZipCipher::decipher(std::string stored, std::string_view password) {
    if (stored.size() < kHeaderSize) return std::nullopt;
    ZipCipher cipher(password);
    for (char& byte : stored) {
        byte = cipher.mask(byte);
        cipher.absorb(byte);
    }
    // Exactly 12 stored bytes are a header alone and give an empty string.
    return stored.substr(kHeaderSize);
}

ZipCipher::ZipCipher(std::string_view password) {
    for (const char byte : password) absorb(byte);
}

char ZipCipher::mask(char byte) const {
    const std::uint32_t low = (keys_[2] | 2) & 0xFFFF;
    return static_cast<char>(byte ^ ((low * (low ^ 1)) >> 8));
}

void ZipCipher::absorb(char plain) {
    constexpr std::uint32_t kMultiplier = 134775813;
    keys_[0] = crcStep(keys_[0], static_cast<unsigned char>(plain));
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * kMultiplier + 1;
    keys_[2] = crcStep(keys_[2], keys_[1] >> 24);
}

}  // namespace dorvane
