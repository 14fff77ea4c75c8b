// The Argon2id primitives through libsodium, on Linux.
#include "Crypto.h"

#include <sodium.h>

namespace credentials::crypto {

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so repeated
// calls succeed.
bool Ready() {
    return sodium_init() >= 0;
}

std::string Name() {
    return "libsodium";
}

bool TakesEmptyPassword() {
    return true;
}

// randombytes_buf returns nothing, so there is no failure to pass on.
bool Random(std::span<std::uint8_t> bytes) {
    randombytes_buf(bytes.data(), bytes.size());
    return true;
}

bool Argon2id(std::string_view password, std::span<const std::uint8_t> salt, std::uint32_t passes,
              std::uint32_t memoryKib, std::span<std::uint8_t> digest) {
    // crypto_pwhash gets only a pointer to the salt and reads this fixed number of bytes from it.
    if (salt.size() != crypto_pwhash_SALTBYTES) {
        return false;
    }
    // Widened before multiplying, as 4194304 KiB would wrap to 0 in 32 bits.
    return crypto_pwhash(digest.data(), digest.size(), password.data(), password.size(),
                         salt.data(), passes, static_cast<std::size_t>(memoryKib) * 1024U,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

bool Sha256(std::string_view text, std::span<std::uint8_t, kSha256Bytes> digest) {
    static_assert(kSha256Bytes == crypto_hash_sha256_BYTES);
    return crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                              text.size()) == 0;
}

} // namespace credentials::crypto
