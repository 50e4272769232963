// The zip format's traditional password cipher (APPNOTE, section 6.1). It keeps a save from being edited on a
// whim, and no more. It is done here because some systems' minizip, Debian 12's among them, gets it wrong.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvane {

class ZipCipher {
public:
    // An entry's stored bytes: the encryption header, whose check bytes come from the entry's CRC, and the
    // data.
    static std::string encipher(std::string_view data, std::string_view password, std::uint32_t crc);
    // Nothing when there is not even a header. A wrong password gives noise, which the entry's CRC exposes.
    static std::optional<std::string> decipher(std::string stored, std::string_view password);

private:
    explicit ZipCipher(std::string_view password);

    // Turns a plain byte into a stored one, and back.
    char mask(char byte) const;
    void absorb(char plain);

    std::array<std::uint32_t, 3> keys_{0x12345678, 0x23456789, 0x34567890};
};

}  // namespace dorvane
