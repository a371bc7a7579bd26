/*
 * Computes SHA-256 in one libcrypto call and spells digests as hexadecimal text.
 */
#include "engine/platform/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Sha256::Digest Sha256::Hash(std::string_view bytes) {
    Digest digest{};
    unsigned int length = 0;
    // Throws on a failed call or a length other than 32, so a partly filled digest is never
    // returned.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        throw std::runtime_error("SHA-256 is not available from libcrypto");
    return digest;
}

std::string Sha256::Hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // High half first: 0xAF gives "af".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

}  // namespace engine
