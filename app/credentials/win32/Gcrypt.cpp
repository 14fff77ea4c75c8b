// The Argon2id primitives through libgcrypt, on Windows. The salt comes from the system's own
// generator (BCryptGenRandom): libgcrypt's entropy gatherer polls network statistics, disks and
// performance counters first, and under Wine it was seen to hang there.
#include "Crypto.h"

#include <windows.h>

#include <bcrypt.h>
#include <gcrypt.h>

#include <cstdarg>

namespace credentials::crypto {

namespace {

// libgcrypt would tell its notes on standard error; the tool's output is its own, and every
// failure comes back as a return value.
void Quiet(void*, int, const char*, va_list) {}

bool Initialise() {
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
        return false;
    }
    gcry_set_log_handler(Quiet, nullptr);
    // Only a digest of the password is kept, and only for the length of one call: no secure
    // memory pool (which would want privileges to lock pages).
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
}

} // namespace

bool Ready() {
    static const bool ready = Initialise();
    return ready;
}

std::string Name() {
    return "libgcrypt";
}

bool TakesEmptyPassword() {
    return false;
}

bool Random(std::span<std::uint8_t> bytes) {
    return BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

bool Argon2id(std::string_view password, std::span<const std::uint8_t> salt, std::uint32_t passes,
              std::uint32_t memoryKib, std::span<std::uint8_t> digest) {
    if (!Ready() || password.empty()) {
        return false;
    }
    // The digest length, passes, memory in KiB and lanes, in the order libgcrypt takes them.
    const unsigned long parameters[4] = {static_cast<unsigned long>(digest.size()), passes,
                                         memoryKib, 1};
    gcry_kdf_hd_t handle = nullptr;
    if (gcry_kdf_open(&handle, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, parameters, 4, password.data(),
                      password.size(), salt.data(), salt.size(), nullptr, 0, nullptr, 0) != 0) {
        return false;
    }
    const bool done = gcry_kdf_compute(handle, nullptr) == 0 &&
                      gcry_kdf_final(handle, digest.size(), digest.data()) == 0;
    gcry_kdf_close(handle);
    return done;
}

bool Sha256(std::string_view text, std::span<std::uint8_t, kSha256Bytes> digest) {
    if (!Ready() || gcry_md_get_algo_dlen(GCRY_MD_SHA256) != kSha256Bytes) {
        return false;
    }
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), text.data(), text.size());
    return true;
}

} // namespace credentials::crypto
