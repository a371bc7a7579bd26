#pragma once
// Sha256: SHA-256 digests through OpenSSL's libcrypto, and their lowercase hexadecimal text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    /// The digest of the bytes (for text: of its UTF-8 bytes).
    static Digest Hash(std::string_view bytes);
    /// Each byte as two lowercase hexadecimal digits, in order (64 characters).
    static std::string Hex(const Digest& digest);
    /// Hex(Hash(bytes)).
    static std::string HexOf(std::string_view bytes) { return Hex(Hash(bytes)); }
};

}  // namespace engine
